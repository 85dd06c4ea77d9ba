// The built-in measurement classes and the measurement name map, through the configuration test assembly:
// the map's rows and lookups, each class's type id and flag, and the classes with settings of their own
// (initial values, children read by name, write orders, the volume thickness written after the base's part).
#include "RoConfigFixture.h"

#include <RoRer/Tools/RoExtMeasurement.h>
#include <RoRer/Tools/RoMeasurementClasses.h>
#include <RoRer/Tools/RoMeasurements.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Owns the constructed measurements and offers a view of what each one writes. Tests work on
// single measurements without loading a configuration for them.
class MeasurementClasses : public RoConfigFixture
{
protected:
    void SetUp() override
    {
        RoConfigFixture::SetUp();
        // Set by hand, because no configuration is read before the measurements are constructed.
        sensor->configValid = kTRUE;
    }

    void TearDown() override
    {
        // The measurements hold on to the sensor and types of the base fixture, so they are
        // destroyed before it is taken down.
        for (kObject object : objects)
            EXPECT_EQ(kObject_Destroy(object), kOK);
        RoConfigFixture::TearDown();
    }

    // The fixture owns the result and destroys it in TearDown. A failure is reported without
    // ending the test, and the handle is still recorded and returned.
    RoMeasurement Construct(kType type, kBool filterable = kTRUE)
    {
        RoMeasurement m = kNULL;
        EXPECT_EQ(RoMeasurement_Construct(&m, type, Sensor(), kNULL, filterable, kNULL), kOK) << kType_Name(type);
        objects.push_back(m);
        return m;
    }

    // The children of the written element, "Name=text" in order (attributes left out).
    std::vector<std::string> WrittenChildren(RoMeasurement m)
    {
        // The measurement adds its children to an existing element, so an empty root is supplied
        // for it.
        RoConfigTest::Document out("<E/>");
        EXPECT_EQ(RoMeasurement_Write(m, out.xml, out.root), kOK);
        std::vector<std::string> children;
        for (kXmlItem child = kXml_FirstChild(out.xml, out.root); child; child = kXml_NextSibling(out.xml, child))
        {
            // Cleared for each child, so a child without text gives "Name=" and not the text of
            // the child before it.
            kText256 text = "";
            kXml_ItemText(out.xml, child, text, sizeof(text));
            children.push_back(std::string(kXml_ItemName(out.xml, child)) + "=" + text);
        }
        return children;
    }

    std::vector<kObject> objects;
};

// One row of the class table. As the type is the address of a variable, the rows can be built and
// compared without an assembly.
struct ClassRow
{
    const char* name;
    kType* type;
    const char* toolElement; // null: no map row
    const char* element;
    k32s typeId;
    const char* settingsKind; // "SET" for a class with settings of its own
};

// Two steps are needed to quote what a macro stands for. xKIND lets its argument expand first and
// xSTRING then quotes the result; a single step would quote the macro's own name, and no row would
// ever compare equal to "SET".
#define xSTRING(TEXT) #TEXT
#define xKIND(SETTINGS) xSTRING(SETTINGS)
// Lists the mapped classes first, in map order, and then those without a map row. Each macro ends
// its row with a comma, which is why the two lists can stand side by side without one between
// them.
std::vector<ClassRow> AllClasses()
{
#define xMAPPED(CLASS, TOOL, ELEMENT, ID, SETTINGS)                                                           \
    {#CLASS, &xx##CLASS##_type, TOOL, ELEMENT, ID, xKIND(xRO_MGROUP_KIND_##SETTINGS)},
// Null tool and element names mark a class that the map does not know. Users of the rows must test
// for null before making a string of them.
#define xUNMAPPED(CLASS, ID, SETTINGS) {#CLASS, &xx##CLASS##_type, nullptr, nullptr, ID, xKIND(xRO_MGROUP_KIND_##SETTINGS)},
    return {RO_MEASUREMENT_MAPPED_CLASSES(xMAPPED) RO_MEASUREMENT_UNMAPPED_CLASSES(xUNMAPPED)};
#undef xMAPPED
#undef xUNMAPPED
}

// The base's children as they are read. "PreserveInvalidsEnabled" is left out on purpose of the
// list below: it is optional when read but is always among the children written.
const std::string kBaseChildren = "<Name>m</Name><Enabled>1</Enabled><DecisionMin>0</DecisionMin>"
                                  "<DecisionMax>1</DecisionMax><HoldEnabled>0</HoldEnabled>"
                                  "<SmoothingEnabled>0</SmoothingEnabled><SmoothingWindow>1</SmoothingWindow>"
                                  "<Scale>1</Scale><Offset>0</Offset>";
// What the base writes after reading the children above, in its own order, with
// "PreserveInvalidsEnabled=0" between the hold and smoothing entries.
const std::vector<std::string> kBaseWritten = {"Name=m", "Enabled=1", "DecisionMin=0", "DecisionMax=1",
                                               "HoldEnabled=0", "PreserveInvalidsEnabled=0", "SmoothingEnabled=0",
                                               "SmoothingWindow=1", "Scale=1", "Offset=0"};

// The first list is taken by value, so the copy is extended and the shared constants stay as they
// are.
std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}
} // namespace

