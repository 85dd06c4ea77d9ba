// The parameters a flexible region adds to a tool: one table, built from the customised record, that the
// description, the new configuration, the configuration update and the start all read.
#ifndef TBX_HELPER_LIB_REGION_PARAMS_H
#define TBX_HELPER_LIB_REGION_PARAMS_H

#include <TbxHelperLib/ThlFlexibleRegionParams.h>

#include <Tbx/TbxDef.h>

#include <string>
#include <vector>

namespace Thl
{
// What a parameter stands for.
enum class Role
{
    UseRegion,
    RegionCount,
    RegionType,
    Rectangle,
    Circle,
    Ellipse,
    Polygon,
    VertexCount,
    VertexX,
    VertexY,
    InnerDiameter,
    InnerMajorAxis,
    InnerMinorAxis,
    SectorStart,
    SectorRange,
    MaskSource,
    HighThreshold,
    LowThreshold,
    Specific
};

struct ParamOption
{
    k32s value;
    std::string label;
};

struct RegionParam
{
    Role role = Role::UseRegion;
    int region = -1; // the region index, -1 for the parameters of all regions
    int item = 0;    // the vertex of a vertex parameter, the tool's parameter of a specific one
    std::string name;
    std::string label;
    TbxParamKind kind = TBX_PARAM_KIND_INT;
    k32s defaultInt = 0;
    k64f defaultFloat = 0;
    TbxRegion3d64f defaultRegion{};
    std::vector<ParamOption> options;
    bool hasMinInt = false, hasMaxInt = false, hasMinFloat = false, hasMaxFloat = false;
    k32s minInt = 0, maxInt = 0;
    k64f minFloat = 0, maxFloat = 0;
    std::string units;
    bool optional = true;
};

// The customised record: the defaults, then what the callback changed (none: the defaults). The region
// count is kept within 1 and THL_MAX_REGION_COUNT_LIMIT, the vertex limit at 3 or more.
ThlFlexibleRegionUniformSurfaceCustomizedParams Customise(ThlFlexibleRegionCallback callback);

// The number of regions the parameters are made for: 1 for a single region, else the record's maximum.
kSize RegionSlots(const ThlFlexibleRegionUniformSurfaceCustomizedParams& custom);

// Every parameter, in the order the description adds them: the switch, the count (not for a single region),
// then region by region its type, shapes, shape measures, vertices, mask source and thresholds, and the
// tool's own parameters. A name is the prefix, the record's name and (not for a single region) the region
// index; vertex parameters add "Vertex", the vertex index and "X" or "Y". kERROR_PARAMETER for a tool
// parameter of a kind other than float, boolean or drop-down.
kStatus RegionParams(const ThlFlexibleRegionUniformSurfaceCustomizedParams& custom, std::vector<RegionParam>& params);

// A name or label format with the region index put in for its first "%d" ("%%" gives "%"); other text,
// and any other "%" sequence, is kept as it is.
std::string FillIndex(const std::string& format, int index);

// The shape region of a new configuration before the sensor is known.
constexpr TbxRegion3d64f describedRegion = {-5, -5, -10, 10, 10, 20, 0};

// The vertex of a default polygon: the corners of the region's box, as offsets from its centre, for the
// first four; the centre for the others.
kPoint64f DefaultVertex(const TbxRegion3d64f& region, int vertex);
} // namespace Thl

#endif
