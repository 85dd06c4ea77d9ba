// The built-in profile tool classes on the engine: each new tool against the class tables (tool_*.csv) (its
// tool type, the initial values its plain getters return, its measurements and feature outputs in order with
// their types, and every lookup), each profile class against its goldens, and what each class does beyond
// the pattern.
#include "RoConfigFixture.h"
#include "RoToolGoldens.h"

#include <RoRer/Tools/RoBuiltInToolClasses.h>

#include <fstream>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
// One table line keyed by column heading. Tests read it with at(), so a missing column throws
// instead of passing as an empty text.
typedef std::map<std::string, std::string> CsvRow;

// The rows of a table file whose first column holds the class (no field of these rows is quoted).
std::vector<CsvRow> Rows(const std::string& name, const std::string& className)
{
    // A file that cannot be opened gives no lines and so an empty result; callers that need the
    // class's row use at(0), which then throws.
    std::ifstream file(std::string(RO_MODEL_TABLES_DIR "/") + name);
    std::vector<std::vector<std::string>> lines;
    std::string line;
    while (std::getline(file, line))
    {
        // Starting with one empty field makes n commas give n + 1 fields: "a,,b" becomes "a", ""
        // and "b", and empty cells keep their column.
        std::vector<std::string> fields(1);
        for (char c : line)
        {
            if (c == ',')
                fields.emplace_back();
            else
                fields.back() += c;
        }
        lines.push_back(fields);
    }
    std::vector<CsvRow> rows;
    for (size_t i = 1; i < lines.size(); ++i)
    {
        if (lines[i][0] != className)
            continue;
        CsvRow row;
        // Stops at the shorter of heading and line, so a short line lacks its last columns and
        // surplus fields are dropped.
        for (size_t c = 0; c < lines[0].size() && c < lines[i].size(); ++c)
            row[lines[0][c]] = lines[i][c];
        rows.push_back(row);
    }
    return rows;
}

// A table's initial value as a number: an enumerator's is in parentheses ("RO_BOX_ASYMMETRY_TYPE_NONE (0)").
double InitialValue(const std::string& text)
{
    // For "NAME (0)" the text from "0)" on goes to std::stod, which stops at the parenthesis and
    // gives 0. A text without a parenthesis is converted from its start.
    const size_t open = text.find('(');
    return std::stod(open == std::string::npos ? text : text.substr(open + 1));
}

// Results are cast to double, so that flags, integers, enumerators and numbers can be compared
// with the table through one signature.
typedef std::function<double(kObject)> ValueGetter;
typedef std::function<kObject(kObject)> Lookup;

// The plain getters of value settings, and the lookups, of every built class, by name.
#define xGETTER_FIELD(CLASS, NAME, TYPE) {#NAME, [](kObject tool) { return (double)NAME(tool); }},
// The forms from here to HANDLEAT expand to nothing, leaving the map with entries for the FIELD
// form alone.
#define xGETTER_SET(CLASS, NAME, TYPE)
#define xGETTER_PSET(CLASS, NAME, TYPE)
#define xGETTER_CSET(CLASS, NAME, TYPE)
#define xGETTER_HANDLE(CLASS, NAME, TYPE)
#define xGETTER_HANDLEAT(CLASS, NAME, TYPE)
// Pastes the accessor's form into a macro name to choose the expansion. A form without an xGETTER_
// macro of its own does not compile, so a new one must be added above, even if it is empty.
#define xGETTER(CLASS, FORM, NAME, TYPE, ...) xGETTER_##FORM(CLASS, NAME, TYPE)
#define xLOOKUP(CLASS, KIND, NAME, TYPE) {#NAME, [](kObject tool) { return (kObject)NAME(tool); }},
// RO_BUILTIN_TOOL_CLASSES hands the same three arguments to whichever macro it is given; this one
// expands the accessor list and ignores the lookups, the next does the reverse.
#define xCLASS_GETTERS(CLASS, ACCESSORS, LOOKUPS) ACCESSORS(xGETTER)
#define xCLASS_LOOKUPS(CLASS, ACCESSORS, LOOKUPS) LOOKUPS(xLOOKUP)
// Keyed by function name, which is how the tables refer to accessors and lookups.
const std::map<std::string, ValueGetter> getters = {RO_BUILTIN_TOOL_CLASSES(xCLASS_GETTERS)};
const std::map<std::string, Lookup> lookups = {RO_BUILTIN_TOOL_CLASSES(xCLASS_LOOKUPS)};

