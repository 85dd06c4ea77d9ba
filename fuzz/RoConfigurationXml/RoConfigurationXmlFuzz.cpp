// Reads arbitrary bytes as a configuration document into a tree whose dynamic list builds settings. Any
// input either reads or fails with Ro::Exception; whatever the tree then holds (a failed read keeps what it
// read) must meet the serializers' invariant: writing it either throws or gives a document that reads into a
// fresh tree and gives the same tree.
#include "ConfigurationFixture.h"

#include <RoApi/Configuration/XmlConfigurationSerializer.h>
#include <RoApi/Exceptions/Exception.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ConfigurationFixture;
    Tree tree;

    try
    {
        kXmlConfigurationSerializer(kNULL).DeSerialize(tree.root, std::vector<unsigned char>(data, data + size));
    }
    catch (const Ro::Exception&)
    {
    }

    if (!XmlReadsBack(tree))
        abort(); // what was written must read again, as the same tree
    return 0;
}
