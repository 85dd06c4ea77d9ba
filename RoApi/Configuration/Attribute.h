// A named setting that hangs on a node and is written as an XML attribute of the node's element.
#ifndef RO_API_CONFIGURATION_ATTRIBUTE_H
#define RO_API_CONFIGURATION_ATTRIBUTE_H

#include <RoApi/Configuration/NodeBase.h>

namespace Ro::Configuration
{
/*
 * Attributes are write-only from construction (the XML reader leaves them alone until told otherwise) and
 * pending: the delta writer writes a pending, active attribute. An attribute that is not active is never
 * written.
 */
class RoApiExport Attribute : public NodeBase
{
public:
    Attribute();
    explicit Attribute(const std::string& name);
    Attribute(Attribute&& other) noexcept = default;
    ~Attribute() override = default;

    // Pending and active.
    bool RequiresSerialization() const override;
    // Clears pending.
    void SetSerialized() override;

protected:
    // Marks the owner node as needing serialization (nothing without an owner).
    virtual void NotifyParent();

public:
    virtual std::string Format() const = 0;
    virtual void Parse(const std::string& text) = 0;

    // Called after each assignment of the value.
    void BindUpdateCallback(const std::function<void()>& callback);

    bool IsActive() const
    {
        return active;
    }

protected:
    std::function<void()> updateCallback;
    bool pending = true;

private:
    friend class ContainerBase;

    bool active = true;
};
} // namespace Ro::Configuration

#endif
