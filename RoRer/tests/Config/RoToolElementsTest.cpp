// The profile and surface tools' region and feature-selection elements, read,
// written and changed over the fake sensor.
#include "RoConfigFixture.h"

#include <RoRer/Tools/RoProfileElements.h>
#include <RoRer/Tools/RoSurfaceElements.h>

#include <BasisTest/kTestAlloc.h>
#include <RoTest/CheckRecorder.h>

#include <functional>
#include <string>
#include <vector>

using RoConfigTest::Document;

namespace
{
// The element as compact text: Name[attr=value ...]=text or Name{children}, children separated by spaces.
std::string Compact(kXml xml, kXmlItem item)
{
    std::string text = kXml_ItemName(xml, item);
    const kSize attrCount = kXml_AttrCount(xml, item);

    if (attrCount)
    {
        text += "[";
        for (kSize i = 0; i < attrCount; ++i)
        {
            // Emptied for each attribute, so a value that cannot be read prints as nothing instead
            // of repeating the one before.
            kText64 value = "";
            const kChar* name = kXml_AttrNameAt(xml, item, i);
            kXml_AttrText(xml, item, name, value, sizeof(value));
            text += std::string(i ? " " : "") + name + "=" + value;
        }
        text += "]";
    }
    // A leaf ends here: X holding 5 gives "X=5", and an element with neither text nor children
    // gives its bare name, which is how an empty point set appears as "E". Text beside child
    // elements is not shown.
    if (kXml_ChildCount(xml, item) == 0)
    {
        kText256 value = "";
        kXml_ItemText(xml, item, value, sizeof(value));
        return value[0] ? text + "=" + value : text;
    }
    text += "{";
    // Recurses in document order, with a space before each child but the first, so the order of
    // the children is part of what a comparison checks. A Region holding X 1 and Z 2 gives
    // "Region{X=1 Z=2}".
    for (kXmlItem child = kXml_FirstChild(xml, item); child; child = kXml_NextSibling(xml, child))
        text += (child == kXml_FirstChild(xml, item) ? "" : " ") + Compact(xml, child);
    return text + "}";
}

// The signature shared by the Read and Write functions of the element classes, which lets a table
// row hold them and the helpers below run them.
typedef kStatus (*XmlFx)(kObject object, kXml xml, kXmlItem item);

// Writes the object into a new element "E" and gives it as compact text.
std::string Written(kObject object, XmlFx write, kStatus expected = kOK)
{
    kXml xml = kNULL;
    kXmlItem item = kNULL;
    EXPECT_EQ(kXml_Construct(&xml, kNULL), kOK);
    EXPECT_EQ(kXml_AddItem(xml, kNULL, "E", &item), kOK);
    EXPECT_EQ(write(object, xml, item), expected);
    std::string text = Compact(xml, item);
    // The text is a copy by now, so the document can go.
    kObject_Destroy(xml);
    return text;
}

// Real XML, unlike the compact form of Written, so that a Document can parse it again. The
// round-trip test feeds one object's output to another this way.
std::string ToXmlText(kObject object, XmlFx write)
{
    kXml xml = kNULL;
    kXmlItem item = kNULL;
    kString text = kNULL;
    EXPECT_EQ(kXml_Construct(&xml, kNULL), kOK);
    EXPECT_EQ(kXml_AddItem(xml, kNULL, "E", &item), kOK);
    EXPECT_EQ(write(object, xml, item), kOK);
    EXPECT_EQ(kString_Construct(&text, kNULL, kNULL), kOK);
    EXPECT_EQ(kXml_ToString(xml, text), kOK);
    // Copied before the string object holding the characters is destroyed.
    std::string result = kString_Chars(text);
    kObject_Destroy(text);
    kObject_Destroy(xml);
    return result;
}

// The parsed document lives only for this call, so later checks on the object see just what the
// read stored in it.
kStatus ReadText(kObject object, XmlFx read, const std::string& text)
{
    Document doc(text);
    return read(object, doc.xml, doc.root);
}

// The eight values differ from one another, so a swapped field or a swapped region shows up in the
// results. Both regions are enabled.
const char* const twoRegions = "<Regions>"
                               "<Region><RegionEnabled>1</RegionEnabled><X>1</X><Z>2</Z><Width>3</"
                               "Width><Height>4</Height></Region>"
                               "<Region><RegionEnabled>1</RegionEnabled><X>5</X><Z>6</Z><Width>7</"
                               "Width><Height>8</Height></Region>"
                               "</Regions>";
// The inside of a plain region, without RegionEnabled, for the rows that test whether that flag
// may be missing beside the Region element.
const char* const regionValues = "<X>1</X><Z>2</Z><Width>3</Width><Height>4</Height>";

// Takes the recorded failures out of the recorder, so each call counts only what happened since
// the last one: two calls in a row with one assertion each give 1 and 1, not 1 and 2. Failures of
// another kind, such as casts, are taken out as well but not counted.
size_t Assertions()
{
    size_t count = 0;
    for (const auto& failure : RoTest::TakeCheckFailures())
        count += failure.kind == RoTest::CheckFailure::Assertion;
    return count;
}
} // namespace

