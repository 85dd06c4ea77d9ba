// A session of the dimension or position tool, whose frames can be run with the element library's log of
// detector calls, and the step profile both tools' tests feed them.
#ifndef PROFILE_FEATURE_TOOL_SESSION_H
#define PROFILE_FEATURE_TOOL_SESSION_H

#include <ProfileSession.h>

#include <TbxElementLib/TelProfileFeature.h>
#include <TbxElementLibTest/TelApplyLog.h>

namespace ProfileTest
{
// Heights of a step on a grid of 0.5: 0 from x 0 to 4.5, 2 from x 5 to 9.5.
inline std::vector<double> StepHeights()
{
    std::vector<double> heights;
    for (int j = 0; j < 20; ++j)
        heights.push_back(j < 10 ? 0 : 2);
    return heights;
}

// The step's points (x, z), in profile order.
inline std::vector<kPoint64f> StepPoints()
{
    std::vector<kPoint64f> points;
    std::vector<double> heights = StepHeights();
    for (size_t j = 0; j < heights.size(); ++j)
        points.push_back({0.5 * (double)j, heights[j]});
    return points;
}

class FeatureToolSession : public ProfileSession
{
protected:
    // Runs the frame with the detector's calls logged.
    FrameRecord RunLogged(const Frame& frame, std::vector<TelTest::ApplyCall>& calls)
    {
        TelTest::StartApplyLog();
        FrameRecord record = Run(frame);
        TelTest::StopApplyLog();
        calls = TelTest::ApplyLog();
        return record;
    }
};
} // namespace ProfileTest

#endif
