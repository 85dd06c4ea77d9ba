// The built-in feature classes and the feature name map, through the configuration test assembly: the
// table against its transcription, the lookups both ways, and each class's type id and initial data type.
#include "RoConfigFixture.h"

#include <RoRer/Tools/RoExtFeature.h>
#include <RoRer/Tools/RoFeatureClasses.h>
#include <RoRer/Tools/RoFeatures.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{
// One row of the class table. The type is held as the address of the class's type variable, so the
// rows can be listed without a constructed assembly as long as nobody dereferences it.
struct ClassRow
{
    const char* name;
    kType* type;
    // The map key is this text followed directly by the element name: "ProfileLine" and "Line"
    // give "ProfileLineLine".
    const char* toolElement;
    const char* element;
    k32s typeId;
    RoFeatureDataType dataType;
};

// RO_FEATURE_CLASSES applies the macro to each class and so expands to a list of initializers in
// table order. The class name is used twice, quoted as text and joined into the name of its type
// variable, and the last column is ignored.
std::vector<ClassRow> AllClasses()
{
#define xROW(CLASS, TOOL, ELEMENT, ID, DATA_TYPE, OPS) {#CLASS, &xx##CLASS##_type, TOOL, ELEMENT, ID, DATA_TYPE},
    return {RO_FEATURE_CLASSES(xROW)};
#undef xROW
}

// Owns the features a test constructs, so that they can be destroyed before the sensor and
// assembly they depend on.
class FeatureClasses : public RoConfigFixture
{
protected:
    void SetUp() override
    {
        RoConfigFixture::SetUp();
        // The flag is set by hand. No configuration has been read at this point, and the tests
        // construct their features directly.
        sensor->configValid = kTRUE;
    }

    void TearDown() override
    {
        // This must come before the base's TearDown, since the features were constructed with its
        // sensor and use its types.
        for (kObject object : objects)
            EXPECT_EQ(kObject_Destroy(object), kOK);
        RoConfigFixture::TearDown();
    }

    // The returned feature belongs to the fixture, so a test must not destroy it. A fatal
    // assertion cannot be used in a function that returns a value, so a failed construction is
    // reported and the handle is returned all the same.
    RoFeature Construct(kType type)
    {
        RoFeature f = kNULL;
        EXPECT_EQ(RoFeature_Construct(&f, type, Sensor(), kNULL, kNULL), kOK) << kType_Name(type);
        objects.push_back(f);
        return f;
    }

    std::vector<kObject> objects;
};
} // namespace

// A plain TEST without the fixture: it compares only names and numbers and never looks at the type
// variables, so no assembly is needed.
TEST(RoFeatureTable, MatchesTheClassTableTranscribedOnItsOwn)
{
    // One line per built-in class in map order: map key, element, class, type id, data type word.
    std::ifstream csv(RO_MODEL_TABLES_DIR "/feature_classes.csv");
    ASSERT_TRUE(csv.is_open());
    std::string line;
    // The first line holds the column headings and is dropped.
    std::getline(csv, line);
    std::vector<std::string> expected;
    while (std::getline(csv, line))
        expected.push_back(line);

    // The rows below look words up with at(), which throws for a data type missing here, so a new
    // kind of data fails the test instead of being written as an empty word.
    const std::map<RoFeatureDataType, std::string> words = {
        {RO_FEATURE_DATA_POINT, "point"}, {RO_FEATURE_DATA_LINE, "line"}, {RO_FEATURE_DATA_PLANE, "plane"}};
    std::vector<std::string> actual;
    for (const ClassRow& row : AllClasses())
        actual.push_back(std::string(row.toolElement) + row.element + "," + row.element + "," + row.name + "," +
                         std::to_string(row.typeId) + "," + words.at(row.dataType));
    // Comparing whole vectors checks the order too, so a missing, extra or moved class fails.
    EXPECT_EQ(actual, expected);
}

