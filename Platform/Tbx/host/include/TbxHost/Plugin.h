// A tool plug-in loaded by path, as the tool kit loads it: the three entry points, the assembly they
// build, and the tool class found in it.
#ifndef TBX_HOST_PLUGIN_H
#define TBX_HOST_PLUGIN_H

#include <Tbx/TbxApi.h>

#include <memory>
#include <string>

namespace TbxHost
{
class Plugin
{
public:
    // Loads the library, reads both versions, constructs the assembly and finds the tool class (the
    // first class of the assembly that derives from TbxTool). On failure: the status and a reason.
    static kStatus Load(const std::string& path, std::unique_ptr<Plugin>& plugin, std::string& error);

    // Gives back the assembly reference; the library stays mapped (the platform may still hold its
    // types), as a tool kit keeps its plug-ins for the life of the process.
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    const std::string& Path() const { return path; }
    const std::string& AssemblyVersion() const { return assemblyVersion; }
    const std::string& PlatformVersion() const { return platformVersion; }
    kAssembly Assembly() const { return assembly; }
    kType ToolType() const { return toolType; }
    // The tool class's type name (its VName).
    std::string ToolName() const;
    // A description of the tool class (VDescribe) without an instance; the status of VDescribe.
    kStatus Describe(TbxToolInfo* info) const;

private:
    Plugin() = default;

    std::string path;
    void* library = nullptr;
    kAssembly kit = kNULL;
    kAssembly assembly = kNULL;
    kType toolType = kNULL;
    std::string assemblyVersion;
    std::string platformVersion;
};
} // namespace TbxHost

#endif
