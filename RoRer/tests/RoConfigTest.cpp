// Configuration XML helpers: configuration elements written and read (partial reads included), the
// optional readers, and the merge, whose output a second XML library reads back and compares with
// the source document.
#include <RoRer/RoUtils.h>
#include <RoRer/Config/RoXmlText.h>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
// A document, destroyed with the test.
struct Doc
{
    // Null until a constructor fills it, so the handle has a defined value even while construction
    // is under way.
    kXml xml = kNULL;

    // EXPECT rather than ASSERT, because googletest's ASSERT macros return from the enclosing
    // function and do not compile in a constructor. A failure is therefore reported, and the test
    // goes on with whatever handle resulted.
    Doc() { EXPECT_EQ(kXml_Construct(&xml, kNULL), kOK); }
    // Explicit, so that a string literal is not silently parsed into a document where a Doc is
    // expected. The text is added to the failure message, which tells table rows apart when one of
    // them does not parse.
    explicit Doc(const char* text) { EXPECT_EQ(kXml_FromText(&xml, text, kNULL), kOK) << text; }
    // The struct owns its handle but is still copyable by default. A copy would hold the same
    // handle and destroy it as well, so the helpers below take a Doc by reference.
    ~Doc() { kObject_Destroy(xml); }

    kXmlItem Root() const { return kXml_Root(xml); }

    // A null parent makes the new item the root. The check is an EXPECT because ASSERT works only
    // in functions returning void, so after a failure the caller gets the null that root started
    // with or whatever the call left there.
    kXmlItem AddRoot(const char* name)
    {
        kXmlItem root = kNULL;
        EXPECT_EQ(kXml_AddItem(xml, kNULL, name, &root), kOK);
        return root;
    }

    std::string Text() const
    {
        kString text = kNULL;
        EXPECT_EQ(kString_Construct(&text, kNULL, kNULL), kOK);
        EXPECT_EQ(kXml_ToString(xml, text), kOK);
        // The characters belong to the kString destroyed on the next line, so they are copied into
        // a std::string before that.
        std::string result = kString_Chars(text);
        kObject_Destroy(text);
        return result;
    }
};

std::string ItemText(const Doc& doc, kXmlItem item)
{
    // The array's own size is passed as the capacity, so this helper suits texts that fit a
    // kText256, such as the short numbers the element writers produce. The return converts to
    // std::string before the buffer goes out of scope.
    kText256 text = "";
    EXPECT_EQ(kXml_ItemText(doc.xml, item, text, sizeof(text)), kOK);
    return text;
}

// The attributes of an item as name=value pairs, in document order.
std::vector<std::string> Attributes(const Doc& doc, kXmlItem item)
{
    std::vector<std::string> attributes;
    kString value = kNULL;
    EXPECT_EQ(kString_Construct(&value, kNULL, kNULL), kOK);

    // One kString is reused for the values. Names are walked by index, so an attribute present
    // twice would be listed twice, which is how the merge tests notice duplicates; the value is
    // then looked up by name.
    for (kSize i = 0; i < kXml_AttrCount(doc.xml, item); ++i)
    {
        const kChar* name = kXml_AttrNameAt(doc.xml, item, i);
        EXPECT_EQ(kXml_AttrString(doc.xml, item, name, value), kOK);
        attributes.push_back(std::string(name) + "=" + kString_Chars(value));
    }
    kObject_Destroy(value);
    return attributes;
}

// The children of an item as name[id], id being its attribute "id" when it has one.
std::vector<std::string> Children(const Doc& doc, kXmlItem item)
{
    std::vector<std::string> children;

    for (kXmlItem child = kXml_FirstChild(doc.xml, item); child; child = kXml_NextSibling(doc.xml, child))
    {
        // Declared inside the loop so that a child without an id does not show the id of the child
        // before it. The status of the read is ignored because a missing id is normal here: <X
        // id='1'/> gives "X[1]" and <Known/> gives "Known". An empty id also prints as the bare
        // name.
        kText64 id = "";
        kXml_AttrText(doc.xml, child, "id", id, sizeof(id));
        children.push_back(std::string(kXml_ItemName(doc.xml, child)) + (id[0] ? "[" + std::string(id) + "]" : ""));
    }
    return children;
}

// Arguments follow the field order of RoElement64f after enabled: system value, value, max, then
// min. Max comes before min, so Element64f(4, 5, 10, 0) is the value 5 in the range 0 to 10 with
// system value 4.
RoElement64f Element64f(k64f systemValue, k64f value, k64f max, k64f min)
{
    return {kTRUE, systemValue, value, max, min};
}
} // namespace

