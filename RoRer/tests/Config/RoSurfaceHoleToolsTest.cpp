// The surface countersunk hole and hole tools: their goldens, what a read keeps, defaults or refuses (the
// reference regions above all), their count setters, and the bounds of their reference regions.
#include "RoConfigFixture.h"
#include "RoToolGoldens.h"

#include <RoRer/Tools/RoSurfaceHoleTools.h>
#include <RoTest/CheckRecorder.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
class SurfaceHoleTools : public RoConfigFixture
{
protected:
    void SetUp() override
    {
        RoConfigFixture::SetUp();
        ASSERT_EQ(RoSensor_CacheConfig(Sensor()), kOK); // the sensor's document, so that changes can be written
        ASSERT_EQ(RoSurfaceCountersunkHole_Construct(&csHole, Sensor(), kNULL), kOK);
        ASSERT_EQ(RoSurfaceHole_Construct(&hole, Sensor(), kNULL), kOK);
    }

    void TearDown() override
    {
        EXPECT_EQ(kObject_Destroy(csHole), kOK);
        EXPECT_EQ(kObject_Destroy(hole), kOK);
        RoConfigFixture::TearDown();
    }

    // The tool of the element's class.
    RoTool ToolOf(const std::string& element) { return element == "SurfaceCsHole" ? csHole : hole; }

    // Reads the golden "full.xml" of the element, with each text of edits replaced by the next, into the tool
    // of its class.
    kStatus ReadFull(const std::string& element, const std::vector<std::string>& edits = {})
    {
        std::string text = RoToolGoldens::Text(element, "full.xml");
        for (size_t i = 0; i + 1 < edits.size(); i += 2)
            text = RoConfigTest::Edited(text, edits[i], edits[i + 1]);
        document = std::make_unique<RoConfigTest::Document>(text); // kept while the tool remembers it
        RoTool tool = ToolOf(element);
        return ((const RoToolVTable*)kType_VTable(kObject_Type(tool)))->VRead(tool, document->xml, document->root);
    }

    std::unique_ptr<RoConfigTest::Document> document;

    RoSurfaceCountersunkHole csHole = kNULL;
    RoSurfaceHole hole = kNULL;
};

const char* const kCsRefRegions = "<RefRegions><First><X>-1</X><Y>4</Y><Width>6</Width><Length>7</Length>"
                                  "<ZAngle>15</ZAngle></First>";
const char* const kHoleRefRegions = "<RefRegions><A><X>-1</X><Y>4</Y><Width>6</Width><Length>7</Length>"
                                    "<ZAngle>15</ZAngle></A>";
const char* const kHoleRegion = "<Region><X>0.5</X><Y>-2</Y><Z>3</Z><Width>10</Width><Length>20</Length>"
                                "<Height>5</Height><ZAngle used=\"1\">30</ZAngle><RegionNote kept=\"1\"/></Region>";

// The names of an element's children, joined by ",".
std::string ChildNamesOf(kXml xml, kXmlItem item)
{
    std::string names;
    for (kXmlItem child = kXml_FirstChild(xml, item); child; child = kXml_NextSibling(xml, child))
        names += (names.empty() ? "" : ",") + std::string(kXml_ItemName(xml, child));
    return names;
}
} // namespace

TEST_F(SurfaceHoleTools, ClassesWriteTheirGoldens)
{
    RoToolGoldens::Expect(xxRoSurfaceCountersunkHole_type, Sensor(), "SurfaceCsHole");
    RoToolGoldens::Expect(xxRoSurfaceHole_type, Sensor(), "SurfaceHole");
}

