// The surface plane, position and volume tools: their goldens, the plane's clamped count and its regions read
// as far as the children go, the required elements; and, for every surface class, the guarded setters while
// the sensor is not configurable.
#include "RoConfigFixture.h"
#include "RoToolGoldens.h"

#include <RoRer/Tools/RoBuiltInToolClasses.h>
#include <RoTest/CheckRecorder.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Each test starts from a sensor whose configuration is already cached and one plane holding its
// initial values. Small XML texts, built here or cut from the goldens, go through a tool's virtual
// read, and the accessors and a virtual write then show what was kept. Failed reads are judged by
// the status and by the tool's id, which stays -1 until the base's part is read. The last test
// builds its list of setters from the class tables by macro, then calls each one on a running
// sensor.
class SurfaceRegionTools : public RoConfigFixture
{
protected:
    void SetUp() override
    {
        RoConfigFixture::SetUp();
        ASSERT_EQ(RoSensor_CacheConfig(Sensor()), kOK);
        ASSERT_EQ(RoSurfacePlane_Construct(&plane, Sensor(), kNULL), kOK);
    }

    void TearDown() override
    {
        // The plane goes before the fixture's own teardown, the reverse of the order in SetUp.
        EXPECT_EQ(kObject_Destroy(plane), kOK);
        RoConfigFixture::TearDown();
    }

    RoSurfacePlane plane = kNULL;
};

// A plane element: the count, the "Regions" children (region i with X i+1 and a z angle 30 that counts), the
// base's part.
std::string PlaneElement(const std::string& count, int regions)
{
    std::string children;
    // The children are named "R" and not "Region": the read takes them by position, whatever their
    // name.
    for (int i = 0; i < regions; ++i)
        children += "<R><X>" + std::to_string(i + 1) + "</X><Y>0</Y><Z>0</Z><Width>2</Width><Length>2</Length>"
                    "<Height>2</Height><ZAngle used=\"1\">30</ZAngle></R>";
    // The count is free text and independent of the number of children, so that the two can
    // disagree: PlaneElement("7", 2) announces seven regions and holds two.
    return "<SurfacePlane><RegionsEnabled>1</RegionsEnabled><RegionCount>" + count + "</RegionCount><Regions>" +
           children + "</Regions><Source options=\"0\">0</Source><Anchor/><Name>p</Name><Measurements/></SurfacePlane>";
}
} // namespace

TEST_F(SurfaceRegionTools, ClassesWriteTheirGoldens)
{
    RoToolGoldens::Expect(xxRoSurfacePlane_type, Sensor(), "SurfacePlane");
    RoToolGoldens::Expect(xxRoSurfacePosition_type, Sensor(), "SurfacePosition");
    RoToolGoldens::Expect(xxRoSurfaceVolume_type, Sensor(), "SurfaceVolume");
}

TEST_F(SurfaceRegionTools, PlaneCountIsClampedAndRegionsAreReadAsFarAsTheChildrenGo)
{
    // The count of 2 does not limit the read: all four children are taken, which puts X 1 to 4
    // into regions 0 to 3. The next read depends on this, as it supplies only two children.
    RoConfigTest::Document four(PlaneElement("2", 4));
    ASSERT_EQ(RoSurfacePlane_VRead(plane, four.xml, four.root), kOK);
    RoConfigTest::Document two(PlaneElement("7", 2));
    ASSERT_EQ(RoSurfacePlane_VRead(plane, two.xml, two.root), kOK);
    // 7 is brought down to 4, the number of regions a plane holds, and the read still succeeds.
    EXPECT_EQ(RoSurfacePlane_RegionCount(plane), 4u);
    std::vector<double> xs;
    for (kSize i = 0; i < 4; ++i)
        xs.push_back(RoRegion3d_X(RoSurfacePlane_RegionAt(plane, i)));
    EXPECT_EQ(xs, (std::vector<double>{1, 2, 3, 4})); // 2 and 3 kept from the read before
    EXPECT_EQ(RoSurfacePlane_RegionAt(plane, 4), kNULL);
    // The one failure belongs to index 4 just above; the clamped count and the indices 0 to 3
    // raised none.
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);

    RoConfigTest::Document out("<SurfacePlane/>");
    ASSERT_EQ(RoSurfacePlane_VWrite(plane, out.xml, out.root), kOK);
    // The clamped value is written, not the 7 that was read, and the children come out as "Region"
    // although they went in as "R".
    EXPECT_EQ(out.Text("RegionCount"), "4");
    EXPECT_EQ(kXml_ChildCount(out.xml, out.Item("Regions")), 4u);
    EXPECT_EQ(kXml_ItemName(out.xml, kXml_ChildAt(out.xml, out.Item("Regions"), 3)), std::string("Region"));

    // A region's z angle is written without "used", so a tool reading the written element does not take it.
    EXPECT_EQ(RoRegion3d_ZAngle(RoSurfacePlane_RegionAt(plane, 0)), 30);
    RoRegion3d fresh = kNULL;
    ASSERT_EQ(RoRegion3d_Construct(&fresh, Sensor(), kNULL), kOK);
    ASSERT_EQ(RoRegion3d_Read(fresh, out.xml, kXml_FirstChild(out.xml, out.Item("Regions"))), kOK);
    // X 1 proves that the element was read, so the angle of 0 below comes from the missing
    // attribute and not from a read that did nothing.
    EXPECT_EQ(RoRegion3d_X(fresh), 1);
    EXPECT_EQ(RoRegion3d_ZAngle(fresh), 0);
    EXPECT_EQ(kObject_Destroy(fresh), kOK);
}