// The names cross over in the XML: the element's value becomes the text of the child, while its
// systemValue becomes the attribute called "value". Limits are expected as min, then max, and the
// system value follows them unless it is the unset constant.
TEST(RoConfig, WritesAnElementAsTextWithLimitsAndTheSystemValueOnlyWhenSet)
{
    const struct
    {
        const char* what;
        // A std::function over the document and its root lets the 64f and 32u writers share one
        // table although they take different structs.
        std::function<kStatus(Doc&, kXmlItem)> write;
        // Numbers are expected in their short form: 0.1 gives "0.1" and 10 gives "10", without
        // padding zeros. The unsigned row uses 4294967294, which a signed 32-bit format would
        // print as a negative number.
        const char* text;
        // Compared as a vector, so the order of the attributes is part of the expectation, as well
        // as their values and their number.
        std::vector<std::string> attributes;
    } cases[] = {
        {"64f unset", [](Doc& d, kXmlItem i) { return RoConfig_WriteRangeElement64f(d.xml, i, "E", Element64f(RO_ELEMENT_64F_UNSET, 5, 10, 0)); },
         "5", {"min=0", "max=10"}},
        {"64f set", [](Doc& d, kXmlItem i) { return RoConfig_WriteRangeElement64f(d.xml, i, "E", Element64f(4, 5, 10, 0)); },
         "5", {"min=0", "max=10", "value=4"}},
        {"64f fractions", [](Doc& d, kXmlItem i) { return RoConfig_WriteRangeElement64f(d.xml, i, "E", Element64f(-0.25, 0.1, 100, -1.5)); },
         "0.1", {"min=-1.5", "max=100", "value=-0.25"}},
        {"32u unset", [](Doc& d, kXmlItem i) { return RoConfig_WriteRangeElement32u(d.xml, i, "E", RoElement32u{kFALSE, RO_ELEMENT_32U_UNSET, 7, 9, 1}); },
         "7", {"min=1", "max=9"}},
        {"32u set", [](Doc& d, kXmlItem i) { return RoConfig_WriteRangeElement32u(d.xml, i, "E", RoElement32u{kFALSE, 4294967294u, 7, 9, 1}); },
         "7", {"min=1", "max=9", "value=4294967294"}},
    };

    for (const auto& c : cases)
    {
        // A fresh document for each row, since the check below counts the children of the root and
        // expects exactly the one just written.
        Doc doc;
        kXmlItem root = doc.AddRoot("Setup");

        // ASSERT from here to the lookup: the text and attribute checks need a child that exists,
        // and they would say nothing useful after a failed write.
        ASSERT_EQ(c.write(doc, root), kOK) << c.what;
        ASSERT_EQ(kXml_ChildCount(doc.xml, root), 1u) << c.what;
        const kXmlItem child = kXml_Child(doc.xml, root, "E");
        ASSERT_NE(child, kNULL) << c.what;
        EXPECT_EQ(ItemText(doc, child), c.text) << c.what;
        EXPECT_EQ(Attributes(doc, child), c.attributes) << c.what;
    }
}

TEST(RoConfig, ElementsReadBackAsWritten)
{
    // The third element takes extreme doubles through text and back and compares them exactly, so
    // the writer has to print enough digits to restore the same bits. DBL_MIN is the smallest
    // positive normal number, not the most negative one, so here the value lies below min; it is
    // expected back unchanged, which rules out clamping to the limits.
    const RoElement64f elements[] = {Element64f(RO_ELEMENT_64F_UNSET, 5, 10, 0), Element64f(4, 5, 10, 0),
                                     Element64f(0.1, -DBL_MAX, DBL_MAX, DBL_MIN)};
    for (const RoElement64f& written : elements)
    {
        Doc doc;
        kXmlItem root = doc.AddRoot("Setup");
        // Filled with ones, a number that no literal in the list above uses, so a field the reader
        // left alone would show up in the comparisons.
        RoElement64f read = Element64f(1, 1, 1, 1);

        ASSERT_EQ(RoConfig_WriteRangeElement64f(doc.xml, root, "E", written), kOK);
        ASSERT_EQ(RoConfig_ReadRangeElement64f(doc.xml, root, "E", &read), kOK);
        EXPECT_EQ(read.systemValue, written.systemValue);
        EXPECT_EQ(read.value, written.value);
        EXPECT_EQ(read.max, written.max);
        EXPECT_EQ(read.min, written.min);
        EXPECT_EQ(read.enabled, kTRUE) << "enabled is not read";
    }

    Doc doc;
    kXmlItem root = doc.AddRoot("Setup");
    // Fields in order: enabled, system value, value, max, min. The numbers sit at both ends of the
    // unsigned 32-bit range: 4294967295 would not survive a signed conversion, and a system value
    // of 0 has to come back as 0.
    const RoElement32u written = {kTRUE, 0, 4294967295u, 4294967295u, 0};
    RoElement32u read = {kFALSE, 1, 1, 1, 1};
    ASSERT_EQ(RoConfig_WriteRangeElement32u(doc.xml, root, "E", written), kOK);
    ASSERT_EQ(RoConfig_ReadRangeElement32u(doc.xml, root, "E", &read), kOK);
    EXPECT_EQ(read.systemValue, 0u);
    EXPECT_EQ(read.value, 4294967295u);
    EXPECT_EQ(read.max, 4294967295u);
    EXPECT_EQ(read.min, 0u);
}

