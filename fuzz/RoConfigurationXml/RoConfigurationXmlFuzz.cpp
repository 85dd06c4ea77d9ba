// Reads arbitrary bytes as a configuration document into a tree whose dynamic list builds settings. Any
// input either reads or fails with Ro::Exception; a tree that read must write again, and what it writes must
// read into a fresh tree.
#include "ConfigurationFixture.h"

#include <RoApi/Configuration/XmlConfigurationSerializer.h>
#include <RoApi/Exceptions/Exception.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ConfigurationFixture;
    Tree tree;
    kXmlConfigurationSerializer xml(kNULL);

    try
    {
        xml.DeSerialize(tree.root, std::vector<unsigned char>(data, data + size));
    }
    catch (const Ro::Exception&)
    {
        return 0;
    }

    const std::vector<unsigned char> written = xml.Serialize(tree.root);
    Tree again;
    try
    {
        xml.DeSerialize(again.root, written);
    }
    catch (const Ro::Exception&)
    {
        abort(); // what was written must read again
    }
    return 0;
}
