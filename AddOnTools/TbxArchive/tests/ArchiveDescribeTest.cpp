// What the archive plug-in tells the host about itself: its row, its description against the parameter and
// output tables, and the configuration it makes.
#include "ArchiveSession.h"

#include <PluginRow.h>
#include <TbxKit/Model.h>

#include <sstream>

using namespace ArchiveTest;
using namespace TbxKit;

namespace
{
// One expected parameter, filled by position, so the field order must match the columns of
// paramRows. The description test compares rows with the plug-in's list index by index; the
// configuration test looks them up by name.
struct ParamRow
{
    std::string name, label;
    TbxParamKind kind;
    // Text form of the default, so that one column serves every kind: "22" for a port, "1" for a
    // switch that is on, the text itself for a string.
    std::string defaultValue;
    // Compared in order, value and label both. A value is not its position: "Upload Picture
    // Format" lists 2 before 1, and "Operation" goes from 1 to 3.
    std::vector<ParamOption> options;
    // True where a lower limit is expected, which in this table is the queue size alone. The limit
    // itself is expected to be 0.
    bool minimumZero;
    bool optional;
};

// The parameters in description order.
const std::vector<ParamRow> paramRows = {
        {"toolVersion", "toolVersion", 0, "0", {}, false, true},
        {"ftpServerTest", "Operation", 0, "0", {{0, "Normal"}, {1, "Test FTP Server"}, {3, "Update Sensors and Outputs"}}, false, true},
        {"ftpEnable", "FTP Enable", 2, "0", {}, false, false},
        {"ftpServerIp", "FTP Server IP", 3, "192.168.2.3", {}, false, false},
        {"ftpServerPort", "FTP Server Port", 0, "22", {}, false, false},
        {"ftpConnectionType", "FTP Server Type", 0, "1", {{0, "FTP"}, {1, "SFTP"}}, false, true},
        {"ftpCredentials", "FTP Credentials", 2, "0", {}, false, true},
        {"ftpServerUsername", "FTP Username", 3, "qolbavi", {}, false, false},
        {"ftpServerPassword", "FTP Password", 3, "qolbavi", {}, false, false},
        {"ftpServerPasswordShown", "FTP Password", 3, "qolbavi", {}, false, true},
        {"ftpServerDnsIp", "DNS Server IP", 3, "0.0.0.0", {}, false, true},
        {"ftpMaxQueueSize", "Max Queue Size (MB)", 0, "100", {}, true, true},
        {"ftpMeasurementFailedRule", "Measurement Fail Rule", 0, "0", {{0, "Any Measurement Failed"}, {1, "All Measurements Failed"}, {2, "Specific Measurement Failed"}}, false, false},
        {"ftpMeasurementFailedId", "Measurement Fail Measurement ID", 0, "0", {}, false, false},
        {"ftpUploadFilePathFormat", "File Path Format", 0, "0", {{0, "Same Path for OK and NG"}, {1, "Separate Path for OK and NG"}}, false, true},
        {"ftpServerFilePath", "File Path", 3, "", {}, false, false},
        {"ftpServerFilePathNG", "File Path NG", 3, "/home/qolbavi/Bad", {}, false, true},
        {"ftpUploadFileNamePrefixMeasurement", "File Name Prefix Measurement", 2, "0", {}, false, true},
        {"ftpUploadFileNamePrefixMeasurementId", "Prefix Measurement ID", 0, "0", {}, false, true},
        {"ftpUploadFileNamePrefix", "File Name Prefix", 3, "", {}, false, true},
        {"ftpUploadFileNameSuffix", "File Name Suffix", 3, "", {}, false, true},
        {"ftpUploadFileNameAppendGoodNG", "File Name Append Measurement Decision", 2, "0", {}, false, true},
        {"ftpUploadRule", "Upload Rule", 0, "3", {{0, "Any Measurement Failed"}, {1, "All Measurements Failed"}, {2, "Specific Measurement Failed"}, {3, "Always"}}, false, false},
        {"ftpUploadMeasurementId", "Upload Measurement ID", 0, "0", {}, false, false},
        {"ftpUploadFormat", "Upload Format", 0, "0", {{0, "Raw"}, {1, "Picture"}, {2, "Raw & Picture"}}, false, false},
        {"ftpUploadRec", "Upload Recording", 2, "1", {}, false, true},
        {"ftpUploadPic", "Upload Picture", 2, "0", {}, false, true},
        {"ftpUploadPicFormat", "Upload Picture Format", 0, "2", {{2, "PNG"}, {1, "BMP"}}, false, true},
        {"ftpUploadMeasurement", "Upload Measurement", 2, "0", {}, false, true},
        {"ftpUploadMeasurementFormat", "Upload Measurement Format", 0, "1", {{1, "Xml"}, {2, "Csv"}, {3, "Xml & Csv"}}, false, true},
        {"logEnable", "Log Enable", 2, "0", {}, false, true},
        {"logDestination", "Log Destination", 0, "0", {{0, "None"}, {1, "Local File"}}, false, true},
        {"logFileWrites", "Log File Writes", 2, "0", {}, false, true},
        {"autoColorScale", "Auto Color Scale", 2, "1", {}, false, false},
        {"manualColorScaleMin", "Color Scale Min", 1, "0", {}, false, false},
        {"manualColorScaleMax", "Color Scale Max", 1, "0", {}, false, false},
        {"customSensorConfiguration", "Custom Sensor Configuration", 2, "0", {}, false, true},
        {"sensorIp", "Sensor IP", 3, "127.0.0.1", {}, false, false},
        {"sensorControlPort", "Sensor Control Port", 0, "3190", {}, false, false},
        {"sensorDataPort", "Sensor Data / Public Port", 0, "3196", {}, false, false},
        {"sensorHealthPort", "Sensor Health Port", 0, "3194", {}, false, false},
        {"sensorUpgradePort", "Sensor Upgrade Port", 0, "3192", {}, false, false},
};

// First the name, then the label, in description order. The description test checks both by index,
// while the configuration test finds an output by its label.
const std::vector<std::pair<std::string, std::string>> outputRows = {
    {"sensorServiceState", "Sensor Service State"},
    {"sensorState", "Sensor State"},
    {"ftpState", "FTP State"},
    {"ftpStateReason", "FTP State Reason"},
    {"uptime", "Up time"},
    {"encoderValue", "Encoder Value"},
    {"frameCount", "Frame Count"},
    {"ftpUploadRuleMetCount", "FTP Upload Rule Met Count"},
    {"ftpClientArchiveRequestCount", "FTP Archive Request Count"},
    {"ftpClientArchiveSuccessCount", "FTP Archive Success Count"},
    {"ftpClientQueueCount", "FTP Queue Count"},
    {"ftpClientArchiveFailCount", "FTP Archive Fail Count"},
};

// Turns a described default into the text the table uses, picking the value member by the
// parameter's kind. The stream writes a float zero as "0", as the colour scale rows have it;
// std::to_string would give "0.000000" and fail the comparison.
std::string DefaultText(const ParamInfoModel& param)
{
    std::ostringstream text;
    switch (param.kind)
    {
    case TBX_PARAM_KIND_FLOAT:
        text << param.defaultValue.floatValue;
        break;
    case TBX_PARAM_KIND_STRING:
        text << param.defaultValue.text;
        break;
    // Integers and switches share intValue, so "Upload Recording", which is on by default, gives
    // "1".
    default:
        text << param.defaultValue.intValue;
        break;
    }
    return text.str();
}

// Adds nothing to ArchivePlugin but a suite name of its own. GoogleTest makes a new fixture for
// each test, so the drive and the loaded plug-in are set up anew every time.
class ArchiveDescription : public ArchivePlugin
{
};
} // namespace