// The expected results fix the reading order: text into value, then min, then max, then the system
// value. Without a max, value and min are already new (5 and 0) while max and systemValue keep 3
// and 1. With an unreadable text nothing has changed yet.
TEST(RoConfig, ElementReadsStopAtTheFirstFailureAndKeepWhatWasRead)
{
    // Four different numbers, so that every field kept from before can be recognised by its value.
    const RoElement64f before = Element64f(1, 2, 3, 4); // systemValue, value, max, min
    const struct
    {
        const char* what;
        const char* document;
        // Chooses between the two readers. They differ when the child is absent: the plain one
        // still returns kOK but sets systemValue to unset and keeps the rest, while the optional
        // one leaves the whole element as it was. With the child present, both report a bad max as
        // an error.
        bool optional;
        kStatus status;
        // The element after the call, on failure too. An attribute "value" that is absent gives
        // the unset constant and kOK, but an empty one, value='', is a format error and leaves
        // systemValue at 1.
        RoElement64f after;
    } cases[] = {
        {"complete", "<S><E min='0' max='10' value='4'>5</E></S>", false, kOK, Element64f(4, 5, 10, 0)},
        {"no system value", "<S><E min='0' max='10'>5</E></S>", false, kOK, Element64f(RO_ELEMENT_64F_UNSET, 5, 10, 0)},
        {"missing child", "<S><Other/></S>", false, kOK, Element64f(RO_ELEMENT_64F_UNSET, 2, 3, 4)},
        {"missing child, optional", "<S><Other/></S>", true, kOK, before},
        {"present child, optional", "<S><E min='0' max='10'>5</E></S>", true, kOK, Element64f(RO_ELEMENT_64F_UNSET, 5, 10, 0)},
        {"no max", "<S><E min='0' value='4'>5</E></S>", false, kERROR_NOT_FOUND, Element64f(1, 5, 3, 0)},
        {"max unreadable", "<S><E min='0' max='ten' value='4'>5</E></S>", true, kERROR_FORMAT, Element64f(1, 5, 3, 0)},
        {"text unreadable", "<S><E min='0' max='10'>five</E></S>", false, kERROR_FORMAT, before},
        {"system value unreadable", "<S><E min='0' max='10' value=''>5</E></S>", false, kERROR_FORMAT, Element64f(1, 5, 10, 0)},
    };

    for (const auto& c : cases)
    {
        Doc doc(c.document);
        // Copied anew for each row, because a failed read leaves a partly changed element behind.
        RoElement64f element = before;
        const kStatus status = c.optional ? RoConfig_ReadRangeElement64fOptional(doc.xml, doc.Root(), "E", &element)
                                          : RoConfig_ReadRangeElement64f(doc.xml, doc.Root(), "E", &element);

        // EXPECT, so the fields are still compared after an error status; the partial results are
        // what the failing rows are about.
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_EQ(element.systemValue, c.after.systemValue) << c.what;
        EXPECT_EQ(element.value, c.after.value) << c.what;
        EXPECT_EQ(element.max, c.after.max) << c.what;
        EXPECT_EQ(element.min, c.after.min) << c.what;
    }
}

TEST(RoConfig, UnsignedElementReadsFollowTheSameRules)
{
    // Fields in order: enabled, system value, value, max, min. Value, max and min hold 2, 3 and 4,
    // so what a read left alone can be told from what it stored.
    const RoElement32u before = {kFALSE, 1, 2, 3, 4};
    const struct
    {
        const char* document;
        bool optional;
        kStatus status;
        // In the last row min='-1' is refused for an unsigned field. The text was read before it,
        // so value is 7, while max stays 3 although the document has a readable 9: the read stops
        // at min.
        RoElement32u after;
    } cases[] = {
        {"<S><E min='1' max='9' value='3'>7</E></S>", false, kOK, {kFALSE, 3, 7, 9, 1}},
        {"<S/>", false, kOK, {kFALSE, RO_ELEMENT_32U_UNSET, 2, 3, 4}},
        {"<S/>", true, kOK, before},
        {"<S><E min='-1' max='9'>7</E></S>", false, kERROR_FORMAT, {kFALSE, 1, 7, 3, 4}},
    };

    for (const auto& c : cases)
    {
        Doc doc(c.document);
        RoElement32u element = before;
        const kStatus status = c.optional ? RoConfig_ReadRangeElement32uOptional(doc.xml, doc.Root(), "E", &element)
                                          : RoConfig_ReadRangeElement32u(doc.xml, doc.Root(), "E", &element);

        EXPECT_EQ(status, c.status) << c.document;
        EXPECT_EQ(element.systemValue, c.after.systemValue) << c.document;
        EXPECT_EQ(element.value, c.after.value) << c.document;
        EXPECT_EQ(element.max, c.after.max) << c.document;
        EXPECT_EQ(element.min, c.after.min) << c.document;
    }
}