// Holds one object of each element class, built on the fake sensor. Tests change these objects
// freely because the fixture builds new ones for each test, but within a test the changes add up,
// so the order of table rows and checks can matter.
class RoToolElementsTest : public RoConfigFixture
{
  protected:
    void SetUp() override
    {
        RoConfigFixture::SetUp();
        ASSERT_EQ(RoProfileRegion_Construct(&region, Sensor(), kNULL), kOK);
        ASSERT_EQ(RoProfileFeature_Construct(&feature, Sensor(), kNULL), kOK);
        ASSERT_EQ(RoProfileLineFittingRegion_Construct(&line, Sensor(), kNULL), kOK);
        ASSERT_EQ(RoProfileEdge_Construct(&edge, Sensor(), kNULL), kOK);
        ASSERT_EQ(RoCylinderRegion_Construct(&cylinder, Sensor(), kNULL), kOK);
        ASSERT_EQ(RoSurfaceRegion2d_Construct(&region2d, Sensor(), kNULL), kOK);
        ASSERT_EQ(RoRegion3d_Construct(&region3d, Sensor(), kNULL), kOK);
        ASSERT_EQ(RoSurfaceFeature_Construct(&surfaceFeature, Sensor(), kNULL), kOK);
        ASSERT_EQ(RoPointSetRegion_Construct(&points, Sensor(), kNULL), kOK);
        // Setters go through the sensor's cached configuration before they store. With the cache
        // valid from the start, a test that does not touch it gets no failure from there.
        ASSERT_EQ(RoSensor_CacheConfig(Sensor()), kOK);
    }
    void TearDown() override
    {
        // The objects were built on the sensor, so they are destroyed before the base fixture is
        // torn down.
        for (kObject object : {region, feature, line, edge, cylinder, region2d, region3d, surfaceFeature, points})
            EXPECT_EQ(kObject_Destroy(object), kOK);
        RoConfigFixture::TearDown();
    }

    // The fixture owns these nine handles. Regions reached through a feature, an edge or a line
    // region belong to that owner, and the tests change them without destroying them.
    RoProfileRegion region = kNULL;
    RoProfileFeature feature = kNULL;
    RoProfileLineFittingRegion line = kNULL;
    RoProfileEdge edge = kNULL;
    RoCylinderRegion cylinder = kNULL;
    RoSurfaceRegion2d region2d = kNULL;
    RoRegion3d region3d = kNULL;
    RoSurfaceFeature surfaceFeature = kNULL;
    RoPointSetRegion points = kNULL;
};

// The count comes from RegionCount when present, even when it is 7, and is 2 otherwise. The two
// regions must stand next to each other: another element between them fails like a missing second
// region. The first region may lack RegionEnabled, the second may not. A failed read leaves the
// count at the constructed 1.
TEST_F(RoToolElementsTest, LineFittingRegionReads)
{
    const struct
    {
        std::string text;
        kStatus status;
        // The expected regionCount after the read, checked for failed reads too.
        k32u count;
    } cases[] = {
        {std::string("<E>") + twoRegions + "</E>", kOK, 2},
        {std::string("<E><RegionCount>1</RegionCount>") + twoRegions + "</E>", kOK, 1},
        {std::string("<E><RegionCount>7</RegionCount>") + twoRegions + "</E>", kOK, 7},
        {"<E><Regions><Region><X>1</X><Z>2</Z><Width>3</Width><Height>4</"
         "Height></Region>"
         "<Region><RegionEnabled>0</RegionEnabled><X>1</X><Z>2</Z><Width>3</"
         "Width><Height>4</Height></Region>"
         "</Regions></E>",
         kOK, 2},
        {"<E><Regions><Region><X>1</X><Z>2</Z><Width>3</Width><Height>4</"
         "Height></Region></Regions></E>",
         kERROR, 1},
        {"<E><Regions><Region><X>1</X><Z>2</Z><Width>3</Width><Height>4</"
         "Height></Region>"
         "<Other/><Region><RegionEnabled>0</RegionEnabled><X>1</X><Z>2</"
         "Z><Width>3</Width><Height>4</Height></Region>"
         "</Regions></E>",
         kERROR, 1},
        {"<E><Regions><Region><X>1</X><Z>2</Z><Width>3</Width><Height>4</"
         "Height></Region>"
         "<Region><X>1</X><Z>2</Z><Width>3</Width><Height>4</Height></Region></"
         "Regions></E>",
         kERROR_NOT_FOUND, 1},
        {"<E><Regions/></E>", kERROR, 1},
        {"<E/>", kERROR, 1},
    };

    for (const auto& test : cases)
    {
        // A new object per row: on a shared one, a count of 7 or 2 from an earlier row would hide
        // that a failed read leaves the constructed 1.
        RoProfileLineFittingRegion fresh = kNULL;
        ASSERT_EQ(RoProfileLineFittingRegion_Construct(&fresh, Sensor(), kNULL), kOK);
        EXPECT_EQ(ReadText(fresh, RoProfileLineFittingRegion_Read, test.text), test.status) << test.text;
        // Looks at the field itself, so the number is the one the read stored, including 7, which
        // is more than there are regions.
        EXPECT_EQ(xRoProfileLineFittingRegion_CastRaw(fresh)->regionCount, test.count) << test.text;
        EXPECT_EQ(kObject_Destroy(fresh), kOK);
    }

    // Count 1 still reads and writes both regions.
    ASSERT_EQ(ReadText(line, RoProfileLineFittingRegion_Read,
                       std::string("<E><RegionCount>1</RegionCount>") + twoRegions + "</E>"),
              kOK);
    // X is 5 only in the second region of the text, so that region was read although the count is
    // 1.
    EXPECT_EQ(RoProfileRegion_X(xRoProfileLineFittingRegion_CastRaw(line)->regions[1]), 5);
    EXPECT_EQ(Written(line, RoProfileLineFittingRegion_Write),
              "E{RegionCount=1 Regions{Region{RegionEnabled=1 X=1 Z=2 Width=3 "
              "Height=4} "
              "Region{RegionEnabled=1 X=5 Z=6 Width=7 Height=8}}}");
}

