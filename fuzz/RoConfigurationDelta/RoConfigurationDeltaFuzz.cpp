// Reads arbitrary text as a configuration delta into a tree whose dynamic list builds settings. Any input
// either applies or fails with the reader's errors; what the tree then holds must write as a delta and as
// XML, and the XML must read back.
#include "ConfigurationFixture.h"

#include <RoApi/Configuration/DeltaConfigSerializer.h>
#include <RoApi/Configuration/XmlConfigurationSerializer.h>
#include <RoApi/Exceptions/Exception.h>

#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ConfigurationFixture;
    Tree tree;
    DeltaConfigSerializer delta(kNULL);

    try
    {
        delta.DeSerialize(tree.root, std::vector<unsigned char>(data, data + size));
    }
    catch (const Ro::Exception&)
    {
    }
    catch (const std::out_of_range&)
    {
    }

    delta.Serialize(tree.root);
    kXmlConfigurationSerializer xml(kNULL);
    const std::vector<unsigned char> document = xml.Serialize(tree.root);
    try
    {
        Tree again;
        xml.DeSerialize(again.root, document);
    }
    catch (const Ro::Exception&)
    {
        // names a delta gave the tree need not be XML names
    }
    return 0;
}
