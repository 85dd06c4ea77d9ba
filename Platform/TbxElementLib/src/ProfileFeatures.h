// The feature searches of the detector, on the points of a region in real units, in the order the profile
// gives them.
#ifndef TBX_ELEMENT_LIB_PROFILE_FEATURES_H
#define TBX_ELEMENT_LIB_PROFILE_FEATURES_H

#include <Basis/Basis.h>

#include <optional>
#include <vector>

namespace TbxElementLib
{
// The feature point of the type among the points (x, z in y), or none when the points hold no such feature.
// The type must be one of the library's 14.
std::optional<kPoint64f> FindFeature(const std::vector<kPoint64f>& points, k32s type);
} // namespace TbxElementLib

#endif