// Two limits are at work: the count in use and the fixed number of two regions. Going past the
// first is reported but still works, going past the second is reported and refused.
TEST_F(RoToolElementsTest, LineFittingRegionIndexesAndCount)
{
    const struct
    {
        kSize count;
        kStatus status;
    } counts[] = {{0, kOK}, {1, kOK}, {2, kOK}, {3, kERROR_PARAMETER}};
    // The rows build on one another: 2 is stored just before 3 is refused, which is why the count
    // is 2 afterwards.
    for (const auto& test : counts)
        EXPECT_EQ(RoProfileLineFittingRegion_SetRegionCount(line, test.count), test.status) << test.count;
    EXPECT_EQ(RoProfileLineFittingRegion_RegionCount(line), 2u) << "3 refused, 2 kept";

    // With a count of 1, index 1 is past the count and yet names an existing region, the case the
    // next checks need.
    ASSERT_EQ(RoProfileLineFittingRegion_SetRegionCount(line, 1), kOK);
    RoProfileLineFittingRegionClass* obj = xRoProfileLineFittingRegion_CastRaw(line);

    EXPECT_EQ(RoProfileLineFittingRegion_RegionAt(line, 0), obj->regions[0]);
    EXPECT_EQ(Assertions(), 0u);
    // Index 1 with a count of 1: this call and the two after it each record one assertion and
    // still do their work. The flag set by EnableRegionAt is the one RegionEnabledAt then reports.
    EXPECT_EQ(RoProfileLineFittingRegion_RegionAt(line, 1), obj->regions[1]);
    EXPECT_EQ(Assertions(), 1u);
    EXPECT_EQ(RoProfileLineFittingRegion_EnableRegionAt(line, 1, kTRUE), kOK);
    EXPECT_EQ(Assertions(), 1u);
    EXPECT_TRUE(RoProfileLineFittingRegion_RegionEnabledAt(line, 1));
    EXPECT_EQ(Assertions(), 1u);

    // Index 2 names no region. Each of the three calls records an assertion and falls back to
    // null, kERROR_PARAMETER or false, hence 3 in total.
    EXPECT_EQ(RoProfileLineFittingRegion_RegionAt(line, 2), kNULL);
    EXPECT_EQ(RoProfileLineFittingRegion_EnableRegionAt(line, 2, kTRUE), kERROR_PARAMETER);
    EXPECT_FALSE(RoProfileLineFittingRegion_RegionEnabledAt(line, 2));
    EXPECT_EQ(Assertions(), 3u);

    // A count read above 2 still reaches only the two regions.
    obj->regionCount = 5;
    // Index 3 is below the count of 5, so it is the number of regions that stops it. A read can
    // leave such a count, as the RegionCount 7 row shows.
    EXPECT_EQ(RoProfileLineFittingRegion_RegionAt(line, 3), kNULL);
    EXPECT_EQ(Assertions(), 1u);
}

// The status tells what was missing: the rows without a Region element give kERROR, the rows
// without a required value give kERROR_NOT_FOUND. RegionEnabled is optional for the profile
// feature and the edge but required for the surface feature, and the 2-D region can do without
// ZAngle.
TEST_F(RoToolElementsTest, OptionalAndRequiredChildren)
{
    const struct
    {
        const char* what;
        kObject object;
        XmlFx read;
        std::string text;
        kStatus status;
    } cases[] = {
        {"profile feature without RegionEnabled", feature, RoProfileFeature_Read,
         std::string("<E><Type>3</Type><Region>") + regionValues + "</Region></E>", kOK},
        {"profile feature without Region", feature, RoProfileFeature_Read, "<E><Type>3</Type></E>", kERROR},
        {"edge without RegionEnabled", edge, RoProfileEdge_Read,
         std::string("<E><MaxVoidWidth>1</MaxVoidWidth><MinDepth>1</"
                     "MinDepth><SurfaceWidth>1</SurfaceWidth>"
                     "<SurfaceOffset>1</SurfaceOffset><NominalRadius>1</"
                     "NominalRadius><EdgeAngle>1</EdgeAngle>"
                     "<EdgeType>1</EdgeType><Region>") +
             regionValues + "</Region></E>",
         kOK},
        {"edge without Region", edge, RoProfileEdge_Read,
         "<E><MaxVoidWidth>1</MaxVoidWidth><MinDepth>1</"
         "MinDepth><SurfaceWidth>1</SurfaceWidth>"
         "<SurfaceOffset>1</SurfaceOffset><NominalRadius>1</"
         "NominalRadius><EdgeAngle>1</EdgeAngle>"
         "<EdgeType>1</EdgeType></E>",
         kERROR},
        {"profile region without Height", region, RoProfileRegion_Read, "<E><X>1</X><Z>2</Z><Width>3</Width></E>",
         kERROR_NOT_FOUND},
        {"surface feature without RegionEnabled", surfaceFeature, RoSurfaceFeature_Read,
         "<E><Type>1</Type><Region/></E>", kERROR_NOT_FOUND},
        {"surface feature without Region", surfaceFeature, RoSurfaceFeature_Read,
         "<E><Type>1</Type><RegionEnabled>0</RegionEnabled></E>", kERROR},
        {"2-D region without ZAngle", region2d, RoSurfaceRegion2d_Read,
         "<E><X>1</X><Y>2</Y><Width>3</Width><Length>4</Length></E>", kOK},
    };

    // The rows share the fixture's objects, so the checks after the loop see what is left of all
    // reads of an object, failed ones included.
    for (const auto& test : cases)
        EXPECT_EQ(ReadText(test.object, test.read, test.text), test.status) << test.what;
    EXPECT_FALSE(RoProfileFeature_RegionEnabled(feature)) << "kept";
    EXPECT_EQ(RoProfileFeature_Type(feature), 3) << "read before the failure stays";
    EXPECT_FALSE(RoProfileEdge_RegionEnabled(edge));
    // A missing ZAngle leaves the angle at its constructed 0.
    EXPECT_EQ(RoSurfaceRegion2d_ZAngle(region2d), 0);

    // An out-of-range enumeration value is kept as read.
    ASSERT_EQ(ReadText(feature, RoProfileFeature_Read,
                       std::string("<E><Type>99</Type><RegionEnabled>1</RegionEnabled><Region>") + regionValues +
                           "</Region></E>"),
              kOK);
    EXPECT_EQ(RoProfileFeature_Type(feature), 99);
    // The flag was false until here, so it does come from the element when the element has it.
    EXPECT_TRUE(RoProfileFeature_RegionEnabled(feature));
}

