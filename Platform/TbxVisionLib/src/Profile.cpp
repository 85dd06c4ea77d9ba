/*
 * Holds a profile message's arrays as shared references, points first and intensity second when
 * present, so they can outlive the message.
 */
#include <TbxVisionLib/Profile.h>

namespace Tvl
{
Profile::Profile(RvProfileMsg msg)
{
    if (!kObject_Is(msg, kTypeOf(RvProfileMsg)))
        throw Ro::Exception(kERROR_PARAMETER);

    Add(RvProfileMsg_PointsArray(msg, 0));
    if (RvProfileMsg_HasIntensity(msg))
        Add(RvProfileMsg_IntensityArray(msg, 0));
}

void Profile::Add(kArray1 array)
{
    if (!kObject_Is(array, kTypeOf(kArray1)))
        throw Ro::Exception(kERROR_PARAMETER);

    // Reset with true adds a reference, leaving the caller's own one in place.
    Ro::Object<kObject> holder;
    holder.Reset(array, true);
    arrays.push_back(std::move(holder));
}

kArray1 Profile::At(kSize index) const
{
    return (index < arrays.size()) ? arrays[index].Get() : kNULL;
}

void Profile::Clear()
{
    arrays.clear();
}
} // namespace Tvl
