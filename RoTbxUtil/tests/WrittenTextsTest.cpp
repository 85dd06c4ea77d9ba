// Texts that the utility writes into a package's XML documents from its inputs (a library's file name, a tool's
// name and file entries) are UTF-8 of characters XML allows, so that a conforming reader (xmllint) takes every
// document written. Other texts are refused where they enter, with the text and the reason, and no package changes.
#include "ConfigFixture.h"

using namespace UtilTest;

namespace
{
// Holds one stock package per platform, arm7 and linux_arm64, and makes libraries and tools whose
// names or manifests carry exact bytes. gtest builds a new fixture object for each test, so
// changes to a package do not reach the next test.
class WrittenTextsTest : public ConfigFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the folders that the helpers below write into
        // belong to the base fixture.
        ConfigFixture::SetUp();
        arm7 = StockPackage("14-arm7-6.3.10.10.dat", "arm7");
        arm64 = StockPackage("0-nx-6.3.10.10.dat", "linux_arm64");
    }

    fs::path Library(const std::string& name)
    {
        // Linux file names may hold any byte except "/" and zero, so names that are not UTF-8 can
        // really be created on disk.
        WriteText(root / "build" / name, "library bytes");
        return root / "build" / name;
    }

    // A tool package whose manifest is written as given, byte for byte.
    fs::path HandWrittenTool(const std::string& name, const std::string& manifest)
    {
        // WriteToolPackage would send the text through pugixml, which escapes it on output;
        // writing the string directly keeps a raw 0xE9 or a reference such as "&#x1F;" as given.
        WriteText(toolsDir / name / "tbx_manifest.xml", manifest);
        return toolsDir / name;
    }

    fs::path arm7, arm64;
};

// A tool manifest for version 6.3.10.10 with the tool's attributes and its platform elements as given.
std::string Manifest(const std::string& appAttributes, const std::string& platforms)
{
    // Nothing is escaped here, so callers pass finished markup, such as name="Sp&#1;ot", and bad
    // bytes reach the document unchanged.
    return "<TbxAppPackage><SentrelVersion>6.3.10.10</SentrelVersion><TbxApp " + appAttributes + ">" + platforms +
           "</TbxApp></TbxAppPackage>";
}

std::string Platform(const std::string& name, const std::string& entries)
{
    return "<Platform name=\"" + name + "\">" + entries + "</Platform>";
}

// An entry with nothing to refuse. Where a case pairs it with a bad text, the refusal can only
// come from that other text.
const std::string goodEntry = "<File type=\"TbxApp\"><Source>good.so</Source><Destination/></File>";
} // namespace

TEST_F(WrittenTextsTest, ALibraryFileNameThatIsNoXmlTextIsRefusedAndThePackageKept)
{
    // Each case gives the raw name, its form in the message with bad bytes as \xNN, and the
    // reason. Offsets count bytes from 0, so the byte after "Caf" is at 3. EF BF BF is well-formed
    // UTF-8 for U+FFFF, which XML excludes, so its reason names a character and not a byte. The
    // literal "a\x01" "b.so" is split because the hex escape would otherwise take the "b" as a
    // further digit.
    const struct
    {
        std::string name;
        std::string shown;
        std::string reason;
    } cases[] = {
        {"Caf\xE9.so", "Caf\\xE9.so", "byte 0xE9 at offset 3 is not UTF-8"}, // ISO-8859-1
        {"Caf\xC3.so", "Caf\\xC3.so", "byte 0xC3 at offset 3 is not UTF-8"}, // a sequence cut short
        {"\xC0\xAF.so", "\\xC0\\xAF.so", "byte 0xC0 at offset 0 is not UTF-8"}, // an overlong "/"
        {"\xED\xA0\x80.so", "\\xED\\xA0\\x80.so", "byte 0xED at offset 0 is not UTF-8"}, // a surrogate
        {"a\x01" "b.so", "a\\x01b.so", "character U+0001 at offset 1 is not allowed in XML"},
        {"a\x0B.so", "a\\x0B.so", "character U+000B at offset 1 is not allowed in XML"},
        {"a\x1F.so", "a\\x1F.so", "character U+001F at offset 1 is not allowed in XML"},
        {"\xEF\xBF\xBF.so", "\\xEF\\xBF\\xBF.so", "character U+FFFF at offset 0 is not allowed in XML"},
    };
    // Read once, since every case targets the same archive; a change made by one case would also
    // show in those after it.
    const std::string before = ReadText(arm64);

    for (const auto& c : cases)
    {
        Result result = Run({"--file", Library(c.name).string(), "--archive", arm64.string()});

        EXPECT_EQ(result.exitCode, 1) << c.shown;
        EXPECT_EQ(result.err, "RoTbxUtil: Library file name \"" + c.shown +
                                  "\" cannot be written into an XML document: " + c.reason +
                                  ".\nRoTbxUtil: Failed to inject library to archive. Error: Library file name "
                                  "refused\n")
            << c.shown;
        // Compares the bytes of the whole file, so even rewriting the archive with equal entries
        // would fail.
        EXPECT_EQ(ReadText(arm64), before) << c.shown;
    }
}

