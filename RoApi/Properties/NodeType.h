// The fixed text of a schema's "type" member ("object", "array"). Used inside the library only.
#ifndef RO_API_PROPERTIES_NODE_TYPE_H
#define RO_API_PROPERTIES_NODE_TYPE_H

#include <RoApi/Properties/ValueBase.h>

#include <string>

namespace Ro::Properties::Internal
{
// Write-only from construction: serializers write the text, deserializers never change it.
class NodeType : public ValueBase
{
public:
    explicit NodeType(std::string text);
    NodeType(NodeType&& other) noexcept;

    const std::string& Text() const;

    // The other node must be a NodeType (another kind raises the standard bad-cast exception).
    void CopyValues(const Node& other) override;
    // true is accepted and changes nothing; false raises kERROR_UNSUPPORTED.
    void SetWriteOnly(bool writeOnly) override;
    // Raises kERROR_UNIMPLEMENTED: the text is fixed.
    void Read(IValueReader& reader) override;
    void Write(IValueWriter& writer) const override;

private:
    std::string text;
};
} // namespace Ro::Properties::Internal

#endif
