// Loading a tool plug-in as the tool kit does: by path, through its three entry points.
#include <TbxHost/Plugin.h>

#include <TbxKit/Kit.h>

#include <dlfcn.h>

namespace TbxHost
{
namespace
{
using VersionFx = const kChar* (*)(void);
using ConstructFx = kStatus (*)(kAssembly*);

// Looks up one entry point by name and casts it to the function type of the caller's variable, so
// that variable must be declared with the signature the plug-in uses. On failure error names the
// entry point.
template <class Function>
bool Resolve(void* library, const char* name, Function& function, std::string& error)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function)
        error = std::string("not a tool plug-in: ") + name + " is missing";
    return function != nullptr;
}

// The first class of the assembly that derives from TbxTool.
kType FindToolClass(kAssembly assembly)
{
    for (kSize i = 0; i < kAssembly_TypeCount(assembly); ++i)
    {
        kType type = kAssembly_TypeAt(assembly, i);

        // The base class itself is skipped, as it is no tool of its own, and so are types that are
        // not classes. If an assembly holds several tool classes, the order of its types decides.
        if (type != xxTbxTool_type && (kType_Flags(type) & kTYPE_FLAGS_CLASS) && kType_Is(type, xxTbxTool_type))
            return type;
    }
    return kNULL;
}
} // namespace

// The plug-in is built up in loaded, so each early return runs the destructor on whatever has been
// acquired by then. The caller's pointer is set at the very end and stays unchanged on failure.
kStatus Plugin::Load(const std::string& path, std::unique_ptr<Plugin>& plugin, std::string& error)
{
    std::unique_ptr<Plugin> loaded(new Plugin());
    VersionFx assemblyVersionFx = nullptr;
    VersionFx platformVersionFx = nullptr;
    ConstructFx constructFx = nullptr;
    kVersion version = 0;

    loaded->path = path;
    // The kit is set up before the library is opened and destroyed after the plug-in's assembly.
    kCheck(TbxLib_Construct(&loaded->kit));

    // RTLD_NOW makes an unresolved symbol fail here rather than in the middle of a later call.
    // RTLD_NODELETE keeps the code mapped after dlclose, so pointers into the plug-in stay valid
    // after the Plugin object is gone.
    loaded->library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!loaded->library)
    {
        const char* reason = dlerror();
        error = reason ? reason : "cannot load " + path;
        return kERROR_NOT_FOUND;
    }
    if (!Resolve(loaded->library, "kPlugin_AssemblyVersion", assemblyVersionFx, error) ||
        !Resolve(loaded->library, "kPlugin_PlatformVersion", platformVersionFx, error) ||
        !Resolve(loaded->library, "kPlugin_ConstructAssembly", constructFx, error))
        return kERROR_NOT_FOUND;

    const kChar* assemblyVersion = assemblyVersionFx();
    const kChar* platformVersion = platformVersionFx();
    loaded->assemblyVersion = assemblyVersion ? assemblyVersion : "";
    loaded->platformVersion = platformVersion ? platformVersion : "";

    // This checks the form alone. Both results go into the same variable and are not compared with
    // anything.
    if (!kSuccess(kVersion_Parse(&version, loaded->assemblyVersion.c_str())) ||
        !kSuccess(kVersion_Parse(&version, loaded->platformVersion.c_str())))
    {
        error = "the plug-in's versions are not four dot-separated numbers";
        return kERROR_VERSION;
    }

    kStatus status = constructFx(&loaded->assembly);
    if (!kSuccess(status))
    {
        // Whatever the failed call left in the pointer is dropped, so that the destructor does not
        // destroy it.
        loaded->assembly = kNULL;
        error = std::string("kPlugin_ConstructAssembly failed: ") + kStatus_Name(status);
        return status;
    }
    loaded->toolType = FindToolClass(loaded->assembly);
    if (!loaded->toolType)
    {
        error = "the plug-in's assembly holds no tool class";
        return kERROR_NOT_FOUND;
    }
    plugin = std::move(loaded);
    return kOK;
}

// The assembly goes before the kit and before the library handle, because its types come from the
// code of that library.
Plugin::~Plugin()
{
    kObject_Destroy(assembly);
    kObject_Destroy(kit);
    if (library)
        dlclose(library);
}

// Calls the class's VDescribe directly, without a tool instance. On success the caller owns *info;
// on failure the new description is destroyed and *info is not changed.
kStatus Plugin::Describe(TbxToolInfo* info) const
{
    TbxToolInfo created = kNULL;

    kCheck(TbxKit::NewToolInfo(&created));
    kStatus status = ((TbxToolVTable*)kType_VTable(toolType))->VDescribe(created);
    if (!kSuccess(status))
    {
        kObject_Destroy(created);
        return status;
    }
    *info = created;
    return kOK;
}

std::string Plugin::ToolName() const
{
    const kChar* name = ((TbxToolVTable*)kType_VTable(toolType))->VName();
    return name ? name : "";
}
} // namespace TbxHost