TEST_F(WrittenTextsTest, LibraryFileNamesInUtf8AreWrittenForEveryConformingReader)
{
    // A two-byte character (U+00E9), a four-byte one (U+1F527), U+FFFD, which is the last
    // character XML allows before the excluded U+FFFE and U+FFFF, and 0x7F, a control character
    // that XML 1.0 permits.
    const std::string names[] = {"Caf\xC3\xA9.so", "\xF0\x9F\x94\xA7tool.so", "\xEF\xBF\xBD.so", "x\x7F.so"};
    std::vector<std::string> expected = {"rosensorapp.so|data/00001-app|Xavier NX"};

    // The runs add to one archive, so expected grows along with it: the stock firmware entry
    // first, then one entry per name in the order of injection. The script is checked once, after
    // the last run.
    for (const std::string& name : names)
    {
        Result result = Run({"--file", Library(name).string(), "--archive", arm64.string()});
        EXPECT_EQ(result.exitCode, 0) << name << result.err;
        expected.push_back("tbxapp" + name + "|data/12345-tbxapp" + name + "|TX2,Xavier NX");
    }
    const std::string script = EntryOf(ReadArchive(arm64), "script.xml");
    EXPECT_TRUE(ConformingReaderTakes(script)) << script;
    EXPECT_EQ(ScriptFiles(script), expected);
}