// Expands the same class list as the two maps, so a class added to that list is tested without a
// change here, provided the tables have rows for it.
std::vector<std::string> BuiltClasses()
{
#define xNAME(CLASS, ACCESSORS, LOOKUPS) #CLASS,
    return {RO_BUILTIN_TOOL_CLASSES(xNAME)};
#undef xNAME
}

// The parameter is a class name. The tool is built from the type found under that name, so the
// tests reach each class through the generic RoTool functions.
class ProfileToolClasses : public RoConfigFixture, public ::testing::WithParamInterface<std::string>
{
protected:
    void SetUp() override
    {
        RoConfigFixture::SetUp();
        ASSERT_EQ(RoSensor_CacheConfig(Sensor()), kOK);
        ASSERT_EQ(RoTool_Construct(&tool, kAssembly_FindType(assembly, GetParam().c_str()), Sensor(), kNULL), kOK);
    }

    void TearDown() override
    {
        EXPECT_EQ(kObject_Destroy(tool), kOK);
        RoConfigFixture::TearDown();
    }

    RoTool tool = kNULL;
};
} // namespace

// The expected values come from four tables and the actual ones from a tool that has read nothing.
// Names found in a table are resolved through the maps above, so the class needs no code of its
// own here.
TEST_P(ProfileToolClasses, NewToolMatchesTheClassTables)
{
    // at(0) throws for a class without a row, so a gap in the table fails the test.
    const CsvRow classRow = Rows("tool_classes.csv", GetParam()).at(0);
    EXPECT_EQ(std::to_string(RoTool_Type(tool)), classRow.at("tool_type"));

    // Each value setting's plain getter gives the initial value of the table.
    std::map<std::string, std::string> plainGetters;
    // rfind with position 0 asks whether the text starts with "plain getter", so a form may carry
    // further words after it.
    for (const CsvRow& accessor : Rows("tool_accessors.csv", GetParam()))
        if (accessor.at("form").rfind("plain getter", 0) == 0)
            plainGetters[accessor.at("setting")] = accessor.at("accessor");
    for (const CsvRow& setting : Rows("tool_settings.csv", GetParam()))
    {
        const std::string kind = setting.at("kind");
        // Other kinds of setting are left out of this comparison, which works on a single number.
        if (kind != "flag" && kind != "number" && kind != "integer" && kind != "enumeration")
            continue;
        SCOPED_TRACE(setting.at("setting"));
        // operator[] gives an empty name for a setting without a plain getter. No getter has that
        // name, so the assertion stops the test before the at() calls below.
        ASSERT_TRUE(getters.count(plainGetters[setting.at("setting")]));
        EXPECT_EQ(getters.at(plainGetters.at(setting.at("setting")))(tool), InitialValue(setting.at("initial")));
    }

    // The measurements and feature outputs VInit adds, in order, and what every lookup finds.
    std::vector<std::string> measurementClasses;
    std::vector<std::string> featureClasses;
    std::map<std::string, kObject> expectedLookups;
    for (const CsvRow& row : Rows("tool_measurements.csv", GetParam()))
    {
        // Stays null for a row that VInit does not add; its lookup is then expected to return null
        // on a new tool.
        kObject found = kNULL;
        if (row.at("added_by") == "vinit")
        {
            // Counts the "vinit" rows met so far, so the order of those rows has to be the order
            // in which the tool adds its measurements. Other rows do not advance it.
            const kSize index = measurementClasses.size();
            measurementClasses.push_back(row.at("measurement_class"));
            // Stops before an index past the count is asked for.
            ASSERT_LT(index, RoTool_MeasurementCount(tool));
            found = RoTool_MeasurementAt(tool, index);
            EXPECT_EQ(std::to_string(RoMeasurement_Type(found)), row.at("type"));
        }
        // An empty cell means that the measurement has no lookup of its own.
        if (!row.at("lookup").empty())
            expectedLookups[row.at("lookup")] = found;
    }
    for (const CsvRow& row : Rows("tool_features.csv", GetParam()))
    {
        kObject found = kNULL;
        if (row.at("added_by") == "vinit")
        {
            // Same scheme as for the measurements: the position among the "vinit" rows is the
            // index in the tool.
            const kSize index = featureClasses.size();
            featureClasses.push_back(row.at("feature_class"));
            ASSERT_LT(index, RoTool_FeatureOutputCount(tool));
            found = RoTool_FeatureOutputAt(tool, index);
            EXPECT_EQ(std::to_string(RoFeature_TypeId(found)), row.at("type"));
            EXPECT_EQ(RoFeature_DataType(found), row.at("data_type") == "line" ? RO_FEATURE_DATA_LINE : RO_FEATURE_DATA_POINT);
        }
        // This table marks a feature without a lookup by "none" or by an empty cell; both are
        // passed over.
        if (row.at("lookup") != "none")
            if (!row.at("lookup").empty())
            expectedLookups[row.at("lookup")] = found;
    }
    // Comparing whole lists also catches a measurement that the tool has beyond the table's rows,
    // which the loop over the rows could not notice.
    std::vector<std::string> measured;
    for (kSize i = 0; i < RoTool_MeasurementCount(tool); ++i)
        measured.push_back(kType_Name(kObject_Type(RoTool_MeasurementAt(tool, i))));
    EXPECT_EQ(measured, measurementClasses);
    std::vector<std::string> featured;
    for (kSize i = 0; i < RoTool_FeatureOutputCount(tool); ++i)
        featured.push_back(kType_Name(kObject_Type(RoTool_FeatureOutputAt(tool, i))));
    EXPECT_EQ(featured, featureClasses);
    for (const auto& [name, expected] : expectedLookups)
    {
        // Names an unknown lookup in the failure message, where at() alone would merely throw.
        ASSERT_TRUE(lookups.count(name)) << name;
        EXPECT_EQ(lookups.at(name)(tool), expected) << name;
    }
}

