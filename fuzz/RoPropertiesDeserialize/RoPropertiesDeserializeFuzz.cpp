// Arbitrary bytes parsed by the JSON library and by the platform's XML loader (input that parses as
// neither is skipped) and deserialized into a sample record, which is then written back. Only the
// deserializers' own failures may come out: the JSON library's type errors 302 and 304, its range error
// 401, and Ro::Exception; anything else ends the run. What the record writes as JSON must read into a fresh
// record without failing and write the same JSON again.
#include "SampleValues.h"

#include <Basis/Data/kXml.h>
#include <RoApi/Object.h>

#include <cstdint>
#include <cstdlib>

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

void FromXml(const uint8_t* data, size_t size)
{
    Ro::Object<kXml> xml;
    if (kXml_LoadBytes(&xml, data, size, kNULL) != kOK)
        return;

    Record record;
    XmlSerializer serializer;
    Expected([&] { serializer.Deserialize(record, xml.Get(), kXml_Root(xml.Get())); });

    Ro::Object<kXml> written;
    Ro::Test(kXml_Construct(&written, kNULL));
    kXmlItem root = kNULL;
    Ro::Test(kXml_AddItem(written.Get(), kNULL, "Record", &root));
    serializer.Serialize(record, written.Get(), root);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FromJson(data, size);
    FromXml(data, size);
    return 0;
}
