// One tool instance driven as the tool kit drives it: description, a new configuration filled by the
// tool, parameter changes with configuration updates, start, frames, stop and release. The
// operations of one session run one at a time.
#ifndef TBX_HOST_TOOL_SESSION_H
#define TBX_HOST_TOOL_SESSION_H

#include <TbxHost/Frames.h>
#include <TbxHost/Plugin.h>
#include <TbxHost/Records.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace TbxHost
{
// The input the kit hands a tool for the frame (the items of its sources, the anchor, the feature inputs)
// for the given source option; the caller destroys it. For benchmarks that call VProcess themselves.
kStatus NewFrameInput(const Frame& frame, k32s source, TbxToolInput* input);

class ToolSession
{
public:
    // Describes the tool class (VName, VDescribe), tells it the sensor (VIsVisible), constructs an
    // instance (VInit), makes a new configuration that the tool fills (the instanced new-configuration
    // operations) and runs the first configuration update. Fails when VDescribe or VInit fails.
    static kStatus Open(const Plugin& plugin, const SensorSetup& sensor, std::unique_ptr<ToolSession>& session,
                        std::string& error);

    // Opens an instance on a stored configuration, as the kit loads a job: the description's configuration
    // takes the stored source, the stored parameter values as they are (not checked against limits or
    // options; names the description does not know are left out) and the stored outputs in place of the
    // described ones (kind, type, name and enabled of each, in order). The tool's new-configuration
    // operations do not run; the first configuration update does. A value of the wrong form, or an output
    // the configuration refuses, fails with kERROR_PARAMETER and a reason.
    static kStatus OpenStored(const Plugin& plugin, const SensorSetup& sensor, const ConfigRecord& stored,
                              std::unique_ptr<ToolSession>& session, std::string& error);

    // Stops a started tool, then releases the instance (VRelease).
    ~ToolSession();
    ToolSession(const ToolSession&) = delete;
    ToolSession& operator=(const ToolSession&) = delete;

    const std::string& TypeName() const { return typeName; }
    const TbxKit::ToolInfoModel& Description() const;
    bool Visible() const { return visible; }
    // Status of the last configuration step the tool ran (new configuration or update).
    kStatus ConfigStatus() const { return configStatus; }

    // User changes, each followed by a configuration update. A value is given as text (see
    // ParamRecord); an integer may also be given by its option label. Values outside the parameter's
    // limits or options, and unknown names, are refused with kERROR_PARAMETER and a reason.
    // EnableOutput switches every output of that name.
    kStatus SetParam(const std::string& name, const std::string& value, std::string& error);
    kStatus SetSource(k32s source);
    kStatus EnableOutput(const std::string& name, bool enabled);
    kStatus SetDiagnosticsRouted(bool routed);

    ConfigRecord Config() const;

    kStatus Start();
    // Runs one frame; the record holds what the tool wrote, what it logged and its per-frame leaks.
    kStatus Process(const Frame& frame, FrameRecord& record);
    kStatus Stop();

    // Lines logged through the kit outside frames (configuration, start, stop).
    std::vector<std::string> TakeLog();
    // Per-frame blocks the tool still held when it was released (set by the destructor's release, and
    // by Release for tests).
    kStatus Release(k64s* leakedBlocks = nullptr);

    TbxTool Tool() const { return tool; }
    TbxToolCfg ToolConfig() const { return config; }

private:
    ToolSession() = default;
    // Describes the tool, tells it the sensor and constructs an instance on a configuration from the
    // description.
    static kStatus Prepare(const Plugin& plugin, const SensorSetup& sensor, std::unique_ptr<ToolSession>& session,
                           std::string& error);
    kStatus Update();
    kStatus ReleaseLocked(k64s* leakedBlocks);

    mutable std::mutex lock;
    const Plugin* plugin = nullptr;
    std::string typeName;
    TbxToolInfo info = kNULL;
    TbxSensorInfo sensorInfo = kNULL;
    TbxToolCfg config = kNULL;
    kAlloc toolAlloc = kNULL; // the instance's own allocator, a test allocator that tests can watch
    TbxTool tool = kNULL;
    bool visible = true;
    bool started = false;
    kStatus configStatus = kOK;
    std::vector<std::string> log;
};
} // namespace TbxHost

#endif
