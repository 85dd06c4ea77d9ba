// Checks of a profile plug-in's row of data, as the host loaded it: versions, assembly, class, dependencies in
// order and the slots the class binds, and the sharing of its assembly.
#ifndef PROFILE_PLUGIN_ROW_H
#define PROFILE_PLUGIN_ROW_H

#include <TbxHost/Plugin.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <set>
#include <string>
#include <vector>

namespace ProfileTest
{
using AssemblyConstructor = kStatus (*)(kAssembly*);

struct PluginRow
{
    std::string assemblyVersion;
    std::string assembly;
    std::string toolClass;
    std::string typeName;
    std::vector<AssemblyConstructor> dependencies; // in the order they are added
    std::set<kSize> boundSlots;                   // the slots the class's own operations fill
};

inline void ExpectPluginRow(const TbxHost::Plugin& plugin, const PluginRow& row)
{
    EXPECT_EQ(plugin.AssemblyVersion(), row.assemblyVersion);
    EXPECT_EQ(plugin.PlatformVersion(), "6.3.10.10");
    EXPECT_STREQ(kAssembly_Name(plugin.Assembly()), row.assembly.c_str());
    EXPECT_STREQ(kType_Name(plugin.ToolType()), row.toolClass.c_str());
    EXPECT_EQ(plugin.ToolName(), row.typeName);

    const kAssemblyClass* assembly = kCast(kAssembly, plugin.Assembly());
    ASSERT_EQ(assembly->dependencyCount, row.dependencies.size());
    for (kSize i = 0; i < row.dependencies.size(); ++i)
    {
        kAssembly dependency = kNULL;
        ASSERT_EQ(row.dependencies[i](&dependency), kOK);
        EXPECT_EQ(assembly->dependencies[i], dependency) << "dependency " << i;
        kObject_Destroy(dependency);
    }

    // The class's own operations replace the base's in exactly the slots of its row.
    kFunction* own = kType_VTable(plugin.ToolType());
    kFunction* base = kType_VTable(xxTbxTool_type);
    for (kSize slot = 0; slot < TBX_TOOL_SLOT_COUNT; ++slot)
        EXPECT_EQ(own[slot] != base[slot], row.boundSlots.count(slot) == 1) << "slot " << slot;
}

// A second kPlugin_ConstructAssembly in the process gives the same assembly with one more reference.
inline void ExpectSharedAssembly(const TbxHost::Plugin& plugin)
{
    void* library = dlopen(plugin.Path().c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    auto construct = reinterpret_cast<AssemblyConstructor>(dlsym(library, "kPlugin_ConstructAssembly"));
    ASSERT_NE(construct, nullptr);
    k32s references = xkObject_CastRaw(plugin.Assembly())->refCount;

    kAssembly again = kNULL;
    ASSERT_EQ(construct(&again), kOK);
    EXPECT_EQ(again, plugin.Assembly());
    EXPECT_EQ(xkObject_CastRaw(again)->refCount, references + 1);
    kObject_Destroy(again);
    dlclose(library);
}
} // namespace ProfileTest

#endif