// Of these rows, only the one with used="1" takes the 30 from the text. A missing attribute, "0"
// and a missing ZAngle succeed without touching the angle, and an attribute that is not a flag
// fails the read and leaves the angle alone too.
TEST_F(RoToolElementsTest, Region3dZAngleCountsOnlyWhenUsed)
{
    const std::string values = "<X>1</X><Y>2</Y><Z>3</Z><Width>4</"
                               "Width><Length>5</Length><Height>6</Height>";
    const struct
    {
        const char* zAngle;
        kStatus status;
        k64f angle;
    } cases[] = {
        {"<ZAngle>30</ZAngle>", kOK, 7},
        {"<ZAngle used=\"0\">30</ZAngle>", kOK, 7},
        {"<ZAngle used=\"1\">30</ZAngle>", kOK, 30},
        {"<ZAngle used=\"maybe\">30</ZAngle>", kERROR_FORMAT, 7},
        {"", kOK, 7},
    };

    for (const auto& test : cases)
    {
        RoRegion3dClass* obj = xRoRegion3d_CastRaw(region3d);
        // Written straight into the field, before each row because the used="1" row overwrites it.
        // 7 is neither the 30 of the text nor the constructed 0, so an angle left alone can be
        // told from one read and from one reset.
        obj->zAngle = 7;
        const kStatus status = ReadText(region3d, RoRegion3d_Read, "<E>" + values + test.zAngle + "</E>");
        // An error code in the table stands for failure in general: only success against failure
        // is compared, and the actual status goes into the message.
        EXPECT_EQ(status == kOK, test.status == kOK) << test.zAngle << " " << status;
        EXPECT_EQ(obj->zAngle, test.angle) << test.zAngle;
        EXPECT_EQ(obj->height, 6) << test.zAngle;
    }
}

// The steps build on one point set: empty, two points, a constant z laid over them, a failed read,
// the constant removed, then access by index. The stored points and the constant z are separate
// state, and the constant shows only in what is written.
TEST_F(RoToolElementsTest, PointSets)
{
    // An element without children is a valid, empty set, not an error.
    EXPECT_EQ(ReadText(points, RoPointSetRegion_Read, "<E/>"), kOK);
    EXPECT_EQ(RoPointSetRegion_PointCount(points), 0u);
    EXPECT_EQ(Written(points, RoPointSetRegion_Write), "E");

    ASSERT_EQ(ReadText(points, RoPointSetRegion_Read,
                       "<E><Point><X>1</X><Y>2</Y><Z>3</Z></Point><Corner><X>4</"
                       "X><Y>5</Y><Z>6</Z></Corner></E>"),
              kOK);
    ASSERT_EQ(RoPointSetRegion_PointCount(points), 2u);
    EXPECT_EQ(RoPointSetRegion_PointAt(points, 1)->x, 4) << "any child name is a point";
    // Whatever the child was called, it is written as Point, so the Corner comes back under that
    // name. Each coordinate is written twice, as the value attribute and as text, while the
    // elements read above carry text alone.
    EXPECT_EQ(Written(points, RoPointSetRegion_Write),
              "E{Point{X[value=1 readonly=0]=1 Y[value=2 readonly=0]=2 Z[value=3 "
              "readonly=0]=3} "
              "Point{X[value=4 readonly=0]=4 Y[value=5 readonly=0]=5 Z[value=6 "
              "readonly=0]=6}}");

    ASSERT_EQ(RoPointSetRegion_SetConstantZ(points, 5), kOK);
    // With the constant set, both points are written with z 5 and marked readonly, in place of
    // their own 3 and 6.
    EXPECT_EQ(Written(points, RoPointSetRegion_Write),
              "E{Point{X[value=1 readonly=0]=1 Y[value=2 readonly=0]=2 Z[value=5 "
              "readonly=1]=5} "
              "Point{X[value=4 readonly=0]=4 Y[value=5 readonly=0]=5 Z[value=5 "
              "readonly=1]=5}}");
    // The constant does not overwrite the points: their own z is still there to return to.
    EXPECT_EQ(RoPointSetRegion_PointAt(points, 0)->z, 3);
    EXPECT_EQ(RoPointSetRegion_PointAt(points, 1)->z, 6);

    // A read keeps the constant z; a child without "Z" fails, keeping the points before it.
    EXPECT_EQ(ReadText(points, RoPointSetRegion_Read,
                       "<E><Point><X>1</X><Y>2</Y><Z>3</Z></Point><Point><X>4</"
                       "X><Y>5</Y></Point></E>"),
              kERROR_NOT_FOUND);
    // A read replaces the list instead of adding to it: two points before, and now just the one
    // that came before the failure.
    EXPECT_EQ(RoPointSetRegion_PointCount(points), 1u);
    EXPECT_EQ(xRoPointSetRegion_CastRaw(points)->constantZ, 5);

    ASSERT_EQ(RoPointSetRegion_DisableConstantZ(points), kOK);
    // The z of 3 that the point was read with while the constant was set appears again, and
    // readonly is back to 0.
    EXPECT_EQ(Written(points, RoPointSetRegion_Write), "E{Point{X[value=1 readonly=0]=1 Y[value=2 readonly=0]=2 "
                                                       "Z[value=3 readonly=0]=3}}");

    const kPoint3d64f moved = {7, 8, 9};
    EXPECT_EQ(RoPointSetRegion_SetPointAt(points, 0, &moved), kOK);
    EXPECT_EQ(RoPointSetRegion_PointAt(points, 0)->y, 8);
    // One point is left, so index 1 is out of range: the setter refuses and the getter gives null.
    EXPECT_EQ(RoPointSetRegion_SetPointAt(points, 1, &moved), kERROR_PARAMETER);
    EXPECT_EQ(RoPointSetRegion_PointAt(points, 1), nullptr);
    // One assertion for each of the two out-of-range calls. This is the first count in the test,
    // so it also shows that the steps before them raised none.
    EXPECT_EQ(Assertions(), 2u);
}