// Needs no fixture, as the type variables are not looked at.
TEST(RoMeasurementTable, MatchesTheClassTableTranscribedOnItsOwn)
{
    // One line per class in map order, rivet classes last: class, tool element, element, type id, and 1 for a
    // class with settings of its own.
    std::ifstream csv(RO_MODEL_TABLES_DIR "/measurement_classes.csv");
    ASSERT_TRUE(csv.is_open());
    std::string line;
    // Skips the column headings.
    std::getline(csv, line);
    std::vector<std::string> expected;
    while (std::getline(csv, line))
        expected.push_back(line);

    std::vector<std::string> actual;
    for (const ClassRow& row : AllClasses())
    {
        std::ostringstream text;
        // Unmapped classes have null names, which must not be streamed, so they become empty
        // columns as in the file.
        text << row.name << "," << (row.toolElement ? row.toolElement : "") << "," << (row.element ? row.element : "")
             << "," << row.typeId << "," << (std::string(row.settingsKind) == "SET" ? 1 : 0);
        actual.push_back(text.str());
    }
    // The order of the rows counts as well as their content.
    EXPECT_EQ(actual, expected);
}

// Goes through mapped and unmapped classes alike, since a class without a map row must still
// construct with its own type id.
TEST_F(MeasurementClasses, EveryClassHasItsTypeIdAndFlag)
{
    std::vector<ClassRow> classes = AllClasses();
    ASSERT_EQ(classes.size(), 155u);

    for (const ClassRow& row : classes)
    {
        SCOPED_TRACE(row.name);
        ASSERT_NE(*row.type, kNULL);
        EXPECT_STREQ(kType_Name(*row.type), row.name);
        EXPECT_EQ(xkType_CastMin(*row.type)->bases[0], xxRoMeasurement_type);

        // The class decides, whatever the constructor asks for.
        RoMeasurement m = Construct(*row.type, kFALSE);
        EXPECT_EQ(RoMeasurement_Type(m), row.typeId);
        // The request is kFALSE for each class, so a flag of kTRUE can only come from the class
        // itself. The script output is the one class that is not filterable.
        bool script = *row.type == xxRoScriptOutput_type;
        EXPECT_EQ(kCast(RoMeasurement, m)->isFilterable, script ? kFALSE : kTRUE);
    }
}

