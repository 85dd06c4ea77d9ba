/*
 * RoSection: one surface section ("Section" of "SurfaceSections"): id, name, start and end points and the
 * spacing interval with the sensor's limits. A section keeps no document: its collection reads and writes
 * it, and what the section does not know of its element is not kept. The written "SpacingInterval" holds the
 * value only. Synchronised setters (SSET) sync after the cache and before their check.
 */
#ifndef RO_RER_CONFIG_RO_SECTION_H
#define RO_RER_CONFIG_RO_SECTION_H

#include <RoRer/Config/RoAccessors.h>
#include <Basis/Data/kXml.h>

kBeginHeader()

typedef kObject RoSection;

typedef struct RoSectionClass
{
    kObjectClass base;
    kObject sensor;
    k16s id;
    kText128 name;
    kPoint64f startPoint;
    kPoint64f endPoint;
    kBool customSpacingIntervalEnabled;
    RoElement64f spacingInterval;
} RoSectionClass;

RO_DECLARE_CLASS(RoSection, kObject)

kStatus RoSection_Construct(RoSection* section, kObject sensor, k16s id, kAlloc allocator);
kStatus RoSection_Init(RoSection section, kType type, kObject sensor, k16s id, kAlloc alloc);
kStatus RoSection_VRelease(RoSection section);

kStatus RoSection_Read(RoSection section, kXml xml, kXmlItem item);
kStatus RoSection_Write(RoSection section, kXml xml, kXmlItem item);

#define RO_SECTION_ACCESSORS(X)                                                                                  \
    X(RoSection, FIELD, RoSection_Id, k16s, id)                                                                   \
    X(RoSection, GET, RoSection_StartPoint, kPoint64f, startPoint)                                                \
    X(RoSection, SSET, RoSection_SetStartPoint, kPoint64f, startPoint, kOK)                                       \
    X(RoSection, GET, RoSection_EndPoint, kPoint64f, endPoint)                                                    \
    X(RoSection, SSET, RoSection_SetEndPoint, kPoint64f, endPoint, kOK)                                           \
    X(RoSection, GET, RoSection_CustomSpacingIntervalEnabled, kBool, customSpacingIntervalEnabled)               \
    X(RoSection, SSET, RoSection_EnableCustomSpacingInterval, kBool, customSpacingIntervalEnabled, kOK)           \
    X(RoSection, FIELD, RoSection_SpacingInterval, k64f, spacingInterval.value)                                   \
    X(RoSection, SSET, RoSection_SetSpacingInterval, k64f, spacingInterval.value,                                 \
      RoCheck::WithinHeld(obj->spacingInterval.min, obj->spacingInterval.max, value))                             \
    X(RoSection, GET, RoSection_SpacingIntervalLimitMin, k64f, spacingInterval.min)                               \
    X(RoSection, GET, RoSection_SpacingIntervalLimitMax, k64f, spacingInterval.max)                               \
    X(RoSection, GET, RoSection_SpacingIntervalSystemValue, k64f, spacingInterval.systemValue)

RO_SECTION_ACCESSORS(RO_ACCESSOR_DECLARE)

/* Stores the id: no state test, no cache, not marked modified; kOK. */
kStatus RoSection_SetId(RoSection section, k16s id);
/* Syncs, then copies the name into the caller's buffer (cut to fit); kOK. */
kStatus RoSection_Name(RoSection section, kChar* name, kSize capacity);
/* Checked setter without a sync: the name is cut to 127 characters. */
kStatus RoSection_SetName(RoSection section, const kChar* name);

kEndHeader()

#endif
