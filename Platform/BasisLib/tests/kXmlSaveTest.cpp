// kXml's saved text: ordinary documents are written byte for byte as they always were (pinned here), what the
// writer writes reads back, names that would not read back are refused, and deep documents are written in
// linear size.
#include <Basis/Data/kString.h>
#include <Basis/Data/kXml.h>
#include <Basis/Io/kFile.h>
#include <Basis/Utils/kMemory.h>
#include <BasisTest/kTestAlloc.h>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct Xml
{
    kXml handle = kNULL;

    explicit Xml(const std::string* text = nullptr)
    {
        if (text)
            EXPECT_EQ(kXml_LoadBytes(&handle, text->data(), text->size(), kNULL), kOK) << *text;
        else
            EXPECT_EQ(kXml_Construct(&handle, kNULL), kOK);
    }
    explicit Xml(const std::string& text) : Xml(&text)
    {
    }
    ~Xml()
    {
        kObject_Destroy(handle);
    }
    Xml(const Xml&) = delete;
    Xml& operator=(const Xml&) = delete;
    operator kXml() const
    {
        return handle;
    }
    kXmlItem Root() const
    {
        return kXml_Root(handle);
    }
    std::string Text() const
    {
        kChar* data = kNULL;
        kSize size = 0;
        EXPECT_EQ(kXml_SaveBytes(handle, &data, &size, kNULL), kOK);
        std::string text(data, size);
        kMemFree(data);
        return text;
    }
};

// FNV-1a, 64 bits: pins long saved texts without keeping them twice in the tree.
uint64_t Fingerprint(const std::string& text)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : text)
    {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string FileText(const std::string& path)
{
    kByte* data = kNULL;
    kSize size = 0;
    EXPECT_EQ(kFile_Load(path.c_str(), &data, &size, kNULL), kOK) << path;
    std::string text(reinterpret_cast<const char*>(data), size);
    kMemFree(data);
    return text;
}

// An ordinary document with every kind of content a sensor's document holds: comments, attributes and texts
// with the characters that need escaping, mixed content, CDATA, empty elements, non-ASCII text, a control
// character, blanks around a text, nesting.
const std::string ordinaryDocument = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<!-- before the root -->\n"
                                     "<Configuration version=\"101\" quote='say \"hi\"' apos=\"it's\" amp=\"a&amp;b&lt;c&gt;d\""
                                     " tab=\"a&#9;b\" lf=\"a&#10;b\" cr=\"a&#13;b\">"
                                     "<Setup><Trigger><Source>2</Source><FrameRate min=\"1\" max=\"5000\">300.5</FrameRate>"
                                     "</Trigger><Empty/><EmptyPair></EmptyPair>"
                                     "<Text>a &amp; b &lt; c &gt; d \"e\" 'f'</Text>"
                                     "<Padded>  both sides  </Padded><Tabbed>\tx\t</Tabbed>"
                                     "<Unicode name=\"\xC3\xA9t\xC3\xA9\">\xE2\x82\xAC \xF0\x9F\x98\x80</Unicode>"
                                     "<Control>esc&#27;here</Control>"
                                     "<Mixed>one<b>two</b>three<c/></Mixed>"
                                     "<Script><![CDATA[if (a < b && c) { run(); } ]]]]><![CDATA[> end]]></Script>"
                                     "<!-- inside -->"
                                     "<L1><L2><L3><L4><L5><L6><L7><L8><L9><L10 deep=\"yes\">bottom</L10></L9></L8></L7>"
                                     "</L6></L5></L4></L3></L2></L1>"
                                     "</Setup><Tools><Tool id=\"1\"/><Tool id=\"2\"><Name>n</Name></Tool></Tools>"
                                     "</Configuration>\n"
                                     "<!-- after the root -->\n";

const std::string ordinaryWritten =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!-- before the root -->\n"
    "<Configuration version=\"101\" quote=\"say &quot;hi&quot;\" apos=\"it's\" amp=\"a&amp;b&lt;c>d\" tab=\"a&#09;b\" lf=\"a&#10;b\" cr=\"a&#13;b\">\n"
    "  <Setup>\n"
    "    <Trigger>\n"
    "      <Source>2</Source>\n"
    "      <FrameRate min=\"1\" max=\"5000\">300.5</FrameRate>\n"
    "    </Trigger>\n"
    "    <Empty />\n"
    "    <EmptyPair />\n"
    "    <Text>a &amp; b &lt; c &gt; d \"e\" 'f'</Text>\n"
    "    <Padded>  both sides  </Padded>\n"
    "    <Tabbed>\tx\t</Tabbed>\n"
    "    <Unicode name=\"\xC3\xA9t\xC3\xA9\">\xE2\x82\xAC \xF0\x9F\x98\x80</Unicode>\n"
    "    <Control>esc&#27;here</Control>\n"
    "    <Mixed>one<b>two</b>three<c />\n"
    "    </Mixed>\n"
    "    <Script><![CDATA[if (a < b && c) { run(); } ]]]]><![CDATA[> end]]></Script>\n"
    "    <!-- inside -->\n"
    "    <L1>\n"
    "      <L2>\n"
    "        <L3>\n"
    "          <L4>\n"
    "            <L5>\n"
    "              <L6>\n"
    "                <L7>\n"
    "                  <L8>\n"
    "                    <L9>\n"
    "                      <L10 deep=\"yes\">bottom</L10>\n"
    "                    </L9>\n"
    "                  </L8>\n"
    "                </L7>\n"
    "              </L6>\n"
    "            </L5>\n"
    "          </L4>\n"
    "        </L3>\n"
    "      </L2>\n"
    "    </L1>\n"
    "  </Setup>\n"
    "  <Tools>\n"
    "    <Tool id=\"1\" />\n"
    "    <Tool id=\"2\">\n"
    "      <Name>n</Name>\n"
    "    </Tool>\n"
    "  </Tools>\n"
    "</Configuration>\n"
    "<!-- after the root -->\n";
} // namespace

