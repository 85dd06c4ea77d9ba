/*
 * Presents a surface message as a list of equally sized planes, heights first and intensity second
 * when present. The planes are shared by reference, while scale and offset are copied.
 */
#include <TbxVisionLib/Surface.h>

namespace
{
Ro::Object<kObject> Shared(kObject object)
{
    Ro::Object<kObject> holder;
    holder.Reset(object, true);
    return holder;
}
} // namespace

namespace Tvl
{
Surface::Surface(RvSurfaceMsg msg)
{
    if (!kObject_Is(msg, kTypeOf(RvSurfaceMsg)) || RvSurfaceMsg_PointType(msg) != kTypeOf(k16s))
        throw Ro::Exception(kERROR_PARAMETER);

    scale = *RvSurfaceMsg_Scale(msg);
    offset = *RvSurfaceMsg_Offset(msg);
    AddPlane(RvSurfaceMsg_PointsArray(msg, 0));
    if (RvSurfaceMsg_HasIntensity(msg))
        AddPlane(RvSurfaceMsg_IntensityArray(msg, 0));
}

void Surface::AddPlane(kArray2 plane)
{
    // The first plane is taken at any size and fixes Width and Length for those that follow.
    if (!kObject_Is(plane, kTypeOf(kArray2)) ||
        (!planes.empty() && (kArray2_Length(plane, 0) != Length() || kArray2_Length(plane, 1) != Width())))
        throw Ro::Exception(kERROR_PARAMETER);

    planes.push_back(Shared(plane));
}

kArray2 Surface::Plane(kSize index) const
{
    return (index < planes.size()) ? planes[index].Get() : kNULL;
}

kSize Surface::Width() const
{
    return planes.empty() ? 0 : kArray2_Length(planes[0].Get(), 1);
}

kSize Surface::Length() const
{
    return planes.empty() ? 0 : kArray2_Length(planes[0].Get(), 0);
}

void Surface::Clear()
{
    // Scale and offset keep their values; Width and Length fall to 0 because they are read from
    // plane 0.
    planes.clear();
}
} // namespace Tvl
