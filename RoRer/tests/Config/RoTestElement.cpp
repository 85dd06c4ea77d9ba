// The configuration class of the tests: its glue, its read and write tables and its accessor rows.
#include "RoTestElement.h"

#include <RoRer/Config/RoConfigRows.h>

// Implements a configuration object whose reading and writing are driven by tables that map
// element paths to record fields. Reading remembers the source element, and writing puts out the
// table's rows and then merges from that element, so a read normally comes before a write. The
// transform value travels separately, through a document of its own that the object takes over and
// frees.
kType xxRoTestElement_type = kNULL;

namespace
{
typedef RoTestElementClass Record;

const RoRow readRows[] = {
    RO_ROW(Range64f, "Trigger/FrameRate", Record, frameRate),
    RO_ROW_ATTR(I32s, "Trigger/FrameRate", "maxSource", IfPresent, Record, frameRateMaxSource),
    RO_ROW_OPTIONAL(Range64f, "Exposure", Record, exposure),
    RO_ROW_OPTIONAL(Range64f, "Spacing", Record, spacing),
    RO_ROW_ATTR_DEFAULT(Bool, "Spacing", "used", Record, spacingUsed, kFALSE),
    RO_ROW_OPTIONAL(I32s, "Mode", Record, mode),
    RO_ROW_OPTIONS(Options32s, "Mode", IfPresent, Record, modeOptions),
    RO_ROW_OPTIONAL(I32u, "Source", Record, source),
    RO_ROW_OPTIONS(Options32u, "Source", IfPresent, Record, sourceOptions),
    RO_ROW(I32u, "Count", Record, count),
    RO_ROW_DEFAULT(Bool, "Enabled", Record, enabled, kTRUE),
    RO_ROW_OPTIONAL(F64, "Region/X", Record, regionX),
    RO_ROW_OPTIONAL(Text, "Name", Record, name),
};

// Differs from the read table on purpose. Frame rate and spacing are written as the bare value,
// while exposure is written with its whole range element. The option lists, "maxSource" and "used"
// have no row here, so changing those fields does not affect what these rows write. "Count" also
// comes first here.
const RoRow writeRows[] = {
    RO_ROW(I32u, "Count", Record, count),
    RO_ROW(F64, "Trigger/FrameRate", Record, frameRate.value),
    RO_ROW(Range64f, "Exposure", Record, exposure),
    RO_ROW(F64, "Spacing", Record, spacing.value),
    RO_ROW(I32s, "Mode", Record, mode),
    RO_ROW(I32u, "Source", Record, source),
    RO_ROW(Bool, "Enabled", Record, enabled),
    RO_ROW(F64, "Region/X", Record, regionX),
    RO_ROW(Text, "Name", Record, name),
};

const RoRow transformRows[] = {RO_ROW(F64, "Speed", Record, speed)};

// Zeroing is not enough to mark an element as unset: the system value needs its own marker, set
// after the rest is cleared.
RoElement64f UnsetElement()
{
    RoElement64f element = {};
    element.systemValue = RO_ELEMENT_64F_UNSET;
    return element;
}
} // namespace

kStatus xxRoTestElement_Register(kAssembly assembly, const kChar* name)
{
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoTestElement_VRelease, "VRelease"}};

    return xRoClass_Register(assembly, &xxRoTestElement_type, name, xxRoTestElement_Base(),
                             xxRoTestElement_BaseName(), sizeof(RoTestElementClass), kNULL, 0, methods,
                             kCountOf(methods));
}

kStatus RoTestElement_Construct(RoTestElement* element, RoSensor sensor, kAlloc allocator)
{
    return xRoClass_Construct(element, kTypeOf(RoTestElement), allocator, RoTestElement_Init, sensor);
}

kStatus RoTestElement_Init(RoTestElement element, kType type, RoSensor sensor, kAlloc alloc)
{
    // A raw cast, because the object does not yet carry its type; kObject_Init below sets it. The
    // later methods use kCast.
    RoTestElementClass* obj = xRoTestElement_CastRaw(element);

    kCheck(kObject_Init(element, type, alloc));
    obj->sensor = sensor;
    RoRemembered_Clear(&obj->remembered);
    // The three owned handles are cleared before anything is allocated, so that a release after a
    // failure halfway finds either null or a live object. If the second list cannot be built,
    // modeOptions is live and sourceOptions is still null.
    obj->transformXml = kNULL;
    obj->modeOptions = kNULL;
    obj->sourceOptions = kNULL;
    obj->frameRate = UnsetElement();
    obj->frameRateMaxSource = 0;
    obj->exposure = UnsetElement();
    obj->spacing = UnsetElement();
    obj->spacingUsed = kFALSE;
    obj->mode = 0;
    obj->source = 0;
    obj->count = 0;
    obj->enabled = kTRUE;
    obj->regionX = 0;
    obj->name[0] = 0;
    obj->speed = 0;

    return xRoClass_InitChecked(element, RoTestElement_VRelease, [&] {
        kCheck(kArrayList_Construct(&obj->modeOptions, kTypeOf(k32s), 0, alloc));
        return kArrayList_Construct(&obj->sourceOptions, kTypeOf(k32u), 0, alloc);
    });
}

kStatus RoTestElement_VRelease(RoTestElement element)
{
    RoTestElementClass* obj = kCast(RoTestElement, element);

    // Only what the element owns is destroyed, including the kept transform document. The sensor
    // is merely referred to and is left alone.
    kCheck(xRoClass_ReleaseOwned({RO_DESTROY(sourceOptions), RO_DESTROY(modeOptions), RO_DESTROY(transformXml)}));
    return kObject_VRelease(element);
}

kStatus RoTestElement_Read(RoTestElement element, kXml xml, kXmlItem item)
{
    RoTestElementClass* obj = kCast(RoTestElement, element);

    // Remembered before the rows run, so the element stays remembered even if a row fails.
    RoRemembered_Set(&obj->remembered, obj->sensor, xml, item);
    return RoRows_Read(element, xml, item, readRows);
}

kStatus RoTestElement_Write(RoTestElement element, kXml xml, kXmlItem item)
{
    RoTestElementClass* obj = kCast(RoTestElement, element);

    // The rows come first because the merge works on the element they have filled; if a row fails,
    // nothing is merged.
    kCheck(RoRows_Write(element, xml, item, writeRows));
    return RoRemembered_Merge(&obj->remembered, obj->sensor, xml, item);
}

kStatus RoTestElement_WriteReadOnly(RoTestElement element, kXml xml, kXmlItem item)
{
    RoTestElementClass* obj = kCast(RoTestElement, element);

    // Tested before any row is written, so a refusal leaves the target element as it was.
    kCheck(RoRemembered_RequireCurrent(&obj->remembered, obj->sensor));
    return RoTestElement_Write(element, xml, item);
}

kStatus RoTestElement_ReadTransform(RoTestElement element, kXml xml, kXmlItem item)
{
    RoTestElementClass* obj = kCast(RoTestElement, element);

    // The same document may be passed again. Destroying it then would free the very document the
    // rows are about to read.
    if (obj->transformXml != xml)
        kDestroyRef(&obj->transformXml);
    // Stored before the rows run, so the document is owned and later freed even when the read
    // fails.
    obj->transformXml = xml;
    return RoRows_Read(element, xml, item, transformRows);
}

kStatus RoTestElement_WriteTransform(RoTestElement element, kXml xml, kXmlItem item)
{
    return RoRows_Write(element, xml, item, transformRows);
}

RO_TEST_ELEMENT_ACCESSORS(RO_ACCESSOR_DEFINE)