TEST(RoConfig, OptionalReadersGiveTheDefaultOnlyWhenTheChildIsAbsent)
{
    // Each reader against the document <S><V>TEXT</V></S>, or <S/> for an absent child. A row gives the
    // text, the status and the value as the reader's type printed.
    typedef std::function<kStatus(kXml, kXmlItem, std::string*)> Reader;
    // Wraps a typed reader into the common Reader signature. The default and the starting value
    // must have exactly the reader's type, hence the casts in the table: value is deduced from
    // before, and its address is handed to the reader as the output pointer.
    auto reader = [](auto fx, auto defaultVal, auto before) -> Reader {
        // Captures by copy, because the function pointer and both numbers are used long after the
        // outer lambda has returned.
        return [=](kXml xml, kXmlItem item, std::string* printed) {
            auto value = before;
            // The status is kept until the value has been printed, so the caller sees what the
            // variable holds after a failure as well. std::to_string prints floating-point numbers
            // with six decimals, which is why those rows build their expected text with it too.
            const kStatus status = fx(xml, item, "V", defaultVal, &value);
            *printed = std::to_string(value);
            return status;
        };
    };
    const struct
    {
        const char* what;
        Reader read;
        // Null and "" are different cases: null gives <S/>, where the default applies, while ""
        // gives an existing but empty V, which the 64f reader refuses with kERROR_FORMAT.
        const char* text; // null: no child
        kStatus status;
        // Three outcomes: the parsed number, the default when the child is absent, or the starting
        // value when the text is refused. For example, 40000 is above the 16-bit signed maximum of
        // 32767, so the variable keeps 9 and does not become the default -5. The bool rows start
        // from 7, which is neither kTRUE nor kFALSE.
        std::string value;
    } cases[] = {
        {"16s absent", reader(RoConfig_Read16sOptional, (k16s)-5, (k16s)9), nullptr, kOK, "-5"},
        {"16s present", reader(RoConfig_Read16sOptional, (k16s)-5, (k16s)9), "-32768", kOK, "-32768"},
        {"16s out of range", reader(RoConfig_Read16sOptional, (k16s)-5, (k16s)9), "40000", kERROR_FORMAT, "9"},
        {"16u present", reader(RoConfig_Read16uOptional, (k16u)5, (k16u)9), "65535", kOK, "65535"},
        {"16u absent", reader(RoConfig_Read16uOptional, (k16u)5, (k16u)9), nullptr, kOK, "5"},
        {"32s present", reader(RoConfig_Read32sOptional, (k32s)-1, (k32s)9), "-7", kOK, "-7"},
        {"32s unreadable", reader(RoConfig_Read32sOptional, (k32s)-1, (k32s)9), "x", kERROR_FORMAT, "9"},
        {"32u absent", reader(RoConfig_Read32uOptional, (k32u)3, (k32u)9), nullptr, kOK, "3"},
        {"32u present", reader(RoConfig_Read32uOptional, (k32u)3, (k32u)9), "4294967295", kOK, "4294967295"},
        {"32f present", reader(RoConfig_Read32fOptional, 1.5f, 9.0f), "0.25", kOK, std::to_string(0.25f)},
        {"32f absent", reader(RoConfig_Read32fOptional, 1.5f, 9.0f), nullptr, kOK, std::to_string(1.5f)},
        {"64s present", reader(RoConfig_Read64sOptional, (k64s)-1, (k64s)9), "-9223372036854775808", kOK, "-9223372036854775808"},
        {"64u absent", reader(RoConfig_Read64uOptional, (k64u)8, (k64u)9), nullptr, kOK, "8"},
        {"64u present", reader(RoConfig_Read64uOptional, (k64u)8, (k64u)9), "18446744073709551615", kOK, "18446744073709551615"},
        {"64f present", reader(RoConfig_Read64fOptional, 2.5, 9.0), "-0.5", kOK, std::to_string(-0.5)},
        {"64f empty text", reader(RoConfig_Read64fOptional, 2.5, 9.0), "", kERROR_FORMAT, std::to_string(9.0)},
        {"size present", reader(RoConfig_ReadSizeOptional, (kSize)4, (kSize)9), "12", kOK, "12"},
        {"size absent", reader(RoConfig_ReadSizeOptional, (kSize)4, (kSize)9), nullptr, kOK, "4"},
        {"bool present", reader(RoConfig_ReadBoolOptional, kTRUE, (kBool)7), "0", kOK, "0"},
        {"bool absent", reader(RoConfig_ReadBoolOptional, kTRUE, (kBool)7), nullptr, kOK, "1"},
        {"bool unreadable", reader(RoConfig_ReadBoolOptional, kTRUE, (kBool)7), "maybe", kERROR_FORMAT, "7"},
    };

    for (const auto& c : cases)
    {
        const std::string document = c.text ? std::string("<S><V>") + c.text + "</V></S>" : "<S/>";
        Doc doc(document.c_str());
        std::string value;

        EXPECT_EQ(c.read(doc.xml, doc.Root(), &value), c.status) << c.what;
        EXPECT_EQ(value, c.value) << c.what;
    }
}

TEST(RoConfig, OptionalStringAndAttributeReaders)
{
    Doc doc("<S flag='1' bad='x'><Name>Part A</Name></S>");
    kString value = kNULL;
    // The same string serves both reads below, so the second has to replace "Part A" by the
    // default, not append to it or leave it.
    ASSERT_EQ(kString_Construct(&value, "before", kNULL), kOK);

    EXPECT_EQ(RoConfig_ReadStringOptional(doc.xml, doc.Root(), "Name", "default", value), kOK);
    EXPECT_STREQ(kString_Chars(value), "Part A");
    EXPECT_EQ(RoConfig_ReadStringOptional(doc.xml, doc.Root(), "Missing", "default", value), kOK);
    EXPECT_STREQ(kString_Chars(value), "default");
    kObject_Destroy(value);

    // 7 is neither kTRUE nor kFALSE, so a stored result can be told from an untouched variable.
    kBool flag = 7;
    EXPECT_EQ(RoConfig_ReadAttrBoolOptional(doc.xml, doc.Root(), "flag", kFALSE, &flag), kOK);
    EXPECT_EQ(flag, kTRUE);
    // The variable holds kTRUE from the read before, so kFALSE afterwards can only be the default.
    EXPECT_EQ(RoConfig_ReadAttrBoolOptional(doc.xml, doc.Root(), "used", kFALSE, &flag), kOK);
    EXPECT_EQ(flag, kFALSE);
    // Reset so that the refused text 'x' can be seen to leave the variable alone, without applying
    // the default.
    flag = 7;
    EXPECT_EQ(RoConfig_ReadAttrBoolOptional(doc.xml, doc.Root(), "bad", kFALSE, &flag), kERROR_FORMAT);
    EXPECT_EQ(flag, 7);
    // The attribute is looked for on the item itself, not on a child.
    EXPECT_EQ(RoConfig_ReadAttrBoolOptional(doc.xml, kXml_Child(doc.xml, doc.Root(), "Name"), "flag", kFALSE, &flag), kOK);
    // The variable was still 7 and the parent has flag='1', so kFALSE shows that the default was
    // stored and that the parent was not consulted.
    EXPECT_EQ(flag, kFALSE);
}

