// Arbitrary bytes parsed by the JSON library and by the platform's XML loader (input that parses as
// neither is skipped) and deserialized into a sample record, which is then written back. Only the
// deserializers' own failures may come out: the JSON library's type errors 302 and 304, its range error
// 401, and Ro::Exception; anything else ends the run. What the record writes, in either form, must read into
// a fresh record without failing and write the same again (the XML list form keeps six digits of a double and
// ends a list at an empty element: what it writes is already in that form, so it too reads back as written).
#include "SampleValues.h"

#include <Basis/Data/kXml.h>
#include <RoApi/Object.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

using namespace RoPropertiesTest;

namespace
{
template <typename Call>
void Expected(Call&& call)
{
    try
    {
        call();
    }
    catch (const Ro::Exception&)
    {
    }
    catch (const nlohmann::json::exception& error)
    {
        if (error.id != 302 && error.id != 304 && error.id != 401)
            abort();
    }
}

void FromJson(const uint8_t* data, size_t size)
{
    nlohmann::json value = nlohmann::json::parse(data, data + size, nullptr, false);
    if (value.is_discarded())
        return;

    Record record;
    JsonSerializer serializer;
    Expected([&] { serializer.Deserialize(record, value); });
    const nlohmann::json written = serializer.Serialize(record);

    Record again;
    serializer.Deserialize(again, written);
    if (serializer.Serialize(again).dump() != written.dump())
        abort(); // what was written reads back into another record
}

// The record written into a new document, and that document's text.
std::pair<Ro::Object<kXml>, std::string> Written(const Record& record)
{
    Ro::Object<kXml> written;
    Ro::Test(kXml_Construct(&written, kNULL));
    kXmlItem root = kNULL;
    Ro::Test(kXml_AddItem(written.Get(), kNULL, "Record", &root));
    XmlSerializer().Serialize(record, written.Get(), root);

    Ro::Object<kString> text;
    Ro::Test(kString_Construct(&text, "", kNULL));
    Ro::Test(kXml_ToString(written.Get(), text.Get()));
    return {written, std::string(kString_Chars(text.Get()), kString_Length(text.Get()))};
}

void FromXml(const uint8_t* data, size_t size)
{
    Ro::Object<kXml> xml;
    if (kXml_LoadBytes(&xml, data, size, kNULL) != kOK)
        return;

    Record record;
    XmlSerializer serializer;
    Expected([&] { serializer.Deserialize(record, xml.Get(), kXml_Root(xml.Get())); });
    const auto [written, text] = Written(record);

    Record again;
    serializer.Deserialize(again, written.Get(), kXml_Root(written.Get()));
    if (Written(again).second != text)
        abort(); // what was written reads back into another record
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FromJson(data, size);
    FromXml(data, size);
    return 0;
}