// Everything of a tool that the merge copies into "tbxPackages.xml" (its name and every file entry, of whatever
// platform) and the names injection writes into "script.xml" from its entries.
TEST_F(WrittenTextsTest, AToolWhoseTextsAreNoXmlTextIsRefusedBeforeAnyPackageChanges)
{
    // An empty line means that the exact detail text is not compared, only its beginning and a
    // later part. The error goes through RunLine to form the last line of the output.
    const struct
    {
        const char* what;
        std::string manifest;
        std::string line; // the detail line after "RoTbxUtil: Tool package <folder>: "
        std::string error;
    } cases[] = {
        {"ISO-8859-1 source",
         Manifest("name=\"Latin\"",
                  Platform("arm7", "<File type=\"TbxApp\"><Source>Caf\xE9.kext</Source><Destination/></File>")),
         "file entries cannot be written into an XML document: byte 0xE9 is not UTF-8 in "
         "\"<Source>Caf\\xE9.kext</Source>\".",
         "Tool package file entries refused"},
        {"control character in a destination",
         Manifest("name=\"Control\"",
                  Platform("arm7", "<File type=\"TbxApp\"><Source>c.kext</Source><Destination>/user/a\x02"
                                   "b</Destination></File>")),
         "", "Tool package file entries refused"},
        {"control character as a reference in a type",
         Manifest("name=\"Reference\"",
                  Platform("arm7", "<File type=\"Tbx&#x1F;App\"><Source>r.kext</Source><Destination/></File>")),
         "", "Tool package file entries refused"},
        {"attribute copied with an entry",
         Manifest("name=\"Note\"", Platform("arm7", "<File type=\"TbxApp\" note=\"caf\xE9\"><Source>n.kext</Source>"
                                                    "<Destination/></File>")),
         "file entries cannot be written into an XML document: byte 0xE9 is not UTF-8 in "
         "\"<File type=\"TbxApp\" note=\"caf\\xE9\">\".",
         "Tool package file entries refused"},
        {"comment copied with an entry",
         Manifest("name=\"Comment\"", Platform("arm7", "<File type=\"TbxApp\"><!--caf\xE9--><Source>m.kext</Source>"
                                                       "<Destination/></File>")),
         "file entries cannot be written into an XML document: byte 0xE9 is not UTF-8 in \"<!--caf\\xE9-->\".",
         "Tool package file entries refused"},
        {"entry of a platform not selected",
         Manifest("name=\"Other\"", Platform("arm7", goodEntry) +
                                        Platform("linux_arm64", "<File type=\"Doc\"><Source>d\xFF</Source>"
                                                                "<Destination>/d</Destination></File>")),
         "file entries cannot be written into an XML document: byte 0xFF is not UTF-8 in \"<Source>d\\xFF</Source>\".",
         "Tool package file entries refused"},
        {"tool name", Manifest("name=\"Sp&#1;ot\"", Platform("arm7", goodEntry)),
         "tool name \"Sp\\x01ot\" cannot be written into an XML document: character U+0001 at offset 2 is not "
         "allowed in XML.",
         "Tool package " + (toolsDir / "tool name").string() + ": tool name refused"},
    };
    const auto before = Files();

    for (const auto& c : cases)
    {
        // The case's label is also the tool's folder name. The "tool name" case relies on this,
        // because its expected error contains that folder's path.
        const fs::path tool = HandWrittenTool(c.what, c.manifest);
        // Taken after the tool is written, so that its own manifest does not count as a change
        // made by the run.
        const auto withTool = Files();

        // Only arm7 is selected although both packages are given. The case with a bad linux_arm64
        // entry also has a good arm7 entry, so the tool takes part and all its entries are
        // checked.
        Result result = RunConfig({"new", {arm7, arm64}, {tool}, {}}, {"--platform", "arm7"});

        EXPECT_EQ(result.exitCode, 1) << c.what;
        const std::vector<std::string> lines = Lines(result.err);
        // Fatal on purpose, since the checks below index three lines.
        ASSERT_EQ(lines.size(), 3u) << c.what << result.err;
        const std::string prefix = "RoTbxUtil: Tool package " + tool.string() + ": ";
        // The looser branch serves the two control character cases. The raw byte 0x02 is reported
        // as a character reference just like "&#x1F;", and rfind with position 0 tests that the
        // line starts with the expected text.
        if (!c.line.empty())
            EXPECT_EQ(lines[0], prefix + c.line) << c.what;
        else // the reference's form is the XML writer's
            EXPECT_TRUE(lines[0].rfind(prefix + "file entries cannot be written into an XML document: character "
                                                "reference \"&#",
                                       0) == 0 &&
                        lines[0].find("\" is not allowed in XML in \"") != std::string::npos)
                << c.what << ": " << lines[0];
        EXPECT_EQ(lines[1] + "\n" + lines[2] + "\n",
                  "RoTbxUtil: Failed to load tbx manifest file from tbx package(s).\n" + RunLine(c.error))
            << c.what;
        EXPECT_EQ(Files(), withTool) << c.what;
        // Removing the tool gives the next case a clean start and makes the final comparison with
        // the state before the loop possible.
        fs::remove_all(tool);
    }
    EXPECT_EQ(Files(), before);
}

// A tool with nothing for the platform selected is left out, so none of its texts is written.
TEST_F(WrittenTextsTest, AToolLeftOutForThePlatformIsNotRefused)
{
    // Holds the same kind of bad byte as the refused tools, but its only entry is for linux_arm64
    // while arm7 is selected. The refusal test has a bad linux_arm64 entry too; there the tool
    // also has something for arm7.
    const fs::path tool = HandWrittenTool(
        "Elsewhere", Manifest("name=\"Elsewhere\"", Platform("linux_arm64", "<File type=\"TbxApp\"><Source>e\xE9.so"
                                                                            "</Source><Destination/></File>")));

    Result result = RunConfig({"new", {arm7}, {tool}, {}}, {"--platform", "arm7"});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The output still names the package and says that no libraries were loaded for it, which
    // shows that the tool was skipped and not merged.
    EXPECT_EQ(result.out,
              ProcessingLines(arm7) + "RoTbxUtil:    - No libraries were loaded for: " + arm7.string() + "\n");
}