TEST_F(FeatureClasses, EveryClassLooksUpBothWaysAndStartsWithItsValues)
{
    std::vector<ClassRow> classes = AllClasses();
    ASSERT_EQ(classes.size(), 34u);
    // The map has 38 rows: the 34 classes and the 4 rows of the extensible feature that come
    // before them.
    ASSERT_EQ(RoFeatures_NameTypeMapEntryCount(), 38u);

    // The extensible feature's rows first, with their element names as given (two carry "Feature").
    kArrayList rows = ((RoFeaturesStatic*)kType_Static(xxRoFeatures_type))->nameTypeMapList;
    const std::vector<std::pair<const char*, const char*>> extensible = {
        {"CustomCustom", "Custom"}, {"ToolFeature", "Feature"}, {"ToolCustom", "Feature"}, {"CustomFeature", "Custom"}};
    for (kSize i = 0; i < kArrayList_Count(rows); ++i)
    {
        const RoFeaturesNameTypeMapping* mapping = kArrayList_AtT(rows, i, RoFeaturesNameTypeMapping);
        if (i < extensible.size())
        {
            EXPECT_STREQ(mapping->lookupName, extensible[i].first);
            EXPECT_STREQ(mapping->featureName, extensible[i].second);
            EXPECT_EQ(mapping->featureType, xxRoExtFeature_type);
            continue;
        }
        // The first four map rows are skipped, so row 4 of the map belongs to class 0 of the
        // table.
        const ClassRow& row = classes[i - extensible.size()];
        EXPECT_EQ(std::string(mapping->lookupName), std::string(row.toolElement) + row.element);
        EXPECT_EQ(mapping->featureType, *row.type);
    }

    for (const ClassRow& row : classes)
    {
        SCOPED_TRACE(row.name);
        ASSERT_NE(*row.type, kNULL);
        EXPECT_STREQ(kType_Name(*row.type), row.name);
        EXPECT_EQ(xkType_CastMin(*row.type)->bases[0], xxRoFeature_type);
        // RoSurfaceEdgeEdgeLine is the one class that keeps the base's read function in its table.
        // Comparing the two truth values also fails if another class loses its own read or if this
        // one gains one.
        bool keepsBase = *row.type == xxRoSurfaceEdgeEdgeLine_type;
        EXPECT_EQ(kType_VTable(*row.type)[RO_TOOL_SLOT_READ] == (kFunction)RoFeature_VRead, keepsBase);

        RoFeature f = Construct(*row.type);
        EXPECT_EQ(RoFeature_TypeId(f), row.typeId);
        EXPECT_EQ(RoFeature_DataType(f), row.dataType);

        kType found = kNULL;
        EXPECT_EQ(RoFeatures_ParseType(row.toolElement, row.element, &found), kOK);
        EXPECT_EQ(found, *row.type);
        kText64 name = "";
        EXPECT_EQ(RoFeatures_FormatType(*row.type, name, sizeof(name)), kOK);
        EXPECT_STREQ(name, row.element);
        // With kTRUE the result is the general name "Feature" and not the class's own element
        // name.
        EXPECT_EQ(RoFeatures_FormatTypeExtToolFormat(*row.type, kTRUE, name, sizeof(name)), kOK);
        EXPECT_STREQ(name, "Feature");
    }
}

// Lookups join the tool and element names into one key, so the key follows the tool's element name
// and not the class name: "SurfaceCsHole" finds the countersunk hole's center point.
TEST_F(FeatureClasses, LookupsOfThePart)
{
    struct Case
    {
        const char* tool;
        const char* element;
        kStatus status;
        kType type;
    };
    // A known tool with an unknown or empty element is not found, and there is no fallback to
    // another row of that tool.
    for (const Case& test : std::vector<Case>{{"ProfileLine", "Line", kOK, xxRoProfileLineLine_type},
                                              {"ProfileIntersect", "Line", kOK, xxRoProfileIntersectLine_type},
                                              {"SurfaceCsHole", "CenterPoint", kOK, xxRoSurfaceCountersunkHoleCenterPoint_type},
                                              {"ProfileLine", "MinErrorPoint", kERROR_NOT_FOUND, kNULL},
                                              {"ProfileLine", "", kERROR_NOT_FOUND, kNULL},
                                              {"Tool", "Feature", kOK, xxRoExtFeature_type},
                                              {"Tool", "Custom", kOK, xxRoExtFeature_type},
                                              {"Custom", "Custom", kOK, xxRoExtFeature_type},
                                              {"Custom", "Feature", kOK, xxRoExtFeature_type},
                                              {"Tool", "Measurement", kERROR_NOT_FOUND, kNULL}})
    {
        // Reset for each case, so that a type found by the case before cannot be mistaken for a
        // result.
        kType type = kNULL;
        EXPECT_EQ(RoFeatures_ParseType(test.tool, test.element, &type), test.status) << test.tool << test.element;
        EXPECT_EQ(type, test.type) << test.tool << test.element;
    }

    // The marker text shows whether a failed format call wrote to the buffer.
    kText64 name = "untouched";
    // The base class has no row in the map, so it has no name to give.
    EXPECT_EQ(RoFeatures_FormatType(xxRoFeature_type, name, sizeof(name)), kERROR_NOT_FOUND);
    EXPECT_STREQ(name, "untouched");
    EXPECT_EQ(RoFeatures_FormatType(xxRoExtFeature_type, name, sizeof(name)), kOK);
    EXPECT_STREQ(name, "Custom") << "its first row, although two carry \"Feature\"";
    EXPECT_EQ(RoFeatures_FormatTypeExtToolFormat(xxRoExtFeature_type, kTRUE, name, sizeof(name)), kOK);
    EXPECT_STREQ(name, "Feature");

    // A surface edge center point is a line until its element says otherwise.
    RoFeature edge = Construct(xxRoSurfaceEdgeCenterPoint_type);
    EXPECT_EQ(RoFeature_TypeId(edge), 1);
    EXPECT_EQ(RoFeature_DataType(edge), RO_FEATURE_DATA_LINE);
    RoConfigTest::Document in("<CenterPoint id=\"3\" dataType=\"PointFeature\"><Name>c</Name><Enabled>1</Enabled></CenterPoint>");
    // The "dataType" attribute replaces the initial line type, so the data type has to be asked
    // for after the read and not assumed from the class.
    EXPECT_EQ(RoFeature_Read(edge, in.xml, in.root), kOK);
    EXPECT_EQ(RoFeature_DataType(edge), RO_FEATURE_DATA_POINT);
}
