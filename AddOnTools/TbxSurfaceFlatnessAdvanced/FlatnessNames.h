// Names of the flatness tool's parameters and outputs that the description, the configuration steps and the
// start share.
#ifndef TBX_SURFACE_FLATNESS_NAMES_H
#define TBX_SURFACE_FLATNESS_NAMES_H

#include <Tbx/TbxApi.h>

namespace Flatness
{
constexpr const kChar* TypeName = "SurfaceFlatnessAdvanced";
constexpr const kChar* DataOutputType = "OutputMeasurement";
constexpr TbxDataType DataOutputCode = 0x80009002u;
constexpr kSize DefaultMaxRegionCount = 16;

// The per-region parameters: the name before the region number.
constexpr const kChar* RegionParam = "FlexibleRegion";
constexpr const kChar* RegionZOffsetParam = "zOffset";
constexpr const kChar* PointTypeParam = "PointType";
constexpr const kChar* RegionFilteringParam = "DataFiltering";
constexpr const kChar* RegionHighParam = "UpperBound";
constexpr const kChar* RegionLowParam = "LowerBound";

// Names and labels that carry a number are formatted into buffers of this size.
constexpr kSize NameCapacity = 64;
using NameBuffer = kChar[NameCapacity];

// base followed by the number: "FlexibleRegion3".
inline kStatus FormatName(NameBuffer& buffer, const kChar* base, kSize number)
{
    return kStrPrintf(buffer, NameCapacity, "%s%d", base, (k32s)number);
}

// base, a blank and the number: "Region 3".
inline kStatus FormatLabel(NameBuffer& buffer, const kChar* base, kSize number)
{
    return kStrPrintf(buffer, NameCapacity, "%s %d", base, (k32s)number);
}

inline TbxParam Param(TbxParams params, const kChar* name)
{
    return TbxParams_Find(params, name);
}

// The parameter base + number, or null when the name cannot be formatted.
inline TbxParam RegionParamAt(TbxParams params, const kChar* base, kSize number)
{
    NameBuffer name;
    return kSuccess(FormatName(name, base, number)) ? TbxParams_Find(params, name) : kNULL;
}
} // namespace Flatness

#endif