TEST_F(MeasurementClasses, TheMapFollowsTheTableAndLooksUpBothWays)
{
    std::vector<ClassRow> classes = AllClasses();
    // With the extensible measurement's 4 rows at the end, 137 of the 141 rows belong to mapped
    // classes, which leaves 18 of the 155 classes without one.
    ASSERT_EQ(RoMeasurements_NameTypeMapEntryCount(), 141u);

    // Counts map rows and not classes. It moves on only when a row is taken, so it stays in step
    // when unmapped classes are skipped.
    kSize index = 0;
    kArrayList rows = ((RoMeasurementsStatic*)kType_Static(xxRoMeasurements_type))->nameTypeMapList;
    for (const ClassRow& row : classes)
    {
        // Must come before the index is advanced, or each later class would be compared with the
        // wrong row.
        if (!row.toolElement)
            continue;
        SCOPED_TRACE(row.name);
        const RoMeasurementsNameTypeMapping* mapping = kArrayList_AtT(rows, index++, RoMeasurementsNameTypeMapping);
        EXPECT_EQ(std::string(mapping->lookupName), std::string(row.toolElement) + row.element);
        EXPECT_STREQ(mapping->measurementName, row.element);
        EXPECT_EQ(mapping->measurementType, *row.type);

        kType found = kNULL;
        // The way back must give the same class, which also shows that no earlier row has the same
        // key.
        EXPECT_EQ(RoMeasurements_ParseType(row.toolElement, row.element, &found), kOK);
        EXPECT_EQ(found, *row.type);
        kText64 name = "";
        EXPECT_EQ(RoMeasurements_FormatType(*row.type, name, sizeof(name)), kOK);
        EXPECT_STREQ(name, row.element);
    }

    // The extensible measurement's rows, last: whole keys, each with the element name "Custom".
    for (const char* key : {"CustomCustom", "CustomMeasurement", "ToolMeasurement", "ToolCustom"})
    {
        SCOPED_TRACE(key);
        // The index carries on from the loop above, so these rows have to follow the last mapped
        // class directly.
        const RoMeasurementsNameTypeMapping* mapping = kArrayList_AtT(rows, index++, RoMeasurementsNameTypeMapping);
        EXPECT_STREQ(mapping->lookupName, key);
        EXPECT_STREQ(mapping->measurementName, "Custom");
        EXPECT_EQ(mapping->measurementType, xxRoExtMeasurement_type);
    }

    struct Case
    {
        const char* tool;
        const char* element;
        kStatus status;
        kType type;
    };
    // Keys are compared exactly and with regard to case. The key is built from the tool's element
    // name, so "ProfileBoundingBox" finds RoProfileBoxX while "ProfileBox" does not. Unlike the
    // feature map, a failed lookup here returns kERROR_PARAMETER and not kERROR_NOT_FOUND.
    for (const Case& test : std::vector<Case>{{"ProfileBoundingBox", "X", kOK, xxRoProfileBoxX_type},
                                              {"ProfileBox", "X", kERROR_PARAMETER, kNULL},
                                              {"Script", "Output", kOK, xxRoScriptOutput_type},
                                              {"Tool", "Measurement", kOK, xxRoExtMeasurement_type},
                                              {"Custom", "Custom", kOK, xxRoExtMeasurement_type},
                                              {"Custom", "Measurement", kOK, xxRoExtMeasurement_type},
                                              {"Tool", "Custom", kOK, xxRoExtMeasurement_type},
                                              {"Tool", "Feature", kERROR_PARAMETER, kNULL},
                                              {"Custom", "Gap", kERROR_PARAMETER, kNULL},
                                              {"SurfaceRivet", "X", kERROR_PARAMETER, kNULL},
                                              {"ProfileBoundingBox", "", kERROR_PARAMETER, kNULL},
                                              {"profileboundingbox", "X", kERROR_PARAMETER, kNULL}})
    {
        // Starts at null for each case, which is also the value expected when the lookup fails.
        kType type = kNULL;
        EXPECT_EQ(RoMeasurements_ParseType(test.tool, test.element, &type), test.status) << test.tool << test.element;
        EXPECT_EQ(type, test.type) << test.tool << test.element;
    }

    kText64 name = "untouched";
    // The rivet classes have no map row, so there is no element name for them and the buffer is
    // left alone.
    EXPECT_EQ(RoMeasurements_FormatType(xxRoSurfaceRivetX_type, name, sizeof(name)), kERROR_NOT_FOUND);
    EXPECT_STREQ(name, "untouched");
    // With kTRUE the general name is given without needing a row, so it works for the class that
    // just failed. With kFALSE, as below, the class's own element name is given.
    EXPECT_EQ(RoMeasurements_FormatTypeExtToolFormat(xxRoSurfaceRivetX_type, kTRUE, name, sizeof(name)), kOK);
    EXPECT_STREQ(name, "Measurement");
    EXPECT_EQ(RoMeasurements_FormatTypeExtToolFormat(xxRoProfileBoxX_type, kFALSE, name, sizeof(name)), kOK);
    EXPECT_STREQ(name, "X");
    // "Output" needs 7 characters with its terminator, so a buffer of 4 is too small. This is
    // reported and not passed off as success.
    EXPECT_EQ(RoMeasurements_FormatType(xxRoScriptOutput_type, name, 4), kERROR_INCOMPLETE);
    EXPECT_EQ(RoMeasurements_FormatType(xxRoExtMeasurement_type, name, sizeof(name)), kOK);
    EXPECT_STREQ(name, "Custom");
    EXPECT_EQ(RoMeasurements_FormatTypeExtToolFormat(xxRoExtMeasurement_type, kTRUE, name, sizeof(name)), kOK);
    EXPECT_STREQ(name, "Measurement");
}

