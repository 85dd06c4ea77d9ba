/*
 * Turns a customised region record into a flat list of parameter descriptions. Customise runs the
 * callback on the record and bounds its counts; RegionParams then walks the record and appends
 * entries through ParamList, which builds the names and labels, while small helpers set ranges and
 * translate the tool's own parameters. The record should come from Customise, since RegionParams
 * sizes its loops from the counts without checking them again. Nothing is kept between calls: the
 * working state is the record and the vector the caller passes in.
 */
#include "RegionParams.h"

#include <TbxHelperLib/ThlSettings.h>

#include <algorithm>
#include <limits>

namespace Thl
{
namespace
{
// The largest number of polygon vertices a record can ask for.
constexpr kSize maxVertexCount = 64;

// Appends entries to the caller's vector. It holds references to the record and the vector, so
// both must outlive it. A reference returned by Add is good only until the next Add, because the
// vector may move its elements when it grows: finish one entry before adding another.
class ParamList
{
public:
    ParamList(const ThlFlexibleRegionUniformSurfaceCustomizedParams& custom, std::vector<RegionParam>& params)
        : custom(custom), params(params)
    {
    }

    // A parameter of region `region` (-1: of all regions) named after the record's parameter.
    RegionParam& Add(Role role, int region, const ThlFlexibleRegionParam& base, TbxParamKind kind)
    {
        // The index is added only where several regions are possible. With prefix "P", name "Type"
        // and label "Shape", region 2 gives "PType2" and "Shape 2"; a single region, or region -1,
        // gives "PType" and "Shape".
        const bool indexed = region >= 0 && custom.singleRegion == 0;
        return Add(role, region, custom.namePrefix + base.name + (indexed ? std::to_string(region) : ""),
                   indexed ? base.label + " " + std::to_string(region) : base.label, kind);
    }

    RegionParam& Add(Role role, int region, const std::string& name, const std::string& label, TbxParamKind kind)
    {
        RegionParam& param = params.emplace_back();
        param.role = role;
        param.region = region;
        param.name = name;
        param.label = label;
        param.kind = kind;
        return param;
    }

