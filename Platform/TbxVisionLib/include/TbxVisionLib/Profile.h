// A view of a profile: its data arrays, [0] the points (kArray1 of k16s or kPoint16s), [1], when present,
// the intensities (kArray1 of k8u).
#ifndef TBX_VISION_LIB_PROFILE_H
#define TBX_VISION_LIB_PROFILE_H

#include <TbxVisionLib/TvlDef.h>

#include <Basis/Data/kArray1.h>
#include <RoApi/Object.h>
#include <ZuZazevo/RvProfileMsg.h>

#include <vector>

namespace Tvl
{
class TvlExport Profile
{
public:
    Profile() = default;
    // The points of the message's first profile and, when it has them, their intensities. A message that is
    // not a profile throws Ro::Exception (kERROR_PARAMETER).
    explicit Profile(RvProfileMsg msg);

    // Appends an array; the view shares it. Anything but a kArray1 throws Ro::Exception (kERROR_PARAMETER).
    void Add(kArray1 array);
    kSize Count() const
    {
        return arrays.size();
    }
    // The array at index (the view keeps it), or null.
    kArray1 At(kSize index) const;
    void Clear();

private:
    std::vector<Ro::Object<kObject>> arrays;
};
} // namespace Tvl

#endif
