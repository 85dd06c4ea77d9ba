// A node whose content the tree does not model: it keeps what was read for it and writes it back unchanged.
#ifndef RO_API_CONFIGURATION_RAW_NODE_H
#define RO_API_CONFIGURATION_RAW_NODE_H

#include <Basis/Data/kXml.h>
#include <RoApi/Configuration/Node.h>
#include <RoApi/Object.h>

#include <memory>

namespace Ro::Configuration
{
// What a raw node holds; the serializer that read it knows its kind.
class RoApiExport RawNodeData
{
public:
    virtual ~RawNodeData();
};

// An element of an XML document; the document is shared with every other holder.
class RoApiExport XmlNodeData : public RawNodeData
{
public:
    XmlNodeData(Object<kXml> xml, kXmlItem item);
    // Copies share the document (one more reference); assignment gives back the reference it held, and a
    // failure of that is raised through Ro::Test.
    XmlNodeData(const XmlNodeData& other) = default;
    XmlNodeData(XmlNodeData&& other) noexcept = default;
    XmlNodeData& operator=(const XmlNodeData& other) = default;
    XmlNodeData& operator=(XmlNodeData&& other) = default;
    ~XmlNodeData() override = default;

    const Object<kXml>& GetXml() const
    {
        return xml;
    }

    kXmlItem GetItem() const
    {
        return item;
    }

private:
    Object<kXml> xml;
    kXmlItem item;
};

class RoApiExport RawNode : public Node
{
public:
    RawNode() = default;
    explicit RawNode(const std::string& name);
    RawNode(RawNode&& other) noexcept = default;

    // Null when there is none.
    RawNodeData* Data() const
    {
        return data.get();
    }

    // Replaces the data; the previous data is destroyed.
    void SetData(std::unique_ptr<RawNodeData> newData);

private:
    std::unique_ptr<RawNodeData> data;
};
} // namespace Ro::Configuration

#endif
