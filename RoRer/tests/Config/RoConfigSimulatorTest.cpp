// The fake sensor's re-decoration of written documents: which master element each written element takes the
// sensor's attributes from, and documents far deeper and wider than a sensor's.
#include <RoFakeSensor/RoConfigSimulator.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
// A written document as the simulator took it over a master: decorated in place, with the status of the taking.
struct Taken
{
    // Loads the master before the document is taken, because Accept decorates against it. The
    // status is that of the first step to fail: a document that does not parse never reaches
    // Accept.
    Taken(const std::string& master, const std::string& written)
    {
        simulator.Load(master);
        status = kXml_FromText(&xml, written.c_str(), kNULL);
        if (status == kOK)
            status = simulator.Accept(xml);
    }
    ~Taken() { kObject_Destroy(xml); }

    // Held beside the document because Decorated asks it for the kept text after the taking is
    // over.
    RoConfigSimulator simulator;
    kXml xml = kNULL;
    kStatus status = kOK;
};

// The text the simulator keeps after it took `written` over `master` (its declaration left out, one line), or
// the failure.
std::string Decorated(const std::string& master, const std::string& written)
{
    const Taken taken(master, written);
    if (taken.status != kOK)
        return "status " + std::to_string(taken.status);

    std::string text = taken.simulator.Text();
    // Drops the text up to and including the first line break. Without a line break find gives
    // npos, npos + 1 wraps to 0, and nothing is erased.
    text.erase(0, text.find('\n') + 1);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    std::string compact;
    // Joins the lines by skipping a line break together with the indentation after it. The index
    // is set one before the next character that is no space, because the loop's increment still
    // follows: with a break at 3 and two spaces after it, the search finds 6, the index becomes 5
    // and then 6.
    for (size_t at = 0; at < text.size(); ++at)
    {
        if (text[at] == '\n')
            at = text.find_first_not_of(' ', at + 1) - 1;
        else
            compact += text[at];
    }
    return compact;
}

TEST(RoConfigSimulator, EachWrittenElementTakesTheSensorsAttributesOfItsCounterpart)
{
    // The attribute values tell which master element was chosen. With three S over a master of
    // two, the first two take 1 and 2 and the third falls back to 1. With typed X elements, the
    // second Int takes 3 and not 2, since the untyped X between them does not count among its
    // kind.
    const struct
    {
        const char* what;
        const char* master;
        const char* written;
        // Spelled as the simulator writes it, with a space before the slash of an empty element.
        const char* decorated;
    } cases[] = {
        {"same names in the same order, each its own",
         R"(<C><A used="1"/><B min="2" max="3">x</B></C>)", "<C><A/><B>y</B></C>",
         R"(<C><A used="1" /><B min="2" max="3">y</B></C>)"},
        {"attributes the written element has keep their written values, others the sensor does not own stay away",
         R"(<C min="1" label="l" max="9"/>)", R"(<C min="5"/>)", R"(<C min="5" max="9" />)"},
        {"occurrences of a name pair by position",
         R"(<C><S min="1"/><S min="2"/><S min="3"/></C>)", "<C><S/><S/><S/></C>",
         R"(<C><S min="1" /><S min="2" /><S min="3" /></C>)"},
        {"an element the model added takes the master's first of its name",
         R"(<C><S min="1"/><S min="2"/></C>)", "<C><S/><S/><S/></C>",
         R"(<C><S min="1" /><S min="2" /><S min="1" /></C>)"},
        {"after the order breaks, the elements before it still count",
         R"(<C><S min="1"/><S min="2"/><T max="9"/><S min="3"/></C>)", "<C><S/><S/><S/><T/></C>",
         R"(<C><S min="1" /><S min="2" /><S min="3" /><T max="9" /></C>)"},
        {"typed elements pair by kind before position",
         R"(<P><X type="Int" min="1"/><X min="2"/><X type="Int" min="3"/></P>)",
         R"(<P><X type="Int"/><X type="Int"/><X/></P>)",
         R"(<P><X type="Int" min="1" /><X type="Int" min="3" /><X min="2" /></P>)"},
        {"a kind the master lacks pairs by position among the name",
         R"(<P><X type="Int" min="1"/><X min="2"/></P>)", R"(<P><X type="Int"/><X type="Float"/></P>)",
         R"(<P><X type="Int" min="1" /><X type="Float" min="2" /></P>)"},
        {"an empty type is no type",
         R"(<P><X type="Int" min="1"/><X type="" min="2"/></P>)", R"(<P><X/></P>)", R"(<P><X min="2" /></P>)"},
        {"an element the master lacks is left as written, its children too",
         R"(<C><A min="1"><B min="2"/></A></C>)", "<C><N><B/></N></C>", "<C><N><B /></N></C>"},
        {"pairs go down the tree",
         R"(<C><A><B><D min="4"/></B></A></C>)", "<C><A><B><D/></B></A></C>",
         R"(<C><A><B><D min="4" /></B></A></C>)"},
        {"sensor-owned elements join after the written children, whole and not decorated again",
         R"(<C><T><FrameDataRate min="1">5</FrameDataRate><R/></T></C>)", "<C><T><R/></T></C>",
         R"(<C><T><R /><FrameDataRate min="1">5</FrameDataRate></T></C>)"},
        {"a root of another name is not decorated", R"(<C min="1"/>)", "<D/>", "<D />"},
    };

    for (const auto& c : cases)
        EXPECT_EQ(Decorated(c.master, c.written), c.decorated) << c.what;
}