namespace
{
// What RecordRead saw and what it is to answer. Its address travels through the function under
// test as a kObject although it is no such object, so it can only be handed to RecordRead, which
// casts it back.
struct ReadRecord
{
    int calls = 0;
    std::string itemName;
    kStatus result = kOK;
};

// Has the signature the child reader calls. The item it receives is the child that was found, not
// the parent, which the recorded name proves.
kStatus RecordRead(kObject object, kXml xml, kXmlItem item)
{
    ReadRecord* record = (ReadRecord*)object;
    ++record->calls;
    record->itemName = kXml_ItemName(xml, item);
    return record->result;
}
} // namespace

TEST(RoConfig, OptionalChildIsHandedToTheClassReaderWhoseStatusIsReturned)
{
    Doc doc("<S><Trigger/><Other/></S>");
    ReadRecord record;

    // An absent child is a success, and the reader is not called at all.
    EXPECT_EQ(RoConfig_ReadChildOptional(doc.xml, doc.Root(), "Missing", (kObject)&record, RecordRead), kOK);
    EXPECT_EQ(record.calls, 0);

    EXPECT_EQ(RoConfig_ReadChildOptional(doc.xml, doc.Root(), "Trigger", (kObject)&record, RecordRead), kOK);
    EXPECT_EQ(record.calls, 1);
    EXPECT_EQ(record.itemName, "Trigger");

    // An error from the reader has to come out unchanged instead of being turned into a general
    // failure.
    record.result = kERROR_VERSION;
    EXPECT_EQ(RoConfig_ReadChildOptional(doc.xml, doc.Root(), "Other", (kObject)&record, RecordRead), kERROR_VERSION);
    EXPECT_EQ(record.itemName, "Other");
}

TEST(RoUtils, MergeAddsMissingAttributesAndKeepsTheWrittenOnes)
{
    Doc source("<E a='1' b='2' c='3'/>");
    Doc written("<E b='written'/>");

    // Arguments are the source document and item first, then the document and item that receive
    // what they lack. The target's own b stays in front with its value, and a and c follow.
    ASSERT_EQ(RoUtils_XmlMerge(source.xml, source.Root(), written.xml, written.Root()), kOK);
    EXPECT_EQ(Attributes(written, written.Root()), (std::vector<std::string>{"b=written", "a=1", "c=3"}));
}

// The written attributes stay first, in their order and with their values; after them come the source's that
// the written element lacks, in source order, a name the source repeats once with its first value; many of them
// too.
TEST(RoUtils, MergeAddsEachMissingAttributeOnceInSourceOrder)
{
    // Builds a large case: the source has a0 to a2999, each with its number as value, and the
    // written element has some of them with the value w, so the origin of an attribute can be read
    // from its value.
    std::string manySource = "<E", manyWritten = "<E";
    std::vector<std::string> manyMerged;
    for (int i = 0; i < 3000; ++i)
        manySource += " a" + std::to_string(i) + "='" + std::to_string(i) + "'";
    // Runs backwards from 2999 in steps of 7 down to 3, which gives 429 written attributes in the
    // reverse of the source's order. They open the expected result in that same order.
    for (int i = 2999; i >= 0; i -= 7)
    {
        manyWritten += " a" + std::to_string(i) + "='w'";
        manyMerged.push_back("a" + std::to_string(i) + "=w");
    }
    // Appends the 2571 attributes the written element lacks, in source order. The test mirrors the
    // loop above: for i = 3 the difference 2996 is a multiple of 7, so it was written; for i = 4
    // the remainder is 6, so "a4=4" is expected.
    for (int i = 0; i < 3000; ++i)
    {
        if ((2999 - i) % 7 != 0)
            manyMerged.push_back("a" + std::to_string(i) + "=" + std::to_string(i));
    }

    const struct
    {
        const char* what;
        // A std::string because the last row is assembled at run time. Two rows repeat an
        // attribute name, which well-formed XML does not allow; the parser is still expected to
        // accept them, as the Doc constructor checks.
        std::string source;
        std::string written;
        std::vector<std::string> merged;
    } cases[] = {
        {"nothing written", "<E a='1' b='2'/>", "<E/>", {"a=1", "b=2"}},
        {"written in another order", "<E a='1' b='2' c='3' d='4'/>", "<E d='w' b='v'/>", {"d=w", "b=v", "a=1", "c=3"}},
        {"a name the source repeats", "<E a='1' b='2' a='3'/>", "<E/>", {"a=1", "b=2"}},
        {"a repeated name the written element has", "<E a='1' b='2' a='3'/>", "<E a='w'/>", {"a=w", "b=2"}},
        {"no source attributes", "<E/>", "<E a='w'/>", {"a=w"}},
        {"many, every seventh written in reverse", manySource + "/>", manyWritten + "/>", manyMerged},
    };
    for (const auto& c : cases)
    {
        Doc source(c.source.c_str());
        Doc written(c.written.c_str());
        ASSERT_EQ(RoUtils_XmlMerge(source.xml, source.Root(), written.xml, written.Root()), kOK) << c.what;
        EXPECT_EQ(Attributes(written, written.Root()), c.merged) << c.what;
    }
}

