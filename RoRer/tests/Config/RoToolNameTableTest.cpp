// The tool name table over the stand-in tool classes: both maps in table order, lookups both ways, the
// assertion hook for names the table does not know, and every stub constructing with its type id.
#include "RoConfigFixture.h"
#include "RoToolStubs.h"

#include <RoRer/Tools/ViZovarNameTable.h>
#include <RoTest/CheckRecorder.h>

#include <string>
#include <vector>

namespace
{
struct Row
{
    const char* element;
    kType* type;
    k32s toolId;
};

std::vector<Row> Rows()
{
#define xROW(ELEMENT, CLASS, TYPE_ID) {ELEMENT, &xx##CLASS##_type, TYPE_ID},
    return {RO_TOOL_NAME_TABLE(xROW)};
#undef xROW
}

class ToolNameTable : public RoConfigFixture
{
};
} // namespace

TEST_F(ToolNameTable, LooksUpBothWays)
{
    ASSERT_EQ(ViZovar_NamekTypeMapEntryCount(), Rows().size());
    ASSERT_EQ(ViZovar_NameToolIdEntryCount(), Rows().size());

    for (const Row& row : Rows())
    {
        SCOPED_TRACE(row.element);
        kType type = kNULL;
        EXPECT_EQ(ViZovar_ParseToolType(row.element, &type), kOK);
        EXPECT_EQ(type, *row.type);
        kText64 name = "";
        EXPECT_EQ(ViZovar_FormatToolType(*row.type, name, sizeof(name)), kOK);
        EXPECT_STREQ(name, row.element);
        EXPECT_EQ(ViZovar_FormatToolTypeExtToolFormat(*row.type, kTRUE, name, sizeof(name)), kOK);
        EXPECT_STREQ(name, "Tool");
        EXPECT_EQ(ViZovar_StringToBuiltInDefine(row.element), row.toolId);
        EXPECT_STREQ(ViZovar_BuiltInToolDefineToString((RoToolType)row.toolId), row.element);
    }
    EXPECT_EQ(ViZovar_StringToBuiltInDefine("profilearea"), RO_TOOL_UNKNOWN);
}

TEST_F(ToolNameTable, MissesCallTheAssertionHook)
{
    kType type = kNULL;
    EXPECT_EQ(ViZovar_ParseToolType("profilearea", &type), kERROR_NOT_FOUND);
    EXPECT_EQ(type, kNULL);
    EXPECT_STREQ(ViZovar_BuiltInToolDefineToString(RO_TOOL_SURFACE_RIVET), "TOOL_UNKNOWN");
    std::string tooLong(257, 'n');
    EXPECT_EQ(ViZovar_ParseToolType(tooLong.c_str(), &type), kERROR_PARAMETER);
    EXPECT_EQ(ViZovar_StringToBuiltInDefine(tooLong.c_str()), (RoToolType)kERROR_PARAMETER);
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 4u);

    // The rivet class has no row: an empty name and kERROR_NOT_FOUND, without the hook.
    kText64 name = "untouched";
    EXPECT_EQ(ViZovar_FormatToolType(xxRoSurfaceRivet_type, name, sizeof(name)), kERROR_NOT_FOUND);
    EXPECT_STREQ(name, "");
}

TEST_F(ToolNameTable, EveryStubConstructsWithItsTypeId)
{
#define xSTUB(CLASS, FAMILY, TYPE_ID) {&xx##CLASS##_type, &xx##FAMILY##_type, TYPE_ID},
    struct Stub
    {
        kType* type;
        kType* family;
        k32s toolId;
    };
    const Stub stubs[] = {RO_TOOL_STUBS(xSTUB)};
#undef xSTUB
    for (const Stub& stub : stubs)
    {
        SCOPED_TRACE(kType_Name(*stub.type));
        EXPECT_EQ(xkType_CastMin(*stub.type)->bases[0], *stub.family);
        RoTool tool = kNULL;
        ASSERT_EQ(RoTool_Construct(&tool, *stub.type, Sensor(), kNULL), kOK);
        EXPECT_EQ(RoTool_Type(tool), stub.toolId);
        EXPECT_EQ(kObject_Destroy(tool), kOK);
    }
    RoTool tool = kNULL;
    EXPECT_EQ(RoTool_Construct(&tool, xxRoProfileTool_type, Sensor(), kNULL), kERROR_UNIMPLEMENTED);
}
