// The script tool in the collection: its element's children in order, the code handed out, and outputs
// added and removed by id with the sensor written at once.
#include "RoToolCollectionFixture.h"

#include <RoRer/Tools/RoScript.h>
#include <Basis/Utils/kMemory.h>

using RoConfigTest::Document;
using RoToolCollectionTest::Tool;

namespace
{
class ScriptTool : public RoToolCollectionFixture
{
protected:
    RoScript Script() { return ViZovar_ToolAt(tools, 0); }
};
} // namespace

TEST_F(ScriptTool, WritesNameCodeMeasurementsFeaturesThenTheRest)
{
    ASSERT_EQ(ReadTools(Tool("Script", "id=\"1\"", "<Code>a = 1</Code><Later>l</Later>", "Output:4")), kOK);
    Document written(WrittenTools());
    EXPECT_EQ(ChildNames(written.xml, written.Item("Script")),
              (std::vector<std::string>{"Name", "Code", "Measurements", "Features", "Later"}));
    EXPECT_EQ(written.Text("Script/Code"), "a = 1");
    ASSERT_EQ(RoScript_OutputCount(Script()), 1u);
    EXPECT_EQ(RoMeasurement_SetScale(RoScript_OutputAt(Script(), 0), 2.0), kERROR);

    EXPECT_EQ(ReadTools(Tool("Script")), kERROR);
}

TEST_F(ScriptTool, CodeIsHandedOutInDefaultMemory)
{
    ASSERT_EQ(ReadTools(Tool("Script", "", "<Code>x</Code>")), kOK);
    ASSERT_EQ(RoScript_SetCode(Script(), kNULL), kOK);
    kChar* code = kNULL;
    ASSERT_EQ(RoScript_Code(Script(), &code), kOK);
    EXPECT_STREQ(code, "");
    EXPECT_EQ(kMemFree(code), kOK);

    sensor->SetState(RO_STATE_RUNNING);
    EXPECT_EQ(RoScript_SetCode(Script(), "y"), kERROR_STATE);
}

TEST_F(ScriptTool, OutputsByIdWriteTheSensorAtOnce)
{
    ASSERT_EQ(ReadTools(Tool("Script", "", "<Code>x</Code>")), kOK);
    ASSERT_EQ(RoScript_AddOutput(Script(), 3), kOK);
    EXPECT_EQ(Stored().Attr("Tools/Script/Measurements/Output", "id"), "3");
    EXPECT_EQ(RoScript_AddOutput(Script(), 3), kERROR_PARAMETER);
    EXPECT_EQ(RoScript_RemoveOutput(Script(), 9), kERROR_NOT_FOUND);

    sensor->SetState(RO_STATE_RUNNING);
    EXPECT_EQ(RoScript_AddOutput(Script(), 5), kERROR_STATE);
    EXPECT_EQ(kArrayList_Count(kCast(RoTool, Script())->measurements), 1u);
    sensor->SetState(RO_STATE_READY);

    ASSERT_EQ(RoScript_RemoveOutput(Script(), 3), kOK);
    EXPECT_EQ(RoScript_OutputCount(Script()), 0u);
    EXPECT_EQ(Stored().Item("Tools/Script/Measurements/Output"), kNULL);
}