// The class name becomes the test's suffix. GoogleTest requires such names to be unique and free
// of punctuation, which identifiers from the class list satisfy.
INSTANTIATE_TEST_SUITE_P(Built, ProfileToolClasses, ::testing::ValuesIn(BuiltClasses()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

namespace
{
// Selects by the "base" column, so the table and not the class name decides which classes the
// profile goldens cover.
std::vector<std::string> ProfileClasses()
{
    std::vector<std::string> profile;
    for (const std::string& name : BuiltClasses())
        if (Rows("tool_classes.csv", name).at(0).at("base") == "RoProfileTool")
            profile.push_back(name);
    return profile;
}

// The text the golden holds for a value setting's getter: the child's text, the attribute of "@ATTR of
// CHILD", a record's limit as its "min" or "max".
std::string GoldenText(const RoConfigTest::Document& golden, const std::string& xml, const std::string& getter)
{
    if (xml.rfind('@', 0) == 0)
    {
        // For "@id of Stream" the separator is found at 3: the text from 7 on is the child
        // "Stream", and the two characters after the "@" are the attribute "id".
        const size_t of = xml.find(" of ");
        return golden.Attr(xml.substr(of + 4).c_str(), xml.substr(1, of - 1).c_str());
    }
    // For a getter ending in "LimitMin" the match starts at the "L"; skipping the five letters of
    // "Limit" leaves "Min", which selects "min". The other ending selects "max".
    const size_t limit = getter.find("LimitM");
    if (limit != std::string::npos)
        return golden.Attr(xml.c_str(), getter.substr(limit + 5, 3) == "Min" ? "min" : "max");
    return golden.Text(xml.c_str());
}

// A suite of its own, so that it can be instantiated with the profile classes alone while reusing
// the fixture that builds the tool.
class ProfileToolGoldens : public ProfileToolClasses
{
};
} // namespace

// The goldens check what is written; the loop afterwards checks that the getters return what the
// file says, so a value misplaced in the same way by read and write is still found.
TEST_P(ProfileToolGoldens, WritesItsGoldensAndGetsTheValuesItRead)
{
    const std::string element = Rows("tool_classes.csv", GetParam()).at(0).at("element");
    RoToolGoldens::Expect(kObject_Type(tool), Sensor(), element);

    RoConfigTest::Document full(RoToolGoldens::Text(element, "full.xml"));
    ASSERT_EQ(RoTool_Read(tool, full.xml, full.root), kOK);
    // Leads from a setting to its place in the XML, since the accessor table names just the
    // setting.
    std::map<std::string, std::string> xmlOf;
    for (const CsvRow& setting : Rows("tool_settings.csv", GetParam()))
        xmlOf[setting.at("setting")] = setting.at("xml");
    for (const CsvRow& accessor : Rows("tool_accessors.csv", GetParam()))
    {
        const std::string& name = accessor.at("accessor");
        // Setters and handle accessors have no entry in the map and are skipped.
        if (!getters.count(name))
            continue;
        SCOPED_TRACE(name);
        const std::string text = GoldenText(full, xmlOf.at(accessor.at("setting")), name);
        ASSERT_NE(text, "<none>");
        EXPECT_EQ(getters.at(name)(tool), std::stod(text));
    }
}

// The second callback reads the golden into the built tool, so what a read adds has to be released
// along with what construction made.
TEST_P(ProfileToolGoldens, AllocationFailureAtEveryStepOfConstructionLeavesNothing)
{
    const std::string element = Rows("tool_classes.csv", GetParam()).at(0).at("element");
    const kType type = kObject_Type(tool);
    RoConfigTest::ExpectConstructionCleanOnEveryAllocationFailure(
        GetParam(), [&](kObject* built, kAlloc alloc) { return RoTool_Construct(built, type, Sensor(), alloc); },
        [&](kObject built) {
            RoConfigTest::Document full(RoToolGoldens::Text(element, "full.xml"));
            EXPECT_EQ(RoTool_Read(built, full.xml, full.root), kOK);
        });
}

INSTANTIATE_TEST_SUITE_P(Profile, ProfileToolGoldens, ::testing::ValuesIn(ProfileClasses()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

namespace
{
// Works with the class's own functions, for the rules that the generic suites above do not
// express.
class ProfileBridgeValue : public RoConfigFixture
{
protected:
    void SetUp() override
    {
        RoConfigFixture::SetUp();
        ASSERT_EQ(RoSensor_CacheConfig(Sensor()), kOK);
        ASSERT_EQ(RoProfileBridgeValue_Construct(&tool, Sensor(), kNULL), kOK);
    }

    void TearDown() override
    {
        EXPECT_EQ(kObject_Destroy(tool), kOK);
        RoConfigFixture::TearDown();
    }

    RoProfileBridgeValue tool = kNULL;
};

// The limits 0 and 10, the system value 4 and the text 6 are all different, so a mix-up between
// them shows. Tests cut pieces out by their exact text, which therefore has to match here and
// there.
const char* const kBridgeValue = R"(<ProfileBridgeValue>
  <WindowSize>3</WindowSize><WindowSkip>1</WindowSkip><MaxInvalid>2</MaxInvalid>
  <NormalizeEnabled>1</NormalizeEnabled><RegionEnabled>1</RegionEnabled>
  <MaxDifferential min="0" max="10" value="4">6</MaxDifferential>
  <Region><X>0</X><Z>0</Z><Width>1</Width><Height>1</Height></Region>
  <Stream><Step>2</Step><Id>0</Id></Stream><Source options="0">0</Source>
  <Anchor><X options="">-1</X><Z options="">-1</Z></Anchor>
  <Name>b</Name><Measurements/>
</ProfileBridgeValue>)";
} // namespace

TEST_F(ProfileBridgeValue, MaxDifferentialTakesValuesWithinItsLimitsWithoutTheChangeProtocol)
{
    // Never read: both limits 0, so only 0 is taken.
    EXPECT_EQ(RoProfileBridgeValue_SetMaxDifferential(tool, 0.0), kOK);
    EXPECT_EQ(RoProfileBridgeValue_SetMaxDifferential(tool, 0.5), kERROR_PARAMETER);

    RoConfigTest::Document document(kBridgeValue);
    ASSERT_EQ(RoProfileBridgeValue_VRead(tool, document.xml, document.root), kOK);
    EXPECT_EQ(RoProfileBridgeValue_MaxDifferential(tool), 6.0);
    EXPECT_EQ(RoProfileBridgeValue_MaxDifferentialLimitMin(tool), 0.0);
    EXPECT_EQ(RoProfileBridgeValue_MaxDifferentialLimitMax(tool), 10.0);

    // A running sensor and a cleared flag make visible that this setter neither asks for the state
    // nor marks the configuration.
    sensor->SetState(RO_STATE_RUNNING);
    sensor->configModified = kFALSE;
    // 0 and 10 are the limits themselves, so both ends of the range are taken.
    for (k64f value : {0.0, 5.0, 10.0})
    {
        EXPECT_EQ(RoProfileBridgeValue_SetMaxDifferential(tool, value), kOK) << value;
        EXPECT_EQ(RoProfileBridgeValue_MaxDifferential(tool), value);
    }
    // NaN is refused like a value outside the range, and the last value taken, 10, stays.
    for (k64f value : {10.5, -0.5, std::nan("")})
        EXPECT_EQ(RoProfileBridgeValue_SetMaxDifferential(tool, value), kERROR_PARAMETER) << value;
    EXPECT_EQ(RoProfileBridgeValue_MaxDifferential(tool), 10.0);

    // The window setters store plainly too.
    EXPECT_EQ(RoProfileBridgeValue_SetWindowSize(tool, 9.0), kOK);
    EXPECT_EQ(RoProfileBridgeValue_WindowSize(tool), 9.0);
    EXPECT_FALSE(sensor->configModified);
    // The contrast to the setters above: this one does look at the state, which also proves that
    // the sensor really was in a refusing one.
    EXPECT_EQ(RoProfileBridgeValue_EnableNormalize(tool, kFALSE), kERROR_STATE);
}

// Three states of the system value on one tool: initial 0, read as 4, and unset by a read that
// lacks the element.
TEST_F(ProfileBridgeValue, MaxDifferentialIsWrittenWithValueOnlyWhileTheSystemValueIsSet)
{
    // Never read: text 0 with "min", "max" and "value" all 0.
    RoConfigTest::Document fresh("<ProfileBridgeValue/>");
    ASSERT_EQ(RoProfileBridgeValue_VWrite(tool, fresh.xml, fresh.root), kOK);
    EXPECT_EQ(fresh.Text("MaxDifferential"), "0");
    EXPECT_EQ(fresh.Attr("MaxDifferential", "min"), "0");
    EXPECT_EQ(fresh.Attr("MaxDifferential", "max"), "0");
    EXPECT_EQ(fresh.Attr("MaxDifferential", "value"), "0");

    // Read without it: value and limits kept, the system value unset, so no "value" is written.
    RoConfigTest::Document full(kBridgeValue);
    // This read has to come first: it supplies the 6, the 10 and the system value 4, so that the
    // next one can show the first two kept and the third dropped.
    ASSERT_EQ(RoProfileBridgeValue_VRead(tool, full.xml, full.root), kOK);
    RoConfigTest::Document without(RoConfigTest::Edited(
        kBridgeValue, R"(<MaxDifferential min="0" max="10" value="4">6</MaxDifferential>)", ""));
    ASSERT_EQ(RoProfileBridgeValue_VRead(tool, without.xml, without.root), kOK);
    RoConfigTest::Document out("<ProfileBridgeValue/>");
    ASSERT_EQ(RoProfileBridgeValue_VWrite(tool, out.xml, out.root), kOK);
    EXPECT_EQ(out.Text("MaxDifferential"), "6");
    EXPECT_EQ(out.Attr("MaxDifferential", "max"), "10");
    EXPECT_EQ(out.Attr("MaxDifferential", "value"), "<none>");

    // "min" without "max" fails with the XML reader's status.
    RoConfigTest::Document halfLimits(RoConfigTest::Edited(kBridgeValue, R"( max="10")", ""));
    // As soon as "min" is present "max" is required, while a missing element as a whole is
    // accepted.
    EXPECT_EQ(RoProfileBridgeValue_VRead(tool, halfLimits.xml, halfLimits.root), kERROR_NOT_FOUND);
}
