// What the character recognition plug-in tells the host about itself: its row of data, its description and
// the parameters it shows and hides as the configuration changes.
#include "OcrSession.h"

#include <PluginRow.h>

#include <algorithm>
#include <map>
#include <set>

using namespace OcrTest;
using namespace TbxKit;

namespace
{
using Options = std::vector<std::pair<k32s, std::string>>;

// One row of the expected table. An empty min or max means that no limit is described at all,
// which differs from a limit of 0: ThresholdMultiplier runs from 0 to 10, while HalfWindowSize
// starts at 2 and has no upper end.
struct Expected
{
    std::string name;
    std::string label;
    TbxParamKind kind;
    std::string defaultValue; // integers and booleans as whole numbers, floats as written, texts as they are
    std::optional<k64f> min;
    std::optional<k64f> max;
    std::string units;
    Options options;
};

// The values are those of OcrFilterKind. The visibility test sets filters by these labels, so a
// changed label has to be changed there as well.
const Options filterKinds = {{0, "Close"},       {1, "Open"},         {2, "Erode"},     {3, "Dilate"},
                             {4, "Width Range"}, {5, "Height Range"}, {6, "Area Range"}};
// All 14 modes are described as options, although the parameter stays hidden and the configuration
// update only ever stores 6 or 7.
const Options pageSegModes = {{0, "PSM_OSD_ONLY"},       {1, "PSM_AUTO_OSD"},
                              {2, "PSM_AUTO_ONLY"},      {3, "PSM_AUTO"},
                              {4, "PSM_SINGLE_COLUMN"},  {5, "PSM_SINGLE_BLOCK_VERT_TEXT"},
                              {6, "PSM_SINGLE_BLOCK"},   {7, "PSM_SINGLE_LINE"},
                              {8, "PSM_SINGLE_WORD"},    {9, "PSM_CIRCLE_WORD"},
                              {10, "PSM_SINGLE_CHAR"},   {11, "PSM_SPARSE_TEXT"},
                              {12, "PSM_SPARSE_TEXT_OSD"}, {13, "PSM_RAW_LINE"}};

// Short names that keep each row of the table below readable on one line.
constexpr TbxParamKind INT = TBX_PARAM_KIND_INT;
constexpr TbxParamKind FLOAT = TBX_PARAM_KIND_FLOAT;
constexpr TbxParamKind BOOL = TBX_PARAM_KIND_BOOL;
constexpr TbxParamKind TEXT = TBX_PARAM_KIND_STRING;

// The tool's 65 parameters in their order.
std::vector<Expected> ExpectedParams()
{
    // The nine leading rows. Their order matters, because the description is compared with this
    // list position by position.
    std::vector<Expected> params = {
        {"DataType", "Data Type", INT, "0", {}, {}, "", {{0, "Heightmap"}, {1, "Intensity"}}},
        {"LightOnDark", "Light on dark / Raised", BOOL, "1", {}, {}, "", {}},
        {"ScaleFactor", "Scale Factor", FLOAT, "1", 0.01, 100, "", {}},
        {"ThresholdMode", "Threshold Mode", INT, "0", {}, {}, "", {{0, "Otsu"}, {1, "Local"}, {2, "Fixed"}}},
        {"HalfWindowSize", "Half Window Size", INT, "15", 2, {}, "pts", {}},
        {"ThresholdMultiplier", "Threshold Multiplier", FLOAT, "1", 0, 10, "", {}},
        {"Threshold", "Threshold", INT, "128", 0, 255, "", {}},
        {"MorphFilter", "Refine Binary", BOOL, "0", {}, {}, "", {}},
        {"FilterCount", "Filter Count", INT, "1", {}, {}, "", {{1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}, {5, "5"}}},
    };
    for (int i = 0; i < 5; ++i)
    {
        // The number in a name counts from 0, while the one in the filter's label counts from 1,
        // so the first round gives "Filter0" labelled "Filter 1". The other labels carry no number
        // and repeat for each filter.
        const std::string n = std::to_string(i);
        const std::vector<Expected> filter = {
            {"Filter" + n, "Filter " + std::to_string(i + 1), INT, "0", {}, {}, "", filterKinds},
            {"KernelSizeX" + n, "Kernel Size X", INT, "3", 1, 8, "pts", {}},
            {"KernelSizeY" + n, "Kernel Size Y", INT, "3", 1, 8, "pts", {}},
            {"MinWidth" + n, "Min Width", INT, "30", 1, {}, "pts", {}},
            {"MaxWidth" + n, "Max Width", INT, "60", 1, {}, "pts", {}},
            {"MinHeight" + n, "Min Height", INT, "30", 1, {}, "pts", {}},
            {"MaxHeight" + n, "Max Height", INT, "60", 1, {}, "pts", {}},
            {"MinArea" + n, "Min Area", INT, "100", 1, {}, "pts", {}},
            {"MaxArea" + n, "Max Area", INT, "1000", 1, {}, "pts", {}},
        };
        params.insert(params.end(), filter.begin(), filter.end());
    }
    const std::vector<Expected> trailing = {
        {"LanguageMode", "Language Mode", INT, "0", {}, {}, "",
         {{0, "Alphanumeric"}, {1, "Numeric"}, {2, "Whitelist"}, {3, "Blacklist"}}},
        {"Whitelist", "Whitelist", TEXT, "", {}, {}, "", {}},
        {"Blacklist", "Blacklist", TEXT, "", {}, {}, "", {}},
        {"Pattern", "Pattern", TEXT, "", {}, {}, "", {}},
        {"OcrEngineMode", "Ocr Engine Mode", INT, "1", {}, {}, "",
         {{0, "OEM_TESSERACT_ONLY"}, {1, "OEM_LSTM_ONLY"}, {2, "OEM_TESSERACT_LSTM_COMBINED"}}},
        {"MultiLines", "Multiple Lines", BOOL, "0", {}, {}, "", {}},
        {"PageSegmentationMode", "Page Segmentation Mode", INT, "7", {}, {}, "", pageSegModes},
        {"BorderSize", "Border Size", INT, "10", 1, 200, "pts", {}},
        {"UseDictionary", "Use Dictionary", BOOL, "1", {}, {}, "", {}},
        {"UseValidation", "Use Validation", BOOL, "0", {}, {}, "", {}},
        {"Validation", "Validation", TEXT, "", {}, {}, "", {}},
    };
    params.insert(params.end(), trailing.begin(), trailing.end());
    return params;
}

// Brings a described default into the text form of the expected table. A float goes through a
// stream, which writes 1.0 as "1", where std::to_string would give "1.000000". Integers and
// booleans share the integer value, so true reads "1".
std::string DefaultText(const ParamInfoModel& param)
{
    switch (param.kind)
    {
    case TBX_PARAM_KIND_FLOAT: {
        std::ostringstream text;
        text << param.defaultValue.floatValue;
        return text.str();
    }
    case TBX_PARAM_KIND_STRING:
        return param.defaultValue.text;
    default:
        return std::to_string(param.defaultValue.intValue);
    }
}

// The model keeps float and integer limits in separate fields, and the kind decides which pair
// counts. A float parameter whose limit was set through the integer call would therefore show up
// here as having none. Integer limits are widened to k64f so that one comparison serves both.
std::optional<k64f> Min(const ParamInfoModel& param)
{
    if (param.kind == TBX_PARAM_KIND_FLOAT)
        return param.hasMinFloat ? std::optional<k64f>(param.minFloat) : std::nullopt;
    return param.hasMinInt ? std::optional<k64f>(param.minInt) : std::nullopt;
}

// The same choice for the upper limit: Threshold gives 255, and a parameter without a maximum
// gives an empty optional.
std::optional<k64f> Max(const ParamInfoModel& param)
{
    if (param.kind == TBX_PARAM_KIND_FLOAT)
        return param.hasMaxFloat ? std::optional<k64f>(param.maxFloat) : std::nullopt;
    return param.hasMaxInt ? std::optional<k64f>(param.maxInt) : std::nullopt;
}

// The region helper's parameters come first; the tool's own follow from "DataType" on.
std::vector<const ParamInfoModel*> ToolParams(const ToolInfoModel& info)
{
    // The result points into the models that info refers to, so info has to outlive it.
    std::vector<const ParamInfoModel*> params;
    bool own = false;

    for (const Ref& ref : ModelOf<ParamsInfoModel>(info.params.Get()).params)
    {
        const ParamInfoModel& param = ModelOf<ParamInfoModel>(ref.Get());
        // Once "DataType" has been met the flag stays true, so that parameter and everything after
        // it are kept. Were the region's parameters described later, they would land in the list
        // and the size check would fail.
        own = own || param.name == "DataType";
        if (own)
            params.push_back(&param);
    }
    return params;
}

// Every name of the 65, and which of them a configuration shows.
std::set<std::string> Shown(const ConfigRecord& config)
{
    std::set<std::string> shown;
    // Only the tool's own names are looked up, so the region's parameters never appear in the
    // result. A missing name is reported as a failure and skipped, which lets the others still be
    // checked.
    for (const Expected& expected : ExpectedParams())
    {
        const ParamRecord* param = config.Param(expected.name);
        EXPECT_NE(param, nullptr) << expected.name;
        if (param && param->used)
            shown.insert(expected.name);
    }
    return shown;
}

// Each test starts with a session already open. The base set-up has to run before Open, and tests
// that need a fresh configuration for each case call Open again themselves.
class OcrDescription : public OcrSession
{
protected:
    void SetUp() override
    {
        OcrSession::SetUp();
        Open();
    }
};
} // namespace

