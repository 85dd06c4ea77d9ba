// The profile line, panel and position tools: what their reads keep and where they fail, the panel's side
// measurements, and the position tool's region accessors, which reach into its feature element.
#include "RoConfigFixture.h"
#include "RoToolGoldens.h"

#include <RoRer/Tools/RoProfileLine.h>
#include <RoRer/Tools/RoProfilePanel.h>
#include <RoRer/Tools/RoProfilePosition.h>

#include <regex>
#include <string>

namespace
{
// The text without the first child element of that name (with everything in it).
std::string Without(const std::string& text, const std::string& child)
{
    // The name must be followed by white space, "/>" or ">", so "Region" does not match
    // "RegionEnabled". Both the self-closing form and the one with content are covered; [\s\S]
    // also crosses line ends, and the lazy repeat stops at the first closing tag of that name.
    const std::regex element("\\s*<" + child + "(\\s[^>]*)?(/>|>[\\s\\S]*?</" + child + ">)");
    const std::string out = std::regex_replace(text, element, "", std::regex_constants::format_first_only);
    // An unchanged text means that the child was not there, and the test would then check a
    // complete document without noticing.
    EXPECT_NE(out, text) << child;
    return out;
}

std::string Name(RoTool tool)
{
    kText128 name;
    RoTool_Name(tool, name, sizeof(name));
    return name;
}

// The tools are constructed loose, not through the sensor's configuration. Tests hand documents
// straight to their read and write functions, which shows how far a failing read got.
class ProfileLinePanelPosition : public RoConfigFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because the tools are constructed on its sensor. TearDown
        // runs the other way round and destroys the tools before the sensor goes.
        RoConfigFixture::SetUp();
        ASSERT_EQ(RoSensor_CacheConfig(Sensor()), kOK);
        ASSERT_EQ(RoProfileLine_Construct(&line, Sensor(), kNULL), kOK);
        ASSERT_EQ(RoProfilePanel_Construct(&panel, Sensor(), kNULL), kOK);
        ASSERT_EQ(RoProfilePosition_Construct(&position, Sensor(), kNULL), kOK);
    }

    void TearDown() override
    {
        EXPECT_EQ(kObject_Destroy(line), kOK);
        EXPECT_EQ(kObject_Destroy(panel), kOK);
        EXPECT_EQ(kObject_Destroy(position), kOK);
        RoConfigFixture::TearDown();
    }

    RoProfileLine line = kNULL;
    RoProfilePanel panel = kNULL;
    RoProfilePosition position = kNULL;
};
} // namespace

TEST_F(ProfileLinePanelPosition, LineWithoutItsOptionalChildrenKeepsTheirValues)
{
    const std::string full = RoToolGoldens::Text("ProfileLine", "full.xml");
    RoConfigTest::Document first(full);
    // Fills the tool with values that differ from what the second read could fall back on, so that
    // kept values can be told from defaults.
    ASSERT_EQ(RoProfileLine_VRead(line, first.xml, first.root), kOK);

    // "full.xml" turns the region off and the fitting regions on, with two regions in use.
    RoConfigTest::Document without(
        Without(Without(Without(full, "RegionEnabled"), "FittingRegionsEnabled"), "FittingRegions"));
    ASSERT_EQ(RoProfileLine_VRead(line, without.xml, without.root), kOK);
    EXPECT_FALSE(RoProfileLine_RegionEnabled(line));
    EXPECT_TRUE(RoProfileLine_FittingRegionsEnabled(line));
    EXPECT_EQ(RoProfileLineFittingRegion_RegionCount(RoProfileLine_FittingRegions(line)), 2u);
    // Width of the second region, still the one from the first read: the regions were neither
    // dropped nor reset.
    EXPECT_EQ(RoProfileRegion_Width(RoProfileLineFittingRegion_RegionAt(RoProfileLine_FittingRegions(line), 1)), 4.5);
}

TEST_F(ProfileLinePanelPosition, LineWithoutRegionFailsBeforeTheBaseIsRead)
{
    RoConfigTest::Document document(Without(RoToolGoldens::Text("ProfileLine", "full.xml"), "Region"));
    EXPECT_EQ(RoProfileLine_VRead(line, document.xml, document.root), kERROR);
    EXPECT_FALSE(RoProfileLine_RegionEnabled(line)); // read before "Region"
    // Name, stream and anchor belong to the base part. They still have their values from
    // construction, which shows that the read gave up before it got there.
    EXPECT_EQ(Name(line), "");
    EXPECT_EQ(RoProfileTool_Stream(line).id, 0);
    EXPECT_EQ(RoProfileTool_XAnchor(line), -1);
}

