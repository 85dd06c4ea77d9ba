// kXml's saved text: ordinary documents are written byte for byte as they always were (pinned here), what the
// writer writes reads back, names that are not XML names are refused, and deep documents are written in
// linear size.
#include <Basis/Data/kXml.h>
#include <Basis/Io/kFile.h>
#include <Basis/Utils/kMemory.h>

#include <gtest/gtest.h>

#include <cstdint>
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