// The row is compared with literal values, not with constants of the tool, so a change to the
// plug-in's identity has to be made here too. "SurfaceOCRNew" is the text that VName returns.
TEST_F(OcrDescription, PluginRowAndSharedAssembly)
{
    ProfileTest::ExpectPluginRow(*plugin, {"1.0.0.0",
                                           "AxTools_TbxSurfaceOcrAdvanced",
                                           "TbxSurfaceOcrAdvanced",
                                           "SurfaceOCRNew",
                                           {TbxLib_Construct},
                                           {0, 9, 10, 11, 19, 20, 21, 22, 26}});
    ProfileTest::ExpectSharedAssembly(*plugin);
}

TEST_F(OcrDescription, DescribesAnInternalSurfaceToolWithAnchoringAndOneRegion)
{
    const ToolInfoModel& info = session->Description();

    EXPECT_EQ(info.label, "Surface OCR Advanced");
    EXPECT_EQ(info.typeName, "SurfaceOCRNew");
    EXPECT_TRUE(info.internal);
    EXPECT_FALSE(info.autoVersion);
    EXPECT_EQ(info.versionName, "Version1");
    EXPECT_EQ(info.sourceTypes, std::vector<TbxDataType>{TBX_DATA_TYPE_SURFACE});
    EXPECT_EQ(info.sourceOptions, (std::vector<k32s>{0, 1, 2, 3}));
    // Every component is checked, which covers the loop in VDescribe from the X anchor to the Z
    // angle.
    for (kSize component = 0; component < TBX_ANCHOR_COMPONENT_COUNT; ++component)
        EXPECT_TRUE(info.anchoring[component]) << component;

    const ConfigRecord config = session->Config();
    // The callback renames the rectangle to "Region" and asks for a single region, so neither the
    // name "RectangleRegion" nor a region count may be left in the configuration.
    ASSERT_NE(config.Param("Region"), nullptr);
    EXPECT_EQ(config.Param("Region")->kind, TBX_PARAM_KIND_SURFACE_REGION);
    EXPECT_EQ(config.Param("RectangleRegion"), nullptr);
    EXPECT_EQ(config.Param("RegionCount"), nullptr);
}

