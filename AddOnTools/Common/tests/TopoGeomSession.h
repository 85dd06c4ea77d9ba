// A geometry-engine tool's built plug-in in a host session, with the engine's recording of what the tool
// asked of it.
#ifndef TOPOGEOM_SESSION_H
#define TOPOGEOM_SESSION_H

#include "SurfaceSession.h"

#include <TbxTopoGeomIOTest/TgIoTest.h>
#include <TbxTopoGeomLib/TbxElementSurf.h>

#include <algorithm>

namespace TopoGeomTest
{
using namespace SurfaceTest;

// The path of a built geometry-engine plug-in ("TbxAppSurfacePlaneFit").
inline std::string PluginPath(const std::string& name)
{
    return std::string(TOPOGEOM_PLUGIN_DIR) + "/lib" + name + ".so";
}

// A frame of a synthetic surface (heights from a function of column and row) as data source 0.
template <class Height>
Frame HeightFrame(kSize columns, kSize rows, kPoint3d64f scale, kPoint3d64f offset, Height height)
{
    std::vector<k16s> heights;
    for (kSize r = 0; r < rows; ++r)
        for (kSize c = 0; c < columns; ++c)
            heights.push_back(height((k64f)c, (k64f)r));
    return SurfaceFrame(columns, rows, std::move(heights), scale, offset);
}

inline Frame FlatFrame(k16s height = 100)
{
    return HeightFrame(8, 6, {0.5, 0.5, 0.01}, {0, 0, 0}, [=](k64f, k64f) { return height; });
}

// The recorded calls of one operation, in order.
inline std::vector<TgIoTest::Call> CallsOf(const std::vector<TgIoTest::Call>& calls, const std::string& operation)
{
    std::vector<TgIoTest::Call> found;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(found),
                 [&](const TgIoTest::Call& call) { return call.operation == operation; });
    return found;
}

// The operations recorded, short names ("Apply" for "TbxTopoGeomIO_Apply"), leaving out the error-message
// queries unless asked.
inline std::vector<std::string> Operations(const std::vector<TgIoTest::Call>& calls, bool withMessages = false)
{
    std::vector<std::string> names;
    for (const TgIoTest::Call& call : calls)
    {
        std::string name = call.operation.substr(call.operation.find('_') + 1);
        if (withMessages || (name != "HasErrorMessage" && name != "ErrorMessage"))
            names.push_back(name);
    }
    return names;
}

class TopoGeomSession : public SurfaceSession
{
protected:
    void TearDown() override
    {
        session.reset();
        TgIoTest::StopRecording();
        TgIoTest::ClearFailures();
    }

    // Opens the plug-in on the frame's sensor, started, recording from here on.
    void OpenStarted(const std::string& name, const Frame& frame)
    {
        TgIoTest::StartRecording();
        Open(PluginPath(name).c_str(), frame);
        ASSERT_TRUE(session);
        ASSERT_EQ(session->Start(), kOK);
    }

    // Runs a frame of a started session; VProcess's status is the record's.
    FrameRecord Frame1(const Frame& frame)
    {
        FrameRecord record;
        EXPECT_EQ(session->Process(frame, record), kOK);
        EXPECT_EQ(record.leakedBlocks, 0);
        return record;
    }

    // The calls recorded since the last look.
    std::vector<TgIoTest::Call> NewCalls()
    {
        std::vector<TgIoTest::Call> all = TgIoTest::Recording();
        std::vector<TgIoTest::Call> fresh(all.begin() + (long)std::min(seen, all.size()), all.end());
        seen = all.size();
        return fresh;
    }

    size_t seen = 0;
};

inline bool EmptySurface(const OutputRecord& output)
{
    return output.written && output.data.width == 0 && output.data.length == 0;
}
} // namespace TopoGeomTest

#endif