TEST_F(ArchiveDescription, PluginRowAndTheSlotsItBinds)
{
    ProfileTest::ExpectPluginRow(*plugin, {"1.1.2.0", "AxTools_TbxArchive", "Archive", "TbxTool",
                                           {TbxLib_Construct, BasisLib_Construct}, {0, 10, 11, 19, 20, 21, 22, 26}});
    ProfileTest::ExpectSharedAssembly(*plugin);
}

TEST_F(ArchiveDescription, DescribesTheToolItsSourcesAndOutputs)
{
    TbxToolInfo info = kNULL;
    ASSERT_EQ(plugin->Describe(&info), kOK);
    // The model is reached through info, so info must be destroyed only after the last check that
    // reads it.
    const ToolInfoModel& model = ModelOf<ToolInfoModel>(info);

    EXPECT_EQ(model.typeName, "ArchiveTool");
    EXPECT_EQ(model.label, "Archive");
    EXPECT_FALSE(model.autoVersion);
    EXPECT_EQ(model.sourceTypes, (std::vector<TbxDataType>{3, 4, 5, 6, 7}));
    EXPECT_EQ(model.sourceOptions, (std::vector<k32s>{0, 2, 3}));
    EXPECT_TRUE(model.features.empty());
    EXPECT_TRUE(model.dataOutputs.empty());
    // Stops the test on a wrong count, because the loop indexes both lists with the same i and a
    // shorter one would be read past its end.
    ASSERT_EQ(model.measurements.size(), outputRows.size());
    for (kSize i = 0; i < outputRows.size(); ++i)
    {
        const MeasurementInfoModel& output = ModelOf<MeasurementInfoModel>(model.measurements[i].Get());
        EXPECT_EQ(output.name, outputRows[i].first) << i;
        EXPECT_EQ(output.label, outputRows[i].second) << i;
        EXPECT_EQ(output.valueType, TBX_VALUE_TYPE_PLAIN) << i;
    }
    kObject_Destroy(info);
}