// "&#1;" as the text of a comment, of a CDATA section or after an escaped "&" is no character reference.
TEST_F(WrittenTextsTest, TextsThatOnlyLookLikeReferencesAreTaken)
{
    // After parsing, the name is the plain text "Look&#1;" and the source "a&#2;.so". Writing them
    // must escape the "&" again; a bare "&#1;" in the output would be a forbidden reference, and
    // xmllint would refuse the document.
    const fs::path tool = HandWrittenTool(
        "Look", Manifest("name=\"Look&amp;#1;\"",
                         Platform("linux_arm64", "<File type=\"TbxApp\"><!-- &#1; --><Source>a&amp;#2;.so</Source>"
                                                 "<Destination><![CDATA[/user/&#3;]]></Destination></File>")));
    // The file on disk carries the parsed name, not the escaped spelling in the manifest.
    WriteText(tool / "a&#2;.so", "library");

    Result result = RunConfig({"new", {arm64}, {tool}, {}});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    Entries entries = ReadArchive(stockDir / "new-0-nx-6.3.10.10.dat");
    const std::string script = EntryOf(entries, "script.xml"), manifest = EntryOf(entries, "tbxPackages.xml");
    EXPECT_TRUE(ConformingReaderTakes(script)) << script;
    EXPECT_TRUE(ConformingReaderTakes(manifest)) << manifest;
    // ScriptFiles parses the script, so these are the texts after unescaping. Together with the
    // xmllint checks they show that the characters survived and were written correctly.
    EXPECT_EQ(ScriptFiles(script), (std::vector<std::string>{"rosensorapp.so|data/00001-app|Xavier NX",
                                                             "/user/&#3;|data/12345-a&#2;.so|TX2,Xavier NX"}));
    EXPECT_EQ(ManifestSummary(manifest), (std::vector<std::string>{"SentrelVersion=6.3.10.10", "Platform=linux_arm64",
                                                                   "TbxApp=Look&#1;:TbxApp|a&#2;.so|/user/&#3;;"}));
}

TEST_F(WrittenTextsTest, AToolNamedInUtf8IsWrittenForEveryConformingReader)
{
    const fs::path tool = toolsDir / "Caf\xC3\xA9";
    // The first entry has an empty destination, the second its own, and the third is for win,
    // which the install directory passed below takes part for.
    WriteToolPackage(tool, "6.3.10.10", "Caf\xC3\xA9",
                     {{"linux_arm64", "TbxApp", "Caf\xC3\xA9.so", "", "library"},
                      {"linux_arm64", "Doc", "r\xC3\xA9sum\xC3\xA9.txt", "/user/doc/r\xC3\xA9sum\xC3\xA9.txt", "doc"},
                      {"win", "TbxApp", "Caf\xC3\xA9.dll", "bin/win64/tools/Caf\xC3\xA9.dll", "windows library"}});

    Result result = RunConfig({"new", {arm64, install}, {tool}, {}});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    Entries entries = ReadArchive(stockDir / "new-0-nx-6.3.10.10.dat");
    const std::string script = EntryOf(entries, "script.xml"), manifest = EntryOf(entries, "tbxPackages.xml");
    EXPECT_TRUE(ConformingReaderTakes(script)) << script;
    EXPECT_TRUE(ConformingReaderTakes(manifest)) << manifest;
    // The install directory gets a manifest of its own as a plain file, so it is read directly and
    // not from an archive.
    EXPECT_TRUE(ConformingReaderTakes(ReadText(install / "tbxPackages.xml")));
    // The empty destination turned into "/app_main/lib/linux_arm64/" plus the file name, while the
    // document keeps the path it was given. Both sources are "data/12345-" plus the file name.
    EXPECT_EQ(ScriptFiles(script),
              (std::vector<std::string>{
                  "rosensorapp.so|data/00001-app|Xavier NX",
                  "/app_main/lib/linux_arm64/Caf\xC3\xA9.so|data/12345-Caf\xC3\xA9.so|TX2,Xavier NX",
                  "/user/doc/r\xC3\xA9sum\xC3\xA9.txt|data/12345-r\xC3\xA9sum\xC3\xA9.txt|TX2,Xavier NX"}));
    // The merged manifest keeps the destination empty, as the tool wrote it; the path filled in
    // above appears only in the script. The win entry is left out of this package's manifest.
    EXPECT_EQ(ManifestSummary(manifest),
              (std::vector<std::string>{"SentrelVersion=6.3.10.10", "Platform=linux_arm64",
                                        "TbxApp=Caf\xC3\xA9:TbxApp|Caf\xC3\xA9.so|;"
                                        "Doc|r\xC3\xA9sum\xC3\xA9.txt|/user/doc/r\xC3\xA9sum\xC3\xA9.txt;"}));
}