TEST_F(ProfileLinePanelPosition, PanelHoldsItsSideMeasurementsOnlyOnceAReadListsThem)
{
    // The measurements do not exist after construction. A caller has to expect kNULL until a read
    // has found them listed.
    EXPECT_EQ(RoProfilePanel_LeftGapXMeasurement(panel), kNULL);
    EXPECT_EQ(RoTool_FeatureOutputCount(panel), 0u);

    RoConfigTest::Document full(RoToolGoldens::Text("ProfilePanel", "full.xml"));
    ASSERT_EQ(RoProfilePanel_VRead(panel, full.xml, full.root), kOK);
    ASSERT_NE(RoProfilePanel_LeftGapXMeasurement(panel), kNULL);
    // Compared as plain numbers, to pin the values themselves and not just the names of the
    // enumeration.
    EXPECT_EQ((int)RoMeasurement_Type(RoProfilePanel_LeftGapXMeasurement(panel)), 136);
    EXPECT_EQ((int)RoMeasurement_Type(RoProfilePanel_RightSurfaceAngleMeasurement(panel)), 145);
    EXPECT_EQ(RoTool_MeasurementCount(panel), 12u);
    EXPECT_EQ(RoTool_FeatureOutputCount(panel), 4u);
}

TEST_F(ProfileLinePanelPosition, PanelStoresAReferenceSideOutsideTheEnumeration)
{
    // The setter does not check the range: the 5 is stored, marks the configuration as modified
    // and is written out as it is.
    EXPECT_EQ(RoProfilePanel_SetRefEdgeSide(panel, (RoProfilePanelSide)5), kOK);
    EXPECT_EQ((int)RoProfilePanel_RefEdgeSide(panel), 5);
    EXPECT_TRUE(sensor->configModified);

    RoConfigTest::Document out("<ProfilePanel/>");
    ASSERT_EQ(RoProfilePanel_VWrite(panel, out.xml, out.root), kOK);
    EXPECT_EQ(out.Text("RefSide"), "5");
}

TEST_F(ProfileLinePanelPosition, PanelWithoutRightEdgeFailsAfterTheBaseAndItsOtherChildren)
{
    RoConfigTest::Document document(Without(RoToolGoldens::Text("ProfilePanel", "full.xml"), "RightEdge"));
    EXPECT_EQ(RoProfilePanel_VRead(panel, document.xml, document.root), kERROR);
    // The base was read in full before the failure, and so were the panel's other children checked
    // below.
    EXPECT_EQ(Name(panel), "ProfilePanel tool");
    EXPECT_EQ((int)RoProfilePanel_RefEdgeSide(panel), 1);
    EXPECT_EQ(RoProfilePanel_MaxGapWidth(panel), 3.5);
    EXPECT_EQ(RoProfileEdge_EdgeAngle(RoProfilePanel_LeftEdge(panel)), 45.0);
    // Not touched by this read, so the angle is the one the edge had before, whereas the left edge
    // took its 45 from the document.
    EXPECT_EQ(RoProfileEdge_EdgeAngle(RoProfilePanel_RightEdge(panel)), 90.0);
}

TEST_F(ProfileLinePanelPosition, PositionRegionAccessorsReachIntoItsFeatureElement)
{
    // The feature belongs to the position tool, so the handle is not destroyed here. It lets the
    // test see the same setting from both sides.
    RoProfileFeature feature = RoProfilePosition_Feature(position);
    EXPECT_FALSE(RoProfilePosition_RegionEnabled(position));

    sensor->SetState(RO_STATE_RUNNING);
    EXPECT_EQ(RoProfilePosition_EnableRegion(position, kTRUE), kERROR_STATE);
    EXPECT_FALSE(RoProfileFeature_RegionEnabled(feature));

    sensor->SetState(RO_STATE_READY);
    // Cleared so that the check after the call can only be met by the call itself.
    sensor->configModified = kFALSE;
    EXPECT_EQ(RoProfilePosition_EnableRegion(position, kTRUE), kOK);
    EXPECT_TRUE(sensor->configModified);
    EXPECT_TRUE(RoProfileFeature_RegionEnabled(feature));
    EXPECT_TRUE(RoProfilePosition_RegionEnabled(position));

    RoConfigTest::Document out("<ProfilePosition/>");
    ASSERT_EQ(RoProfilePosition_VWrite(position, out.xml, out.root), kOK);
    // The setting is written below "Feature", not directly below the tool's element.
    EXPECT_EQ(out.Text("Feature/RegionEnabled"), "1");
}

TEST_F(ProfileLinePanelPosition, PositionWithoutFeatureFailsAfterTheBase)
{
    RoConfigTest::Document document(Without(RoToolGoldens::Text("ProfilePosition", "full.xml"), "Feature"));
    EXPECT_EQ(RoProfilePosition_VRead(position, document.xml, document.root), kERROR);
    // The name comes from the base part, which this tool reads before its feature; the line tool
    // does it the other way round and fails with an empty name.
    EXPECT_EQ(Name(position), "ProfilePosition tool");
}