// An absent child keeps its value or takes false or 0, whatever a new tool or a setter gave it.
TEST_F(SurfaceHoleTools, AbsentOptionalChildrenKeepTheirValueOrTakeTheirDefault)
{
    struct Case
    {
        const char* element;
        const char* child; // removed from "full.xml"
        std::function<void(RoTool)> before;
        std::function<double(RoTool)> value;
        double expected;
    };
    const Case cases[] = {
        {"SurfaceCsHole", "<BevelAngleTolerance>2.5</BevelAngleTolerance>", {},
         [](RoTool t) { return RoSurfaceCountersunkHole_BevelAngleTolerance(t); }, 5},
        {"SurfaceCsHole", "<OuterRadiusTolerance>0.5</OuterRadiusTolerance>",
         [](RoTool t) { RoSurfaceCountersunkHole_SetOuterRadiusTolerance(t, 3); },
         [](RoTool t) { return RoSurfaceCountersunkHole_OuterRadiusTolerance(t); }, 3},
        {"SurfaceCsHole", "<Shape>1</Shape>", {}, [](RoTool t) { return RoSurfaceCountersunkHole_Shape(t); },
         RO_SURFACE_COUNTERSUNK_HOLE_SHAPE_COUNTERBORE}, // from the reads before
        {"SurfaceCsHole", "<CurveOrientation>45</CurveOrientation>",
         [](RoTool t) { RoSurfaceCountersunkHole_SetCurveOrientation(t, 7); },
         [](RoTool t) { return RoSurfaceCountersunkHole_CurveOrientation(t); }, 0},
        {"SurfaceCsHole", "<CurveFitEnabled>1</CurveFitEnabled>",
         [](RoTool t) { RoSurfaceCountersunkHole_EnableCurveFit(t, kTRUE); },
         [](RoTool t) { return RoSurfaceCountersunkHole_CurveFitEnabled(t); }, kFALSE},
        {"SurfaceCsHole", "<PlaneFitRange>8</PlaneFitRange>",
         [](RoTool t) { EXPECT_EQ(RoSurfaceCountersunkHole_SetPlaneFitRange(t, 2), kOK); },
         [](RoTool t) { return RoSurfaceCountersunkHole_PlaneFitRange(t); }, 0},
        {"SurfaceHole", "<DepthLimitEnabled>1</DepthLimitEnabled>",
         [](RoTool t) { EXPECT_EQ(RoSurfaceHole_EnableDepthLimit(t, kTRUE), kOK); },
         [](RoTool t) { return RoSurfaceHole_DepthLimitEnabled(t); }, kFALSE},
        {"SurfaceHole", "<DepthLimit>12</DepthLimit>", {}, [](RoTool t) { return RoSurfaceHole_DepthLimit(t); }, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.child);
        if (c.before)
            c.before(ToolOf(c.element));
        ASSERT_EQ(ReadFull(c.element, {c.child, ""}), kOK);
        EXPECT_EQ(c.value(ToolOf(c.element)), c.expected);
    }
}

// The tools read their own children before the base's part: a failure among them leaves the tool model's
// part as it was.
TEST_F(SurfaceHoleTools, ReadingFailsWhereTheRulesSayBeforeTheBase)
{
    struct Case
    {
        const char* element;
        std::vector<std::string> edits;
        kStatus status;
    };
    const Case cases[] = {
        {"SurfaceCsHole", {"<NominalBevelAngle>90</NominalBevelAngle>", ""}, kERROR_NOT_FOUND},
        {"SurfaceCsHole", {"<RefRegionCount>2<", "<RefRegionCount>-1<"}, kERROR_FORMAT},
        {"SurfaceCsHole", {kCsRefRegions, "<RefRegions>"}, kERROR},      // one child left
        {"SurfaceHole", {kHoleRefRegions, "<RefRegions><A/>"}, kERROR_NOT_FOUND}, // the first without its values
        {"SurfaceHole", {"<RefRegions>", "<Other>", "</RefRegions>", "</Other>"}, kERROR},
        {"SurfaceHole", {kHoleRegion, ""}, kERROR},
        {"SurfaceHole", {"<TiltYAngle>-0.5</TiltYAngle>", ""}, kERROR_NOT_FOUND},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.element) + ": " + c.edits[0]);
        EXPECT_EQ(ReadFull(c.element, c.edits), c.status);
        EXPECT_EQ(RoTool_Id(ToolOf(c.element)), -1);
        EXPECT_EQ(RoSurfaceTool_Source(ToolOf(c.element)), RO_DATA_SOURCE_TOP);
    }
}

