/*
 * Checks a tool's XML output by calling VWrite and VRead through its type's vtable and comparing
 * parsed trees, not raw text. Expect keeps one tool object throughout, so each comparison depends
 * on the reads before it. Failed comparisons come back as text that Expect matches against an
 * empty string.
 */
#include "RoToolGoldens.h"

#include "RoConfigFixture.h"

#include <fstream>
#include <sstream>

namespace
{
const RoToolVTable* VTableOf(RoTool tool)
{
    return (const RoToolVTable*)kType_VTable(kObject_Type(tool));
}
} // namespace

namespace RoToolGoldens
{
std::string Text(const std::string& element, const std::string& name)
{
    const std::string path = std::string(RO_TOOL_GOLDENS_DIR "/") + element + "/" + name;
    std::ifstream file(path);
    // Non-fatal because ASSERT_ macros need a void function; an unopened file records its path and
    // yields empty text.
    EXPECT_TRUE(file.is_open()) << path;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string CompareWritten(RoTool tool, const std::string& element, const std::string& golden)
{
    RoConfigTest::Document out("<" + element + "/>");
    const kStatus status = VTableOf(tool)->VWrite(tool, out.xml, out.root);
    if (!kSuccess(status))
        return "VWrite: " + std::to_string(status);
    const std::string difference =
        ConfigCorpus::Compare(ConfigCorpus::Parse(Text(element, golden)), ConfigCorpus::ToNode(out.xml, out.root));
    return difference.empty() ? "" : golden + ": " + difference + "\nwritten: " + RoConfigTest::Dump(out.xml, out.root);
}

void Expect(kType toolClass, RoSensor sensor, const std::string& element)
{
    SCOPED_TRACE(element);
    RoTool tool = kNULL;
    ASSERT_EQ(RoTool_Construct(&tool, toolClass, sensor, kNULL), kOK);
    // Must precede the first VRead, while the tool still holds its constructed state.
    EXPECT_EQ(CompareWritten(tool, element, "new.xml"), "");

    RoConfigTest::Document full(Text(element, "full.xml"));
    EXPECT_EQ(VTableOf(tool)->VRead(tool, full.xml, full.root), kOK);
    EXPECT_EQ(CompareWritten(tool, element, "written.xml"), "");

    // Parsed afresh, so the second read doesn't depend on what the first did to its document.
    RoConfigTest::Document again(Text(element, "full.xml"));
    EXPECT_EQ(VTableOf(tool)->VRead(tool, again.xml, again.root), kOK);
    EXPECT_EQ(CompareWritten(tool, element, "written.xml"), "");
    EXPECT_EQ(kObject_Destroy(tool), kOK);
}
} // namespace RoToolGoldens
