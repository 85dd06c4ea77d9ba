/*
 * Moves one value or one list between a value node and the text of an XML element. Writer and
 * reader are aimed at an element first (SetTarget, SetSource) and are then reused for the next,
 * keeping their streams and strings. Outside a list a call goes to the platform's typed function.
 * In a list the writer gathers the elements and stores them in EndArray, while the reader loads
 * the text in BeginArray and cuts one piece off it per NextItem.
 */
#include "XmlValueIo.h"
#include "PropertiesSupport.h"

#include <locale>
#include <vector>

namespace Ro::Properties
{
// The classic locale keeps list elements in plain decimal form whatever the process's locale.
XmlValueWriter::XmlValueWriter()
{
    list.imbue(std::locale::classic());
}

void XmlValueWriter::SetTarget(kXml xml, kXmlItem item, const std::string* member)
{
    this->xml = xml;
    this->item = item;
    this->member = member;
    // Leaves list mode, so a list that never reached EndArray cannot swallow the writes meant for
    // this element.
    listMode = false;
}

template <typename Value, typename Setter>
void XmlValueWriter::Put(Value value, Setter setter)
{
    if (!listMode)
    {
        Test(setter(xml, item, value));
        return;
    }
    // The separator precedes each element but the first: 1, 2, 3 gives "1,2,3", and a list without
    // elements gives an empty text.
    if (!first)
        list << ',';
    first = false;
    list << value;
}

void XmlValueWriter::WriteInt32(int32_t value)
{
    Put(value, kXml_SetItem32s);
}

void XmlValueWriter::WriteUInt32(uint32_t value)
{
    Put(value, kXml_SetItem32u);
}

void XmlValueWriter::WriteInt64(int64_t value)
{
    Put(value, kXml_SetItem64s);
}

void XmlValueWriter::WriteUInt64(uint64_t value)
{
    Put(value, kXml_SetItem64u);
}

void XmlValueWriter::WriteDouble(double value)
{
    Put(value, kXml_SetItem64f);
}

// A list holds booleans as 1 or 0 (the stream's form without boolalpha).
void XmlValueWriter::WriteBool(bool value)
{
    Put(value, [](kXml xml, kXmlItem item, bool value) { return kXml_SetItemBool(xml, item, value ? kTRUE : kFALSE); });
}

void XmlValueWriter::WriteString(const char* value)
{
    // Checked before Put, so a refused string reaches neither the element nor the list gathered so
    // far.
    if (!Configuration::IsXmlText(value))
        RoPropertiesRaiseMember(kERROR_PARAMETER, "Ro::Properties::XmlValueWriter::WriteString", member,
                                textXmlCannotHold);
    Put(value, kXml_SetItemText);
}

void XmlValueWriter::BeginArray()
{
    listMode = true;
    first = true;
    // str("") drops the previous list's text but not the stream's error flags, which clear()
    // resets.
    list.str("");
    list.clear();
}

void XmlValueWriter::EndArray()
{
    Test(kXml_SetItemText(xml, item, list.str().c_str()));
    listMode = false;
}

XmlValueReader::XmlValueReader()
{
    parser.imbue(std::locale::classic());
    Test(kString_Construct(&text, "", kNULL));
    Test(kString_Construct(&element, "", kNULL));
}

XmlValueReader::~XmlValueReader() = default;

void XmlValueReader::SetSource(kXml xml, kXmlItem item)
{
    this->xml = xml;
    this->item = item;
    state = State::Idle;
}

// Uses text as its buffer, the same string NextItem cuts from, so it must not run in the middle of
// a list. The pending stack replaces recursion, so deep documents do not use up the call stack.
void XmlValueReader::CheckTexts(kXml xml, kXmlItem item)
{
    std::vector<kXmlItem> pending;
    if (item)
        pending.push_back(item);

    while (!pending.empty())
    {
        kXmlItem next = pending.back();
        pending.pop_back();
        Test(kXml_ItemString(xml, next, text.Get()));
        if (!Configuration::IsXmlText(std::string_view(kString_Chars(text.Get()), kString_Length(text.Get()))))
            RoPropertiesRaise(kERROR_FORMAT, "Ro::Properties::XmlSerializer::Deserialize");
        for (kXmlItem child = kXml_FirstChild(xml, next); child; child = kXml_NextSibling(xml, child))
            pending.push_back(child);
    }
}

// Platform is the getter's type; a list element is parsed as Parsed (bool for booleans: 1 or 0 only).
template <typename Platform, typename Parsed, typename Getter>
Platform XmlValueReader::Get(Getter getter)
{
    if (state == State::Idle)
    {
        Platform value{};
        Test(getter(xml, item, &value));
        return value;
    }

    Parsed value{};
    // Extracting "42" reaches the end of the piece and sets a flag that str() keeps; without
    // clear() the next extraction would fail.
    parser.clear();
    parser.str(kString_Chars(element.Get()));
    // The stream's state decides, not the value: a failed extraction may store a limit, as
    // "3000000000" does for 32 signed bits, yet the result is 0. Characters after a valid number
    // are ignored, so "12x" gives 12.
    return (parser >> value) ? (Platform)value : Platform{};
}

uint32_t XmlValueReader::ReadUInt32()
{
    return Get<k32u, k32u>(kXml_Item32u);
}

int32_t XmlValueReader::ReadInt32()
{
    return Get<k32s, k32s>(kXml_Item32s);
}

uint64_t XmlValueReader::ReadUInt64()
{
    return Get<k64u, k64u>(kXml_Item64u);
}

int64_t XmlValueReader::ReadInt64()
{
    return Get<k64s, k64s>(kXml_Item64s);
}

double XmlValueReader::ReadDouble()
{
    return Get<k64f, k64f>(kXml_Item64f);
}

bool XmlValueReader::ReadBool()
{
    return Get<kBool, bool>(kXml_ItemBool) != kFALSE;
}

std::string XmlValueReader::ReadString()
{
    if (state != State::Idle)
        return kString_Chars(element.Get());
    Test(kXml_ItemString(xml, item, text.Get()));
    return kString_Chars(text.Get());
}

void XmlValueReader::BeginArray()
{
    Test(kXml_ItemString(xml, item, text.Get()));
    position = 0;
    state = State::ListStarted;
}

// The next piece runs from the position to the next "," (or the end); an empty piece, like the end of the
// text, ends the list.
bool XmlValueReader::NextItem()
{
    kSize length = kString_Length(text.Get());

    if (state != State::Idle && position < length)
    {
        const kChar* chars = kString_Chars(text.Get());
        const kChar* comma = kStrFindFirst(chars + position, ",");
        kSize end = comma ? (kSize)(comma - chars) : length;

        if (end != position)
        {
            Test(kString_Clear(element.Get()));
            Test(kString_AddSubstring(element.Get(), chars, position, end - position));
            state = State::OnElement;
            // Skips the comma. For "1,2" the position goes 0, 2, 4, one past the length of 3,
            // hence the "less than" test above.
            position = end + 1;
            return true;
        }
    }
    // From here a read takes the whole element again, and NextItem stays false until the next
    // BeginArray.
    state = State::Idle;
    return false;
}

void XmlValueReader::EndArray()
{
    state = State::Idle;
}
} // namespace Ro::Properties