// Pinned before the writer learnt character references and its indentation bound: any document that holds
// neither line breaks nor blank-only texts and is not nested deeper than the bound is written exactly so.
TEST(kXmlSave, OrdinaryDocumentIsWrittenByteForByteAsBefore)
{
    Xml xml(ordinaryDocument);

    EXPECT_EQ(xml.Text(), ordinaryWritten);
}

// A document built through the writers, as a client's write builds one.
TEST(kXmlSave, BuiltDocumentIsWrittenByteForByteAsBefore)
{
    Xml xml;
    kXmlItem root = kNULL, item = kNULL, child = kNULL;

    ASSERT_EQ(kXml_AddItem(xml, kNULL, "Configuration", &root), kOK);
    ASSERT_EQ(kXml_SetAttrText(xml, root, "version", "101"), kOK);
    ASSERT_EQ(kXml_AddItem(xml, root, "Tools", &item), kOK);
    ASSERT_EQ(kXml_AddItem(xml, item, "Script", &child), kOK);
    ASSERT_EQ(kXml_SetChildText(xml, child, "Name", "s <1>"), kOK);
    ASSERT_EQ(kXml_SetChildText(xml, child, "Code", "a = 1;\tb = a & 2;"), kOK);
    ASSERT_EQ(kXml_SetChild32s(xml, child, "Measurements/Output/Id", -3), kOK);
    ASSERT_EQ(kXml_SetAttrText(xml, child, "id", "say \"x\"\t"), kOK);
    ASSERT_EQ(kXml_AddItem(xml, root, "Empty", kNULL), kOK);
    ASSERT_EQ(kXml_SetChildText(xml, root, "Text", ""), kOK);

    EXPECT_EQ(xml.Text(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<Configuration version=\"101\">\n"
                          "  <Tools>\n"
                          "    <Script id=\"say &quot;x&quot;&#09;\">\n"
                          "      <Name>s &lt;1&gt;</Name>\n"
                          "      <Code>a = 1;\tb = a &amp; 2;</Code>\n"
                          "      <Measurements>\n"
                          "        <Output>\n"
                          "          <Id>-3</Id>\n"
                          "        </Output>\n"
                          "      </Measurements>\n"
                          "    </Script>\n"
                          "  </Tools>\n"
                          "  <Empty />\n"
                          "  <Text></Text>\n"
                          "</Configuration>\n");
}

// The corpus of sensor documents the configuration model is tested on, each loaded and saved: size and
// fingerprint of the saved text as the writer wrote them before.
TEST(kXmlSave, CorpusDocumentsAreWrittenAsBefore)
{
    struct Pin
    {
        const char* name;
        size_t size;
        uint64_t fingerprint;
    };
    const std::vector<Pin> pins = {
        {"archive-road.cfg", 2054, 0xea3411f9a9d74687ull},
        {"full-feature.cfg", 137177, 0xa1161d5bea40f67eull},
        {"full-feature.mdl.xml", 974, 0xa45d9e6c201b9acdull},
        {"full-feature.tfm", 656, 0x0dffb3dec857c8adull},
        {"legacy-tool-options.cfg", 495, 0x76e5d6fed5b34474ull},
        {"minimal.cfg", 3283, 0xb26d8fae9c2495ffull},
        {"minimal.mdl.xml", 474, 0x8597c0fca6e30dfaull},
        {"one-device.tfm", 362, 0x8b9ff985d2223691ull},
        {"pattern-element.cfg", 822, 0x9a251c718c1825e2ull},
        {"roles-swapped.tfm", 674, 0xfbbb25caf49a050cull},
        {"tools-order.cfg", 2173, 0xe6274cf545372a3eull},
    };
    for (const Pin& pin : pins)
    {
        SCOPED_TRACE(pin.name);
        Xml xml(FileText(std::string(RO_SOURCE_DIR) + "/testing/ConfigCorpus/documents/" + pin.name));
        const std::string written = xml.Text();
        EXPECT_EQ(written.size(), pin.size);
        EXPECT_EQ(Fingerprint(written), pin.fingerprint);
    }
}

namespace
{
// pugixml's own indented save of a text loaded as kXml loads it: what the writer wrote before.
std::string PugiSaved(const std::string& text)
{
    pugi::xml_document document;
    EXPECT_TRUE(document.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_comments,
                                     pugi::encoding_utf8));
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    document.save(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

// A random document of every kind of content, no text holding a line break or made of blanks only, no
// element or comment deeper than the indentation bound.
class RandomDocument
{
public:
    explicit RandomDocument(unsigned seed) : random(seed)
    {
    }

    std::string Make()
    {
        pugi::xml_document document;
        if (Pick(3) == 0)
            document.append_child(pugi::node_comment).set_value(Chars(false).c_str());
        // One document in four has a spine of elements down to, at most, the bound.
        Fill(document.append_child(Name().c_str()), 0, Pick(4) == 0 ? 55 + Pick(10) : 0);
        if (Pick(3) == 0)
            document.append_child(pugi::node_comment).set_value(Chars(false).c_str());
        std::ostringstream out;
        document.save(out, "", pugi::format_raw);
        return out.str();
    }

private:
    unsigned Pick(unsigned count)
    {
        return std::uniform_int_distribution<unsigned>(0, count - 1)(random);
    }

    std::string Name()
    {
        static const char* const names[] = {"a", "Tool", "x-y.z", "_u", "ns:e", "\xC3\xA9t\xC3\xA9", "L1"};
        return names[Pick(7)];
    }

    // Printable ASCII, the characters that need escaping, tabs and control characters; line breaks only
    // where asked (attributes keep them), never blanks alone.
    std::string Chars(bool lineBreaks)
    {
        static const std::string pool = "ab <>&\"'\t]->?\x01\x1b\x7f\xC3\xA9";
        std::string text;
        for (unsigned n = Pick(8); n > 0; --n)
        {
            text += pool[Pick((unsigned)pool.size() - 2)];
            if (lineBreaks && Pick(4) == 0)
                text += Pick(2) ? '\n' : '\r';
        }
        if (text.find_first_not_of(" \t\r\n") == std::string::npos)
            text += 'x';
        return text;
    }

    void Fill(pugi::xml_node element, unsigned depth, unsigned spine)
    {
        for (unsigned n = Pick(3); n > 0; --n)
            element.append_attribute(("at" + std::to_string(n)).c_str()).set_value(Chars(true).c_str());
        const unsigned children = depth >= 64 ? Pick(2) : depth > 6 ? Pick(2) + 1 : Pick(5);
        const unsigned spineAt = depth < spine ? Pick(children + 1) : children + 1;
        for (unsigned i = 0; i <= children; ++i)
        {
            if (i == spineAt)
                Fill(element.append_child(Name().c_str()), depth + 1, spine);
            if (i == children)
                break;
            const unsigned kind = depth >= 64 ? Pick(2) : Pick(6);
            if (kind == 0)
                element.append_child(pugi::node_pcdata).set_value(Chars(false).c_str());
            else if (kind == 1)
                element.append_child(pugi::node_cdata).set_value(Chars(false).c_str());
            else if (kind == 2)
                element.append_child(pugi::node_comment).set_value(Chars(false).c_str());
            else
                Fill(element.append_child(Name().c_str()), depth + 1, 0);
        }
    }

    std::mt19937 random;
};
} // namespace

// The writer is pugixml's indented save for every ordinary document: random documents of every kind of content,
// nested down to the bound, and the corpus.
TEST(kXmlSave, OrdinaryDocumentsAreWrittenAsPugixmlWritesThem)
{
    std::vector<std::string> texts = {ordinaryDocument};
    for (const char* name : {"archive-road.cfg", "full-feature.cfg", "minimal.cfg", "tools-order.cfg"})
        texts.push_back(FileText(std::string(RO_SOURCE_DIR) + "/testing/ConfigCorpus/documents/" + name));
    std::string nested;
    for (int level = 0; level <= 64; ++level)
        nested += "<n" + std::to_string(level) + (level % 2 ? " a=\"1\">" : ">");
    nested += "text";
    for (int level = 64; level >= 0; --level)
        nested += "</n" + std::to_string(level) + ">";
    texts.push_back(nested);
    for (unsigned seed = 1; seed <= 300; ++seed)
        texts.push_back(RandomDocument(seed).Make());

    for (const std::string& text : texts)
    {
        SCOPED_TRACE(text.substr(0, 200));
        Xml xml(text);
        EXPECT_EQ(xml.Text(), PugiSaved(text));
    }
}

namespace
{
const std::vector<std::string> changingTexts = {"a\r\nb", "a\rb", "\r", "\n", "\r\n", " ", "   ", "\t", " \r\n\t ",
                                                "line one\nline two\n", "  padded\r\n"};

std::string ItemText(kXml xml, kXmlItem item)
{
    kString text = kNULL;
    EXPECT_EQ(kString_Construct(&text, "", kNULL), kOK);
    EXPECT_EQ(kXml_ItemString(xml, item, text), kOK);
    std::string value(kString_Chars(text), kString_Length(text));
    kObject_Destroy(text);
    return value;
}

// The text of /r/t (or another path) as xmllint (libxml2, a conforming reader) reads the document; "refused" when
// it refuses it.
std::string ConformingReaderText(const std::string& document, const std::string& path = "/r/t")
{
    char file[] = "/tmp/kXmlSaveTest-XXXXXX";
    const int fd = mkstemp(file);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, document.data(), document.size()), (ssize_t)document.size());
    close(fd);
    const std::string command = "xmllint --xpath 'string(" + path + ")' " + file + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string text;
    char buffer[256];
    for (size_t got; pipe && (got = fread(buffer, 1, sizeof(buffer), pipe)) > 0;)
        text.append(buffer, got);
    const int status = pipe ? pclose(pipe) : -1;
    unlink(file);
    if (status != 0)
        return "refused";
    if (!text.empty() && text.back() == '\n') // xmllint ends what it prints with a line feed
        text.pop_back();
    return text;
}
} // namespace

