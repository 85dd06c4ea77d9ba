// The archive plug-in's assembly: the tool, the upload command and the SDK's types in the listed order,
// built once per process, left behind by no failed construction, and read by the SDK's data serializer.
#include "ArchiveSession.h"

#include <ArchiveSdkTypes.h>
#include <BasisTest/kFaultInjection.h>
#include <Basis/Io/kMemory.h>
#include <RoRer/RoSerializer.h>

#include <dlfcn.h>

#include <array>
#include <vector>

using namespace ArchiveTest;

namespace
{
struct Row
{
    int family;
    const char* name;
};

#define xRow(S, FAMILY, NAME) {FAMILY, #NAME},
const std::vector<Row> rows = {ARCHIVE_SDK_TYPE_ROWS(, xRow)};
#undef xRow

class ArchiveAssembly : public ArchivePlugin
{
};
} // namespace

// The list holds every family at its full size; the assembly holds the tool, the upload command and every
// row, in order.
TEST_F(ArchiveAssembly, HoldsTheToolTheCommandAndTheSdkTypesInOrder)
{
    const std::array<kSize, 8> familySizes = {147, 11, 27, 32, 9, 23, 216, 2};
    std::array<kSize, 8> listed{};
    std::vector<std::string> expected = {"Archive", "RoFtpClientCommand"};
    for (const Row& row : rows)
    {
        ++listed.at(row.family - 1);
        expected.push_back(row.name);
    }
    EXPECT_EQ(listed, familySizes);

    kAssembly assembly = plugin->Assembly();
    ASSERT_EQ(kAssembly_TypeCount(assembly), expected.size());
    for (kSize i = 0; i < expected.size(); ++i)
        EXPECT_STREQ(kType_Name(kAssembly_TypeAt(assembly, i)), expected[i].c_str()) << i;
    for (const char* name : {"Archive", "RoFtpClientCommand", "RoState", "RoUniformSurfaceMsg"})
        EXPECT_NE(kAssembly_FindType(assembly, name), kNULL) << name;
    for (const char* name : {"RoMeshMsgChannelId", "RoMeshMsgChannelType", "RoMeshMsgChannelState"})
        EXPECT_EQ(kAssembly_FindType(assembly, name), kNULL) << name;
}

// A registration that fails half-way through the list fails the construction with its status and leaves
// nothing behind: the next construction builds the whole assembly afresh.
TEST(ArchiveAssemblyConstruction, FailingRegistrationLeavesNoAssembly)
{
    void* library = dlopen(ARCHIVE_PLUGIN, RTLD_NOW);
    ASSERT_NE(library, nullptr) << dlerror();
    auto construct = reinterpret_cast<kStatus (*)(kAssembly*)>(dlsym(library, "kPlugin_ConstructAssembly"));
    ASSERT_NE(construct, nullptr);

    kAssembly assembly = kNULL;
    ASSERT_EQ(BasisTest_InjectFault("xkAssembly_AddType", 200, kERROR_MEMORY), kOK);
    EXPECT_EQ(construct(&assembly), kERROR_MEMORY);
    EXPECT_EQ(assembly, kNULL);
    BasisTest_ClearFaults();

    ASSERT_EQ(construct(&assembly), kOK);
    ASSERT_NE(assembly, kNULL);
    EXPECT_EQ(xkObject_CastRaw(assembly)->refCount, 1);
    EXPECT_NE(kAssembly_FindType(assembly, "RoUniformSurfaceMsg"), kNULL);
    kObject_Destroy(assembly);
}

// The plug-in's data serializer builds its id table from the assembly the plug-in made.
TEST_F(ArchiveAssembly, TheDataSerializerReadsItsIdTableFromThisAssembly)
{
    kType serializerType = kAssembly_FindType(plugin->Assembly(), "RoSerializer");
    ASSERT_NE(serializerType, kNULL);
    kMemory memory = kNULL;
    ASSERT_EQ(kMemory_Construct(&memory, kNULL), kOK);
    kSerializer serializer = kNULL;
    ASSERT_EQ(kSerializer_Construct(&serializer, memory, serializerType, kNULL), kOK);

    const RoSerializerClass* obj = reinterpret_cast<const RoSerializerClass*>(serializer);
    RoSerializerTypeInfo info = {};
    const k16u stampId = 1;
    ASSERT_EQ(kMap_FindT(obj->idToType, &stampId, &info), kOK);
    EXPECT_STREQ(kType_Name(info.type), "RoStampMsg");
    EXPECT_EQ(info.type, kAssembly_FindType(plugin->Assembly(), "RoStampMsg"));

    kObject_Destroy(serializer);
    kObject_Destroy(memory);
}
