// The XML serializer's value writer and reader (inside the library).
#ifndef RO_API_PROPERTIES_XML_VALUE_IO_H
#define RO_API_PROPERTIES_XML_VALUE_IO_H

#include <RoApi/Properties/ValueIo.h>

#include <Basis/Data/kXml.h>
#include <RoApi/Object.h>

#include <sstream>

namespace Ro::Properties
{
// Outside a list each write sets the element's text with the platform's typed setter; between BeginArray
// and EndArray the elements are collected, joined by ",", and set as the text by EndArray. A text XML cannot
// hold is refused with Ro::Exception(kERROR_PARAMETER) naming the member.
class XmlValueWriter : public IValueWriter
{
public:
    XmlValueWriter();

    // member: the name of the member written (null for the node written itself), named in refusals.
    void SetTarget(kXml xml, kXmlItem item, const std::string* member);

    void WriteInt32(int32_t value) override;
    void WriteUInt32(uint32_t value) override;
    void WriteInt64(int64_t value) override;
    void WriteUInt64(uint64_t value) override;
    void WriteDouble(double value) override;
    void WriteBool(bool value) override;
    void WriteString(const char* value) override;
    void BeginArray() override;
    void EndArray() override;

private:
    // Appends one list element; outside a list calls setter(xml, item, value).
    template <typename Value, typename Setter>
    void Put(Value value, Setter setter);

    kXml xml = kNULL;
    kXmlItem item = kNULL;
    const std::string* member = nullptr;
    bool listMode = false;
    bool first = false;
    std::ostringstream list;
};

/*
 * Idle: each read uses the platform's typed getter on the element. After BeginArray the element's text is
 * cut at ","; each NextItem takes the next piece, and reads parse that piece with the standard stream
 * extraction of their type (a text that does not parse gives 0, or false). An empty piece ends the list.
 */
class XmlValueReader : public IValueReader
{
public:
    XmlValueReader();
    ~XmlValueReader() override;
    XmlValueReader(const XmlValueReader&) = delete;
    XmlValueReader& operator=(const XmlValueReader&) = delete;

    void SetSource(kXml xml, kXmlItem item);

    // Throws Ro::Exception(kERROR_FORMAT) when the text of the element or of any element below it is one XML
    // cannot hold, so that a tree is never filled with such a text, nor partly filled from an element holding
    // one.
    void CheckTexts(kXml xml, kXmlItem item);

    uint32_t ReadUInt32() override;
    int32_t ReadInt32() override;
    uint64_t ReadUInt64() override;
    int64_t ReadInt64() override;
    double ReadDouble() override;
    bool ReadBool() override;
    std::string ReadString() override;
    void BeginArray() override;
    bool NextItem() override;
    void EndArray() override;

private:
    enum class State
    {
        Idle,
        ListStarted,
        OnElement
    };

    template <typename Platform, typename Parsed, typename Getter>
    Platform Get(Getter getter);

    kXml xml = kNULL;
    kXmlItem item = kNULL;
    State state = State::Idle;
    Object<kString> text;
    kSize position = 0;
    Object<kString> element;
    std::istringstream parser; // in the classic locale, like the writer's list
};
} // namespace Ro::Properties

#endif