// Lookups go through an index of the rows; rows added later are found too, and the first row of a key keeps
// winning, as in a walk of the rows.
TEST_F(MeasurementClasses, RowsAddedLaterAreLookedUpAndTheFirstRowOfAKeyWins)
{
    // The key already exists for another class. Adding it again is accepted, but the new row
    // cannot be reached by a lookup of that key.
    ASSERT_EQ(RoMeasurements_NameTypeMapAdd("ProfileBoundingBoxX", "X", xxRoProfileBoxZ_type), kOK);
    ASSERT_EQ(RoMeasurements_NameTypeMapAdd("ProfileBoundingBoxLater", "Later", xxRoProfileBoxZ_type), kOK);

    kType type = kNULL;
    // The lookup still gives the class of the older row, RoProfileBoxX, and not the RoProfileBoxZ
    // added above.
    EXPECT_EQ(RoMeasurements_ParseType("ProfileBoundingBox", "X", &type), kOK);
    EXPECT_EQ(type, xxRoProfileBoxX_type);
    EXPECT_EQ(RoMeasurements_ParseType("ProfileBoundingBox", "Later", &type), kOK);
    EXPECT_EQ(type, xxRoProfileBoxZ_type);
    // The helper takes the whole key, where RoMeasurements_ParseType joins it from the tool and
    // element names.
    EXPECT_EQ(RoMeasurements_ParseTypeHelper("ProfileBoundingBoxLater", &type), kOK);
    EXPECT_EQ(RoMeasurements_ParseType("ProfileBoundingBox", "Sooner", &type), kERROR_PARAMETER);
}

// The values are checked on newly constructed measurements, before any read, so they come from the
// classes' initialization alone.
TEST_F(MeasurementClasses, SettingsStartAtTheirInitialValues)
{
    EXPECT_EQ(RoProfileLinePercentile_Percent(Construct(xxRoProfileLinePercentile_type)), 95.0);
    EXPECT_EQ(RoSurfaceRivetRadialSlopeStdDev_Radius(Construct(xxRoSurfaceRivetRadialSlopeStdDev_type)), 1.0);
    EXPECT_EQ(RoSurfaceStudRadius_RadiusOffset(Construct(xxRoSurfaceStudRadius_type)), 0.0);
    EXPECT_EQ(RoProfileGrooveX_Location(Construct(xxRoProfileGrooveX_type)), RO_PROFILE_GROOVE_LOCATION_BOTTOM);
    EXPECT_FALSE(RoSurfaceDimLength_AbsoluteEnabled(Construct(xxRoSurfaceDimLength_type)));
    // The script output writes its name and none of the base's other children. The name is empty
    // because nothing has been read.
    EXPECT_EQ(WrittenChildren(Construct(xxRoScriptOutput_type)), std::vector<std::string>{"Name="});
}

