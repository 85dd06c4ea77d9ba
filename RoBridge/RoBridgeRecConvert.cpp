// Converting one message of a frame into the recording's streams: surfaces, profiles and their
// intensities become ZuZazevo messages, filed by section name, reused within a frame when the section and
// size allow it.
#include <RoBridge/RoBridgeRec.h>

#include <RoRer/Messages/RoProfileIntensityMsg.h>
#include <RoRer/Messages/RoProfilePointCloudMsg.h>
#include <RoRer/Messages/RoSurfaceIntensityMsg.h>
#include <RoRer/Messages/RoSurfacePointCloudMsg.h>
#include <RoRer/Messages/RoUniformProfileMsg.h>
#include <RoRer/Messages/RoUniformSurfaceMsg.h>
#include <ZuZazevo/RvProfileMsg.h>
#include <ZuZazevo/RvSurfaceMsg.h>

#include <algorithm>
#include <new>

namespace
{
// Stream steps whose messages are recorded.
constexpr RoDataStep kRecordedSteps[] = {RO_DATA_STEP_PROFILE, RO_DATA_STEP_SURFACE, 5, 6, 11};

// What a message of the frame gives its stream: size, offset and scale in output units.
struct Source
{
    RoDataMessageType type;
    RoDataSource source;
    // The stream step id for resampled profiles, the camera index for profile point clouds and
    // profile intensities, and 0 for surfaces.
    k32s id;
    kSize width;
    kSize rows; // surfaces: length; profiles: count
    // Intensities leave offset and scale at zero and their converters never apply them, so the
    // stream keeps the values it already has.
    kPoint3d64f offset;
    kPoint3d64f scale;
};

// The message counts in thousandths of the output unit: 1500 becomes 1.5. Dividing by a double
// keeps the fraction.
kPoint3d64f Offset(k32s x, k32s y, k32s z)
{
    return {x / 1000.0, y / 1000.0, z / 1000.0};
}

// Resolutions are finer than offsets and count in millionths: 20000 becomes 0.02.
kPoint3d64f Scale(k32u x, k32u y, k32u z)
{
    return {x / 1000000.0, y / 1000000.0, z / 1000000.0};
}

// The message's stream description; false for a type that is not recorded.
bool Describe(RoDataMsg m, Source* s)
{
    // The type is stored before the switch because each case reads it back while replacing the
    // whole structure. For a type that is not recorded, nothing but the type is set.
    switch (s->type = RoDataMsg_Type(m))
    {
    case RO_DATA_MESSAGE_TYPE_SURFACE:
        *s = {s->type, RoUniformSurfaceMsg_Source(m), 0, RoUniformSurfaceMsg_Width(m), RoUniformSurfaceMsg_Length(m),
              Offset(RoUniformSurfaceMsg_XOffset(m), RoUniformSurfaceMsg_YOffset(m), RoUniformSurfaceMsg_ZOffset(m)),
              Scale(RoUniformSurfaceMsg_XResolution(m), RoUniformSurfaceMsg_YResolution(m),
                    RoUniformSurfaceMsg_ZResolution(m))};
        return true;
    case RO_DATA_MESSAGE_TYPE_SURFACE_POINT_CLOUD:
        *s = {s->type, RoSurfacePointCloudMsg_Source(m), 0, RoSurfacePointCloudMsg_Width(m),
              RoSurfacePointCloudMsg_Length(m),
              Offset(RoSurfacePointCloudMsg_XOffset(m), RoSurfacePointCloudMsg_YOffset(m), RoSurfacePointCloudMsg_ZOffset(m)),
              Scale(RoSurfacePointCloudMsg_XResolution(m), RoSurfacePointCloudMsg_YResolution(m),
                    RoSurfacePointCloudMsg_ZResolution(m))};
        return true;
    case RO_DATA_MESSAGE_TYPE_SURFACE_INTENSITY:
        *s = {s->type, RoSurfaceIntensityMsg_Source(m), 0, RoSurfaceIntensityMsg_Width(m),
              RoSurfaceIntensityMsg_Length(m), {}, {}};
        return true;
    // A profile has no extent in y, so its y offset and y scale are both passed as 0.
    case RO_DATA_MESSAGE_TYPE_RESAMPLED_PROFILE:
        *s = {s->type, RoUniformProfileMsg_Source(m), RoDataMsg_StreamStepId(m), RoUniformProfileMsg_Width(m),
              RoUniformProfileMsg_Count(m), Offset(RoUniformProfileMsg_XOffset(m), 0, RoUniformProfileMsg_ZOffset(m)),
              Scale(RoUniformProfileMsg_XResolution(m), 0, RoUniformProfileMsg_ZResolution(m))};
        return true;
    case RO_DATA_MESSAGE_TYPE_PROFILE:
        *s = {s->type, RoProfilePointCloudMsg_Source(m), RoProfilePointCloudMsg_CameraIndex(m),
              RoProfilePointCloudMsg_Width(m), RoProfilePointCloudMsg_Count(m),
              Offset(RoProfilePointCloudMsg_XOffset(m), 0, RoProfilePointCloudMsg_ZOffset(m)),
              Scale(RoProfilePointCloudMsg_XResolution(m), 0, RoProfilePointCloudMsg_ZResolution(m))};
        return true;
    case RO_DATA_MESSAGE_TYPE_PROFILE_INTENSITY:
        *s = {s->type, RoProfileIntensityMsg_Source(m), RoProfileIntensityMsg_CameraIndex(m),
              RoProfileIntensityMsg_Width(m), RoProfileIntensityMsg_Count(m), {}, {}};
        return true;
    default:
        return false;
    }
}

// A null pointType accepts a surface of any point type. The object's class is tested first, so the
// point type is only asked of a real surface.
bool IsSurface(kObject msg, kType pointType)
{
    return kObject_Is(msg, kTypeOf(RvSurfaceMsg)) && (!pointType || RvSurfaceMsg_PointType(msg) == pointType);
}

bool IsProfile(kObject msg, kType pointType)
{
    return kObject_Is(msg, kTypeOf(RvProfileMsg)) && (!pointType || RvProfileMsg_PointType(msg) == pointType);
}

// Releases the message but keeps the entry, with a null handle, so this can be called while
// looping over the entries. RoBridge_CleanMsgs removes such entries afterwards.
void ReleaseEntry(MsgEntry* entry)
{
    kObject_Dispose(entry->msg);
    entry->msg = kNULL;
}

// Appends an entry with a new vision message made by construct(&message) to the cleaned list.
template <typename Construct>
kStatus NewEntry(MsgList* list, MsgTuple key, Construct construct, kObject* made)
{
    // Entries nulled by the caller are dropped first, so the new stream is appended behind the
    // ones that remain.
    RoBridge_CleanMsgs(list);
    list->entries.reserve(list->entries.size() + 1); // nothing can fail once the message is made

    kObject msg = kNULL;
    kStatus status = construct(&msg);
    if (!kSuccess(status))
        return status;
    if (!msg)
        return kERROR;
    // The reserved slot means this does not reallocate, so the new message passes straight to the
    // list. After a failed construction the list has gained no entry.
    list->entries.push_back({std::move(key), msg});
    *made = msg;
    return kOK;
}

// The type of the surface or profile stream of the source that an intensity belongs to (preferred: the
// point cloud); -1 when there is none.
k32s OwnerType(const MsgList& list, RoDataSource source, k32s plain, k32s cloud)
{
    // Once a point cloud is found, a plain stream no longer replaces it, so the result does not
    // depend on their order: plain then cloud and cloud then plain both give cloud.
    k32s owner = -1;
    for (const MsgEntry& entry : list.entries)
        if (entry.key.src == source && (entry.key.type == cloud || (entry.key.type == plain && owner != cloud)))
            owner = entry.key.type;
    return owner;
}

// Copies the message's rows into the surface, each row as one block within both widths.
void CopyRows(kArray2 target, RoDataMsg m, const Source& s, kSize pointSize)
{
    if (!target || s.width == 0)
        return;
    // Rows and widths are both cut to the smaller side. A message 640 points wide copied into a
    // surface of 600 with 2-byte points moves 1200 bytes per row, and points beyond the message's
    // own width are left untouched.
    kSize rows = std::min<kSize>(s.rows, kArray2_Length(target, 0));
    kSize bytes = std::min<kSize>(s.width, kArray2_Length(target, 1)) * pointSize;
    for (kSize row = 0; row < rows; ++row)
    {
        // Each message type has its own row accessor; the last branch serves surface intensities,
        // which are copied with a point size of 1.
        const void* from = s.type == RO_DATA_MESSAGE_TYPE_SURFACE               ? (const void*)RoUniformSurfaceMsg_RowAt(m, row)
                           : s.type == RO_DATA_MESSAGE_TYPE_SURFACE_POINT_CLOUD ? (const void*)RoSurfacePointCloudMsg_RowAt(m, row)
                                                                                : (const void*)RoSurfaceIntensityMsg_RowAt(m, row);
        kMemCopy(kArray2_At(target, row, 0), from, bytes);
    }
}

// Copies the message's first profile (or intensity) into the array, within both widths.
void CopyFirstProfile(kArray1 target, RoDataMsg m, const Source& s, kSize pointSize)
{
    // Index 0 is read below, so the message must hold at least one profile, and both sides need at
    // least one point.
    if (!target || s.rows == 0 || s.width == 0 || kArray1_Length(target) == 0)
        return;
    const void* from = s.type == RO_DATA_MESSAGE_TYPE_RESAMPLED_PROFILE ? (const void*)RoUniformProfileMsg_At(m, 0)
                       : s.type == RO_DATA_MESSAGE_TYPE_PROFILE        ? (const void*)RoProfilePointCloudMsg_At(m, 0)
                                                                       : (const void*)RoProfileIntensityMsg_At(m, 0);
    kMemCopy(kArray1_Data(target), from, std::min<kSize>(s.width, kArray1_Length(target)) * pointSize);
}

// Files a surface under its section, writing into an existing surface of the same point type and
// size if there is one, else into a new one. Offset and scale are set in both cases, so a reused
// surface takes this message's values.
kStatus ConvertSurface(RoDataMsg m, const Source& s, MsgList* list)
{
    bool uniform = s.type == RO_DATA_MESSAGE_TYPE_SURFACE;
    kType pointType = uniform ? kTypeOf(k16s) : kTypeOf(kPoint3d16s);
    std::string section = TypeSourceSection(s.type, s.source, 0);

    kObject target = kNULL;
    for (MsgEntry& entry : list->entries)
    {
        if (entry.key.section != section || !entry.msg)
            continue;
        // The first entry that fits is kept. Further entries of the section, and those of another
        // size or point type, are released, which leaves at most one surface per section.
        if (!target && IsSurface(entry.msg, pointType) && RvSurfaceMsg_Width(entry.msg) == s.width &&
            RvSurfaceMsg_Length(entry.msg) == s.rows)
            target = entry.msg;
        else
            ReleaseEntry(&entry);
    }
    // Erasing moves entries, not messages, so target stays valid although references to the
    // entries do not.
    RoBridge_CleanMsgs(list);
    if (!target)
        kCheck(NewEntry(list, MsgTuple(section, s.type, s.source, 0), [&](kObject* made) {
            return uniform ? RvSurfaceMsg_ConstructSimple(made, s.width, s.rows, kNULL)
                           : RvSurfaceMsg_ConstructUnresampledSimple(made, s.width, s.rows, kNULL);
        }, &target));

    CopyRows(RvSurfaceMsg_PointsArray(target, 0), m, s, kType_Size(pointType));
    kCheck(RvSurfaceMsg_SetOffset(target, &s.offset));
    return RvSurfaceMsg_SetScale(target, &s.scale);
}

// Adds an intensity to the surface of the same source, which must have been converted earlier in
// the frame. The stream is filed under the section of that surface's type, not under one of its
// own.
kStatus ConvertSurfaceIntensity(RoDataMsg m, const Source& s, MsgList* list)
{
    k32s owner = OwnerType(*list, s.source, RO_DATA_MESSAGE_TYPE_SURFACE, RO_DATA_MESSAGE_TYPE_SURFACE_POINT_CLOUD);
    if (owner < 0)
        return kOK; // no surface yet: left out
    std::string section = TypeSourceSection(owner, s.source, 0);

    kObject target = kNULL;
    for (MsgEntry& entry : list->entries)
    {
        if (entry.key.section != section || !entry.msg)
            continue;
        // Any point type will do here, since only the intensity is written. A surface of another
        // size is released, and a new one with the intensity's size takes over its section.
        if (!target && IsSurface(entry.msg, kNULL) && RvSurfaceMsg_Width(entry.msg) == s.width &&
            RvSurfaceMsg_Length(entry.msg) == s.rows)
            target = entry.msg;
        else
            ReleaseEntry(&entry);
    }
    RoBridge_CleanMsgs(list);
    if (!target)
        kCheck(NewEntry(list, MsgTuple(section, owner, s.source, 0), [&](kObject* made) {
            return RvSurfaceMsg_ConstructSimple(made, s.width, s.rows, kNULL);
        }, &target));

    RvSurfaceMsg_AllocateIntensity(target, kTypeOf(k8u));
    CopyRows(RvSurfaceMsg_IntensityArray(target, 0), m, s, 1);
    return kOK;
}

// Files a profile under its section. With a grid present a fitting entry is refilled; without one
// a new entry is made each time, so a section can then occur more than once in the list.
kStatus ConvertProfile(RoDataMsg m, const Source& s, MsgList* list, kBool gridPresent)
{
    kType pointType = s.type == RO_DATA_MESSAGE_TYPE_RESAMPLED_PROFILE ? kTypeOf(k16s) : kTypeOf(kPoint16s);
    std::string section = TypeSourceSection(s.type, s.source, s.id);
    // Shared by reused and new messages, so both end up with this message's points, offset and
    // scale.
    auto fill = [&](kObject target) {
        CopyFirstProfile(RvProfileMsg_PointsArray(target, 0), m, s, kType_Size(pointType));
        kCheck(RvProfileMsg_SetOffset(target, &s.offset));
        return RvProfileMsg_SetScale(target, &s.scale);
    };

    if (gridPresent)
    {
        bool reused = false;
        for (MsgEntry& entry : list->entries)
        {
            if (entry.key.section != section || !entry.msg)
                continue;
            // Reuse needs a message of exactly one profile with as many points as the stream.
            // Otherwise the old entry is released and a new profile of the message's width is made
            // below.
            if (s.rows == 1 && IsProfile(entry.msg, pointType) && RvProfileMsg_PointCount(entry.msg) == s.width)
            {
                kCheck(fill(entry.msg));
                reused = true;
            }
            else
                ReleaseEntry(&entry);
        }
        RoBridge_CleanMsgs(list);
        if (reused)
            return kOK;
    }
    else if (s.source == RO_DATA_SOURCE_TOP_LEFT || s.source == RO_DATA_SOURCE_TOP_RIGHT)
    {
        // A side sensor's profile displaces every stream filed with the top source, whatever its
        // type. Together with the branch below, which drops a top profile arriving later, this
        // makes the result independent of the order of arrival. NewEntry erases the emptied
        // entries.
        for (MsgEntry& entry : list->entries)
            if (entry.key.src == RO_DATA_SOURCE_TOP)
                ReleaseEntry(&entry);
    }
    else if (s.source == RO_DATA_SOURCE_TOP &&
             std::any_of(list->entries.begin(), list->entries.end(), [](const MsgEntry& entry) {
                 return entry.key.src == RO_DATA_SOURCE_TOP_LEFT || entry.key.src == RO_DATA_SOURCE_TOP_RIGHT;
             }))
        return kOK; // a side sensor's profile is recorded instead

    kObject target = kNULL;
    // Only one profile is constructed even when the message holds several, in line with
    // CopyFirstProfile, which takes just the first.
    kCheck(NewEntry(list, MsgTuple(section, s.type, s.source, s.id), [&](kObject* made) {
        return RvProfileMsg_Construct(made, pointType, 1, s.width, kNULL);
    }, &target));
    return fill(target);
}

kStatus ConvertProfileIntensity(RoDataMsg m, const Source& s, MsgList* list)
{
    // The point cloud stream is preferred when the source has both kinds, and the chosen type also
    // names the section searched below.
    k32s owner = OwnerType(*list, s.source, RO_DATA_MESSAGE_TYPE_RESAMPLED_PROFILE, RO_DATA_MESSAGE_TYPE_PROFILE);
    if (owner < 0)
        return kOK; // no profile yet: left out
    std::string section = TypeSourceSection(owner, s.source, s.id);

    // A list of targets is needed because ConvertProfile can append several entries with the same
    // section when no grid is present.
    std::vector<kObject> targets;
    for (MsgEntry& entry : list->entries)
    {
        if (entry.key.section != section || !entry.msg)
            continue;
        if (s.rows == 1 && IsProfile(entry.msg, kNULL) && RvProfileMsg_PointCount(entry.msg) == s.width)
            targets.push_back(entry.msg);
        else
            ReleaseEntry(&entry);
    }
    RoBridge_CleanMsgs(list);
    if (targets.empty())
    {
        kObject made = kNULL;
        kCheck(NewEntry(list, MsgTuple(section, owner, s.source, s.id), [&](kObject* out) {
            return RvProfileMsg_Construct(out, kTypeOf(k16s), 1, s.width, kNULL);
        }, &made));
        // The list already owns this message; targets only borrows the handles, so nothing here
        // has to be released.
        targets.push_back(made);
    }
    // Every matching stream receives the same first intensity profile, copied at one byte per
    // point.
    for (kObject target : targets)
    {
        RvProfileMsg_AllocateIntensity(target, kTypeOf(k8u));
        CopyFirstProfile(RvProfileMsg_IntensityArray(target, 0), m, s, 1);
    }
    return kOK;
}

kStatus Convert(RoDataMsg message, MsgList* list, kBool gridPresent)
{
    // The stream step is tested before Describe, so a message from another step is dropped without
    // its contents being read.
    RoDataStep step = RoDataMsg_StreamStep(message);
    Source s{};
    if (std::find(std::begin(kRecordedSteps), std::end(kRecordedSteps), step) == std::end(kRecordedSteps) ||
        !Describe(message, &s))
        return kOK;
    // With a grid present, sources up to 99 are dropped and those from 100 on are kept. Without a
    // grid no source is dropped here.
    if (gridPresent && s.source <= 99)
        return kOK; // the grid's streams are recorded instead

    switch (s.type)
    {
    case RO_DATA_MESSAGE_TYPE_SURFACE:
    case RO_DATA_MESSAGE_TYPE_SURFACE_POINT_CLOUD:
        return ConvertSurface(message, s, list);
    case RO_DATA_MESSAGE_TYPE_SURFACE_INTENSITY:
        return ConvertSurfaceIntensity(message, s, list);
    case RO_DATA_MESSAGE_TYPE_PROFILE_INTENSITY:
        return ConvertProfileIntensity(message, s, list);
    // Describe has already refused types that are not recorded, so only resampled profiles and
    // profile point clouds get here.
    default:
        return ConvertProfile(message, s, list, gridPresent);
    }
}
} // namespace

// The list is empty afterwards, so a later call, such as the one in the destructor, finds nothing
// left to release.
void MsgList::Release()
{
    for (MsgEntry& entry : entries)
        ReleaseEntry(&entry);
    entries.clear();
}

// Goes from the back so that erasing an entry shifts only those already checked; the order is
// kept, and A, null, B becomes A, B. References and iterators to entries become invalid, so
// callers finish their loops first, while message handles stay usable.
kStatus RoBridge_CleanMsgs(MsgList* list)
{
    for (size_t i = list->entries.size(); i > 0; --i)
        if (!list->entries[i - 1].msg)
            list->entries.erase(list->entries.begin() + (i - 1));
    return kOK;
}

// Vectors and strings grow during the conversion, so a failed allocation is turned into a status
// here instead of leaving as an exception. The list still owns whatever it holds at that point.
kStatus RoBridge_AddMsgToMap(RoDataMsg message, MsgList* list, kBool gridPresent)
{
    try
    {
        return Convert(message, list, gridPresent);
    }
    catch (const std::bad_alloc&)
    {
        return kERROR_MEMORY;
    }
}