TEST_F(ArchiveDescription, DescribesItsParametersAsTheirTableSays)
{
    TbxToolInfo info = kNULL;
    ASSERT_EQ(plugin->Describe(&info), kOK);
    // The parameters lie two levels down: the tool info refers to a parameter list object, whose
    // model holds one reference for each parameter.
    const std::vector<Ref>& params = ModelOf<ParamsInfoModel>(ModelOf<ToolInfoModel>(info).params.Get()).params;

    ASSERT_EQ(params.size(), paramRows.size());
    for (kSize i = 0; i < paramRows.size(); ++i)
    {
        const ParamRow& row = paramRows[i];
        const ParamInfoModel& param = ModelOf<ParamInfoModel>(params[i].Get());
        // Adds the parameter's name to any failure below, which would otherwise show only the
        // differing values.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(param.name, row.name);
        EXPECT_EQ(param.label, row.label);
        EXPECT_EQ(param.kind, row.kind);
        EXPECT_EQ(DefaultText(param), row.defaultValue);
        EXPECT_EQ(param.optional, row.optional);
        EXPECT_EQ(param.hasMinInt, row.minimumZero);
        // Checked for every row, so minInt must be 0 even where hasMinInt is false.
        EXPECT_EQ(param.minInt, 0);
        EXPECT_FALSE(param.hasMaxInt || param.hasMinFloat || param.hasMaxFloat);
        // An assertion for the same reason as the row count: the inner loop indexes both option
        // lists with k.
        ASSERT_EQ(param.options.size(), row.options.size());
        for (kSize k = 0; k < row.options.size(); ++k)
        {
            EXPECT_EQ(param.options[k].value, row.options[k].value);
            EXPECT_EQ(param.options[k].label, row.options[k].label);
        }
    }
    kObject_Destroy(info);
}

