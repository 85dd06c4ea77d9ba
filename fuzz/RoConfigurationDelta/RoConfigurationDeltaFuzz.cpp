// Reads arbitrary text as a configuration delta into a tree whose dynamic list builds settings. Any input
// either applies or fails with the reader's errors; what the tree then holds must write as a delta, and its
// XML either writes and reads back or fails cleanly.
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
    try
    {
        kXmlConfigurationSerializer xml(kNULL);
        Tree again;
        xml.DeSerialize(again.root, xml.Serialize(tree.root));
    }
    catch (const Ro::Exception&)
    {
        // the test tree takes any child name a delta gives, and not every name makes an XML element
    }
    return 0;
}
