/*
 * Defines the data a raw node owns: an item handle together with a reference that keeps its
 * document alive.
 */
#include <RoApi/Configuration/RawNode.h>

namespace Ro::Configuration
{
RawNodeData::~RawNodeData() = default;

XmlNodeData::XmlNodeData(Object<kXml> xml, kXmlItem item) : xml(std::move(xml)), item(item)
{
}

RawNode::RawNode(const std::string& name) : Node(name)
{
}

void RawNode::SetData(std::unique_ptr<RawNodeData> newData)
{
    data = std::move(newData);
}
} // namespace Ro::Configuration
