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

// Code holding line breaks, carriage returns or blanks only comes back as it was after a trip through the
// sensor: written into its configuration, stored as text, read again.
TEST_F(ScriptTool, CodeComesBackFromTheSensorAsItWasSet)
{
    for (const std::string code : {"a = 1\r\nb = 2\r\n", "a\rb", "\r", "\n", "\r\n", " ", "   ", "\t", " \r\n\t ",
                                   "  indented\n\tcode  "})
    {
        SCOPED_TRACE(testing::PrintToString(code));
        ASSERT_EQ(ReadTools(Tool("Script", "id=\"1\"", "<Code>x</Code>")), kOK);
        ASSERT_EQ(RoScript_SetCode(Script(), code.c_str()), kOK);
        ASSERT_EQ(RoSensor_SyncConfig(Sensor()), kOK);

        sensor->configValid = kFALSE; // the next access reads the stored text again
        ASSERT_EQ(RoSensor_CacheConfig(Sensor()), kOK);
        kChar* read = kNULL;
        ASSERT_EQ(RoScript_Code(Script(), &read), kOK);
        EXPECT_EQ(std::string(read), code);
        EXPECT_EQ(kMemFree(read), kOK);
    }
}

// A control character XML forbids, or bytes that are not UTF-8 under the document's UTF-8 declaration, would
// make the whole configuration unreadable to a conforming reader: the code and the tool's name refuse them with
// kERROR_PARAMETER and keep what they had; tab, line feed, carriage return and any UTF-8 text pass.
TEST_F(ScriptTool, CodeAndNameRefuseControlCharactersXmlForbidsAndBytesThatAreNotUtf8)
{
    ASSERT_EQ(ReadTools(Tool("Script", "", "<Code>x</Code>")), kOK);
    for (const char* text : {"esc\x1b", "\x01", "a\x08", "\x0b", "\x0c", "\x0e", "\x1f", "Caf\xE9", "\xC3"})
    {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        EXPECT_EQ(RoScript_SetCode(Script(), text), kERROR_PARAMETER);
        EXPECT_EQ(RoTool_SetName(Script(), text), kERROR_PARAMETER);
    }
    EXPECT_FALSE(sensor->configModified);
    kChar* code = kNULL;
    ASSERT_EQ(RoScript_Code(Script(), &code), kOK);
    EXPECT_STREQ(code, "x");
    EXPECT_EQ(kMemFree(code), kOK);

    EXPECT_EQ(RoScript_SetCode(Script(), "\ta\r\n\x7f"), kOK);
    EXPECT_EQ(RoTool_SetName(Script(), "\tname\r\n"), kOK);
    EXPECT_EQ(RoScript_SetCode(Script(), "x\u00D7y = 1; // Caf\u00E9"), kOK);
    EXPECT_EQ(RoTool_SetName(Script(), "Caf\u00E9"), kOK);
    kChar name[32] = "";
    EXPECT_EQ(RoTool_Name(Script(), name, sizeof(name)), kOK);
    EXPECT_STREQ(name, "Caf\xC3\xA9");
}

// Unknown content nested deep in a tool's element is carried back whole by the merge; the sensor's document is
// written in linear size (indentation stops at a fixed depth), where 10,000 levels used to write 200 MB.
TEST_F(ScriptTool, DeepUnknownContentIsWrittenBackInLinearSize)
{
    const int depth = 10000;
    std::string deep;
    for (int level = 0; level < depth; ++level)
        deep += "<n>";
    for (int level = 0; level < depth; ++level)
        deep += "</n>";
    ASSERT_EQ(ReadTools(Tool("Script", "id=\"1\"", "<Code>x</Code><Later>" + deep + "</Later>")), kOK);
    const size_t before = sensor->Config().Text().size();

    ASSERT_EQ(RoScript_SetCode(Script(), "y"), kOK);
    ASSERT_EQ(RoSensor_SyncConfig(Sensor()), kOK);

    const std::string stored = sensor->Config().Text();
    EXPECT_NE(stored.find("<Code>y</Code>"), std::string::npos);
    EXPECT_NE(stored.find(deep.substr(0, 300)), std::string::npos);
    EXPECT_LE(stored.size(), 2 * before);
}
