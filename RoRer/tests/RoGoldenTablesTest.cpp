// The type registry against golden texts of the SDK's enumerations, value structures and health indicator
// ids. The golden files were written from the system's own tables, apart from the code's tables, so a
// wrong name, value or order in the code shows here even though every other test expands the same table.
#include "RoMsgTestAssembly.h"
#include "RoTestAssembly.h"

#include <BasisTest/kTypeLookup.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace
{
using Blocks = std::map<std::string, std::string>; // type name -> its text

// A golden file's blocks: a line without indent names a type (its first word) and starts its block,
// indented lines belong to it; "#" lines are comments.
Blocks ReadGolden(const std::string& file)
{
    std::ifstream in(std::string(RO_GOLDEN_DIR) + "/" + file);
    Blocks blocks;
    std::string line, name;

    EXPECT_TRUE(in.good()) << file;
    while (std::getline(in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] != ' ')
            name = line.substr(0, line.find(' '));
        blocks[name] += line + "\n";
    }
    return blocks;
}

// "Name size", then "  ENUMERATOR value" per enumerator in registration order.
std::string EnumerationText(kType type)
{
    std::string text = std::string(kType_Name(type)) + " " + std::to_string(kType_Size(type)) + "\n";

    for (kSize i = 0; i < BasisTest_EnumeratorCount(type); ++i)
    {
        const kEnumeratorInfo* enumerator = BasisTest_EnumeratorAt(type, i);
        text += std::string("  ") + enumerator->name + " " + std::to_string(enumerator->value) + "\n";
    }
    return text;
}

// "Name", then "  field typeName" per registered field in order.
std::string StructureText(kType type)
{
    std::string text = std::string(kType_Name(type)) + "\n";

    for (kSize i = 0; i < BasisTest_FieldCount(type); ++i)
    {
        const kFieldInfo* field = BasisTest_FieldAt(type, i);
        text += std::string("  ") + field->name + " " + (field->type ? kType_Name(field->type) : "<none>") + "\n";
    }
    return text;
}

// The texts of the assembly's own enumerations, or of its value structures.
Blocks RegistryBlocks(kAssembly assembly, bool enumerations)
{
    Blocks blocks;

    for (kSize i = 0; i < kAssembly_TypeCount(assembly); ++i)
    {
        kType type = kAssembly_TypeAt(assembly, i);
        bool enumeration = (kType_Flags(type) & kTYPE_FLAGS_ENUM) != 0;

        if ((kType_Flags(type) & kTYPE_FLAGS_VALUE) != 0 && enumeration == enumerations)
            blocks[kType_Name(type)] = enumerations ? EnumerationText(type) : StructureText(type);
    }
    return blocks;
}

// Every type named on either side, with the same text on both.
void ExpectSame(const Blocks& registry, const Blocks& golden)
{
    for (const auto& [name, text] : golden)
    {
        auto found = registry.find(name);
        if (found == registry.end())
            ADD_FAILURE() << name << " is not registered";
        else
            EXPECT_EQ(found->second, text) << name;
    }
    for (const auto& [name, text] : registry)
    {
        if (!golden.count(name))
            ADD_FAILURE() << name << " is registered but not in the golden file";
    }
}

class RoGoldenTables : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(RoTestAssembly::Construct(&assembly), kOK);
    }

    void TearDown() override
    {
        EXPECT_EQ(kObject_Destroy(assembly), kOK);
    }

    kAssembly assembly = kNULL;
};
} // namespace

TEST_F(RoGoldenTables, EnumerationsAreRegisteredAsTheGoldenFileLists)
{
    // The mesh-channel enumerations are registered by nobody else; an assembly of their own holds them.
    kAssembly mesh = kNULL;
    ASSERT_EQ(xkAssembly_ConstructInternal(&mesh, kNULL, "RoGoldenMesh", 0, 0), kOK);
    ASSERT_EQ(xkAssembly_AddDependency(mesh, BasisLib_Construct), kOK);
    ASSERT_EQ(xkAssembly_AddType(mesh, xxRoMeshMsgChannelId_Register, "RoMeshMsgChannelId"), kOK);
    ASSERT_EQ(xkAssembly_AddType(mesh, xxRoMeshMsgChannelType_Register, "RoMeshMsgChannelType"), kOK);
    ASSERT_EQ(xkAssembly_AddType(mesh, xxRoMeshMsgChannelState_Register, "RoMeshMsgChannelState"), kOK);
    ASSERT_EQ(xkAssembly_Finalize(mesh), kOK);

    Blocks registry = RegistryBlocks(assembly, true);
    registry.merge(RegistryBlocks(mesh, true));
    Blocks golden = ReadGolden("Enumerations.txt");

    EXPECT_EQ(golden.size(), 110u);
    ExpectSame(registry, golden);
    EXPECT_EQ(xkAssembly_VRelease(mesh), kOK);
}

TEST_F(RoGoldenTables, StructuresAreRegisteredAsTheGoldenFileLists)
{
    Blocks golden = ReadGolden("Structures.txt");

    EXPECT_EQ(golden.size(), 23u);
    ExpectSame(RegistryBlocks(assembly, false), golden);
}

TEST(RoGoldenHealthIds, HealthIndicatorIdsAreRegisteredAsTheGoldenFileLists)
{
    kAssembly messages = kNULL;
    ASSERT_EQ(RoMsgTestAssembly::Construct(&messages), kOK);
    kType ids = kAssembly_FindType(messages, "RoHealthIndicatorId");
    ASSERT_NE(ids, nullptr);

    Blocks golden = ReadGolden("HealthIndicatorIds.txt");
    ASSERT_EQ(golden.size(), 1u);
    EXPECT_EQ(EnumerationText(ids), golden["RoHealthIndicatorId"]);
    EXPECT_EQ(BasisTest_EnumeratorCount(ids), 92u);
    EXPECT_EQ(kObject_Destroy(messages), kOK);
}