TEST(RoUtils, MergeAppendsEveryChildOfEachMissingName)
{
    Doc source("<E><X id='1'/><Y id='source'/><X id='2'/><Z id='3'><Deep/></Z></E>");
    Doc written("<E><Y id='written'><Known/></Y></E>");

    ASSERT_EQ(RoUtils_XmlMerge(source.xml, source.Root(), written.xml, written.Root()), kOK);
    // The written Y blocks the source's Y by name alone, although their ids differ. Both X
    // children are copied, since the first copy must not make the name count as already written
    // for the second.
    EXPECT_EQ(Children(written, written.Root()), (std::vector<std::string>{"Y[written]", "X[1]", "X[2]", "Z[3]"}));
    // One level deep: the written Y keeps its own content; Z comes whole.
    EXPECT_EQ(Children(written, kXml_Child(written.xml, written.Root(), "Y")), (std::vector<std::string>{"Known"}));
    // The path "Z/Deep" reaches a grandchild, so this shows that Z was copied with its content.
    EXPECT_TRUE(kXml_ChildExists(written.xml, written.Root(), "Z/Deep"));
}

// Written and unknown children interleaved, names repeated on both sides, comments and text between them:
// the written children stay as they are, every source child of a name the written element lacks comes after
// them in source order, and nothing but elements is copied.
TEST(RoUtils, MergeOfAMixedElementKeepsEveryChildOfTheMissingNamesInSourceOrder)
{
    // Ids starting with s mark source children whose name is also written, and w marks the written
    // ones. The plain numbers 1 to 8 belong to the names to be copied and count up in source
    // order, so the expected list can be checked at sight.
    Doc source("<E><A id='s1'/><U id='1'/><!-- note --><B id='s2'/>text<V id='2'><Deep/></V><U id='3'/>"
               "<A id='s3'/><W id='4'/><V id='5'/><B id='s4'/><X id='6'/><W id='7'/><U id='8'/></E>");
    Doc written("<E><B id='w1'/><A id='w2'/><B id='w3'/></E>");

    ASSERT_EQ(RoUtils_XmlMerge(source.xml, source.Root(), written.xml, written.Root()), kOK);
    EXPECT_EQ(Children(written, written.Root()),
              (std::vector<std::string>{"B[w1]", "A[w2]", "B[w3]", "U[1]", "V[2]", "U[3]", "W[4]", "V[5]", "X[6]",
                                        "W[7]", "U[8]"}));
    EXPECT_TRUE(kXml_ChildExists(written.xml, written.Root(), "V/Deep"));
    // Neither word occurs in an element name or an id here, so finding one would mean that the
    // comment or the loose text was copied.
    EXPECT_EQ(written.Text().find("note"), std::string::npos);
    EXPECT_EQ(written.Text().find("text"), std::string::npos);
}

// Many children, each name repeated five times across the element: the same rule.
TEST(RoUtils, MergeOfAnElementWithManyChildrenKeepsEveryChildOfTheMissingNamesInSourceOrder)
{
    std::string sourceText = "<E>";
    // Since 7 and 12 share no factor, the names run through N0 to N11 in a scattered order and
    // each comes five times: i = 0 gives N0, i = 1 gives N7, i = 2 gives N2. A comment stands
    // after every child.
    for (int i = 0; i < 60; ++i)
        sourceText += "<N" + std::to_string((i * 7) % 12) + " id='" + std::to_string(i) + "'/><!-- " +
                      std::to_string(i) + " -->";
    Doc source((sourceText + "</E>").c_str());
    Doc written("<E><N7 id='w1'/><N0 id='w2'/><N7 id='w3'/></E>");

    ASSERT_EQ(RoUtils_XmlMerge(source.xml, source.Root(), written.xml, written.Root()), kOK);
    // Source child i is named N(7i mod 12); every one but those named N7 and N0 comes, in source order.
    std::vector<std::string> expected = {"N7[w1]", "N0[w2]", "N7[w3]"};
    // Ten of the sixty children are named N7 or N0 and drop out, so fifty follow the three written
    // ones.
    for (int i = 0; i < 60; ++i)
    {
        const int n = (i * 7) % 12;
        if (n != 7 && n != 0)
            expected.push_back("N" + std::to_string(n) + "[" + std::to_string(i) + "]");
    }
    EXPECT_EQ(Children(written, written.Root()), expected);
}

