/*
 * Lets a visitor tell a value leaf from the other node kinds: each Accept picks the Visit overload
 * by the static type of *this.
 */
#include <RoApi/Properties/ValueBase.h>

#include <utility>

namespace Ro::Properties::Internal
{
ValueBase::ValueBase() = default;

ValueBase::ValueBase(ValueBase&& other) noexcept : Node(std::move(other))
{
}

ValueBase::~ValueBase() = default;

void ValueBase::Accept(INodeVisitorConst& visitor) const
{
    visitor.Visit(*this);
}

void ValueBase::Accept(INodeVisitor& visitor)
{
    visitor.Visit(*this);
}
} // namespace Ro::Properties::Internal
