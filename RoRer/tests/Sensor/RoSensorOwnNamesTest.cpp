// Names that a sensor's own document holds are written back to it as they came, whatever the XML 1.0 Name rule
// says of them: a kit tool whose parameters are named so must not block the sensor's configuration writes.
#include "RoSensorTestSupport.h"

#include <ConfigCorpus/Corpus.h>
#include <RoRer/Tools/RoExtParamClasses.h>
#include <RoRer/Tools/RoExtTool.h>

using namespace RoSensorTest;

namespace
{
const char* const configFile = "_live.cfg";

class RoSensorOwnNames : public SensorFixture
{
protected:
    void SetUp() override
    {
        SensorFixture::SetUp();
        std::vector<char> bytes = ConfigCorpus::Bytes("sensor-cache.cfg");
        model->Files().Put(configFile, SensorEmulator::Bytes(bytes.begin(), bytes.end()));
    }

    // The text of the element at the path in the sensor's stored document; "(missing)" when it has none.
    std::string StoredElementText(const std::string& path) const
    {
        const std::string stored = StoredText(*model, configFile);
        kXml xml = kNULL;
        EXPECT_EQ(kXml_FromText(&xml, stored.c_str(), kNULL), kOK);
        kChar text[64] = {};
        const kStatus status = kXml_ChildText(xml, kXml_Root(xml), path.c_str(), text, sizeof(text));
        kObject_Destroy(xml);
        return status == kOK ? text : "(missing)";
    }
};
} // namespace

// "Gain²" and "x×y" are no XML 1.0 Names, but the platform's reader takes them: the tool reads, a change of
// another setting is written with kOK, and the sensor gets both parameters back under their names.
TEST_F(RoSensorOwnNames, KitParametersNamedOutsideTheXmlNameRuleAreWrittenBack)
{
    const struct
    {
        std::string name;
        std::string type;
        std::string value;
    } params[] = {{"Gain\xC2\xB2", "Int", "3"}, {"x\xC3\x97y", "Float", "1.5"}};

    std::string elements;
    for (const auto& param : params)
        elements += "<" + param.name + " type=\"" + param.type + "\" label=\"" + param.name + "\">" + param.value +
                    "</" + param.name + ">";
    EditStoredText(*model, configFile, "<Tools/>",
                   "<Tools><Custom id=\"1\" format=\"1\" type=\"Kit\"><Name>n</Name><Measurements/>"
                   "<Source options=\"0\">0</Source><Anchor/><Parameters>" +
                       elements + "</Parameters></Custom></Tools>");

    ASSERT_EQ(Connect(), kOK);
    ASSERT_EQ(RoSensor_CacheConfig(sensor), kOK);
    ASSERT_EQ(ViZovar_ToolCount(RoSensor_Tools(sensor)), 1u);
    RoExtTool tool = ViZovar_ToolAt(RoSensor_Tools(sensor), 0);
    for (const auto& param : params)
        EXPECT_NE(RoExtTool_FindParameterById(tool, param.name.c_str()), kNULL) << param.name;

    ASSERT_EQ(RoSetup_SetActiveAreaWidth(RoSensor_Setup(sensor), RO_ROLE_MAIN, 50.5), kOK);
    EXPECT_EQ(RoSensor_SyncConfig(sensor), kOK);

    EXPECT_EQ(StoredElementText("Setup/Devices/Device/ActiveArea/Width"), "50.5");
    for (const auto& param : params)
        EXPECT_EQ(StoredElementText("Tools/Custom/Parameters/" + param.name), param.value) << param.name;
}
