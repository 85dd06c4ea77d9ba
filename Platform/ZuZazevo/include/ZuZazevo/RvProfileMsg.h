/* Profile message: `count` profiles of `width` points each, uniform (16-bit ranges on a regular x grid) or
   raw (kPoint16s x, z pairs), with optional 8-bit intensities, a start table that splits the first profile
   into segments, and the offset and scale that turn raw values into real units. */
#ifndef ZUZAZEVO_RV_PROFILE_MSG_H
#define ZUZAZEVO_RV_PROFILE_MSG_H

#include <Basis/Data/kArray1.h>
#include <ZuZazevo/RvDataMsg.h>

kBeginHeader()

typedef RvDataMsg RvProfileMsg;

extern kExportData(kType) xxRvProfileMsg_type;

/* pointType k16s (uniform) or kPoint16s (raw); count at least 1; width 0 allowed. Every value starts at -32768
   (no data); offset 0, scale 1. */
kExportFx(kStatus) RvProfileMsg_Construct(RvProfileMsg* msg, kType pointType, kSize count, kSize width,
                                          kAlloc allocator);

kExportFx(kType) RvProfileMsg_PointType(RvProfileMsg msg);
/* Profiles in the message, and points per profile. */
kExportFx(kSize) RvProfileMsg_Count(RvProfileMsg msg);
kExportFx(kSize) RvProfileMsg_PointCount(RvProfileMsg msg);

/* The points of profile index (a kArray1 the message keeps), or null past the last profile. */
kExportFx(kArray1) RvProfileMsg_PointsArray(RvProfileMsg msg, kSize index);
/* Replaces the points of profile 0 by a copy of points, whose item type must be the message's point type.
   With one profile its width follows; with more, the length must equal the width. Intensities of another
   width are replaced by zeroed ones. */
kExportFx(kStatus) RvProfileMsg_SetPointsArray(RvProfileMsg msg, kArray1 points);

kExportFx(kBool) RvProfileMsg_HasIntensity(RvProfileMsg msg);
/* Gives every profile a zeroed intensity array of its width (replacing any); item type k8u only. */
kExportFx(kStatus) RvProfileMsg_AllocateIntensity(RvProfileMsg msg, kType itemType);
/* The intensities of profile index, or null. */
kExportFx(kArray1) RvProfileMsg_IntensityArray(RvProfileMsg msg, kSize index);
/* Copies a k8u array of the profile width into the intensities of profile 0 (allocating them if needed). */
kExportFx(kStatus) RvProfileMsg_CopyIntensityArray(RvProfileMsg msg, kArray1 intensity);

kExportFx(const kPoint3d64f*) RvProfileMsg_Offset(RvProfileMsg msg);
kExportFx(const kPoint3d64f*) RvProfileMsg_Scale(RvProfileMsg msg);
kExportFx(kStatus) RvProfileMsg_SetOffset(RvProfileMsg msg, const kPoint3d64f* offset);
kExportFx(kStatus) RvProfileMsg_SetScale(RvProfileMsg msg, const kPoint3d64f* scale);

/* The start table (a kArray1 of k32u: entry j is the index of the first point of segment j + 1 of profile 0),
   or null when the message has none. */
kExportFx(kArray1) RvProfileMsg_StartTable(RvProfileMsg msg);
/* A new start table of count entries, all 0 (replacing any); reserved must be 0. */
kExportFx(kStatus) RvProfileMsg_ConstructStartTable(RvProfileMsg msg, kSize count, k32s reserved);
/* Sets an entry. The table always ascends and stays within the point count: an index below the entry before
   it, or above the point count, is stored clamped into that range and kERROR_PARAMETER returned; later entries
   below the stored value are raised to it. An entry past the table: kERROR_PARAMETER, nothing changed. Points
   set with RvProfileMsg_SetPointsArray clamp the table to their count. */
kExportFx(kStatus) RvProfileMsg_AddIndexToStartTable(RvProfileMsg msg, kSize entry, k32u index);

kEndHeader()

#endif
