// The shorter names of the line-fitting region's operations: each forwards to its counterpart.
#include <RoRer/Tools/RoProfileElements.h>

// Gives the line-fitting region's operations a second set of names. Each function passes its
// arguments on unchanged and returns the result as it is, so checks, locking to a configurable
// state and errors are those of the counterpart, and both sets of names can be mixed on one
// object.
kStatus RoProfileLineRegion_Construct(RoProfileLineFittingRegion* lineRegion, kObject sensor, kAlloc allocator)
{
    return RoProfileLineFittingRegion_Construct(lineRegion, sensor, allocator);
}

kStatus RoProfileLineRegion_Init(RoProfileLineFittingRegion lineRegion, kType type, kObject sensor, kAlloc alloc)
{
    return RoProfileLineFittingRegion_Init(lineRegion, type, sensor, alloc);
}

kStatus RoProfileLineRegion_VRelease(RoProfileLineFittingRegion lineRegion)
{
    return RoProfileLineFittingRegion_VRelease(lineRegion);
}

kStatus RoProfileLineRegion_Read(RoProfileLineFittingRegion lineRegion, kXml xml, kXmlItem item)
{
    return RoProfileLineFittingRegion_Read(lineRegion, xml, item);
}

kStatus RoProfileLineRegion_Write(RoProfileLineFittingRegion lineRegion, kXml xml, kXmlItem item)
{
    return RoProfileLineFittingRegion_Write(lineRegion, xml, item);
}

k32u RoProfileLineRegion_RegionCount(RoProfileLineFittingRegion lineRegion)
{
    // This is the number of regions in use, which may be below the capacity of 2.
    return RoProfileLineFittingRegion_RegionCount(lineRegion);
}

kStatus RoProfileLineRegion_SetRegionCount(RoProfileLineFittingRegion lineRegion, kSize count)
{
    // A count of 3 gives kERROR_PARAMETER and leaves the old count in place.
    return RoProfileLineFittingRegion_SetRegionCount(lineRegion, count);
}

RoProfileRegion RoProfileLineRegion_RegionAt(RoProfileLineFittingRegion lineRegion, kSize index)
{
    // With a count of 1, index 1 calls the assertion hook and still returns the second region,
    // while index 2 returns null. The element keeps owning the handle.
    return RoProfileLineFittingRegion_RegionAt(lineRegion, index);
}

kStatus RoProfileLineRegion_EnableRegionAt(RoProfileLineFittingRegion lineRegion, kSize index, kBool enable)
{
    return RoProfileLineFittingRegion_EnableRegionAt(lineRegion, index, enable);
}

kBool RoProfileLineRegion_RegionEnabledAt(RoProfileLineFittingRegion lineRegion, kSize index)
{
    // From index 2 on, false means no such region rather than a disabled one.
    return RoProfileLineFittingRegion_RegionEnabledAt(lineRegion, index);
}
