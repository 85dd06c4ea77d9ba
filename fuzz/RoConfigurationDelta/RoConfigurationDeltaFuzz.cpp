// Reads arbitrary text as a configuration delta into a tree whose dynamic list builds settings. Any input
// either applies or fails with the reader's errors. Whatever the tree then holds must meet the serializers'
// invariant, for both writers: its delta either throws or applies to a replica of the tree as it was before
// the input and gives the same tree; its XML either throws or reads into a fresh tree and gives the same tree.
// A child added and removed between two writes is in neither form; one replaced under its key is removed, then
// added. What "the same tree" takes in for a delta is told at Contents below.
#include "ConfigurationFixture.h"

#include <RoApi/Configuration/DeltaConfigSerializer.h>
#include <RoApi/Exceptions/Exception.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace
{
using namespace ConfigurationFixture;

// What a delta carries of the test tree: V's value and D's children by key with their values and units. Not
// carried, and so left out: the order of D's children (a delta lists them in key order), and A's unit, written
// before the input: an attribute line of the input is parsed into it, and parsing does not mark an attribute
// for writing.
std::map<Key, std::pair<std::string, std::string>> Children(SettingList& list)
{
    std::map<Key, std::pair<std::string, std::string>> children;
    for (size_t index = 0; index < list.Count(); ++index)
        children[list.At(index).GetKey()] = {list.Item(index).Get(), list.Item(index).unit.Get()};
    return children;
}

std::pair<std::string, std::map<Key, std::pair<std::string, std::string>>> Contents(Tree& tree)
{
    return {tree.v.Get(), Children(tree.d)};
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Tree tree, replica;
    DeltaConfigSerializer delta(kNULL);
    delta.Serialize(tree.root);
    delta.Serialize(replica.root);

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

    std::vector<unsigned char> lines;
    bool written = true;
    try
    {
        lines = delta.Serialize(tree.root);
    }
    catch (const Ro::Exception&)
    {
        written = false; // a name the delta cannot carry
    }
    if (written)
    {
        try
        {
            delta.DeSerialize(replica.root, lines);
        }
        catch (...)
        {
            abort(); // what was written must apply
        }
        if (Contents(replica) != Contents(tree))
            abort(); // and give the same tree
    }

    if (!XmlReadsBack(tree))
        abort(); // what was written must read again, as the same tree
    return 0;
}
