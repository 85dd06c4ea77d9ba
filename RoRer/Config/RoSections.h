/*
 * RoSections: the setup's surface sections ("SurfaceSections"): the x and y limits the sensor gives, and the
 * sections, owned, in document order.
 *
 * Reading reconciles the list by position: a section at a position that still exists is kept and re-read,
 * a new one is appended only once it read, surplus ones are destroyed. Writing writes the sections alone:
 * no limits and nothing of the element read (no merge).
 *
 * Adding, removing and clearing take effect on the sensor within the call (mark, then sync). None of them
 * changes a list that was not read: add (whatever the sensor's state) and clear cache first and return a
 * failed cache with the list unchanged. Clear, like remove, needs the ready state (kERROR_STATE, nothing
 * changed): emptied on a sensor that refuses the write, the list would stay marked and delete every section
 * at the next successful synchronisation.
 *
 * New ids: from 0, for each section in order take its id when it is larger, then add 1, in 16 bits (32767
 * plus 1 gives -32768).
 */
#ifndef RO_RER_CONFIG_RO_SECTIONS_H
#define RO_RER_CONFIG_RO_SECTIONS_H

#include <RoRer/Config/RoRemembered.h>
#include <RoRer/Config/RoSection.h>

kBeginHeader()

typedef kObject RoSections;

typedef struct RoSectionsClass
{
    kObjectClass base;
    kObject sensor;
    RoRemembered remembered; /* xml, xmlItem: kept, not used by the writer */
    k64f xMin;
    k64f xMax;
    k64f yMin;
    k64f yMax;
    kArrayList sections; /* RoSection, owned */
} RoSectionsClass;

RO_DECLARE_CLASS(RoSections, kObject)

kStatus RoSections_Construct(RoSections* sections, kObject sensor, kAlloc allocator);
kStatus RoSections_Init(RoSections sections, kType type, kObject sensor, kAlloc alloc);
kStatus RoSections_VRelease(RoSections sections);

kStatus RoSections_Read(RoSections sections, kXml xml, kXmlItem item);
kStatus RoSections_Write(RoSections sections, kXml xml, kXmlItem item);

#define RO_SECTIONS_ACCESSORS(X)                                                                                 \
    X(RoSections, GET, RoSections_XLimitMin, k64f, xMin)                                                          \
    X(RoSections, GET, RoSections_XLimitMax, k64f, xMax)                                                          \
    X(RoSections, GET, RoSections_YLimitMin, k64f, yMin)                                                          \
    X(RoSections, GET, RoSections_YLimitMax, k64f, yMax)                                                          \
    X(RoSections, COUNT, RoSections_SectionCount, kSize, sections)                                                \
    X(RoSections, AT, RoSections_SectionAt, RoSection, sections)

RO_SECTIONS_ACCESSORS(RO_ACCESSOR_DECLARE)

/* Appends a section with a new id, then writes it to the sensor; addedSection (may be null) gets it on
   success. A failed synchronisation is returned with the section left in the list for the next read. */
kStatus RoSections_AddSection(RoSections sections, RoSection* addedSection);
kStatus RoSections_RemoveSection(RoSections sections, kSize index);
kStatus RoSections_Clear(RoSections sections);

/* The id a new section gets after the given ones. */
k16s RoSections_NewId(const k16s* ids, kSize count);

kEndHeader()

#endif