    // The region's name of a record's parameter, as Add gives it.
    std::string NameOf(const ThlFlexibleRegionParam& base, int region) const
    {
        // Has to build the same text as Add, since the vertex names are derived from it. Unlike
        // Add it has no case for -1, so it needs a real region index.
        return custom.namePrefix + base.name + (custom.singleRegion == 0 ? std::to_string(region) : "");
    }

private:
    const ThlFlexibleRegionUniformSurfaceCustomizedParams& custom;
    std::vector<RegionParam>& params;
};

void IntRange(RegionParam& param, k32s minimum, k32s maximum)
{
    param.hasMinInt = param.hasMaxInt = true;
    param.minInt = minimum;
    param.maxInt = maximum;
}

void FloatRange(RegionParam& param, k64f minimum, k64f maximum, const char* units)
{
    param.hasMinFloat = true;
    param.minFloat = minimum;
    // The largest double stands for "no upper limit": the flag stays false, though the value is
    // still stored in maxFloat. The lower limit is set in every case.
    param.hasMaxFloat = maximum != std::numeric_limits<k64f>::max();
    param.maxFloat = maximum;
    param.units = units;
}

// Adds one of the tool's own parameters for one region. The region index goes where the record's
// formats have "%d", whatever singleRegion says: "Gain%d" gives "Gain0" for a single region too. A
// name needs "%d" to differ between regions.
kStatus AddSpecific(ParamList& list, int region, int item, const ThlFlexibleRegionSpecParam& spec,
                    const std::string& prefix)
{
    // Indexed by spec.kind; -1 marks a kind that lies within the table but is refused.
    static const TbxParamKind kinds[] = {TBX_PARAM_KIND_FLOAT, TBX_PARAM_KIND_BOOL, -1, TBX_PARAM_KIND_INT};

    // The bounds are tested before the table is read, and all of this before Add, so a refused
    // parameter leaves no half-filled entry in the list.
    if (spec.kind < 0 || spec.kind >= (k32s)kCountOf(kinds) || kinds[spec.kind] < 0)
        return kERROR_PARAMETER;

    RegionParam& param = list.Add(Role::Specific, region, prefix + FillIndex(spec.param.name, region),
                                  FillIndex(spec.param.label, region), kinds[spec.kind]);
    param.item = item;
    param.defaultFloat = spec.defaultFloat;
    param.defaultInt = (spec.kind == THL_SPEC_PARAM_KIND_BOOL) ? (spec.defaultBool ? 1 : 0) : spec.defaultInt;
    // The lowest value of the type marks a missing limit, for the maximum as well as the minimum.
    // Limits count only for their own kind: float limits for a float, integer limits for a
    // drop-down, so a boolean has none.
    param.hasMinFloat = spec.kind == THL_SPEC_PARAM_KIND_FLOAT && spec.minFloat != std::numeric_limits<k64f>::lowest();
    param.hasMaxFloat = spec.kind == THL_SPEC_PARAM_KIND_FLOAT && spec.maxFloat != std::numeric_limits<k64f>::lowest();
    param.minFloat = spec.minFloat;
    param.maxFloat = spec.maxFloat;
    param.hasMinInt = spec.kind == THL_SPEC_PARAM_KIND_DROP_DOWN && spec.minInt != std::numeric_limits<k32s>::min();
    param.hasMaxInt = spec.kind == THL_SPEC_PARAM_KIND_DROP_DOWN && spec.maxInt != std::numeric_limits<k32s>::min();
    param.minInt = spec.minInt;
    param.maxInt = spec.maxInt;
    param.units = spec.units;
    param.optional = spec.extraFlag != 0;
    if (spec.kind == THL_SPEC_PARAM_KIND_DROP_DOWN)
        for (const ThlFlexibleRegionSpecDropDownOption& option : spec.options)
            param.options.push_back({option.value, option.label});
    return kOK;
}
} // namespace

// Clamps after the callback has run, so that a callback cannot leave a count out of range. A
// maxRegionCount of 0 becomes 1; a settingCount of 2 becomes 3 and one of 100 becomes 64.
ThlFlexibleRegionUniformSurfaceCustomizedParams Customise(ThlFlexibleRegionCallback callback)
{
    ThlFlexibleRegionUniformSurfaceCustomizedParams custom;

    if (callback)
        callback(&custom);
    custom.maxRegionCount = std::clamp<kSize>(custom.maxRegionCount, 1, THL_MAX_REGION_COUNT_LIMIT);
    custom.settingCount = std::clamp<kSize>(custom.settingCount, 3, maxVertexCount);
    return custom;
}

kSize RegionSlots(const ThlFlexibleRegionUniformSurfaceCustomizedParams& custom)
{
    return custom.singleRegion != 0 ? 1 : custom.maxRegionCount;
}

// Scans from left to right and tests "%%" before "%d", so "%%d" gives the text "%d" and no index.
// With index 2, "R%d-%d" gives "R2-%d". A lone "%" at the end is copied as it is.
std::string FillIndex(const std::string& format, int index)
{
    std::string text;
    bool filled = false;

    for (size_t i = 0; i < format.size(); ++i)
    {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%')
        {
            text += '%';
            ++i;
        }
        else if (!filled && format.compare(i, 2, "%d") == 0)
        {
            text += std::to_string(index);
            filled = true;
            ++i;
        }
        else
        {
            text += format[i];
        }
    }
    return text;
}

// Scales the corners of a unit box, listed in order around it so that neighbouring vertices share
// an edge. Width 10 and length 10 give (-5, -5), (5, -5), (5, 5) and (-5, 5).
kPoint64f DefaultVertex(const TbxRegion3d64f& region, int vertex)
{
    static const kPoint64f corners[] = {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};

    if (vertex < 0 || vertex >= 4)
        return {0, 0};
    return {corners[vertex].x * region.width, corners[vertex].y * region.length};
}

// Clears the vector first, so it can be passed in again. When a tool parameter is refused, the
// entries added before it stay in the vector: use the list only after kOK.
kStatus RegionParams(const ThlFlexibleRegionUniformSurfaceCustomizedParams& custom, std::vector<RegionParam>& params)
{
    params.clear();
    ParamList list(custom, params);

    list.Add(Role::UseRegion, -1, custom.useRegion, TBX_PARAM_KIND_BOOL).defaultInt = 1;
    if (custom.singleRegion == 0)
    {
        RegionParam& count = list.Add(Role::RegionCount, -1, custom.regionCount, TBX_PARAM_KIND_INT);
        count.defaultInt = 1;
        IntRange(count, 1, (k32s)custom.maxRegionCount);
    }

    for (int i = 0; i < (int)RegionSlots(custom); ++i)
    {
        RegionParam& type = list.Add(Role::RegionType, i, custom.regionType, TBX_PARAM_KIND_INT);
        type.options = {{THL_REGION_TYPE_RECTANGLE, custom.rectangleRegion.label},
                        {THL_REGION_TYPE_CIRCLE, custom.circleRegion.label},
                        {THL_REGION_TYPE_ELLIPSE, custom.ellipseRegion.label},
                        {THL_REGION_TYPE_POLYGON, custom.polygonRegion.label}};

        list.Add(Role::Circle, i, custom.circleRegion, TBX_PARAM_KIND_SURFACE_REGION).defaultRegion = describedRegion;
        list.Add(Role::Ellipse, i, custom.ellipseRegion, TBX_PARAM_KIND_SURFACE_REGION).defaultRegion = describedRegion;
        list.Add(Role::Polygon, i, custom.polygonRegion, TBX_PARAM_KIND_SURFACE_REGION).defaultRegion = describedRegion;
        list.Add(Role::Rectangle, i, custom.rectangleRegion, TBX_PARAM_KIND_SURFACE_REGION).defaultRegion =
            describedRegion;

        RegionParam& vertices = list.Add(Role::VertexCount, i, custom.vertexCount, TBX_PARAM_KIND_INT);
        vertices.defaultInt = 4;
        IntRange(vertices, 3, (k32s)custom.settingCount);

        FloatRange(list.Add(Role::InnerDiameter, i, custom.innerDiameter, TBX_PARAM_KIND_FLOAT), 0,
                   std::numeric_limits<k64f>::max(), "mm");
        FloatRange(list.Add(Role::InnerMajorAxis, i, custom.innerMajorAxis, TBX_PARAM_KIND_FLOAT), 0,
                   std::numeric_limits<k64f>::max(), "mm");
        FloatRange(list.Add(Role::InnerMinorAxis, i, custom.innerMinorAxis, TBX_PARAM_KIND_FLOAT), 0,
                   std::numeric_limits<k64f>::max(), "mm");
        FloatRange(list.Add(Role::SectorStart, i, custom.sectorStartAngle, TBX_PARAM_KIND_FLOAT), -360, 360, "deg.");
        RegionParam& range = list.Add(Role::SectorRange, i, custom.sectorAngleRange, TBX_PARAM_KIND_FLOAT);
        // The start angle keeps its default of 0, so the default sector is the full circle.
        range.defaultFloat = 360;
        FloatRange(range, 0, 360, "deg.");

        const std::string polygon = list.NameOf(custom.polygonRegion, i);
        // Every vertex the record allows gets its parameters, because the vertex count is itself a
        // parameter whose value is not known here. For a polygon named "Poly", region 1 and vertex
        // 2 give "Poly1Vertex2X".
        for (int k = 0; k < (int)custom.settingCount; ++k)
        {
            const kPoint64f vertex = DefaultVertex(describedRegion, k);
            const std::string name = polygon + "Vertex" + std::to_string(k);
            const std::string label = "Vertex " + std::to_string(k);
            RegionParam& x = list.Add(Role::VertexX, i, name + "X", label + " X", TBX_PARAM_KIND_FLOAT);
            x.item = k;
            x.defaultFloat = vertex.x;
            x.units = "mm";
            RegionParam& y = list.Add(Role::VertexY, i, name + "Y", label + " Y", TBX_PARAM_KIND_FLOAT);
            y.item = k;
            y.defaultFloat = vertex.y;
            y.units = "mm";
        }

        RegionParam& source = list.Add(Role::MaskSource, i, custom.maskSource, TBX_PARAM_KIND_INT);
        source.options = {{THL_MASK_SOURCE_HEIGHT, "Height"}, {THL_MASK_SOURCE_INTENSITY, "Intensity"}};
        RegionParam& high = list.Add(Role::HighThreshold, i, custom.highThreshold, TBX_PARAM_KIND_INT);
        // The low threshold keeps its default of 0, so by default the two thresholds span the
        // whole range.
        high.defaultInt = 255;
        IntRange(high, 0, 255);
        IntRange(list.Add(Role::LowThreshold, i, custom.lowThreshold, TBX_PARAM_KIND_INT), 0, 255);

        for (size_t j = 0; j < custom.specificParams.size(); ++j)
            kCheck(AddSpecific(list, i, (int)j, custom.specificParams[j], custom.namePrefix));
    }
    return kOK;
}
} // namespace Thl