// The written element's children in the source's order, with gaps, reversed, repeated, or before any source
// child: whichever order they stand in, a source child is copied exactly when its name is not among them.
TEST(RoUtils, MergeJudgesEachSourceChildByNameWhateverOrderTheWrittenChildrenStandIn)
{
    struct Case
    {
        const char* source;
        const char* written;
        // The complete list after the merge: the written children in their own order, then the
        // copied ones. In the row with three source A children none is added, since one written A
        // covers the name.
        std::vector<std::string> children;
    };
    const Case cases[] = {
        {"<E><A id='s1'/><U id='1'/><B id='s2'/><V id='2'/><C id='s3'/></E>",
         "<E><A id='w1'/><B id='w2'/><C id='w3'/></E>",
         {"A[w1]", "B[w2]", "C[w3]", "U[1]", "V[2]"}},
        {"<E><A/><B id='s'/><C/><D/></E>", "<E><A/><C/><D/></E>", {"A", "C", "D", "B[s]"}},
        {"<E><A/><B/><C/><X id='1'/></E>", "<E><C/><B/><A/></E>", {"C", "B", "A", "X[1]"}},
        {"<E><A id='s1'/><A id='s2'/><B id='s3'/><U id='1'/><A id='s4'/></E>",
         "<E><A id='w1'/><B id='w2'/></E>",
         {"A[w1]", "B[w2]", "U[1]"}},
        {"<E><U id='1'/><A id='s'/><U id='2'/></E>", "<E><A id='w'/></E>", {"A[w]", "U[1]", "U[2]"}},
        {"<E><A id='s'/><U id='1'/></E>", "<E><Z id='w1'/><A id='w2'/></E>", {"Z[w1]", "A[w2]", "U[1]"}},
        {"<E><A id='1'/><B id='2'/></E>", "<E/>", {"A[1]", "B[2]"}},
    };
    for (const Case& c : cases)
    {
        Doc source(c.source);
        Doc written(c.written);

        ASSERT_EQ(RoUtils_XmlMerge(source.xml, source.Root(), written.xml, written.Root()), kOK) << c.source;
        EXPECT_EQ(Children(written, written.Root()), c.children) << c.source << " into " << c.written;
    }
}

TEST(RoUtils, MergeWithNothingToMergeFromChangesNothing)
{
    Doc source("<E a='1'><X/></E>");
    Doc written("<E b='2'/>");
    // The whole text is kept for comparison, so a changed order or value would show as well as an
    // added item. The source has an attribute and a child that the target lacks, so a merge that
    // did run would leave a trace.
    const std::string before = written.Text();

    // A null source item, source document or target item is each accepted with kOK.
    EXPECT_EQ(RoUtils_XmlMerge(source.xml, kNULL, written.xml, written.Root()), kOK);
    EXPECT_EQ(RoUtils_XmlMerge(kNULL, source.Root(), written.xml, written.Root()), kOK);
    EXPECT_EQ(RoUtils_XmlMerge(source.xml, source.Root(), written.xml, kNULL), kOK);
    EXPECT_EQ(written.Text(), before);
}

TEST(RoUtils, MergeKeepsAttributesOfAnyLengthUnchanged)
{
    // 309 characters, more than a 256-character buffer holds, ending in the characters XML has to
    // escape.
    const std::string longValue = std::string(300, 'v') + "&<>\"' end";
    Doc source;
    kXmlItem sourceRoot = source.AddRoot("E");
    // Set through the interface instead of parsed from text, so the value goes in raw, without
    // entities.
    ASSERT_EQ(kXml_SetAttrText(source.xml, sourceRoot, "unknown", longValue.c_str()), kOK);
    // 255 characters and the terminator fill a 256-character buffer exactly.
    ASSERT_EQ(kXml_SetAttrText(source.xml, sourceRoot, "edge", std::string(255, 'e').c_str()), kOK);

    Doc written;
    kXmlItem root = written.AddRoot("E");
    ASSERT_EQ(RoUtils_XmlMerge(source.xml, sourceRoot, written.xml, root), kOK);

    EXPECT_EQ(Attributes(written, root),
              (std::vector<std::string>{"unknown=" + longValue, "edge=" + std::string(255, 'e')}));
}

namespace
{
// An element as tinyxml2 sees it: name, attributes in order, text and children, recursively.
std::string Describe(const tinyxml2::XMLElement* element)
{
    // The source's first Future becomes "Future mode=[fast] {Depth level=[2] text=[deep text]
    // {};Empty {};}", so two elements compare equal only if names, attribute order, texts and
    // nesting agree.
    std::string text = element->Name();

    for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a; a = a->Next())
        text += std::string(" ") + a->Name() + "=[" + a->Value() + "]";
    if (element->GetText())
        text += std::string(" text=[") + element->GetText() + "]";
    text += " {";
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        text += Describe(child) + ";";
    return text + "}";
}

// Gives the first child of that name, or null when there is none. The callers dereference the
// result at once, so they ask for names the document is expected to have.
const tinyxml2::XMLElement* ChildNamed(const tinyxml2::XMLElement* parent, const std::string& name)
{
    return parent->FirstChildElement(name.c_str());
}
} // namespace

