/*
 * The records through which a surface tool shapes the parameters of its flexible regions. The helper
 * builds a ThlFlexibleRegionUniformSurfaceCustomizedParams with the defaults below, hands it to the tool's
 * customisation callback and then uses what the callback left in it. Plain value records: every text and
 * list is owned by the record, and copying a record copies all of it.
 */
#ifndef TBX_HELPER_LIB_THL_FLEXIBLE_REGION_PARAMS_H
#define TBX_HELPER_LIB_THL_FLEXIBLE_REGION_PARAMS_H

#include <Basis/Basis.h>

#include <limits>
#include <string>
#include <vector>

/* Kinds of a tool's own per-region parameter. */
#define THL_SPEC_PARAM_KIND_FLOAT ((k32s)0)
#define THL_SPEC_PARAM_KIND_BOOL ((k32s)1)
#define THL_SPEC_PARAM_KIND_DROP_DOWN ((k32s)3)

/* One parameter of the configuration: its key and the text the tool kit shows. */
struct ThlFlexibleRegionParam
{
    std::string name;
    std::string label;

    ThlFlexibleRegionParam() = default;
    ThlFlexibleRegionParam(const kChar* paramName, const kChar* paramLabel)
        : name(paramName ? paramName : ""), label(paramLabel ? paramLabel : "")
    {
    }
};

/* One choice of a drop-down parameter. */
struct ThlFlexibleRegionSpecDropDownOption
{
    k32s value = 0;
    std::string label;

    ThlFlexibleRegionSpecDropDownOption(k32s optionValue, const kChar* optionLabel)
        : value(optionValue), label(optionLabel ? optionLabel : "")
    {
    }
};

/* A tool's own parameter, repeated once per region. Name and label are printf formats with one "%d",
   filled with the region index (from 0). A limit at its "no limit" value sets no limit. */
struct ThlFlexibleRegionSpecParam
{
    ThlFlexibleRegionParam param;
    k32s kind = THL_SPEC_PARAM_KIND_FLOAT;
    k64f defaultFloat = 0.0;
    k64f minFloat = std::numeric_limits<k64f>::lowest();
    k64f maxFloat = std::numeric_limits<k64f>::lowest();
    k32s defaultInt = 0;
    k32s minInt = std::numeric_limits<k32s>::min();
    k32s maxInt = std::numeric_limits<k32s>::min();
    kBool defaultBool = kFALSE;
    std::vector<ThlFlexibleRegionSpecDropDownOption> options;
    std::string units;
    k32s extraFlag = 1; /* the parameter is marked optional */
};

/* The helper's standard parameters. */
struct ThlFlexibleRegionCustomizedParams
{
    k32s singleRegion = 0; /* 1: exactly one region, without a count parameter and without index in the names */
    k32s setting1 = 1;
    std::string namePrefix; /* put before every parameter name */
    k32s setting2 = 1;
    k32s setting3 = 0;
    kSize settingCount = 16; /* the largest number of polygon vertices */
    k32s setting4 = 1;
    k32s setting5 = 1;
    kSize maxRegionCount = 16;
    ThlFlexibleRegionParam useRegion{"UseRegion", "Use Region"};
    ThlFlexibleRegionParam regionCount{"RegionCount", "Number of Regions"};
    ThlFlexibleRegionParam regionType{"RegionType", "Region Type"};
    ThlFlexibleRegionParam circleRegion{"AnnularRegion", "Circle Region"};
    ThlFlexibleRegionParam ellipseRegion{"EllipseRegion", "Ellipse Region"};
    ThlFlexibleRegionParam polygonRegion{"PointSetRegion", "Polygon Region"};
    ThlFlexibleRegionParam rectangleRegion{"RectangleRegion", "Rectangle Region"};
    ThlFlexibleRegionParam vertexCount{"VerticesCount", "Vertex Count"};
    ThlFlexibleRegionParam innerDiameter{"InnerCircleDiameter", "Inner Diameter"};
    ThlFlexibleRegionParam innerMajorAxis{"InnerEllipseMajorAxis", "Inner Major Axis"};
    ThlFlexibleRegionParam innerMinorAxis{"InnerEllipseMinorAxis", "Inner Minor Axis"};
    ThlFlexibleRegionParam sectorStartAngle{"SectorStartAngle", "Sector Start Angle"};
    ThlFlexibleRegionParam sectorAngleRange{"SectorAngleRange", "Sector Angle Range"};
    std::vector<ThlFlexibleRegionSpecParam> specificParams; /* the tool's own, numbered from 0 in this order */
};

/* The record a tool's customisation callback receives. */
struct ThlFlexibleRegionUniformSurfaceCustomizedParams : ThlFlexibleRegionCustomizedParams
{
    k32s uniformSetting = 1;
    ThlFlexibleRegionParam maskSource{"MaskSource", "Mask Source"};
    ThlFlexibleRegionParam highThreshold{"HighIntensityThreshold", "High Threshold"};
    ThlFlexibleRegionParam lowThreshold{"LowIntensityThreshold", "Low Threshold"};
};

/* The customisation callback: changes the record in place; called by every helper step that takes it. */
typedef void (*ThlFlexibleRegionCallback)(ThlFlexibleRegionUniformSurfaceCustomizedParams* params);

#endif
