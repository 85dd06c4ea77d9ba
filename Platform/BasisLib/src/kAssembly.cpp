// Assemblies: construction, dependencies, the registration calls run at finalisation, type lookup by
// name across assemblies, and release.
#include "Registry.h"

#include <algorithm>
#include <mutex>
#include <new>

using namespace BasisLib;

namespace
{
// Finalised assemblies of the process, searched last when a type name is resolved.
struct LiveAssemblies
{
    // Guards list; held for the whole search in FindType, so an assembly cannot leave the list
    // while its types are being compared.
    std::mutex lock;
    // In order of finalisation, which decides the winner when two assemblies have a type of the
    // same name.
    std::vector<kAssembly> list;
};

// The list is created by the first call; C++ makes that initialisation of a local static
// thread-safe, so no lock is needed before the one inside it.
LiveAssemblies& Live()
{
    static LiveAssemblies* live = new LiveAssemblies; // never destroyed: used from exit code
    return *live;
}

// A linear search in the order the types were added, so the first of two equal names wins.
kType FindOwn(kAssembly assembly, const kChar* name)
{
    for (kType type : AssemblyOf(assembly)->types)
    {
        if (kStrEquals(TypeOf(type)->record.name, name))
            return type;
    }
    return kNULL;
}

// Depth-first: the assembly's own types, then each dependency with all of its dependencies, in the
// order they were added. A type found deep below the first dependency therefore beats one that the
// second dependency holds itself.
kType FindWithDependencies(kAssembly assembly, const kChar* name, int depth)
{
    if (kType found = FindOwn(assembly, name))
        return found;

    // Bounds the recursion should dependencies form a cycle. The test comes after FindOwn, so an
    // assembly at depth 17 still has its own types searched but its dependencies are not followed.
    if (depth > 16)
        return kNULL;

    for (kAssembly dependency : AssemblyOf(assembly)->dependencies)
    {
        if (kType found = FindWithDependencies(dependency, name, depth + 1))
            return found;
    }
    return kNULL;
}
} // namespace

namespace BasisLib
{
// Widens the search in three steps: the assembly with its dependencies, the platform assembly,
// then the finalised assemblies. Takes the list lock in the last step, so a caller must not hold
// it.
kType FindType(kAssembly assembly, const kChar* name)
{
    if (kType found = FindWithDependencies(assembly, name, 0))
        return found;

    if (kType found = FindOwn(PlatformAssembly(), name))
        return found;

    LiveAssemblies& live = Live();
    std::lock_guard<std::mutex> guard(live.lock);

    for (kAssembly other : live.list)
    {
        if (kType found = FindOwn(other, name))
            return found;
    }
    return kNULL;
}

// Turns the recorded registration calls into usable types. A failing step returns at once, leaving
// isRegistered unset and the assembly off the live list; a second call after success gives
// kERROR_STATE.
kStatus FinalizeAssembly(kAssembly assembly)
{
    AssemblyImpl* impl = AssemblyOf(assembly);

    if (impl->record.isRegistered)
        return kERROR_STATE;

    // A registration function must not call xkAssembly_AddType on this same assembly: that would
    // grow the vector being walked here.
    for (const xkAssemblyRegCall& call : impl->regCalls)
        kCheck(call.call(assembly, call.name));

    impl->record.nowRegistering = kNULL;

    for (kType type : impl->types)
        kCheck(BuildType(assembly, type));

    // Types created before the type of types existed (the platform's own first types) get it now.
    for (kType type : impl->types)
    {
        if (!TypeOf(type)->record.base.type)
            TypeOf(type)->record.base.type = xxkType_type;
    }

    // A pass of its own, so that static initialisation of one type can rely on the other types of
    // the assembly being built already.
    for (kType type : impl->types)
        kCheck(InitTypeStatic(type));

    impl->record.isRegistered = kTRUE;
    if (impl->record.selfReference)
        *impl->record.selfReference = assembly;

    // Locked only now: the steps above run without the mutex, which is not recursive and which
    // FindType takes as well.
    LiveAssemblies& live = Live();
    std::lock_guard<std::mutex> guard(live.lock);
    live.list.push_back(assembly);
    return kOK;
}

// Undoes finalisation and construction in reverse: off the live list, types, dependencies, static
// reference, and last the record itself.
kStatus ReleaseAssemblyContent(kAssembly assembly)
{
    AssemblyImpl* impl = AssemblyOf(assembly);

    {
        // The block ends the lock before anything is released. If destroying a dependency leads
        // back into this function, the mutex must be free.
        LiveAssemblies& live = Live();
        std::lock_guard<std::mutex> guard(live.lock);
        live.list.erase(std::remove(live.list.begin(), live.list.end(), assembly), live.list.end());
    }

    // Statics go in reverse order while all the types still exist; the types are deleted only in
    // the second loop.
    for (auto it = impl->types.rbegin(); it != impl->types.rend(); ++it)
        ReleaseTypeStatic(*it);
    for (kType type : impl->types)
        DeleteType(type);
    impl->types.clear();

    // Dependencies outlive the types above, which may build on theirs, and go in reverse order of
    // adding.
    for (auto it = impl->dependencies.rbegin(); it != impl->dependencies.rend(); ++it)
        kObject_Destroy(*it);
    impl->dependencies.clear();

    // Cleared only if it still names this assembly; a reference that has since been given another
    // one is left alone.
    if (impl->record.selfReference && *impl->record.selfReference == assembly)
        *impl->record.selfReference = kNULL;

    // The members were built by placement new, so no delete expression will destroy them; it has
    // to happen before the memory is handed to kObject_VRelease.
    impl->~AssemblyImpl();
    return kObject_VRelease(assembly);
}
} // namespace BasisLib