// Line feeds, carriage returns and blank-only texts are written as character references, and read back as
// they were, by this reader and by a conforming one.
TEST(kXmlSave, TextsWithLineBreaksAndBlankOnlyTextsReadBack)
{
    const bool haveXmllint = std::system("xmllint --version >/dev/null 2>&1") == 0;
    for (const std::string& text : changingTexts)
    {
        SCOPED_TRACE(testing::PrintToString(text));
        Xml xml;
        kXmlItem root = kNULL, item = kNULL;
        ASSERT_EQ(kXml_AddItem(xml, kNULL, "r", &root), kOK);
        ASSERT_EQ(kXml_AddItem(xml, root, "t", &item), kOK);
        ASSERT_EQ(kXml_SetItemText(xml, item, text.c_str()), kOK);
        ASSERT_EQ(kXml_SetAttrText(xml, item, "copy", text.c_str()), kOK);

        const std::string written = xml.Text();
        EXPECT_EQ(written.find('\r'), std::string::npos);
        Xml again(written);
        kXmlItem read = kXml_Child(again, again.Root(), "t");
        ASSERT_NE(read, kNULL);
        EXPECT_EQ(ItemText(again, read), text);
        kChar copy[64] = {};
        ASSERT_EQ(kXml_AttrText(again, read, "copy", copy, sizeof(copy)), kOK);
        EXPECT_EQ(std::string(copy), text);
        EXPECT_EQ(again.Text(), written);
        if (haveXmllint)
        {
            EXPECT_EQ(ConformingReaderText(written), text);
        }
    }

    Xml xml;
    kXmlItem root = kNULL;
    ASSERT_EQ(kXml_AddItem(xml, kNULL, "r", &root), kOK);
    ASSERT_EQ(kXml_SetChildText(xml, root, "crlf", "a\r\nb"), kOK);
    ASSERT_EQ(kXml_SetChildText(xml, root, "blanks", " \t"), kOK);
    ASSERT_EQ(kXml_SetChildText(xml, root, "padded", " a\t"), kOK);
    EXPECT_EQ(xml.Text(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>\n  <crlf>a&#13;&#10;b</crlf>\n"
                          "  <blanks>&#32;&#9;</blanks>\n  <padded> a\t</padded>\n</r>\n");
}

namespace
{
// The text in UTF-16 or UTF-32 of either byte order, with a byte order mark or without.
std::string Encoded(const std::string& utf8, unsigned unitSize, bool bigEndian, bool mark)
{
    std::vector<uint32_t> units;
    if (mark)
        units.push_back(0xFEFF);
    for (size_t at = 0; at < utf8.size();)
    {
        const unsigned char lead = (unsigned char)utf8[at];
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t i = 1; i < length; ++i)
            code = code << 6 | ((unsigned char)utf8[at + i] & 0x3F);
        at += length;
        if (unitSize == 2 && code >= 0x10000)
        {
            units.push_back(0xD800 | (code - 0x10000) >> 10);
            units.push_back(0xDC00 | (code & 0x3FF));
        }
        else
            units.push_back(code);
    }
    std::string bytes;
    for (uint32_t unit : units)
        for (unsigned i = 0; i < unitSize; ++i)
            bytes += (char)(unit >> 8 * (bigEndian ? unitSize - 1 - i : i));
    return bytes;
}
} // namespace

