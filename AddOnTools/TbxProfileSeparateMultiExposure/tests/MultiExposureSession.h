// The multi-exposure tool's built plug-in in a host session, and the multi-exposure frames its tests feed it.
#ifndef MULTI_EXPOSURE_SESSION_H
#define MULTI_EXPOSURE_SESSION_H

#include <ProfileSession.h>

namespace MultiExposureTest
{
using namespace ProfileTest;

// The exposure count and the data outputs by output index.
enum Output : kSize
{
    EXPOSURE_COUNT = 0,
    RAW_PROFILE_1 = 1,
    RAW_PROFILE_2 = 2
};

// Exposure e of a frame: a raw profile of its own points, intensities, offset and scale.
inline ProfileData Exposure(int e, bool intensity = true)
{
    ProfileData profile = RawProfile({{1.0 + e, 2}, {2, 3.0 + e}, {3, 1}}, {0.5, 1, 0.25 * (e + 1)}, {e * 10.0, 0, -1.0 * e});
    if (intensity)
        profile.intensity = {(k8u)(10 * e), (k8u)(10 * e + 1), (k8u)(10 * e + 2)};
    return profile;
}

// A frame whose data source 0 is a multi-exposure message of the exposures.
inline Frame MultiExposureFrame(const std::vector<ProfileData>& exposures)
{
    Frame frame;
    frame.sources[0].type = TBX_DATA_TYPE_MULTI_EXPOSURE;
    frame.sources[0].exposures = exposures;
    return frame;
}

class MultiExposureSession : public ProfileSession
{
protected:
    using ProfileSession::Open;
    void Open(const Frame& sensorFrame) { Open(MULTI_EXPOSURE_PLUGIN, sensorFrame); }
};
} // namespace MultiExposureTest

#endif