TEST_F(OcrDescription, DescribesItsParametersInTableOrder)
{
    const std::vector<Expected> expected = ExpectedParams();
    const std::vector<const ParamInfoModel*> described = ToolParams(session->Description());

    // Guards the expected table itself: 9 leading rows, 5 times 9 filter rows and 11 trailing rows
    // make 65.
    ASSERT_EQ(expected.size(), 65u);
    // Has to stop the test on a mismatch, since the loop below uses one index for both lists.
    ASSERT_EQ(described.size(), expected.size());
    for (kSize i = 0; i < expected.size(); ++i)
    {
        const Expected& e = expected[i];
        const ParamInfoModel& d = *described[i];
        Options options;
        for (const ParamOption& option : d.options)
            options.emplace_back(option.value, option.label);

        // Adds the parameter's name to every failure in this round, as the compared values alone
        // would not tell which row is wrong.
        SCOPED_TRACE(e.name);
        EXPECT_EQ(d.name, e.name);
        EXPECT_EQ(d.label, e.label);
        EXPECT_EQ(d.kind, e.kind);
        EXPECT_EQ(DefaultText(d), e.defaultValue);
        // Two empty optionals are equal, but an empty one never equals a limit of 0, so a missing
        // limit is told from a zero one.
        EXPECT_EQ(Min(d), e.min);
        EXPECT_EQ(Max(d), e.max);
        EXPECT_EQ(d.units, e.units);
        EXPECT_EQ(options, e.options);
        EXPECT_TRUE(d.optional);
    }
}