kStatus xkAssembly_ConstructInternal(kAssembly* assembly, kAssembly* staticReference, const kChar* name,
                                     kVersion version, kVersion platformVersion)
{
    kAlloc alloc = kAlloc_App();
    kAssembly created = kNULL;

    kCheck(FaultCheck("xkAssembly_ConstructInternal"));

    // The name must be shorter than the buffer, as its terminating zero needs a place too.
    if (!assembly || !name || kStrLength(name) >= sizeof(kText64))
        return kERROR_PARAMETER;

    kCheck(kAlloc_GetObject(alloc, xxkAssembly_type, &created));

    // Placement new comes before kObject_Init: both work on the same memory, and construction
    // afterwards could wipe the object header.
    AssemblyImpl* impl = new (created) AssemblyImpl();
    kObject_Init(created, xxkAssembly_type, alloc);
    kStrCopy(impl->record.name, sizeof(impl->record.name), name);
    impl->record.version = version;
    impl->record.platformVersion = platformVersion;
    // Only remembered here. FinalizeAssembly fills it in, so the static reference never shows an
    // assembly that is half registered.
    impl->record.selfReference = staticReference;

    *assembly = created;
    return kOK;
}

kStatus xkAssembly_AddDependency(kAssembly assembly, kAssemblyConstructFx construct)
{
    AssemblyImpl* impl = AssemblyOf(kCast(kAssembly, assembly));
    kAssembly dependency = kNULL;

    kCheck(FaultCheck("xkAssembly_AddDependency"));

    if (!construct)
        return kERROR_PARAMETER;

    // Once added, the dependency belongs to this assembly, and ReleaseAssemblyContent destroys it.
    kCheck(construct(&dependency));

    impl->dependCalls.push_back(construct);
    impl->dependencies.push_back(dependency);
    // push_back may have moved the vectors' storage, so the pointers in the record are taken anew
    // after each addition.
    impl->record.dependCalls = impl->dependCalls.data();
    impl->record.dependCallCount = impl->record.dependCallCapacity = impl->dependCalls.size();
    impl->record.dependencies = impl->dependencies.data();
    impl->record.dependencyCount = impl->dependencies.size();
    return kOK;
}

kStatus xkAssembly_AddType(kAssembly assembly, kAssemblyRegisterFx registerFx, const kChar* name)
{
    AssemblyImpl* impl = AssemblyOf(kCast(kAssembly, assembly));
    xkAssemblyRegCall call = {};

    kCheck(FaultCheck("xkAssembly_AddType"));

    if (!registerFx || !name)
        return kERROR_PARAMETER;

    // Copied before the list is touched, so a name that cannot be copied adds nothing.
    kCheck(kStrCopy(call.name, sizeof(call.name), name));
    call.call = registerFx;
    impl->regCalls.push_back(call);
    impl->record.regCalls = impl->regCalls.data();
    impl->record.regCallCount = impl->record.regCallCapacity = impl->regCalls.size();
    return kOK;
}

kStatus xkAssembly_Finalize(kAssembly assembly)
{
    kCheck(FaultCheck("xkAssembly_Finalize"));
    return FinalizeAssembly(kCast(kAssembly, assembly));
}

kStatus xkAssembly_VRelease(kAssembly assembly)
{
    return kObject_Destroy(assembly);
}

// Narrower than FindType: neither the platform assembly nor unrelated live assemblies are searched
// unless they are among the dependencies.
kType kAssembly_FindType(kAssembly assembly, const kChar* name)
{
    return FindWithDependencies(kCast(kAssembly, assembly), name, 0);
}
