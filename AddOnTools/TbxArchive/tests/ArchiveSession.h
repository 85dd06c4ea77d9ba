// The archive plug-in loaded in the host on a drive root of the test's own (its settings folder exists, so
// the password key can be made there), with helpers to open instances and read their parameters.
#ifndef ARCHIVE_TEST_SESSION_H
#define ARCHIVE_TEST_SESSION_H

#include <TestDrive.h>
#include <TbxHost/ToolSession.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace ArchiveTest
{
using namespace TbxHost;

// One surface source, as the kit describes a surface sensor.
inline SensorSetup Sensor()
{
    return SensorSetup{SourceInfo{}};
}

inline Frame SurfaceFrame()
{
    Frame frame;
    frame.sources[0].type = TBX_DATA_TYPE_SURFACE;
    frame.sources[0].surface.columns = 2;
    frame.sources[0].surface.rows = 2;
    frame.sources[0].surface.heights = {1, 2, 3, 4};
    return frame;
}

class ArchivePlugin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(drive.Native("C:/ViZovar/Settings"));
        std::string error;
        ASSERT_EQ(Plugin::Load(ARCHIVE_PLUGIN, plugin, error), kOK) << error;
    }

    std::unique_ptr<ToolSession> Open()
    {
        std::unique_ptr<ToolSession> session;
        std::string error;
        EXPECT_EQ(ToolSession::Open(*plugin, Sensor(), session, error), kOK) << error;
        return session;
    }

    static std::string Value(const ToolSession& session, const std::string& name)
    {
        const ConfigRecord config = session.Config();
        const ParamRecord* param = config.Param(name);
        EXPECT_NE(param, nullptr) << name;
        return param ? param->value : "";
    }

    static bool Used(const ToolSession& session, const std::string& name)
    {
        const ConfigRecord config = session.Config();
        const ParamRecord* param = config.Param(name);
        EXPECT_NE(param, nullptr) << name;
        return param && param->used;
    }

    static void Set(ToolSession& session, const std::string& name, const std::string& value)
    {
        std::string error;
        ASSERT_EQ(session.SetParam(name, value, error), kOK) << name << ": " << error;
    }

    TestDrive drive;
    std::unique_ptr<Plugin> plugin;
};
} // namespace ArchiveTest

#endif
