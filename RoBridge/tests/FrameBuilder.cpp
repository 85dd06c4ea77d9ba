/*
 * Turns each Message description into a RoRer message object and gathers such objects into a data
 * set. Stamp, Measurement and Surface only fill in descriptions, so a test can still change a
 * field before Make builds the object through Construct. Pixel values follow from the seed and the
 * index alone, so a test can work out what it should find instead of keeping a copy.
 */
#include "FrameBuilder.h"

namespace FrameBuilder
{
namespace
{
// Allocates the message's content with Allocate(msg, rows, width) and fills it from the seed.
template <typename Class, typename Allocate>
kStatus Fill(kObject msg, const Message& m, Allocate allocate, kSize valuesPerPoint, kSize valueSize)
{
    // A failed allocation returns here with the message already constructed; Make destroys it.
    kCheck(allocate(msg, m.rows, m.width));
    Class* obj = (Class*)msg;
    obj->source = m.source;
    // Only some message classes have resolutions, so the compiler drops this block for the others.
    // Seed 1 gives 1001, 2001 and -100.
    if constexpr (requires { obj->zResolution; })
    {
        obj->xResolution = 1000 + m.seed;
        obj->zResolution = 2000 + m.seed;
        obj->zOffset = -100 * m.seed;
    }
    // One array item is a whole point: a 2 x 3 point cloud has 6 items of 3 values, so 18 values
    // are written.
    kSize values = kArray2_Count(obj->content) * valuesPerPoint;
    for (kSize i = 0; i < values; ++i)
    {
        // Bytes wrap at 256: with seed 1 they start at 7 and item 249 is 0. The 16-bit values
        // repeat after 1000 items, from 100 to 1099 with seed 1.
        if (valueSize == 1)
            ((k8u*)kArray2_Data(obj->content))[i] = (k8u)(m.seed * 7 + i);
        else
            ((k16s*)kArray2_Data(obj->content))[i] = (k16s)(m.seed * 100 + i % 1000);
    }
    return kOK;
}

// Can fail with a half-built object in msg, which the caller has to destroy.
kStatus Construct(kObject* msg, const Message& m)
{
    switch (m.type)
    {
    case RO_DATA_MESSAGE_TYPE_STAMP:
        kCheck(RoStampMsg_Construct(msg, kNULL));
        kCheck(RoStampMsg_Allocate(*msg, 1));
        RoStampMsg_At(*msg, 0)->frameIndex = m.frameIndex;
        RoStampMsg_At(*msg, 0)->timestamp = m.time;
        return kOK;
    case RO_DATA_MESSAGE_TYPE_MEASUREMENT:
        kCheck(RoMeasurementMsg_Construct(msg, kNULL));
        xRoMeasurementMsg_CastRaw(*msg)->id = m.id;
        kCheck(RoMeasurementMsg_Allocate(*msg, m.results.size()));
        for (kSize i = 0; i < m.results.size(); ++i)
        {
            RoMeasurementMsg_At(*msg, i)->value = m.results[i].value;
            RoMeasurementMsg_At(*msg, i)->decision = m.results[i].decision;
        }
        return kOK;
    case RO_DATA_MESSAGE_TYPE_SURFACE:
        kCheck(RoUniformSurfaceMsg_Construct(msg, kNULL));
        return Fill<RoUniformSurfaceMsgClass>(*msg, m, RoUniformSurfaceMsg_Allocate, 1, 2);
    case RO_DATA_MESSAGE_TYPE_SURFACE_POINT_CLOUD:
        kCheck(RoSurfacePointCloudMsg_Construct(msg, kNULL));
        return Fill<RoSurfacePointCloudMsgClass>(*msg, m, RoSurfacePointCloudMsg_Allocate, 3, 2);
    case RO_DATA_MESSAGE_TYPE_SURFACE_INTENSITY:
        kCheck(RoSurfaceIntensityMsg_Construct(msg, kNULL));
        return Fill<RoSurfaceIntensityMsgClass>(*msg, m, RoSurfaceIntensityMsg_Allocate, 1, 1);
    case RO_DATA_MESSAGE_TYPE_RESAMPLED_PROFILE:
        kCheck(RoUniformProfileMsg_Construct(msg, kNULL));
        return Fill<RoUniformProfileMsgClass>(*msg, m, RoUniformProfileMsg_Allocate, 1, 2);
    case RO_DATA_MESSAGE_TYPE_PROFILE:
        kCheck(RoProfilePointCloudMsg_Construct(msg, kNULL));
        return Fill<RoProfilePointCloudMsgClass>(*msg, m, RoProfilePointCloudMsg_Allocate, 2, 2);
    case RO_DATA_MESSAGE_TYPE_PROFILE_INTENSITY:
        kCheck(RoProfileIntensityMsg_Construct(msg, kNULL));
        return Fill<RoProfileIntensityMsgClass>(*msg, m, RoProfileIntensityMsg_Allocate, 1, 1);
    default:
        // A bare message that only claims the type, as a set from a confused stream could hold.
        kCheck(RoDataMsg_Construct(msg, kNULL));
        ((RoDataMsgClass*)*msg)->typeId = m.type;
        return kOK;
    }
}
} // namespace

Message Stamp(k64u frameIndex, k64u time)
{
    Message m{RO_DATA_MESSAGE_TYPE_STAMP};
    m.frameIndex = frameIndex;
    m.time = time;
    return m;
}

Message Measurement(k16u id, std::vector<std::pair<k64f, k8u>> results)
{
    Message m{RO_DATA_MESSAGE_TYPE_MEASUREMENT};
    m.id = id;
    for (const auto& [value, decision] : results)
        m.results.push_back({id, value, decision});
    return m;
}

// The initialiser follows the field order of Message, in which the source comes before the rows,
// unlike in the parameters.
Message Surface(kSize rows, kSize width, int seed, RoDataSource source)
{
    Message m{RO_DATA_MESSAGE_TYPE_SURFACE, source, rows, width, seed};
    return m;
}

// The caller owns the returned message. The null start value lets a failure before construction be
// told from one after it.
kObject Make(const Message& message)
{
    kObject msg = kNULL;
    if (!kSuccess(Construct(&msg, message)))
    {
        kObject_Destroy(msg);
        return kNULL;
    }
    RoDataMsg_SetStreamStep(msg, message.step);
    RoDataMsg_SetStreamStepId(msg, 0);
    return msg;
}

// A message that cannot be made or added is left out, so the set can be shorter than the list.
// Once added, a message belongs to the set; only a refused one is destroyed here.
RoDataSet MakeSet(const std::vector<Message>& messages)
{
    RoDataSet set = kNULL;
    if (!kSuccess(RoDataSet_Construct(&set, kNULL)))
        return kNULL;
    for (const Message& m : messages)
    {
        kObject msg = Make(m);
        if (msg && !kSuccess(RoDataSet_Add(set, msg)))
            kObject_Destroy(msg);
    }
    return set;
}
} // namespace FrameBuilder