// A document is read in its own encoding (a byte order mark, UTF-16 or UTF-32, a declared ISO-8859-1) and written
// as UTF-8 under the UTF-8 declaration, which a conforming reader reads as the same text.
TEST(kXmlSave, DocumentsOfOtherEncodingsAreWrittenAsUtf8)
{
    const std::string body = "<Configuration><Tools><Tool name=\"Caf\xC3\xA9\"><Name>Caf\xC3\xA9 \xF0\x9F\x98\x80</Name>"
                             "</Tool></Tools></Configuration>";
    const std::string latin1Body = "<Configuration><Tools><Tool name=\"Caf\xE9\"><Name>Caf\xE9 &#x1F600;</Name>"
                                   "</Tool></Tools></Configuration>";
    const std::string utf16Declared = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + body;
    const struct
    {
        const char* name;
        std::string bytes;
        bool xmllintReads = true; // xmllint reads no UTF-32
    } documents[] = {
        {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + latin1Body},
        {"latin1", "<?xml version='1.0' encoding='latin1'?>" + latin1Body},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + body},
        {"UTF-16LE with its mark", Encoded(body, 2, false, true)},
        {"UTF-16BE with its mark", Encoded(body, 2, true, true)},
        {"UTF-16BE declared", Encoded(utf16Declared, 2, true, false)},
        {"UTF-16LE declared", Encoded(utf16Declared, 2, false, false)},
        {"UTF-32LE with its mark", Encoded(body, 4, false, true), false},
        {"UTF-32BE with its mark", Encoded(body, 4, true, true), false},
    };
    const std::string written = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Configuration>\n  <Tools>\n"
                                "    <Tool name=\"Caf\xC3\xA9\">\n      <Name>Caf\xC3\xA9 \xF0\x9F\x98\x80</Name>\n"
                                "    </Tool>\n  </Tools>\n</Configuration>\n";
    const bool haveXmllint = std::system("xmllint --version >/dev/null 2>&1") == 0;
    for (const auto& document : documents)
    {
        SCOPED_TRACE(document.name);
        Xml xml(document.bytes);
        ASSERT_NE(xml.handle, kNULL);
        const kXmlItem tool = kXml_Child(xml, xml.Root(), "Tools/Tool");
        EXPECT_EQ(ItemText(xml, kXml_Child(xml, tool, "Name")), "Caf\xC3\xA9 \xF0\x9F\x98\x80");
        EXPECT_EQ(xml.Text(), written);
        if (haveXmllint)
        {
            const std::string path = "/Configuration/Tools/Tool/Name";
            if (document.xmllintReads)
                EXPECT_EQ(ConformingReaderText(document.bytes, path), "Caf\xC3\xA9 \xF0\x9F\x98\x80");
            EXPECT_EQ(ConformingReaderText(xml.Text(), path), "Caf\xC3\xA9 \xF0\x9F\x98\x80");
            EXPECT_EQ(ConformingReaderText(xml.Text(), "/Configuration/Tools/Tool/@name"), "Caf\xC3\xA9");
        }
    }
}