// The server login's defaults come from the archive's settings file when it names them.
TEST_F(ArchiveDescription, CredentialDefaultsComeFromTheSettingsFile)
{
    // Written after SetUp has loaded the plug-in, so this test passes only if the settings file is
    // read later than the load, by the time of the description.
    drive.Write("C:/ViZovar/Settings/TbxArchive.xml",
                "<TbxArchive><ftpServerUsername>operator</ftpServerUsername>"
                "<ftpServerPassword>site-secret</ftpServerPassword></TbxArchive>");
    TbxToolInfo info = kNULL;
    ASSERT_EQ(plugin->Describe(&info), kOK);
    const std::vector<Ref>& params = ModelOf<ParamsInfoModel>(ModelOf<ToolInfoModel>(info).params.Get()).params;

    // Positions count from 0 in the order of paramRows: 7 is the user name, 8 the password and 9
    // the shown password. A parameter inserted before them shifts all three.
    EXPECT_EQ(ModelOf<ParamInfoModel>(params[7].Get()).defaultValue.text, "operator");
    EXPECT_EQ(ModelOf<ParamInfoModel>(params[8].Get()).defaultValue.text, "site-secret");
    // The file's single password element is the default of both password parameters.
    EXPECT_EQ(ModelOf<ParamInfoModel>(params[9].Get()).defaultValue.text, "site-secret");
    kObject_Destroy(info);
}

// A new configuration holds the defaults, with toolVersion 1 and the entered password replaced by the mask
// once the first update has stored it.
TEST_F(ArchiveDescription, NewConfigurationHoldsTheDefaultsAndToolVersionOne)
{
    std::unique_ptr<ToolSession> session = Open();
    ASSERT_TRUE(session);

    for (const ParamRow& row : paramRows)
    {
        SCOPED_TRACE(row.name);
        // Three parameters differ from their table default and must be tested before the general
        // cases. The stored password is checked only for its "enc1:" prefix: rfind with position 0
        // can match nowhere but at the start. Floats are compared as numbers, since "0" and
        // "0.000" are the same value.
        if (row.name == "toolVersion")
            EXPECT_EQ(Value(*session, row.name), "1");
        else if (row.name == "ftpServerPasswordShown")
            EXPECT_EQ(Value(*session, row.name), "********");
        else if (row.name == "ftpServerPassword")
            EXPECT_EQ(Value(*session, row.name).rfind("enc1:", 0), 0u);
        else if (row.kind == TBX_PARAM_KIND_FLOAT)
            EXPECT_EQ(std::stod(Value(*session, row.name)), std::stod(row.defaultValue));
        else
            EXPECT_EQ(Value(*session, row.name), row.defaultValue);
    }
    // Kept in a local because Output returns a pointer, checked for null before it is used.
    const ConfigRecord config = session->Config();
    for (const auto& [name, label] : outputRows)
    {
        const OutputCfgRecord* output = config.Output(label);
        ASSERT_NE(output, nullptr) << label;
        EXPECT_TRUE(output->enabled);
    }
}

TEST_F(ArchiveDescription, NewConfigurationWithoutAConfigurationIsRefused)
{
    std::unique_ptr<ToolSession> session = Open();
    ASSERT_TRUE(session);
    // Takes the function straight from the tool type's table, so that null arguments can be passed
    // to it. The cast must match the slot's real signature, or the call is undefined.
    auto newConfig = reinterpret_cast<kStatus (*)(TbxTool, TbxToolCfg)>(
        kType_VTable(plugin->ToolType())[TBX_TOOL_SLOT_VNewToolConfigInstanced]);

    // Each call has one null argument and one valid one from the open session, so each of the two
    // checks is proved by itself.
    EXPECT_EQ(newConfig(session->Tool(), kNULL), kERROR_PARAMETER);
    EXPECT_EQ(newConfig(kNULL, session->ToolConfig()), kERROR_PARAMETER);
}
