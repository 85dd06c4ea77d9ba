// The leaf of a property tree: a node holding one value or a list of values, which reads and writes
// itself. Concrete value types are the client's.
#ifndef RO_API_PROPERTIES_VALUE_BASE_H
#define RO_API_PROPERTIES_VALUE_BASE_H

#include <RoApi/Properties/Node.h>
#include <RoApi/Properties/ValueIo.h>

namespace Ro::Properties::Internal
{
class RoApiExport ValueBase : public Node, public IValueIo
{
public:
    ValueBase();
    ValueBase(ValueBase&& other) noexcept;
    ~ValueBase() override;

    void Accept(INodeVisitorConst& visitor) const override;
    void Accept(INodeVisitor& visitor) override;
};
} // namespace Ro::Properties::Internal

#endif
