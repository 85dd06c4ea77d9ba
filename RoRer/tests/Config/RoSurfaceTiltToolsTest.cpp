// The surface opening and stud tools: their goldens, the reference regions each takes (at least two or
// exactly two), the opening's defaulted depth limit and plain type setter, and the count setters.
#include "RoConfigFixture.h"
#include "RoToolGoldens.h"

#include <RoRer/Tools/RoSurfaceTiltTools.h>
#include <RoTest/CheckRecorder.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class SurfaceTiltTools : public RoConfigFixture
{
protected:
    void SetUp() override
    {
        RoConfigFixture::SetUp();
        ASSERT_EQ(RoSensor_CacheConfig(Sensor()), kOK); // the sensor's document, so that changes can be written
        ASSERT_EQ(RoSurfaceOpening_Construct(&opening, Sensor(), kNULL), kOK);
        ASSERT_EQ(RoSurfaceStud_Construct(&stud, Sensor(), kNULL), kOK);
    }

    void TearDown() override
    {
        EXPECT_EQ(kObject_Destroy(opening), kOK);
        EXPECT_EQ(kObject_Destroy(stud), kOK);
        RoConfigFixture::TearDown();
    }

    // Reads the golden "full.xml" of the tool's element, with each text of edits replaced by the next; the
    // document is kept while the tool remembers it.
    kStatus ReadFull(RoTool tool, const std::vector<std::string>& edits = {})
    {
        std::string text = RoToolGoldens::Text(tool == opening ? "SurfaceOpening" : "SurfaceStud", "full.xml");
        for (size_t i = 0; i + 1 < edits.size(); i += 2)
            text = RoConfigTest::Edited(text, edits[i], edits[i + 1]);
        document = std::make_unique<RoConfigTest::Document>(text);
        return ((const RoToolVTable*)kType_VTable(kObject_Type(tool)))->VRead(tool, document->xml, document->root);
    }

    std::unique_ptr<RoConfigTest::Document> document;
    RoSurfaceOpening opening = kNULL;
    RoSurfaceStud stud = kNULL;
};

// A reference region of the goldens, under the name.
std::string RefRegion(const std::string& name, int x)
{
    return "<" + name + "><X>" + std::to_string(x) + "</X><Y>4</Y><Width>6</Width><Length>7</Length><ZAngle>15</ZAngle></" +
           name + ">";
}
} // namespace

TEST_F(SurfaceTiltTools, ClassesWriteTheirGoldens)
{
    RoToolGoldens::Expect(xxRoSurfaceOpening_type, Sensor(), "SurfaceOpening");
    RoToolGoldens::Expect(xxRoSurfaceStud_type, Sensor(), "SurfaceStud");
}

TEST_F(SurfaceTiltTools, OpeningTakesAtLeastTwoReferenceRegionsAndTheStudExactlyTwo)
{
    const std::string openingRegions = RefRegion("P", -1) + RefRegion("Q", -3) + RefRegion("R", -9);
    const std::string studRegions = RefRegion("Near", -1) + RefRegion("Far", -3);
    struct Case
    {
        RoTool* tool;
        std::string from;
        std::string to;
        kStatus status;
    };
    const Case cases[] = {
        {&opening, openingRegions, RefRegion("P", -1), kERROR},
        {&opening, openingRegions, RefRegion("P", -1) + RefRegion("Q", -3), kOK},
        {&stud, studRegions, RefRegion("Near", -1), kERROR},
        {&stud, studRegions, studRegions + RefRegion("Third", -9), kERROR},
        {&stud, "<RefRegions>", "<Elsewhere>", kERROR}, // no "RefRegions" (its end tag renamed below)
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.to);
        std::vector<std::string> edits = {c.from, c.to};
        if (c.to == "<Elsewhere>")
            edits.insert(edits.end(), {"</RefRegions>", "</Elsewhere>"});
        EXPECT_EQ(ReadFull(*c.tool, edits), c.status);
        // Read before the base: the tool model's part stays as it was.
        if (c.status != kOK)
            EXPECT_EQ(RoTool_Id(*c.tool), -1);
    }
    EXPECT_EQ(RoSurfaceRegion2d_X(RoSurfaceOpening_RefRegionAt(opening, 1)), -3);

    // Two children fill regions 0 and 1, and come back as the two "RefRegion".
    ASSERT_EQ(ReadFull(stud), kOK);
    EXPECT_EQ(RoSurfaceRegion2d_X(RoSurfaceStud_RefRegionAt(stud, 0)), -1);
    EXPECT_EQ(RoSurfaceRegion2d_X(RoSurfaceStud_RefRegionAt(stud, 1)), -3);
    EXPECT_EQ(RoSurfaceStud_RefRegionAt(stud, 2), kNULL);
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);
}

TEST_F(SurfaceTiltTools, OpeningDepthLimitIsOffAndZeroWhenAbsent)
{
    EXPECT_EQ(RoSurfaceOpening_DepthLimit(opening), 5);
    ASSERT_EQ(ReadFull(opening, {"<DepthLimitEnabled>1</DepthLimitEnabled>", "", "<DepthLimit>12</DepthLimit>", ""}),
              kOK);
    EXPECT_FALSE(RoSurfaceOpening_DepthLimitEnabled(opening));
    EXPECT_EQ(RoSurfaceOpening_DepthLimit(opening), 0);
}

TEST_F(SurfaceTiltTools, TypeIsSetPlainlyAndCountsAreLimitedToTwo)
{
    sensor->SetState(RO_STATE_RUNNING);
    sensor->configModified = kFALSE;
    EXPECT_EQ(RoSurfaceOpening_SetType(opening, RO_SURFACE_OPENING_TYPE_ROUNDED_RECTANGLE), kOK);
    EXPECT_EQ(RoSurfaceOpening_Type(opening), RO_SURFACE_OPENING_TYPE_ROUNDED_RECTANGLE);
    EXPECT_FALSE(sensor->configModified);

    sensor->SetState(RO_STATE_READY);
    for (RoTool tool : {opening, stud})
    {
        auto setCount = tool == opening ? RoSurfaceOpening_SetRefRegionCount : RoSurfaceStud_SetRefRegionCount;
        auto count = tool == opening ? RoSurfaceOpening_RefRegionCount : RoSurfaceStud_RefRegionCount;
        EXPECT_EQ(setCount(tool, 3), kERROR_PARAMETER);
        EXPECT_EQ(count(tool), 0u);
        EXPECT_FALSE(sensor->configModified);
        EXPECT_EQ(setCount(tool, 2), kOK);
        EXPECT_EQ(count(tool), 2u);
        EXPECT_TRUE(sensor->configModified);
        sensor->configModified = kFALSE;
    }
}