// Every setter, as a call that stores a recognisable value, and the value it stores seen through its getter.
struct SetterCase
{
    const char* name;
    std::function<kStatus()> set;
    // Compares for exact equality. 42.5 has an exact binary form, so no tolerance is needed.
    std::function<bool()> stored;
};

// One row for each setter under test. The value of a row must differ from what a newly constructed
// object holds, or the checks that a refused setter stored nothing would fail: the surface
// feature's region is enabled at first, so its row disables it, and the line region's count starts
// at 1, so its row sets 2. The lambdas copy the handles, so the rows stay usable after this
// function returns, as long as the objects live.
std::vector<SetterCase> Setters(kObject region, kObject feature, kObject line, kObject edge, kObject cylinder,
                                kObject region2d, kObject region3d, kObject surfaceFeature, kObject points)
{
// Builds both function names from class and field: xDOUBLE(RoRegion3d, X, region3d) calls
// RoRegion3d_SetX with 42.5, compares RoRegion3d_X with it, and is named "RoRegion3d_SetX" in
// messages. It fits only pairs that follow this pattern.
#define xDOUBLE(CLASS, NAME, OBJECT)                                                                                   \
    SetterCase                                                                                                         \
    {                                                                                                                  \
#CLASS "_Set" #NAME,                                                                                           \
            [=] { return CLASS##_Set##NAME(OBJECT, 42.5); }, [=] { return CLASS##_##NAME(OBJECT) == 42.5; }            \
    }
// For pairs whose names do not follow one pattern, such as EnableRegion and RegionEnabled, and for
// values that are not doubles. 77 as a type shows that the setters take numbers without a range
// check.
#define xFLAG(SETTER, GETTER, OBJECT, VALUE)                                                                           \
    SetterCase                                                                                                         \
    {                                                                                                                  \
#SETTER, [=] { return SETTER(OBJECT, VALUE); }, [=] { return GETTER(OBJECT) == VALUE; }                        \
    }
    return {
        xDOUBLE(RoProfileRegion, X, region),
        xDOUBLE(RoProfileRegion, Z, region),
        xDOUBLE(RoProfileRegion, Width, region),
        xDOUBLE(RoProfileRegion, Height, region),
        xFLAG(RoProfileFeature_SetType, RoProfileFeature_Type, feature, 77),
        xFLAG(RoProfileFeature_EnableRegion, RoProfileFeature_RegionEnabled, feature, kTRUE),
        xFLAG(RoProfileLineFittingRegion_SetRegionCount, RoProfileLineFittingRegion_RegionCount, line, 2u),
        SetterCase{"RoProfileLineFittingRegion_EnableRegionAt",
                   [=] { return RoProfileLineFittingRegion_EnableRegionAt(line, 0, kTRUE); },
                   [=] { return RoProfileLineFittingRegion_RegionEnabledAt(line, 0) == kTRUE; }},
        xFLAG(RoProfileEdge_SetType, RoProfileEdge_Type, edge, 77),
        xFLAG(RoProfileEdge_EnableRegion, RoProfileEdge_RegionEnabled, edge, kTRUE),
        xDOUBLE(RoProfileEdge, VoidWidthMax, edge),
        xDOUBLE(RoProfileEdge, DepthMin, edge),
        xDOUBLE(RoProfileEdge, SurfaceWidth, edge),
        xDOUBLE(RoProfileEdge, SurfaceOffset, edge),
        xDOUBLE(RoProfileEdge, NominalRadius, edge),
        xDOUBLE(RoProfileEdge, EdgeAngle, edge),
        xDOUBLE(RoCylinderRegion, X, cylinder),
        xDOUBLE(RoCylinderRegion, Y, cylinder),
        xDOUBLE(RoCylinderRegion, Z, cylinder),
        xDOUBLE(RoCylinderRegion, Radius, cylinder),
        xDOUBLE(RoCylinderRegion, Height, cylinder),
        xDOUBLE(RoSurfaceRegion2d, X, region2d),
        xDOUBLE(RoSurfaceRegion2d, Y, region2d),
        xDOUBLE(RoSurfaceRegion2d, Width, region2d),
        xDOUBLE(RoSurfaceRegion2d, Length, region2d),
        xDOUBLE(RoSurfaceRegion2d, ZAngle, region2d),
        xDOUBLE(RoRegion3d, X, region3d),
        xDOUBLE(RoRegion3d, Y, region3d),
        xDOUBLE(RoRegion3d, Z, region3d),
        xDOUBLE(RoRegion3d, Width, region3d),
        xDOUBLE(RoRegion3d, Length, region3d),
        xDOUBLE(RoRegion3d, Height, region3d),
        xDOUBLE(RoRegion3d, ZAngle, region3d),
        xFLAG(RoSurfaceFeature_SetType, RoSurfaceFeature_Type, surfaceFeature, 77),
        xFLAG(RoSurfaceFeature_EnableRegion, RoSurfaceFeature_RegionEnabled, surfaceFeature, kFALSE),
        SetterCase{"RoPointSetRegion_SetConstantZ", [=] { return RoPointSetRegion_SetConstantZ(points, 42.5); },
                   [=] { return xRoPointSetRegion_CastRaw(points)->constantZ == 42.5; }},
    };
#undef xDOUBLE
#undef xFLAG
}

// The order of the three passes matters: the two refusing ones must see the constructed values, so
// the pass that really stores comes last.
TEST_F(RoToolElementsTest, SettersRefuseWhenNotConfigurableOrWhenTheCacheFails)
{
    const auto setters = Setters(region, feature, line, edge, cylinder, region2d, region3d, surfaceFeature, points);

    sensor->SetState(RO_STATE_OFFLINE);
    for (const auto& setter : setters)
    {
        EXPECT_EQ(setter.set(), kERROR_STATE) << setter.name;
        EXPECT_FALSE(setter.stored()) << setter.name;
    }
    // Checked once after all refusals: none of them may leave an edit pending for the sensor.
    EXPECT_FALSE(sensor->configModified);

    sensor->SetState(RO_STATE_READY);
    for (const auto& setter : setters)
    {
        // Both lines are needed for each setter. Only an invalid cache makes the setter read the
        // configuration, and the failure is armed for just the next read. The setter must hand
        // that error on and store nothing.
        sensor->configValid = kFALSE;
        sensor->FailNextConfigRead(kERROR_NETWORK);
        EXPECT_EQ(setter.set(), kERROR_NETWORK) << setter.name;
        EXPECT_FALSE(setter.stored()) << setter.name;
    }

    for (const auto& setter : setters)
    {
        // The pass before ends with the cache invalid, so it is read again, this time without a
        // failure.
        ASSERT_EQ(RoSensor_CacheConfig(Sensor()), kOK);
        EXPECT_EQ(setter.set(), kOK) << setter.name;
        EXPECT_TRUE(sensor->configModified) << setter.name;
        EXPECT_TRUE(setter.stored()) << setter.name;
    }
}

// Each class written with every field set apart from its default, the text by
// hand, then read into a fresh object that writes the same text again.
TEST_F(RoToolElementsTest, WrittenElementsReadBackToEveryField)
{
    for (const auto& setter :
         Setters(region, feature, line, edge, cylinder, region2d, region3d, surfaceFeature, points))
        ASSERT_EQ(setter.set(), kOK) << setter.name;
    // The setter table left the count at 2. With 1, the expected text shows that both regions are
    // written whatever the count.
    ASSERT_EQ(RoProfileLineFittingRegion_SetRegionCount(line, 1), kOK);
    // The accessors of an owner give its own region, not a copy, so these values must turn up
    // inside the owner's element. A value that went astray would leave the constructed 0 or 1 in
    // the expected text.
    ASSERT_EQ(RoProfileRegion_SetX(RoProfileLineFittingRegion_RegionAt(line, 0), -1.25), kOK);
    ASSERT_EQ(RoProfileRegion_SetHeight(RoProfileEdge_Region(edge), 3), kOK);
    ASSERT_EQ(RoProfileRegion_SetZ(RoProfileFeature_Region(feature), 0.5), kOK);
    ASSERT_EQ(RoRegion3d_SetZ(RoSurfaceFeature_Region(surfaceFeature), 8), kOK);

    const struct
    {
        const char* what;
        kObject object;
        XmlFx read;
        XmlFx write;
        // Wraps the typed constructors into one form, with the sensor already filled in, so that
        // the loop can build a fresh object for any row.
        std::function<kStatus(kObject*)> construct;
        const char* golden;
    } cases[] = {
        {"RoProfileRegion", region, RoProfileRegion_Read, RoProfileRegion_Write,
         [&](kObject* o) { return RoProfileRegion_Construct(o, Sensor(), kNULL); },
         "E{X=42.5 Z=42.5 Width=42.5 Height=42.5}"},
        {"RoProfileFeature", feature, RoProfileFeature_Read, RoProfileFeature_Write,
         [&](kObject* o) { return RoProfileFeature_Construct(o, Sensor(), kNULL); },
         "E{Type=77 RegionEnabled=1 Region{X=0 Z=0.5 Width=1 Height=1}}"},
        {"RoProfileLineFittingRegion", line, RoProfileLineFittingRegion_Read, RoProfileLineFittingRegion_Write,
         [&](kObject* o) { return RoProfileLineFittingRegion_Construct(o, Sensor(), kNULL); },
         "E{RegionCount=1 Regions{Region{RegionEnabled=1 X=-1.25 Z=0 Width=1 "
         "Height=1} "
         "Region{RegionEnabled=0 X=0 Z=0 Width=1 Height=1}}}"},
        {"RoProfileEdge", edge, RoProfileEdge_Read, RoProfileEdge_Write,
         [&](kObject* o) { return RoProfileEdge_Construct(o, Sensor(), kNULL); },
         "E{MaxVoidWidth=42.5 MinDepth=42.5 SurfaceWidth=42.5 SurfaceOffset=42.5 "
         "NominalRadius=42.5 "
         "EdgeAngle=42.5 EdgeType=77 RegionEnabled=1 Region{X=0 Z=0 Width=1 "
         "Height=3}}"},
        {"RoCylinderRegion", cylinder, RoCylinderRegion_Read, RoCylinderRegion_Write,
         [&](kObject* o) { return RoCylinderRegion_Construct(o, Sensor(), kNULL); },
         "E{X=42.5 Y=42.5 Z=42.5 Radius=42.5 Height=42.5}"},
        {"RoSurfaceRegion2d", region2d, RoSurfaceRegion2d_Read, RoSurfaceRegion2d_Write,
         [&](kObject* o) { return RoSurfaceRegion2d_Construct(o, Sensor(), kNULL); },
         "E{X=42.5 Y=42.5 Width=42.5 Length=42.5 ZAngle=42.5}"},
        {"RoRegion3d", region3d, RoRegion3d_Read, RoRegion3d_Write,
         [&](kObject* o) { return RoRegion3d_Construct(o, Sensor(), kNULL); },
         "E{X=42.5 Y=42.5 Z=42.5 Width=42.5 Length=42.5 Height=42.5 "
         "ZAngle=42.5}"},
        {"RoSurfaceFeature", surfaceFeature, RoSurfaceFeature_Read, RoSurfaceFeature_Write,
         [&](kObject* o) { return RoSurfaceFeature_Construct(o, Sensor(), kNULL); },
         "E{Type=77 RegionEnabled=0 Region{X=0 Y=0 Z=8 Width=1 Length=1 Height=1 "
         "ZAngle=0}}"},
    };

    for (const auto& test : cases)
    {
        const std::string written = Written(test.object, test.write);
        EXPECT_EQ(written, test.golden) << test.what;

        kObject fresh = kNULL;
        ASSERT_EQ(test.construct(&fresh), kOK);
        // The compact text is only for comparing, so the object is written once more as real XML
        // for the fresh one to read.
        Document doc(ToXmlText(test.object, test.write));
        EXPECT_EQ(test.read(fresh, doc.xml, doc.root), kOK) << test.what;
        const std::string again = Written(fresh, test.write);
        // The one class that does not come back whole: it writes ZAngle without the "used"
        // attribute, and its read takes the angle only with used="1", so the fresh object keeps 0.
        // The region inside the surface feature goes through the same steps, but its angle is 0
        // already and the row compares equal.
        if (test.object == region3d)
        {
            EXPECT_EQ(again, "E{X=42.5 Y=42.5 Z=42.5 Width=42.5 Length=42.5 Height=42.5 ZAngle=0}")
                << "written without \"used\", the angle is not read back";
        }
        else
        {
            EXPECT_EQ(again, written) << test.what;
        }
        EXPECT_EQ(kObject_Destroy(fresh), kOK);
    }
}

// Runs each call under both names on two objects in step, so equal results mean equal behaviour
// and equal state.
TEST_F(RoToolElementsTest, ShorterLineRegionNamesGiveTheSameResults)
{
    RoProfileLineFittingRegion other = kNULL;
    ASSERT_EQ(RoProfileLineRegion_Construct(&other, Sensor(), kNULL), kOK);
    // The shorter constructor makes an object of the same class, not of a second one.
    EXPECT_TRUE(kObject_Is(other, kTypeOf(RoProfileLineFittingRegion)));
    const std::string text = std::string("<E><RegionCount>1</RegionCount>") + twoRegions + "</E>";

    const struct
    {
        const char* name;
        // Results are turned into text so that statuses, counts, flags, coordinates and written
        // elements fit one table.
        std::function<std::string(RoProfileLineFittingRegion)> full;
        std::function<std::string(RoProfileLineFittingRegion)> shorter;
    } cases[] = {
        {"Read", [&](kObject o) { return std::to_string(ReadText(o, RoProfileLineFittingRegion_Read, text)); },
         [&](kObject o) { return std::to_string(ReadText(o, RoProfileLineRegion_Read, text)); }},
        {"Write", [](kObject o) { return Written(o, RoProfileLineFittingRegion_Write); },
         [](kObject o) { return Written(o, RoProfileLineRegion_Write); }},
        {"RegionCount", [](kObject o) { return std::to_string(RoProfileLineFittingRegion_RegionCount(o)); },
         [](kObject o) { return std::to_string(RoProfileLineRegion_RegionCount(o)); }},
        {"SetRegionCount", [](kObject o) { return std::to_string(RoProfileLineFittingRegion_SetRegionCount(o, 3)); },
         [](kObject o) { return std::to_string(RoProfileLineRegion_SetRegionCount(o, 3)); }},
        {"EnableRegionAt",
         [](kObject o) { return std::to_string(RoProfileLineFittingRegion_EnableRegionAt(o, 0, kFALSE)); },
         [](kObject o) { return std::to_string(RoProfileLineRegion_EnableRegionAt(o, 0, kFALSE)); }},
        {"RegionEnabledAt", [](kObject o) { return std::to_string(RoProfileLineFittingRegion_RegionEnabledAt(o, 0)); },
         [](kObject o) { return std::to_string(RoProfileLineRegion_RegionEnabledAt(o, 0)); }},
        {"RegionAt",
         [](kObject o) { return std::to_string(RoProfileRegion_X(RoProfileLineFittingRegion_RegionAt(o, 0))); },
         [](kObject o) { return std::to_string(RoProfileRegion_X(RoProfileLineRegion_RegionAt(o, 0))); }},
    };
    // The rows depend on their order: Read gives both objects the same content, later rows look at
    // it, and EnableRegionAt clears the flag that RegionEnabledAt then reports as 0. The count of
    // 3 is refused under both names.
    for (const auto& test : cases)
        EXPECT_EQ(test.full(line), test.shorter(other)) << test.name;

    // Taken apart by hand instead of by kObject_Destroy, to reach VRelease under its shorter name.
    // Release does not give back the memory of the object itself, so that is freed separately,
    // from the application allocator, because the object was constructed with a null one.
    EXPECT_EQ(RoProfileLineRegion_VRelease(other), kOK);
    EXPECT_EQ(kAlloc_Free(kAlloc_App(), other), kOK);
}

// Owned regions and lists come from the owner's allocator: every allocation failing in turn leaves nothing.
TEST_F(RoToolElementsTest, ConstructionLeavesNothingOnEveryAllocationFailure)
{
    const struct
    {
        const char* what;
        kStatus (*construct)(kObject*, kObject, kAlloc);
        // Null for classes that are only constructed here. The others also read an element, since
        // a read may need memory of its own.
        XmlFx read;
        std::string text;
    } cases[] = {
        {"RoProfileFeature", RoProfileFeature_Construct, RoProfileFeature_Read,
         std::string("<E><Type>1</Type><Region>") + regionValues + "</Region></E>"},
        {"RoProfileLineFittingRegion", RoProfileLineFittingRegion_Construct, RoProfileLineFittingRegion_Read,
         std::string("<E>") + twoRegions + "</E>"},
        {"RoProfileEdge", RoProfileEdge_Construct, kNULL, ""},
        {"RoSurfaceFeature", RoSurfaceFeature_Construct, kNULL, ""},
        {"RoPointSetRegion", RoPointSetRegion_Construct, RoPointSetRegion_Read,
         "<E><Point><X>1</X><Y>2</Y><Z>3</Z></Point></E>"},
    };

    for (const auto& test : cases)
    {
        // The allocator comes from the helper and must be passed on to the constructor, or the
        // failures it produces would never reach the object. The second callback works on an
        // object that was built and fills it, so that what a read adds has to be released as well.
        RoConfigTest::ExpectConstructionCleanOnEveryAllocationFailure(
            test.what, [&](kObject* built, kAlloc alloc) { return test.construct(built, Sensor(), alloc); },
            [&](kObject built) {
                if (test.read)
                {
                    EXPECT_EQ(ReadText(built, test.read, test.text), kOK) << test.what;
                }
            });
    }
}

// A handle of another class reaches the cast-failure handler and is not used.
TEST_F(RoToolElementsTest, HandlesOfAnotherClassAreNotUsed)
{
    const struct
    {
        const char* what;
        // Makes a call with a handle of the wrong class and tells whether it gave the fallback
        // result: 0, null or kERROR_PARAMETER.
        std::function<bool()> call;
    } cases[] = {
        {"getter", [&] { return RoProfileEdge_EdgeAngle(region) == 0; }},
        {"setter", [&] { return RoRegion3d_SetX(region, 1) == kERROR_PARAMETER; }},
        {"indexed", [&] { return RoProfileLineFittingRegion_RegionAt(edge, 0) == kNULL; }},
        {"read", [&] { return ReadText(points, RoSurfaceFeature_Read, "<E/>") == kERROR_PARAMETER; }},
        {"point", [&] { return RoPointSetRegion_PointAt(cylinder, 0) == nullptr; }},
    };

    for (const auto& test : cases)
    {
        EXPECT_TRUE(test.call()) << test.what;
        // Takes the failures after each row, so a row answers only for its own single one, and
        // that has to be a cast failure, not an assertion.
        const auto failures = RoTest::TakeCheckFailures();
        // Must stop the test here, because the next line uses the first entry.
        ASSERT_EQ(failures.size(), 1u) << test.what;
        EXPECT_EQ(failures[0].kind, RoTest::CheckFailure::Cast) << test.what;
    }
    // The setter row passed this region to RoRegion3d_SetX with 1. X still being 0 shows that
    // nothing was written through the wrong class.
    EXPECT_EQ(RoProfileRegion_X(region), 0) << "untouched";
}