TEST(RoUtils, MergedDocumentReadByAnotherXmlLibraryHoldsEverySourceItemTheWriterDidNotProduce)
{
    // The configuration as the sensor sent it, with settings the writer below does not model.
    const std::string unknownValue = std::string(400, 'x') + " &amp; &lt;tag&gt; &quot;quoted&quot; \xC3\xA9";
    // The unknown value is spliced into XML source, so its special characters are written as
    // entities; a parser sees the plain characters.
    const std::string sourceText =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Setup version=\"3\" unknown=\"" + unknownValue + "\" used=\"1\">"
        "<Exposure min=\"10\" max=\"1000\" value=\"50\">100</Exposure>"
        "<Future mode=\"fast\"><Depth level=\"2\">deep text</Depth><Empty/></Future>"
        "<Gain>2.5</Gain>"
        "<Future>second, copied too</Future>"
        "<Notes>a &amp; b</Notes>"
        "</Setup>";
    Doc source(sourceText.c_str());

    // The writer produces what it models: the exposure element, the gain and the version.
    Doc written;
    kXmlItem root = written.AddRoot("Setup");
    ASSERT_EQ(kXml_SetAttrText(written.xml, root, "version", "4"), kOK);
    ASSERT_EQ(RoConfig_WriteRangeElement64f(written.xml, root, "Exposure", Element64f(RO_ELEMENT_64F_UNSET, 120, 1000, 10)), kOK);
    ASSERT_EQ(kXml_SetChild64f(written.xml, root, "Gain", 3.0), kOK);
    // The merge comes last because it judges what is missing by what the root already holds.
    // Before the writes it would have copied the source's version, Exposure and Gain too.
    ASSERT_EQ(RoUtils_XmlMerge(source.xml, source.Root(), written.xml, root), kOK);

    tinyxml2::XMLDocument sourceDoc, mergedDoc;
    // tinyxml2 parses the original text itself, so the expectations below do not pass through the
    // XML code under test.
    ASSERT_EQ(sourceDoc.Parse(sourceText.c_str()), tinyxml2::XML_SUCCESS);
    const std::string mergedText = written.Text();
    ASSERT_EQ(mergedDoc.Parse(mergedText.c_str()), tinyxml2::XML_SUCCESS) << mergedText;
    const tinyxml2::XMLElement* sourceRoot = sourceDoc.RootElement();
    const tinyxml2::XMLElement* mergedRoot = mergedDoc.RootElement();
    ASSERT_STREQ(mergedRoot->Name(), "Setup");

    // Attributes: the written one kept, every other one of the source carried over byte for byte.
    EXPECT_STREQ(mergedRoot->Attribute("version"), "4");
    // Both sides are compared after tinyxml2 has decoded them, so a different but equivalent way
    // of escaping does not count as a difference.
    for (const tinyxml2::XMLAttribute* a = sourceRoot->FirstAttribute(); a; a = a->Next())
    {
        if (std::string(a->Name()) != "version")
        {
            EXPECT_STREQ(mergedRoot->Attribute(a->Name()), a->Value()) << a->Name();
        }
    }
    // The value begins with 400 x, so a longer one shows that the part after them was not cut off.
    EXPECT_GT(std::string(mergedRoot->Attribute("unknown")).size(), 400u);

    // Children: the written ones as written, then every source child of the other names, whole.
    std::vector<std::string> names;
    for (const tinyxml2::XMLElement* child = mergedRoot->FirstChildElement(); child; child = child->NextSiblingElement())
        names.push_back(child->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Exposure", "Gain", "Future", "Future", "Notes"}));
    EXPECT_STREQ(ChildNamed(mergedRoot, "Future")->NextSiblingElement("Future")->GetText(), "second, copied too");
    EXPECT_STREQ(ChildNamed(mergedRoot, "Exposure")->GetText(), "120");
    // The source's Exposure has value="50", but the written one was unset and has none. The merge
    // adds attributes to the root only, not to a child both sides have, so the 50 must not
    // reappear.
    EXPECT_EQ(ChildNamed(mergedRoot, "Exposure")->Attribute("value"), nullptr);
    EXPECT_STREQ(ChildNamed(mergedRoot, "Gain")->GetText(), "3");
    // Describes the first Future and Notes in depth; the second Future was checked by its text
    // above.
    for (const char* name : {"Future", "Notes"})
        EXPECT_EQ(Describe(ChildNamed(mergedRoot, name)), Describe(ChildNamed(sourceRoot, name))) << name;
}

// Texts handed to a reader's code whole, short ones and long ones alike (a long one is read apart), and a
// missing attribute's status with the code not called.
TEST(RoXmlText, HandsEveryTextWholeAndTheReadersFailure)
{
    // The lengths lie closely around 255 and 256, where a text with its terminator stops fitting a
    // 256-character buffer, with an empty and a far longer text at the ends.
    for (const kSize length : {0, 1, 254, 255, 256, 257, 5000})
    {
        SCOPED_TRACE(length);
        const std::string text(length, 'x');
        Doc doc(("<r a=\"" + text + "\">" + text + "</r>").c_str());
        // A null attribute name asks for the text of the element itself. The cast gives both list
        // entries the same pointer type, which the loop needs to deduce one.
        for (const kChar* attr : {"a", (const kChar*)kNULL})
        {
            // Not empty at the start, so that for length 0 a call with an empty text can be told
            // from no call.
            std::string handed = "not called";
            // The callback answers with an error on purpose: kERROR_ABORT has to come back as the
            // result of the whole call. If the size did not match the terminated text, it would
            // answer kERROR and the comparison would fail.
            EXPECT_EQ(RoXmlText_Use(doc.xml, doc.Root(), attr, kNULL, [&](const kChar* chars, kSize size) {
                          handed.assign(chars, size);
                          return size == strlen(chars) ? kERROR_ABORT : kERROR;
                      }),
                      kERROR_ABORT);
            EXPECT_EQ(handed, text);
        }
    }
    Doc doc("<r/>");
    bool called = false;
    // The missing attribute has its own status, kERROR_NOT_FOUND. The callback would return kOK,
    // so that status cannot come from it.
    EXPECT_EQ(RoXmlText_Use(doc.xml, doc.Root(), "missing", kNULL, [&](const kChar*, kSize) {
                  called = true;
                  return kOK;
              }),
              kERROR_NOT_FOUND);
    EXPECT_FALSE(called);
}
