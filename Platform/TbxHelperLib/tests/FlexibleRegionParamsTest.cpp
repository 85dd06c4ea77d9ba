// The records of the flexible-region customisation: their defaults and their copies.
#include <TbxHelperLib/ThlFlexibleRegionParams.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>

TEST(ThlFlexibleRegionSpecParam, DefaultsSetNoLimits)
{
    const ThlFlexibleRegionSpecParam param;

    EXPECT_EQ(param.param.name, "");
    EXPECT_EQ(param.param.label, "");
    EXPECT_EQ(param.kind, 0);
    EXPECT_EQ(param.defaultFloat, 0.0);
    EXPECT_EQ(param.minFloat, -DBL_MAX);
    EXPECT_EQ(param.maxFloat, -DBL_MAX);
    EXPECT_EQ(param.defaultInt, 0);
    EXPECT_EQ(param.minInt, INT_MIN);
    EXPECT_EQ(param.maxInt, INT_MIN);
    EXPECT_EQ(param.defaultBool, 0);
    EXPECT_TRUE(param.options.empty());
    EXPECT_EQ(param.units, "");
    EXPECT_EQ(param.extraFlag, 1);
}

TEST(ThlFlexibleRegionSpecParam, CopyIsIndependentOfItsSource)
{
    ThlFlexibleRegionSpecParam source;
    source.param = ThlFlexibleRegionParam("FeatureType%d", "Feature %d");
    source.kind = THL_SPEC_PARAM_KIND_DROP_DOWN;
    source.options = {{0, "Average"}, {1, "Median"}, {2, "Centroid"}};

    ThlFlexibleRegionSpecParam copy = source;
    copy.options[1].label = "Changed";
    copy.param.name = "Other%d";

    EXPECT_EQ(source.options[1].label, "Median");
    EXPECT_EQ(source.param.name, "FeatureType%d");
    ASSERT_EQ(copy.options.size(), 3u);
    EXPECT_EQ(copy.options[2].value, 2);
    EXPECT_EQ(copy.kind, THL_SPEC_PARAM_KIND_DROP_DOWN);

    ThlFlexibleRegionSpecParam assigned;
    assigned = source;
    assigned.options[0].label = "Changed";
    EXPECT_EQ(source.options[0].label, "Average");
}

TEST(ThlFlexibleRegionUniformSurfaceCustomizedParams, DefaultsNameEveryParameter)
{
    using Params = ThlFlexibleRegionUniformSurfaceCustomizedParams;
    struct Expected
    {
        ThlFlexibleRegionParam Params::*member;
        const char* name;
        const char* label;
    };
    const Expected expected[] = {
        {&Params::useRegion, "UseRegion", "Use Region"},
        {&Params::regionCount, "RegionCount", "Number of Regions"},
        {&Params::regionType, "RegionType", "Region Type"},
        {&Params::circleRegion, "AnnularRegion", "Circle Region"},
        {&Params::ellipseRegion, "EllipseRegion", "Ellipse Region"},
        {&Params::polygonRegion, "PointSetRegion", "Polygon Region"},
        {&Params::rectangleRegion, "RectangleRegion", "Rectangle Region"},
        {&Params::vertexCount, "VerticesCount", "Vertex Count"},
        {&Params::innerDiameter, "InnerCircleDiameter", "Inner Diameter"},
        {&Params::innerMajorAxis, "InnerEllipseMajorAxis", "Inner Major Axis"},
        {&Params::innerMinorAxis, "InnerEllipseMinorAxis", "Inner Minor Axis"},
        {&Params::sectorStartAngle, "SectorStartAngle", "Sector Start Angle"},
        {&Params::sectorAngleRange, "SectorAngleRange", "Sector Angle Range"},
        {&Params::maskSource, "MaskSource", "Mask Source"},
        {&Params::highThreshold, "HighIntensityThreshold", "High Threshold"},
        {&Params::lowThreshold, "LowIntensityThreshold", "Low Threshold"},
    };
    const Params params;

    for (const Expected& e : expected)
    {
        EXPECT_EQ((params.*e.member).name, e.name);
        EXPECT_EQ((params.*e.member).label, e.label);
    }
    EXPECT_EQ(params.singleRegion, 0);
    EXPECT_EQ(params.setting1, 1);
    EXPECT_EQ(params.namePrefix, "");
    EXPECT_EQ(params.setting2, 1);
    EXPECT_EQ(params.setting3, 0);
    EXPECT_EQ(params.settingCount, 16u);
    EXPECT_EQ(params.setting4, 1);
    EXPECT_EQ(params.setting5, 1);
    EXPECT_EQ(params.maxRegionCount, 16u);
    EXPECT_TRUE(params.specificParams.empty());
    EXPECT_EQ(params.uniformSetting, 1);
}