TEST_F(SurfaceHoleTools, ReferenceRegionsAreTakenByPositionAndAlwaysWrittenAsTwo)
{
    // Three children: the first two are read, whatever their names; the count is not a limit.
    ASSERT_EQ(ReadFull("SurfaceHole"), kOK);
    EXPECT_EQ(RoSurfaceHole_RefRegionCount(hole), 1u);
    EXPECT_EQ(RoSurfaceRegion2d_X(RoSurfaceHole_RefRegionAt(hole, 0)), -1);
    EXPECT_EQ(RoSurfaceRegion2d_X(RoSurfaceHole_RefRegionAt(hole, 1)), -3);

    ASSERT_EQ(ReadFull("SurfaceCsHole", {"<RefRegionCount>2<", "<RefRegionCount>7<"}), kOK);
    EXPECT_EQ(RoSurfaceCountersunkHole_RefRegionCount(csHole), 7u);
    EXPECT_EQ(RoSurfaceRegion2d_X(RoSurfaceCountersunkHole_RefRegionAt(csHole, 1)), -3);

    RoConfigTest::Document out("<SurfaceCsHole/>");
    ASSERT_EQ(RoSurfaceCountersunkHole_VWrite(csHole, out.xml, out.root), kOK);
    EXPECT_EQ(out.Text("RefRegionCount"), "7");
    EXPECT_EQ(ChildNamesOf(out.xml, out.Item("RefRegions")), "RefRegion,RefRegion");

    // Past the two regions: the assertion hook, then null.
    EXPECT_EQ(RoSurfaceCountersunkHole_RefRegionAt(csHole, 2), kNULL);
    EXPECT_EQ(RoSurfaceHole_RefRegionAt(hole, 5), kNULL);
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 2u);
}

TEST_F(SurfaceHoleTools, CountSettersRefuseMoreThanTwoRegions)
{
    // The countersunk hole's setters are plain: no state test and nothing marked, but the count has its limit.
    sensor->SetState(RO_STATE_RUNNING);
    sensor->configModified = kFALSE;
    EXPECT_EQ(RoSurfaceCountersunkHole_SetRefRegionCount(csHole, 3), kERROR_PARAMETER);
    EXPECT_EQ(RoSurfaceCountersunkHole_RefRegionCount(csHole), 0u);
    EXPECT_EQ(RoSurfaceCountersunkHole_SetRefRegionCount(csHole, 2), kOK);
    EXPECT_EQ(RoSurfaceCountersunkHole_RefRegionCount(csHole), 2u);
    EXPECT_EQ(RoSurfaceCountersunkHole_SetNominalBevelAngle(csHole, 80), kOK);
    EXPECT_EQ(RoSurfaceCountersunkHole_NominalBevelAngle(csHole), 80);
    EXPECT_FALSE(sensor->configModified);
    // ... except the two plane-fit setters, and every setter of the hole.
    EXPECT_EQ(RoSurfaceCountersunkHole_SetPlaneFitRange(csHole, 4), kERROR_STATE);
    EXPECT_EQ(RoSurfaceCountersunkHole_EnablePlaneFitRange(csHole, kTRUE), kERROR_STATE);
    EXPECT_EQ(RoSurfaceHole_SetRefRegionCount(hole, 2), kERROR_STATE);
    EXPECT_EQ(RoSurfaceHole_SetNominalRadius(hole, 3), kERROR_STATE);
    EXPECT_EQ(RoSurfaceCountersunkHole_PlaneFitRange(csHole), 0);
    EXPECT_EQ(RoSurfaceHole_NominalRadius(hole), 10);

    sensor->SetState(RO_STATE_READY);
    EXPECT_EQ(RoSurfaceHole_SetRefRegionCount(hole, 3), kERROR_PARAMETER);
    EXPECT_EQ(RoSurfaceHole_RefRegionCount(hole), 0u);
    EXPECT_FALSE(sensor->configModified);
    EXPECT_EQ(RoSurfaceHole_SetRefRegionCount(hole, 2), kOK);
    EXPECT_EQ(RoSurfaceHole_RefRegionCount(hole), 2u);
    EXPECT_TRUE(sensor->configModified);
}

TEST_F(SurfaceHoleTools, AllocationFailureAtEveryStepOfConstructionLeavesNothing)
{
    RoConfigTest::ExpectConstructionCleanOnEveryAllocationFailure("RoSurfaceCountersunkHole", [&](kObject* built,
                                                                                                 kAlloc alloc) {
        return RoSurfaceCountersunkHole_Construct(built, Sensor(), alloc);
    });
}
