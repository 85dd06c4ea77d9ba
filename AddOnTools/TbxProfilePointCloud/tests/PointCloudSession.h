// The point cloud tool's built plug-in in a host session, and the profile messages with start tables its
// tests hand it.
#ifndef POINT_CLOUD_SESSION_H
#define POINT_CLOUD_SESSION_H

#include <ProfileSession.h>

#include <ZuZazevo/RvProfileMsg.h>

#include <algorithm>

namespace PointCloudTest
{
using namespace ProfileTest;

// The data outputs by output index (the tool has no measurements and no features).
enum Output : kSize
{
    PROFILE = 0,
    RAW_PROFILE = 1,
    PROFILE_SEC = 2,
    RAW_PROFILE_SEC = 3
};

// A profile message of the profile's points, intensities, offset and scale, with the start table; the caller
// destroys it once the frames that carry it are done.
inline kObject MessageWithStartTable(const ProfileData& profile, const std::vector<k32u>& table)
{
    kSize count = profile.raw ? profile.points.size() : profile.ranges.size();
    RvProfileMsg message = kNULL;
    EXPECT_EQ(RvProfileMsg_Construct(&message, profile.raw ? kTypeOf(kPoint16s) : kTypeOf(k16s), 1, count, kNULL), kOK);
    kArray1 points = RvProfileMsg_PointsArray(message, 0);
    if (profile.raw)
        std::copy(profile.points.begin(), profile.points.end(), kArray1_DataT(points, kPoint16s));
    else
        std::copy(profile.ranges.begin(), profile.ranges.end(), kArray1_DataT(points, k16s));
    if (!profile.intensity.empty())
    {
        EXPECT_EQ(RvProfileMsg_AllocateIntensity(message, kTypeOf(k8u)), kOK);
        std::copy(profile.intensity.begin(), profile.intensity.end(),
                  kArray1_DataT(RvProfileMsg_IntensityArray(message, 0), k8u));
    }
    EXPECT_EQ(RvProfileMsg_SetOffset(message, &profile.offset), kOK);
    EXPECT_EQ(RvProfileMsg_SetScale(message, &profile.scale), kOK);
    EXPECT_EQ(RvProfileMsg_ConstructStartTable(message, table.size(), 0), kOK);
    for (kSize e = 0; e < table.size(); ++e)
        EXPECT_EQ(RvProfileMsg_AddIndexToStartTable(message, e, table[e]), kOK);
    return message;
}

// Whether a line of the frame's platform log holds the text (an exception's "Status: ..." line, say).
inline bool Logged(const FrameRecord& record, const std::string& text)
{
    return std::any_of(record.platformLog.begin(), record.platformLog.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

class PointCloudSession : public ProfileSession
{
protected:
    using ProfileSession::Open;
    void Open(const Frame& sensorFrame) { Open(POINT_CLOUD_PLUGIN, sensorFrame); }
};
} // namespace PointCloudTest

#endif