TEST_F(SurfaceRegionTools, PlaneCountSetterRefusesMoreThanFour)
{
    // The setter refuses where the read clamps: 5 leaves the initial count of 1 in place, while a
    // read of 7 gives 4.
    EXPECT_EQ(RoSurfacePlane_SetRegionCount(plane, 5), kERROR_PARAMETER);
    EXPECT_EQ(RoSurfacePlane_RegionCount(plane), 1u);
    EXPECT_EQ(RoSurfacePlane_SetRegionCount(plane, 4), kOK);
    EXPECT_EQ(RoSurfacePlane_RegionCount(plane), 4u);
}

TEST_F(SurfaceRegionTools, MissingElementsFailBeforeTheBase)
{
    // Each row takes one required element away from a complete golden, so the failure can have no
    // other cause.
    struct Case
    {
        kType type;
        const char* element;
        const char* name; // the element the read misses
    };
    const Case cases[] = {
        {xxRoSurfacePlane_type, "SurfacePlane", "Regions"},
        {xxRoSurfacePosition_type, "SurfacePosition", "Feature"},
        {xxRoSurfaceVolume_type, "SurfaceVolume", "Region"},
        {xxRoSurfaceStud_type, "SurfaceStud", "Region"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.element);
        RoTool tool = kNULL;
        ASSERT_EQ(RoTool_Construct(&tool, c.type, Sensor(), kNULL), kOK);
        const std::string name = c.name;
        std::string text = RoToolGoldens::Text(c.element, "full.xml");
        // Both tags are renamed to keep the text well formed. The angle brackets are part of the
        // search text, so "<Region>" matches neither "<Regions>" nor "<RefRegion>".
        text = RoConfigTest::Edited(RoConfigTest::Edited(text, "<" + name + ">", "<Other>"), "</" + name + ">",
                                    "</Other>");
        RoConfigTest::Document document(text);
        EXPECT_EQ(((const RoToolVTable*)kType_VTable(c.type))->VRead(tool, document.xml, document.root), kERROR);
        // The golden's id was not taken, so the class's own elements are read before the base's.
        EXPECT_EQ(RoTool_Id(tool), -1);
        EXPECT_EQ(kObject_Destroy(tool), kOK);
    }
}

// Every guarded setter of the surface classes, while the sensor is not configurable: -1000, and the tool's
// record as it was.
TEST_F(SurfaceRegionTools, EveryGuardedSetterRefusesWhileNotConfigurable)
{
    struct Setter
    {
        const char* name;
        kType* type;
        // The size of the class's own record, which bounds the byte comparison below.
        kSize size;
        std::function<kStatus(kObject)> set;
    };
// Only rows of the SET form become entries. The same 3 serves every parameter type, even where it
// would be out of range, because the state is expected to be tested before the value.
#define xSETTER_SET(CLASS, NAME, TYPE)                                                                          \
    Setter{#NAME, &xx##CLASS##_type, sizeof(CLASS##Class), [](kObject tool) { return NAME(tool, (TYPE)3); }},
// The remaining forms expand to nothing, which drops their rows from the list.
#define xSETTER_FIELD(CLASS, NAME, TYPE)
#define xSETTER_HANDLE(CLASS, NAME, TYPE)
#define xSETTER_HANDLEAT(CLASS, NAME, TYPE)
#define xSETTER_PSET(CLASS, NAME, TYPE)
#define xSETTER_CSET(CLASS, NAME, TYPE)
// Pastes the row's form onto the macro name, so a form without a macro above would not compile.
#define xSETTER(CLASS, FORM, NAME, TYPE, ...) xSETTER_##FORM(CLASS, NAME, TYPE)
    const std::vector<Setter> setters = {
        RO_SURFACE_BOX_ACCESSORS(xSETTER) RO_SURFACE_COUNTERSUNK_HOLE_ACCESSORS(xSETTER)
            RO_SURFACE_ELLIPSE_ACCESSORS(xSETTER) RO_SURFACE_HOLE_ACCESSORS(xSETTER)
                RO_SURFACE_OPENING_ACCESSORS(xSETTER) RO_SURFACE_PLANE_ACCESSORS(xSETTER)
                    RO_SURFACE_STUD_ACCESSORS(xSETTER) RO_SURFACE_VOLUME_ACCESSORS(xSETTER)};
#undef xSETTER
    // Keeps the loop from passing on a shortened list: a row moved to another form would otherwise
    // vanish without a failing test.
    EXPECT_EQ(setters.size(), 47u); // the guarded setters of the class tables

    sensor->SetState(RO_STATE_RUNNING);
    for (const Setter& setter : setters)
    {
        SCOPED_TRACE(setter.name);
        RoTool tool = kNULL;
        ASSERT_EQ(RoTool_Construct(&tool, *setter.type, Sensor(), kNULL), kOK);
        // A copy of the raw bytes catches a change to any field of the record, not just the one
        // the setter is for. Data reached through pointers is not compared.
        const std::vector<kByte> before((kByte*)tool, (kByte*)tool + setter.size);
        EXPECT_EQ(setter.set(tool), kERROR_STATE);
        EXPECT_EQ(std::memcmp(before.data(), tool, setter.size), 0);
        EXPECT_FALSE(sensor->configModified);
        EXPECT_EQ(kObject_Destroy(tool), kOK);
    }
}
