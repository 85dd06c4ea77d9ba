// The tool name table over the built-in tool classes and the model's script and extensible tools: both maps
// in table order, lookups both ways, the assertion hook for names the table does not know.
#include "RoConfigFixture.h"

#include <RoRer/Tools/RoBuiltInToolClasses.h>
#include <RoRer/Tools/RoExtTool.h>
#include <RoRer/Tools/RoProfileTools.h>
#include <RoRer/Tools/RoRangeTools.h>
#include <RoRer/Tools/RoScript.h>
#include <RoRer/Tools/RoSurfaceHoleTools.h>
#include <RoRer/Tools/RoSurfaceRegionTools.h>
#include <RoRer/Tools/RoSurfaceRivet.h>
#include <RoRer/Tools/RoSurfaceShapeTools.h>
#include <RoRer/Tools/RoSurfaceTiltTools.h>
#include <RoRer/Tools/ViZovar.h>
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
#define xROW(ELEMENT, CLASS, TYPE_ID, ADD_ID) {ELEMENT, &xx##CLASS##_type, TYPE_ID},
    return {RO_TOOL_NAME_TABLE(xROW)};
#undef xROW
}

class ToolNameTable : public RoConfigFixture
{
};
} // namespace

TEST_F(ToolNameTable, LooksUpBothWays)
{
    ASSERT_EQ(Rows().size(), 27u);
    ASSERT_EQ(ViZovar_NamekTypeMapEntryCount(), 27u);
    ASSERT_EQ(ViZovar_NameToolIdEntryCount(), 27u);

    for (const Row& row : Rows())
    {
        SCOPED_TRACE(row.element);
        kType type = kNULL;
        EXPECT_EQ(ViZovar_ParseToolType(row.element, &type), kOK);
        EXPECT_EQ(type, *row.type);
        EXPECT_EQ(ViZovar_StringToBuiltInDefine(row.element), row.toolId);
        EXPECT_STREQ(ViZovar_BuiltInToolDefineToString((RoToolType)row.toolId), row.element);
        kText64 name = "";
        EXPECT_EQ(ViZovar_FormatToolTypeExtToolFormat(*row.type, kTRUE, name, sizeof(name)), kOK);
        EXPECT_STREQ(name, "Tool");
        EXPECT_EQ(ViZovar_FormatToolType(*row.type, name, sizeof(name)), kOK);
        // The extensible tool has two names: the first in table order, "Custom", is its element name.
        EXPECT_STREQ(name, *row.type == xxRoExtTool_type ? "Custom" : row.element);
    }
}

TEST_F(ToolNameTable, MissesCallTheAssertionHook)
{
    kType type = kNULL;
    EXPECT_EQ(ViZovar_ParseToolType("profilearea", &type), kERROR_NOT_FOUND);
    EXPECT_EQ(type, kNULL);
    EXPECT_EQ(ViZovar_StringToBuiltInDefine("profilearea"), RO_TOOL_UNKNOWN);
    EXPECT_STREQ(ViZovar_BuiltInToolDefineToString(RO_TOOL_SURFACE_RIVET), "TOOL_UNKNOWN");
    const std::string tooLong(257, 'n');
    EXPECT_EQ(ViZovar_ParseToolType(tooLong.c_str(), &type), kERROR_PARAMETER);
    EXPECT_EQ(ViZovar_StringToBuiltInDefine(tooLong.c_str()), (RoToolType)kERROR_PARAMETER);
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 4u);

    // A name of 256 characters is cut to 255 and looked up: not found, not refused.
    EXPECT_EQ(ViZovar_ParseToolType(std::string(256, 'n').c_str(), &type), kERROR_NOT_FOUND);
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);

    // The rivet class has no row: an empty name and kERROR_NOT_FOUND, without the hook.
    kText64 name = "untouched";
    EXPECT_EQ(ViZovar_FormatToolType(xxRoSurfaceRivet_type, name, sizeof(name)), kERROR_NOT_FOUND);
    EXPECT_STREQ(name, "");
}

TEST_F(ToolNameTable, AddToolMapsTheLastColumn)
{
    const struct
    {
        k32s toolType;
        kType* type;
    } cases[] = {{RO_TOOL_PROFILE_AREA, &xxRoProfileArea_type},
                 {26, &xxRoProfileRoundCorner_type},
                 {RO_TOOL_SCRIPT, &xxRoScript_type},
                 {RO_TOOL_EXTENSIBLE, &xxRoExtTool_type},
                 {RO_TOOL_SURFACE_RIVET, kNULL},
                 {RO_TOOL_PROFILE_X_LINE, kNULL},
                 {1001, kNULL},
                 {RO_TOOL_UNKNOWN, kNULL}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.toolType);
        kType type = kNULL;
        EXPECT_EQ(ViZovar_AddToolClass((RoToolType)c.toolType, &type), c.type ? kOK : kERROR_PARAMETER);
        EXPECT_EQ(type, c.type ? *c.type : kNULL);
    }
}