TEST_F(MeasurementClasses, OwnChildrenReadByNameAndWrittenInTheirOrder)
{
    // One element to read, with the status expected and what the measurement should hold and write
    // afterwards.
    struct Case
    {
        const char* name;
        kType type;
        std::string own; // the class's children in the element read
        kStatus status;
        // Left empty when the read is expected to fail, and the write is then not tried.
        std::vector<std::string> written; // after a successful read
        // Runs after failed reads too, which is how the values stored before a failure are
        // checked. It may be null.
        std::function<void(RoMeasurement)> check;
    };
    // Children are found by name, so their order in the element does not matter, while the write
    // order is fixed: the groove reads its location first but writes it last. "Absolute" is
    // required. The groove depth keeps the type it read before the index -4 fails as an unsigned
    // number. A child the panel side does not know, "Extra", is written back after the base's
    // part.
    std::vector<Case> cases = {
        {"dimension width", xxRoProfileDimWidth_type, "<Absolute>1</Absolute>", kOK,
         Joined({"Absolute=1"}, kBaseWritten), [](RoMeasurement m) { EXPECT_TRUE(RoProfileDimWidth_AbsoluteEnabled(m)); }},
        {"dimension width without Absolute", xxRoProfileDimWidth_type, "", kERROR_NOT_FOUND, {}, nullptr},
        {"strip X in another order", xxRoProfileStripX_type,
         "<SelectType>2</SelectType><SelectIndex>3</SelectIndex><Location>1</Location>", kOK,
         Joined({"SelectType=2", "SelectIndex=3", "Location=1"}, kBaseWritten),
         [](RoMeasurement m) {
             EXPECT_EQ(RoProfileStripX_Location(m), 1);
             EXPECT_EQ(RoProfileStripX_SelectType(m), 2);
             EXPECT_EQ(RoProfileStripX_SelectIndex(m), 3u);
         }},
        {"groove X", xxRoProfileGrooveX_type, "<Location>2</Location><SelectType>1</SelectType><SelectIndex>4</SelectIndex>",
         kOK, Joined({"SelectType=1", "SelectIndex=4", "Location=2"}, kBaseWritten), nullptr},
        {"groove depth index not a number", xxRoProfileGrooveDepth_type,
         "<SelectType>1</SelectType><SelectIndex>-4</SelectIndex>", kERROR_FORMAT, {},
         [](RoMeasurement m) { EXPECT_EQ(RoProfileGrooveDepth_SelectType(m), 1); }},
        {"percentile", xxRoProfileLinePercentile_type, "<Percent>12.5</Percent>", kOK,
         Joined({"Percent=12.5"}, kBaseWritten), nullptr},
        {"panel gap", xxRoProfilePanelGap_type, "<Axis>1</Axis>", kOK, Joined({"Axis=1"}, kBaseWritten), nullptr},
        {"panel side passes the base's part through", xxRoProfilePanelLeftGapX_type, "<Extra>e</Extra>", kOK,
         Joined(kBaseWritten, {"Extra=e"}), nullptr},
        {"volume thickness after the base", xxRoSurfaceVolumeThickness_type, "<Location>2</Location>", kOK,
         Joined(kBaseWritten, {"Location=5"}),
         [](RoMeasurement m) {
             EXPECT_EQ(RoSurfaceVolumeThickness_Location(m), 2);
             // This runs before the write, so the list expected above ends in "Location=5"
             // although the element read said 2.
             EXPECT_EQ(RoSurfaceVolumeThickness_SetLocation(m, 5), kOK);
         }},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // The class's own children follow the base's here, even for classes that write theirs
        // first.
        RoConfigTest::Document in("<M id=\"1\">" + kBaseChildren + test.own + "</M>");
        RoMeasurement m = Construct(test.type);
        EXPECT_EQ(RoMeasurement_Read(m, in.xml, in.root), test.status);
        // The order matters: the check may change the measurement, and the write below has to show
        // that change.
        if (test.check)
            test.check(m);
        // Only a successful read has a list to compare with.
        if (!test.written.empty())
        {
            EXPECT_EQ(WrittenChildren(m), test.written);
        }
    }
}

TEST_F(MeasurementClasses, SettersAreCheckedSetters)
{
    RoMeasurement angle = Construct(xxRoProfileIntersectAngle_type);
    RoMeasurement radius = Construct(xxRoSurfaceRivetRadialHeightMean_type);

    EXPECT_EQ(RoProfileIntersectAngle_EnableAbsolute(angle, kTRUE), kOK);
    // Both getters report one setting. Enabling the absolute value turns the other one on too, and
    // a single "Absolute" child is written for the pair.
    EXPECT_TRUE(RoProfileIntersectAngle_Range0to180Enabled(angle));
    EXPECT_TRUE(RoProfileIntersectAngle_AbsoluteEnabled(angle));
    // No element was read, so these are the base's initial values, with an empty name and not
    // enabled. They differ from kBaseWritten, which describes a measurement after a read.
    EXPECT_EQ(WrittenChildren(angle), Joined({"Absolute=1"}, {"Name=", "Enabled=0", "DecisionMin=0", "DecisionMax=0",
                                                               "HoldEnabled=0", "PreserveInvalidsEnabled=0",
                                                               "SmoothingEnabled=0", "SmoothingWindow=1", "Scale=1",
                                                               "Offset=0"}));

    sensor->SetState(RO_STATE_RUNNING);
    // Cleared by hand, so that a mark found after the refused setters could only have come from
    // them.
    sensor->configModified = kFALSE;
    EXPECT_EQ(RoSurfaceRivetRadialHeightMean_SetRadius(radius, -2.0), kERROR_STATE);
    EXPECT_EQ(RoProfileIntersectAngle_EnableRange0to180(angle, kFALSE), kERROR_STATE);
    EXPECT_FALSE(sensor->configModified);
    // Still the initial value of 1.0, as the refused setter did not reach the field.
    EXPECT_EQ(RoSurfaceRivetRadialHeightMean_Radius(radius), 1.0);

    sensor->SetState(RO_STATE_READY);
    EXPECT_EQ(RoSurfaceRivetRadialHeightMean_SetRadius(radius, -2.0), kOK); // no limit
    // A setter that succeeds marks the configuration modified, and that mark is what makes a later
    // sync write the new radius.
    EXPECT_TRUE(sensor->configModified);
    EXPECT_EQ(RoSurfaceRivetRadialHeightMean_Radius(radius), -2.0);
}
