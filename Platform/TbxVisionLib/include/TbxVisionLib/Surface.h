// A view of a surface: its scale and offset and its data planes, plane 0 the raw heights (kArray2 of k16s,
// one row per surface row), plane 1, when present, the intensities (kArray2 of k8u).
#ifndef TBX_VISION_LIB_SURFACE_H
#define TBX_VISION_LIB_SURFACE_H

#include <TbxVisionLib/TvlDef.h>

#include <Basis/Data/kArray2.h>
#include <RoApi/Object.h>
#include <ZuZazevo/RvSurfaceMsg.h>

#include <vector>

namespace Tvl
{
class TvlExport Surface
{
public:
    Surface() = default;
    // The message's scale and offset, its heights and, when it has them, its intensities. A message that is not
    // a uniform surface throws Ro::Exception (kERROR_PARAMETER).
    explicit Surface(RvSurfaceMsg msg);

    const kPoint3d64f& Scale() const
    {
        return scale;
    }
    const kPoint3d64f& Offset() const
    {
        return offset;
    }
    void SetScale(const kPoint3d64f& value)
    {
        scale = value;
    }
    void SetOffset(const kPoint3d64f& value)
    {
        offset = value;
    }

    // Appends a plane; the view shares it. A plane that is not a kArray2, or not of the size of plane 0, throws
    // Ro::Exception (kERROR_PARAMETER).
    void AddPlane(kArray2 plane);
    kSize PlaneCount() const
    {
        return planes.size();
    }
    // The plane at index (the view keeps it), or null.
    kArray2 Plane(kSize index) const;
    // Columns and rows of plane 0 (0 without planes).
    kSize Width() const;
    kSize Length() const;
    void Clear();

private:
    kPoint3d64f scale = {1, 1, 1};
    kPoint3d64f offset = {0, 0, 0};
    std::vector<Ro::Object<kObject>> planes;
};
} // namespace Tvl

#endif
