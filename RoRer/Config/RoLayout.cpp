// The setup's layout: glue, read and write tables, accessors.
#include <RoRer/Config/RoLayout.h>

#include <RoRer/Config/RoConfigRows.h>

// Null until xxRoLayout_Register passes its address on to be filled in, so the class has to be
// registered before the first RoLayout_Construct.
kType xxRoLayout_type = kNULL;

namespace
{
typedef RoLayoutClass Record;

const RoRow readRows[] = {
    RO_ROW(I32u, "XSpacingCount", Record, xSpacingCount),
    RO_ROW(I32u, "YSpacingCount", Record, ySpacingCount),
    RO_ROW(F64, "TransformedDataRegion/X", Record, transformedDataRegion.x),
    RO_ROW(F64, "TransformedDataRegion/Y", Record, transformedDataRegion.y),
    RO_ROW(F64, "TransformedDataRegion/Z", Record, transformedDataRegion.z),
    RO_ROW(F64, "TransformedDataRegion/Width", Record, transformedDataRegion.width),
    RO_ROW(F64, "TransformedDataRegion/Length", Record, transformedDataRegion.length),
    RO_ROW(F64, "TransformedDataRegion/Height", Record, transformedDataRegion.height),
    RO_ROW_ATTR(I32u, "Grid/ColumnCount", "value", Optional, Record, gridColumnCount.systemValue),
    RO_ROW_OPTIONAL(I32u, "Grid/ColumnCount", Record, gridColumnCount.value),
    RO_ROW(I32s, "Orientation", Record, orientation),
    RO_ROW(Bool, "MultiplexBuddyEnabled", Record, multiplexBuddyEnabled),
    RO_ROW(Bool, "MultiplexSingleEnabled", Record, multiplexSingleEnabled),
    RO_ROW(F64, "MultiplexSingleDelay", Record, multiplexSingleDelay),
    RO_ROW(F64, "MultiplexSingleExposureDuration", Record, multiplexSingleExposureDuration),
    RO_ROW_OPTIONAL(F64, "MultiplexSinglePeriod", Record, multiplexSinglePeriod),
    RO_ROW_ATTR(F64, "MultiplexSinglePeriod", "min", IfPresent, Record, multiplexSinglePeriodMin),
};

// Holds one row for each field that has a setter in RO_LAYOUT_ACCESSORS. A new setter needs its
// row here too; without it the merge in RoLayout_Write would bring back the old element and the
// new value would be lost.
const RoRow writeRows[] = {
    RO_ROW(I32s, "Orientation", Record, orientation),
    RO_ROW(Bool, "MultiplexBuddyEnabled", Record, multiplexBuddyEnabled),
    RO_ROW(Bool, "MultiplexSingleEnabled", Record, multiplexSingleEnabled),
    RO_ROW(F64, "MultiplexSingleDelay", Record, multiplexSingleDelay),
    RO_ROW(F64, "MultiplexSinglePeriod", Record, multiplexSinglePeriod),
    RO_ROW(I32u, "Grid/ColumnCount", Record, gridColumnCount.value),
};
} // namespace

kStatus xxRoLayout_Register(kAssembly assembly, const kChar* name)
{
    // The cast to kFunction hides the signature from the compiler, so RoLayout_VRelease has to
    // keep the form the release slot is called with: one object in, a kStatus out.
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoLayout_VRelease, "VRelease"}};

    return xRoClass_Register(assembly, &xxRoLayout_type, name, xxRoLayout_Base(), xxRoLayout_BaseName(),
                             sizeof(RoLayoutClass), kNULL, 0, methods, kCountOf(methods));
}

kStatus RoLayout_Construct(RoLayout* layout, kObject sensor, kAlloc allocator)
{
    return xRoClass_Construct(layout, kTypeOf(RoLayout), allocator, RoLayout_Init, sensor);
}

kStatus RoLayout_Init(RoLayout layout, kType type, kObject sensor, kAlloc alloc)
{
    // The raw cast is needed here because the object has no type until kObject_Init has run. Read
    // and Write get a finished object and use the checked kCast.
    RoLayoutClass* obj = xRoLayout_CastRaw(layout);

    kCheck(kObject_Init(layout, type, alloc));
    obj->sensor = sensor;
    // Without this the first write of a layout that was never read would merge from whatever the
    // memory held.
    RoRemembered_Clear(&obj->remembered);
    // From here on every remaining field gets its starting value: wide orientation, multiplexing
    // off, all numbers 0. A field added to the record needs its line here.
    obj->transformedDataRegion = RoTransformedDataRegion{};
    obj->orientation = RO_ORIENTATION_WIDE;
    obj->multiplexBuddyEnabled = kFALSE;
    obj->multiplexSingleEnabled = kFALSE;
    obj->multiplexSingleDelay = 0;
    obj->multiplexSingleExposureDuration = 0;
    obj->multiplexSinglePeriod = 0;
    obj->multiplexSinglePeriodMin = 0;
    obj->xSpacingCount = 0;
    obj->ySpacingCount = 0;
    obj->gridColumnCount = RoElement32u{};
    return kOK;
}

kStatus RoLayout_VRelease(RoLayout layout)
{
    // Nothing of the record's own is to be released: the sensor and the remembered element are
    // held without ownership.
    return kObject_VRelease(layout);
}

kStatus RoLayout_Read(RoLayout layout, kXml xml, kXmlItem item)
{
    RoLayoutClass* obj = kCast(RoLayout, layout);

    // Set ahead of the rows so that the element stays remembered when a row fails.
    RoRemembered_Set(&obj->remembered, obj->sensor, xml, item);
    return RoRows_Read(layout, xml, item, readRows);
}

kStatus RoLayout_Write(RoLayout layout, kXml xml, kXmlItem item)
{
    RoLayoutClass* obj = kCast(RoLayout, layout);

    // The written rows have to be in place before the merge, which adds the read-only children
    // after them.
    kCheck(RoRows_Write(layout, xml, item, writeRows));
    return RoRemembered_Merge(&obj->remembered, obj->sensor, xml, item);
}

// The header expands the same list into the declarations, so a row changed there changes both. The
// two spacing counts are stored as k32u but answered as k64f, which holds every k32u exactly, up
// to 4294967295.
RO_LAYOUT_ACCESSORS(RO_ACCESSOR_DEFINE)