// Bytes that are not valid under the document's declaration are written back as they came; a UTF-16 or UTF-32 unit
// that the reader would drop or change (half of a surrogate pair alone, a value past U+10FFFF) makes the document
// malformed.
TEST(kXmlSave, InvalidBytesAreWrittenBackAsTheyCame)
{
    for (const std::string& declaration :
         {std::string(), std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
          std::string("<?xml version=\"1.0\" encoding=\"windows-1252\"?>")})
    {
        SCOPED_TRACE(declaration);
        Xml xml(declaration + "<r><t k=\"\xE9\xFF\">Caf\xE9 \xC3</t></r>");
        EXPECT_EQ(xml.Text(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>\n  <t k=\"\xE9\xFF\">Caf\xE9 \xC3</t>\n</r>\n");
    }
    const struct
    {
        unsigned unitSize;
        std::vector<uint32_t> units;
    } refused[] = {
        {2, {0xD800}}, {2, {0xDC00}}, {2, {0xDC00, 0xD800}}, {2, {0xD83D, 0x41}},
        {4, {0xD800}}, {4, {0xDFFF}}, {4, {0x110000}}, {4, {0xFFFFFFFF}},
    };
    for (const auto& row : refused)
    {
        for (bool bigEndian : {false, true})
        {
            for (bool atEnd : {false, true})
            {
                std::string units;
                for (uint32_t unit : row.units)
                    for (unsigned i = 0; i < row.unitSize; ++i)
                        units += (char)(unit >> 8 * (bigEndian ? row.unitSize - 1 - i : i));
                const std::string bytes = Encoded("<r>a", row.unitSize, bigEndian, true) + units +
                                          (atEnd ? "" : Encoded("b</r>", row.unitSize, bigEndian, false));
                SCOPED_TRACE(testing::PrintToString(bytes));
                kXml xml = kNULL;
                EXPECT_EQ(kXml_LoadBytes(&xml, bytes.data(), bytes.size(), kNULL), kERROR_FORMAT);
                EXPECT_EQ(xml, kNULL);
            }
        }
    }
}

// The platform writes what it holds: a control character that XML forbids is still written as a reference (the
// setters of the SDK refuse such text where it enters).
TEST(kXmlSave, ControlCharactersAreStillWritten)
{
    Xml xml(std::string("<r><t>esc&#27;</t></r>"));

    EXPECT_EQ(xml.Text(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>\n  <t>esc&#27;</t>\n</r>\n");
}

namespace
{
// A random document text with what the writer writes its own way: texts with line breaks (raw and as references),
// blank-only texts, control characters, mixed content, CDATA and comments, elements nested past the bound.
class SpecialDocument
{
public:
    explicit SpecialDocument(unsigned seed) : random(seed)
    {
    }

    std::string Make()
    {
        text.clear();
        if (Pick(3) == 0)
            text += "<!--" + Piece(commentPieces) + "-->";
        Element(0, Pick(3) == 0 ? 60 + Pick(15) : 0);
        return text;
    }

private:
    unsigned Pick(unsigned count)
    {
        return std::uniform_int_distribution<unsigned>(0, count - 1)(random);
    }

    template <size_t N>
    std::string Piece(const char* const (&pool)[N])
    {
        std::string piece;
        for (unsigned n = Pick(4) + 1; n > 0; --n)
            piece += pool[Pick(N)];
        return piece;
    }

    void Element(unsigned depth, unsigned spine)
    {
        static const char* const names[] = {"a", "Tool", "x-y.z", "_u", "ns:e", "\xC3\xA9t\xC3\xA9"};
        static const char* const values[] = {"v", "&#10;", "&#13;", "&#9;", " ", "&quot;", "&lt;&gt;&amp;", "'",
                                             "&#27;", "\xE2\x82\xAC"};
        static const char* const texts[] = {"x", "a b", "&#10;", "&#13;", "\n", "\r\n", "&#9;", "\t", "&#27;",
                                            "&amp;&lt;&gt;", "\"'", "]]&gt;", "\xC3\xA9"};
        static const char* const blanks[] = {" ", "&#32;", "&#9;", "&#10;", "&#13;"};
        const std::string name = names[Pick(6)];

        text += "<" + name;
        for (unsigned n = Pick(3); n > 0; --n)
            text += " at" + std::to_string(n) + "=\"" + Piece(values) + "\"";
        text += ">";
        const unsigned children = depth > 8 ? Pick(2) : Pick(5);
        const unsigned spineAt = depth < spine ? Pick(children + 1) : children + 1;
        for (unsigned i = 0; i <= children; ++i)
        {
            if (i == spineAt)
                Element(depth + 1, spine);
            if (i == children)
                break;
            switch (Pick(7))
            {
            case 0: text += Piece(texts); break;
            case 1: text += Piece(blanks) + "&#32;"; break;
            case 2: text += "<![CDATA[" + Piece(texts) + "]]>"; break;
            case 3: text += "<!--" + Piece(commentPieces) + "-->"; break;
            default: Element(depth + 1, 0);
            }
        }
        text += "</" + name + ">";
    }

    static constexpr const char* commentPieces[] = {"c", " - ", "\n", "x-"};
    std::mt19937 random;
    std::string text;
};
} // namespace

// Documents with what the writer writes its own way, written byte for byte as before: total size and fingerprint
// over a set of random ones, each of which reads back to the same text.
TEST(kXmlSave, SpecialDocumentsAreWrittenAsBefore)
{
    std::string all;
    for (unsigned seed = 1; seed <= 400; ++seed)
    {
        const std::string text = SpecialDocument(seed).Make();
        SCOPED_TRACE(text.substr(0, 200));
        Xml xml(text);
        const std::string written = xml.Text();
        Xml again(written);
        EXPECT_EQ(again.Text(), written);
        all += written;
    }
    EXPECT_EQ(all.size(), 2060963u);
    EXPECT_EQ(Fingerprint(all), 15487315718324348165ull);
}

// Below the bound of 64 indented levels an element is written on its line with all it holds: the saved size
// stays linear in the document's, and a 200,000-deep document is written back in less than twice its size.
TEST(kXmlSave, DeepDocumentsAreWrittenInLinearSize)
{
    std::string bounded;
    for (int level = 0; level < 67; ++level)
        bounded += "<e>";
    bounded += "<!--c--><f/>x";
    for (int level = 0; level < 67; ++level)
        bounded += "</e>";
    Xml xml(bounded);
    const std::string written = xml.Text();
    const std::string indent(128, ' ');
    EXPECT_NE(written.find("\n" + indent + "<e><e><e><!--c--><f/>x</e></e></e>\n"), std::string::npos) << written;
    EXPECT_EQ(written.find(indent + "  "), std::string::npos);
    Xml again(written);
    EXPECT_EQ(again.Text(), written);

    const int depth = 200000;
    std::string deep;
    for (int level = 0; level < depth; ++level)
        deep += "<n>";
    for (int level = 0; level < depth; ++level)
        deep += "</n>";
    Xml big(deep);
    const std::string bigWritten = big.Text();
    EXPECT_LE(bigWritten.size(), 2 * deep.size());

    Xml bigAgain(bigWritten);
    int levels = 0;
    for (kXmlItem item = bigAgain.Root(); item; item = kXml_FirstChild(bigAgain, item))
        ++levels;
    EXPECT_EQ(levels, depth);
    EXPECT_EQ(bigAgain.Text(), bigWritten);
}

// Texts of a document that was read, edited every way a text can be (emptied, replaced, cleared with their
// element, overwritten, copied), are written as before.
TEST(kXmlSave, EditedTextsOfAReadDocumentAreWrittenAsBefore)
{
    Xml xml(std::string("<r><a>x</a><b>y<c>w</c>z</b><d k=\"1\">t</d><e>u</e><f>v<g/></f><h>p</h><i><!--n-->q</i></r>"));
    Xml other(std::string("<s k=\"2\">o<v>m</v></s>"));
    const kXmlItem root = xml.Root();

    ASSERT_EQ(kXml_SetItemText(xml, kXml_Child(xml, root, "a"), ""), kOK);
    ASSERT_EQ(kXml_SetItemText(xml, kXml_Child(xml, root, "b"), "Y"), kOK);
    ASSERT_EQ(kXml_ClearItem(xml, kXml_Child(xml, root, "d")), kOK);
    ASSERT_EQ(kXml_OverwriteItem(xml, kXml_Child(xml, root, "e"), other, other.Root()), kOK);
    ASSERT_EQ(kXml_CopyItem(xml, root, kNULL, xml, kXml_Child(xml, root, "f"), kNULL), kOK);
    ASSERT_EQ(kXml_SetChildText(xml, root, "h", ""), kOK);
    ASSERT_EQ(kXml_SetItemText(xml, kXml_Child(xml, root, "i"), ""), kOK);
    ASSERT_EQ(kXml_SetChild32s(xml, kXml_Child(xml, root, "f"), "g", 5), kOK);

    EXPECT_EQ(xml.Text(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>\n  <a></a>\n  <b>Y<c>w</c>z</b>\n  <d />\n"
                          "  <s k=\"2\">o<v>m</v>\n  </s>\n  <f>v<g>5</g>\n  </f>\n  <h></h>\n  <i>\n    <!--n--></i>\n"
                          "  <f>v<g />\n  </f>\n</r>\n");
}

// A text that cannot be given room for is a status, whenever the allocator fails (the first buffer, or one of
// those the growing text needs); nothing is left allocated.
TEST(kXmlSave, ATextWithoutRoomIsAStatus)
{
    std::string text = "<r>";
    for (int i = 0; i < 5000; ++i)
        text += "<e a=\"" + std::to_string(i) + "\">text " + std::to_string(i) + "</e>";
    Xml xml(text + "</r>");
    const std::string written = xml.Text();
    Xml small(std::string("<r/>"));

    kAlloc alloc = kNULL;
    ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);
    for (k64s successes = 0; successes < 12; ++successes)
    {
        SCOPED_TRACE(successes);
        small.Text(); // the next text's buffer starts small and grows
        const k64s gets = kTestAlloc_GetCount(alloc);
        ASSERT_EQ(kTestAlloc_FailGetAfter(alloc, successes, kERROR_MEMORY), kOK);
        kByte* bytes = kNULL;
        kSize size = 0;
        const kStatus status = kXml_SaveBytes(xml, &bytes, &size, alloc);
        if (status == kOK)
        {
            EXPECT_EQ(std::string((const char*)bytes, size), written);
            EXPECT_GT(kTestAlloc_GetCount(alloc) - gets, 2); // it did grow
            kAlloc_Free(alloc, bytes);
        }
        else
            EXPECT_EQ(status, kERROR_MEMORY);
        EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0);
    }
    kObject_Destroy(alloc);
}

// Names of elements and attributes are written when the reader reads them back as the same name (non-ASCII
// characters and bytes that are not UTF-8 included, as a sensor's document may hold them); a name the reader would
// cut or refuse is refused with kERROR_PARAMETER and changes nothing.
TEST(kXmlSave, WritesEveryNameThatReadsBackAndNoOther)
{
    const std::vector<std::string> refused = {"",      "a<b",     "a b",  "1abc", "a&b",  "x\"y",  "a>b",   "a[0]",
                                              "-a",    ".a",      "a=b",  "a\tb", "a\nb", "a'b",   "a?b",   "a!b",
                                              "a;b",   "9",       "a\x7F", "\x01" "a", "a\x01", "\xC3\xA9<b", "a\xC3\xA9 b"};
    const std::vector<std::string> written = {"a", "_a", ":a", "ns:a", "a-b.c1", "\xC3\xA9t\xC3\xA9", "a\xC2\xB7" "b",
                                              "\xE6\x97\xA5\xE6\x9C\xAC", "\xF0\x90\x80\x80", "a\xC3\xA9" "b1\xC3\xA9",
                                              // not XML 1.0 Names, which the reader takes
                                              "Gain\xC2\xB2", "x\xC3\x97y", "\xC3\x97", "\xC2\xB2" "1",
                                              // bytes that are not UTF-8
                                              "\xC3", "a\xFF" "b", "\xC0\xA1", "\xED\xA0\x80"};

    for (const std::string& name : refused)
    {
        SCOPED_TRACE(testing::PrintToString(name));
        Xml xml;
        kXmlItem root = kNULL, item = kNULL;
        EXPECT_EQ(kXml_AddItem(xml, kNULL, name.c_str(), &root), kERROR_PARAMETER);
        EXPECT_EQ(kXml_Root(xml), kNULL);
        ASSERT_EQ(kXml_AddItem(xml, kNULL, "r", &root), kOK);
        const std::string before = xml.Text();
        EXPECT_EQ(kXml_AddItem(xml, root, name.c_str(), &item), kERROR_PARAMETER);
        EXPECT_EQ(kXml_SetItemName(xml, root, name.c_str()), kERROR_PARAMETER);
        EXPECT_EQ(kXml_SetAttrText(xml, root, name.c_str(), "1"), kERROR_PARAMETER);
        EXPECT_EQ(kXml_SetAttr32s(xml, root, name.c_str(), 1), kERROR_PARAMETER);
        EXPECT_EQ(kXml_SetChildText(xml, root, ("ok/" + name).c_str(), "1"), kERROR_PARAMETER);
        EXPECT_EQ(kXml_SetChild32s(xml, root, name.c_str(), 1), kERROR_PARAMETER);
        EXPECT_EQ(xml.Text(), before);
    }
    for (const std::string& name : written)
    {
        SCOPED_TRACE(testing::PrintToString(name));
        Xml xml;
        kXmlItem root = kNULL, item = kNULL;
        ASSERT_EQ(kXml_AddItem(xml, kNULL, name.c_str(), &root), kOK);
        EXPECT_EQ(kXml_AddItem(xml, root, name.c_str(), &item), kOK);
        EXPECT_EQ(kXml_SetItemName(xml, item, name.c_str()), kOK);
        EXPECT_EQ(kXml_SetAttrText(xml, root, name.c_str(), "1"), kOK);
        EXPECT_EQ(kXml_SetChildText(xml, root, ("ok/" + name).c_str(), "2"), kOK);

        Xml again(xml.Text());
        EXPECT_STREQ(kXml_ItemName(again, again.Root()), name.c_str());
        EXPECT_STREQ(kXml_AttrNameAt(again, again.Root(), 0), name.c_str());
        EXPECT_STREQ(kXml_ItemName(again, kXml_FirstChild(again, again.Root())), name.c_str());
        kChar text[8] = {};
        EXPECT_EQ(kXml_ChildText(again, again.Root(), ("ok/" + name).c_str(), text, sizeof(text)), kOK);
        EXPECT_STREQ(text, "2");
        EXPECT_EQ(again.Text(), xml.Text());
    }
}