TEST_F(OcrDescription, DescribesTimeThenTextAndDiagnosticImage)
{
    const ToolInfoModel& info = session->Description();

    // Only Time is described. The comparison measurement is absent here because it comes with the
    // configuration once validation is switched on.
    ASSERT_EQ(info.measurements.size(), 1u);
    const MeasurementInfoModel& time = ModelOf<MeasurementInfoModel>(info.measurements[0].Get());
    EXPECT_EQ(time.name, "Time");
    EXPECT_EQ(time.label, "Time");
    EXPECT_EQ(time.valueType, TBX_VALUE_TYPE_PLAIN);
    EXPECT_TRUE(info.features.empty());

    // The order counts, as outputs are compared by position. Only the diagnostic image carries
    // intensity, so the flag must have been set on the last output added and not on the text.
    const DataOutputInfoModel expected[] = {{(TbxDataType)0x80009004u, "OutputString", "Output String", false},
                                            {TBX_DATA_TYPE_SURFACE, "DiagnosticImage", "Diagnostic Image", true}};
    ASSERT_EQ(info.dataOutputs.size(), 2u);
    for (kSize i = 0; i < 2; ++i)
    {
        const DataOutputInfoModel& d = ModelOf<DataOutputInfoModel>(info.dataOutputs[i].Get());
        EXPECT_EQ(d.type, expected[i].type);
        EXPECT_EQ(d.name, expected[i].name);
        EXPECT_EQ(d.label, expected[i].label);
        EXPECT_EQ(d.hasIntensity, expected[i].hasIntensity) << d.name;
    }
}

TEST_F(OcrDescription, ShowsOnlyTheParametersTheSettingsUse)
{
    // What a new configuration shows with the defaults: Otsu threshold, refinement off,
    // alphanumeric language mode and no validation. Each case below is given as a difference from
    // this set.
    const std::set<std::string> base = {"DataType",    "LightOnDark",  "ScaleFactor", "ThresholdMode", "MorphFilter",
                                        "LanguageMode", "Pattern",     "MultiLines",  "UseValidation"};
    // Some cases check that parameters disappear again: Local followed by Otsu must end at the
    // base set. Others check that a hidden setting has no effect: a FilterCount of 3 shows nothing
    // while MorphFilter is off.
    const struct
    {
        std::vector<std::pair<std::string, std::string>> settings; // applied in order to a new configuration
        std::set<std::string> added;                               // shown beyond the base
        std::set<std::string> removed;                             // hidden from the base
    } cases[] = {
        {{}, {}, {}},
        {{{"ThresholdMode", "Local"}}, {"HalfWindowSize", "ThresholdMultiplier"}, {}},
        {{{"ThresholdMode", "Fixed"}}, {"Threshold"}, {}},
        {{{"ThresholdMode", "Local"}, {"ThresholdMode", "Otsu"}}, {}, {}},
        {{{"FilterCount", "3"}, {"Filter0", "Width Range"}}, {}, {}},
        {{{"MorphFilter", "1"}}, {"FilterCount", "Filter0", "KernelSizeX0", "KernelSizeY0"}, {}},
        {{{"MorphFilter", "1"}, {"FilterCount", "2"}, {"Filter0", "Dilate"}, {"Filter1", "Height Range"}},
         {"FilterCount", "Filter0", "KernelSizeX0", "KernelSizeY0", "Filter1", "MinHeight1", "MaxHeight1"},
         {}},
        {{{"MorphFilter", "1"},
          {"FilterCount", "5"},
          {"Filter0", "Close"},
          {"Filter1", "Open"},
          {"Filter2", "Width Range"},
          {"Filter3", "Area Range"},
          {"Filter4", "Erode"}},
         {"FilterCount", "Filter0", "KernelSizeX0", "KernelSizeY0", "Filter1", "KernelSizeX1", "KernelSizeY1",
          "Filter2", "MinWidth2", "MaxWidth2", "Filter3", "MinArea3", "MaxArea3", "Filter4", "KernelSizeX4",
          "KernelSizeY4"},
         {}},
        {{{"MorphFilter", "1"}, {"FilterCount", "2"}, {"Filter1", "Area Range"}, {"MorphFilter", "0"}}, {}, {}},
        {{{"LanguageMode", "Numeric"}}, {}, {"Pattern"}},
        {{{"LanguageMode", "Whitelist"}}, {"Whitelist"}, {}},
        {{{"LanguageMode", "Blacklist"}}, {"Blacklist"}, {}},
        {{{"UseValidation", "1"}}, {"Validation"}, {}},
        {{{"MultiLines", "1"}}, {}, {}},
    };

    for (const auto& c : cases)
    {
        std::string trace;
        for (const auto& [name, value] : c.settings)
            trace += name + "=" + value + " ";
        SCOPED_TRACE(trace);

        // A new configuration for each case, so that no setting carries over from the one before.
        Open();
        for (const auto& [name, value] : c.settings)
            Set(name, value);

        std::set<std::string> expected = base;
        expected.insert(c.added.begin(), c.added.end());
        for (const std::string& name : c.removed)
            expected.erase(name);
        // Whole sets are compared, so a parameter shown by mistake fails the case just as a
        // missing one does.
        EXPECT_EQ(Shown(session->Config()), expected);
    }
}

