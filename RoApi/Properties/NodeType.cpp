/*
 * Holds a fixed text as a value node that is written but not read: the constructor sets the
 * write-only flag, and SetWriteOnly refuses to clear it.
 */
#include <RoApi/Properties/NodeType.h>
#include <RoApi/Properties/Structure.h>

#include "PropertiesSupport.h"

#include <utility>

namespace Ro::Properties::Internal
{
NodeType::NodeType(std::string text) : text(std::move(text))
{
    // The base version is named because the override below only checks its argument and would
    // leave the flag unset.
    Node::SetWriteOnly(true);
}

// Moving the base first leaves other.text intact for the second initializer.
NodeType::NodeType(NodeType&& other) noexcept : ValueBase(std::move(other)), text(std::move(other.text))
{
}

const std::string& NodeType::Text() const
{
    return text;
}

void NodeType::CopyValues(const Node& other)
{
    const NodeType& source = dynamic_cast<const NodeType&>(other);

    if (&source != this)
        text = source.text;
    CopySchema(other);
}

void NodeType::SetWriteOnly(bool writeOnly)
{
    if (!writeOnly)
        RoPropertiesRaise(kERROR_UNSUPPORTED, "Ro::Properties::Internal::NodeType::SetWriteOnly");
}

void NodeType::Read(IValueReader&)
{
    RoPropertiesRaise(kERROR_UNIMPLEMENTED, "Ro::Properties::Internal::NodeType::Read");
}

void NodeType::Write(IValueWriter& writer) const
{
    writer.WriteString(text.c_str());
}
} // namespace Ro::Properties::Internal