// Levels far beyond the call stack's depth: the deepest element still gets its attribute.
TEST(RoConfigSimulator, DecoratesADocumentTwoHundredThousandLevelsDeep)
{
    constexpr size_t levels = 200000;
    std::string master, written;
    for (size_t i = 0; i < levels; ++i)
    {
        // The value of min is the level counted from 0 at the root, so the walk below can compare
        // it with its own depth. The written document carries no attributes, so a value found
        // there came from the master.
        master += "<a min=\"" + std::to_string(i) + "\">";
        written += "<a>";
    }
    for (size_t i = 0; i < levels; ++i)
    {
        master += "</a>";
        written += "</a>";
    }

    const Taken taken(master, written);
    ASSERT_EQ(taken.status, kOK);

    const kXml xml = taken.xml;
    kXmlItem item = kXml_Root(xml);
    size_t depth = 0;
    // One flag gathers the result of the whole walk, so a fault is reported once and not per
    // level. Once it is false no more attributes are read, but the depth is still counted.
    bool everyLevel = true;
    for (; item; item = kXml_FirstChild(xml, item), ++depth)
    {
        k32u min = 0;
        everyLevel = everyLevel && kXml_Attr32u(xml, item, "min", &min) == kOK && min == depth;
    }
    // The walk ends at the first element without a child, so a document cut short could still pass
    // the attribute check. The count catches that.
    EXPECT_EQ(depth, levels);
    EXPECT_TRUE(everyLevel);
}

// Many children of one name and three kinds, each paired with the master's child of its kind and position.
TEST(RoConfigSimulator, DecoratesTwentyThousandChildrenEachFromItsOwnCounterpart)
{
    constexpr size_t children = 20000;
    // The kinds repeat as T0, T1, T2: child 4 is a T1.
    const auto type = [](size_t i) { return "T" + std::to_string(i % 3); };
    std::string master = "<P>", written = "<P>";
    for (size_t i = 0; i < children; ++i)
        master += "<X type=\"" + type(i) + "\" min=\"" + std::to_string(i) + "\"/>";
    // The written children stand in another order: those of each kind together.
    for (size_t kind = 0; kind < 3; ++kind)
    {
        // The written order is 0, 3, 6 and so on, then 1, 4, 7, then 2, 5, 8. The second written
        // element must therefore take min 3, where plain position would give it 1.
        for (size_t i = kind; i < children; i += 3)
            written += "<X type=\"" + type(i) + "\"/>";
    }
    master += "<U used=\"1\"/></P>";
    written += "<U/></P>";

    const Taken taken(master, written);
    ASSERT_EQ(taken.status, kOK);

    const kXml xml = taken.xml;
    size_t ofKind[3] = {0, 0, 0}, paired = 0;
    kXmlItem child = kXml_FirstChild(xml, kXml_Root(xml));
    for (size_t i = 0; i < children && child; ++i, child = kXml_NextSibling(xml, child))
    {
        kChar text[16] = "";
        k32u min = 0;
        ASSERT_EQ(kXml_AttrText(xml, child, "type", text, sizeof(text)), kOK);
        const size_t kind = (size_t)(text[1] - '0');
        // Child n of a kind, counted from 0, stands in the master at kind + 3 * n: the fifth T1
        // has n = 4 and must carry 13. The count moves on after its use.
        const size_t expected = kind + 3 * ofKind[kind]++;
        paired += kXml_Attr32u(xml, child, "min", &min) == kOK && min == expected ? 1 : 0;
    }
    EXPECT_EQ(paired, children);
    // The loop has already stepped past the last X, so child must now be the single U.
    ASSERT_NE(child, kNULL);
    EXPECT_STREQ(kXml_ItemName(xml, child), "U");
    EXPECT_TRUE(kXml_AttrExists(xml, child, "used"));
}
} // namespace