TEST_F(OcrDescription, MultipleLinesChoosesTheHiddenPageSegmentationMode)
{
    const struct
    {
        const char* multiLines;
        const char* stored;
        // The result depends on MultiLines alone: the stored mode is 3, 6 or 7, yet "0" gives 7
        // and "1" gives 6. The last two rows start from the mode that belongs to the opposite
        // setting.
        const char* expected;
    } cases[] = {{"0", "3", "7"}, {"1", "3", "6"}, {"1", "7", "6"}, {"0", "6", "7"}};

    for (const auto& c : cases)
    {
        Open();
        // Stored first, so that the check after MultiLines is set shows that a value put in by
        // hand does not survive the update.
        Set("PageSegmentationMode", c.stored);
        Set("MultiLines", c.multiLines);
        const ConfigRecord config = session->Config();
        const ParamRecord* mode = config.Param("PageSegmentationMode");
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(mode->value, c.expected) << "MultiLines " << c.multiLines << " over " << c.stored;
        EXPECT_FALSE(mode->used);
    }
}

TEST_F(OcrDescription, ValidationAddsTheComparisonMeasurementOnce)
{
    // Reads the configuration again at each call, so one lambda serves before and after every
    // change. Other outputs are left out, which keeps the text and the diagnostic image from
    // disturbing the comparison.
    auto measurements = [&] {
        std::vector<std::pair<std::string, std::string>> found;
        for (const OutputCfgRecord& output : session->Config().outputs)
        {
            if (output.kind == OutputKind::Measurement)
                found.emplace_back(output.type, output.name);
        }
        return found;
    };
    using List = std::vector<std::pair<std::string, std::string>>;

    EXPECT_EQ(measurements(), (List{{"Time", "Time"}}));
    Set("UseValidation", "1");
    EXPECT_EQ(measurements(), (List{{"Time", "Time"}, {"StringComparisonResult", "Found"}}));
    const ConfigRecord config = session->Config();
    ASSERT_NE(config.Output("Found"), nullptr);
    // The frame writes the comparison at the fixed index 1, so the measurement must sit directly
    // after Time.
    EXPECT_EQ(config.Output("Found")->index, 1u);
    // Setting the same value again, and then another parameter, must not add a second comparison;
    // this holds because the update first searches by type.
    Set("UseValidation", "1");
    Set("Validation", "AB12");
    EXPECT_EQ(measurements(), (List{{"Time", "Time"}, {"StringComparisonResult", "Found"}}));
    // Switching validation off removes the comparison only; Time has to remain.
    Set("UseValidation", "0");
    EXPECT_EQ(measurements(), (List{{"Time", "Time"}}));
}
