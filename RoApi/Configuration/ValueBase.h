// A leaf of a configuration tree: a node whose value is written as its element's text.
#ifndef RO_API_CONFIGURATION_VALUE_BASE_H
#define RO_API_CONFIGURATION_VALUE_BASE_H

#include <RoApi/Configuration/Node.h>

namespace Ro::Configuration
{
class RoApiExport ValueBase : public Node
{
public:
    ValueBase() = default;
    explicit ValueBase(const std::string& name);
    ValueBase(ValueBase&& other) noexcept = default;

    // The node's flag or a value parsed since the last serialization.
    bool RequiresSerialization() const override;
    void SetSerialized() override;

    virtual std::string Format() const = 0;
    virtual void Parse(const std::string& text) = 0;

    bool ValueUpdated() const
    {
        return valueUpdated;
    }

protected:
    // Set by parsing a value, cleared by SetSerialized.
    bool valueUpdated = true;
};
} // namespace Ro::Configuration

#endif
