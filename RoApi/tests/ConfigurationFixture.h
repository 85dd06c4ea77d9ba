// A small configuration tree of every kind of node, shared by the serializer tests, fuzz targets and
// benchmarks: root "Configuration" holding A (attribute unit="mm", value V "5"), the dynamic list D of
// settings, and the raw node R.
#ifndef RO_API_TESTS_CONFIGURATION_FIXTURE_H
#define RO_API_TESTS_CONFIGURATION_FIXTURE_H

#include <RoApi/Configuration/Container.h>
#include <RoApi/Configuration/DynamicContainerBase.h>
#include <RoApi/Configuration/RawNode.h>
#include <RoApi/Configuration/Value.h>
#include <RoApi/Configuration/XmlConfigurationSerializer.h>
#include <RoApi/Exceptions/Exception.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ConfigurationFixture
{
using namespace Ro::Configuration;
using TextAttribute = ValueAttribute<std::string>;

// A text value with a "unit" attribute that documents may set.
class Setting : public Value<std::string>
{
public:
    explicit Setting(const std::string& name = "", const std::string& text = "") : Value<std::string>(name, text)
    {
        RegisterAttribute(unit, "unit");
        unit.SetWriteOnly(false);
    }

    TextAttribute unit;
};

// A dynamic list that builds a Setting for every element it is asked for, and records the requests.
class SettingList : public DynamicContainerBase
{
public:
    explicit SettingList(const std::string& name) : DynamicContainerBase(name)
    {
    }

    Node& Create(const std::string& name, const int& id, std::map<std::string, std::string> attributes) override
    {
        created.push_back(Key(name, id, ChildIdName()));
        createdAttributes.push_back(attributes);
        return Add(std::make_unique<Setting>(), name, id);
    }

    Setting& Item(size_t index)
    {
        return dynamic_cast<Setting&>(At(index));
    }

    std::vector<Key> created;
    std::vector<std::map<std::string, std::string>> createdAttributes;
};

class Group : public Container
{
public:
    explicit Group(const std::string& name) : Container(name)
    {
        RegisterAttribute(unit, "unit");
        unit = "mm";
    }

    TextAttribute unit;
};

struct Tree
{
    RootContainer root;
    Group a{"A"};
    Value<std::string> v{"V", "5"};
    SettingList d{"D"};
    RawNode r{"R"};

    Tree()
    {
        root.Register(a);
        a.Register(v);
        root.Register(d);
        root.Register(r);
    }

    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;
};

inline std::vector<unsigned char> Bytes(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

inline std::string Text(const std::vector<unsigned char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// What the tree writes as XML, or nothing when the write throws Ro::Exception.
inline std::optional<std::string> XmlOf(RootContainer& root)
{
    try
    {
        return Text(kXmlConfigurationSerializer(kNULL).Serialize(root));
    }
    catch (const Ro::Exception&)
    {
        return std::nullopt;
    }
}

// The serializers' invariant: Serialize either throws or writes bytes that DeSerialize accepts into a fresh
// tree, which gives the same tree (it writes the same bytes again). The tree's nodes are marked written.
inline bool XmlReadsBack(Tree& tree)
{
    const std::optional<std::string> written = XmlOf(tree.root);
    if (!written)
        return true;

    Tree again;
    // A's unit is write-only: written, never read (a delta may have changed it), so the fresh tree starts with
    // the tree's.
    again.a.unit = tree.a.unit.Get();
    try
    {
        kXmlConfigurationSerializer(kNULL).DeSerialize(again.root, Bytes(*written));
    }
    catch (const Ro::Exception&)
    {
        return false;
    }
    return XmlOf(again.root) == written;
}
} // namespace ConfigurationFixture

#endif
