/*
 * Implements the part of an array that does not depend on the element type: the list of owned
 * structures, checked index access, iteration and visitor dispatch. The constructors tie the
 * schema's "type" entry to this object's `type` member, and Array changes the list through Items.
 */
#include <RoApi/Properties/ArrayBase.h>

#include "PropertiesSupport.h"

#include <utility>

namespace Ro::Properties::Internal
{
ArrayBase::ArrayBase() : type("array")
{
    RegisterSchema("type", type);
}

// The schema's "type" entry names the moved-from array's type member, so it is pointed at ours.
ArrayBase::ArrayBase(ArrayBase&& other) noexcept
    : Node(std::move(other)), type(std::move(other.type)), elements(std::move(other.elements))
{
    RebindSchemaEntry("type", type);
}

ArrayBase::~ArrayBase() = default;

void ArrayBase::Accept(INodeVisitorConst& visitor) const
{
    visitor.Visit(*this);
}

void ArrayBase::Accept(INodeVisitor& visitor)
{
    visitor.Visit(*this);
}

Structure* ArrayBase::At(size_t index)
{
    // The const view selects the const overload, which does the range check; without it this
    // method would call itself.
    return const_cast<Structure*>(std::as_const(*this).At(index));
}

const Structure* ArrayBase::At(size_t index) const
{
    // With three elements, indexes 0 to 2 pass and 3 raises; an empty array refuses every index.
    if (index >= elements.size())
        RoPropertiesRaise(kERROR_NOT_FOUND, "Ro::Properties::Internal::ArrayBase::At");
    return elements[index].get();
}

size_t ArrayBase::Count() const
{
    return elements.size();
}

ArrayBase::Elements::iterator ArrayBase::begin()
{
    return elements.begin();
}

ArrayBase::Elements::iterator ArrayBase::end()
{
    return elements.end();
}

ArrayBase::Elements::const_iterator ArrayBase::begin() const
{
    return elements.begin();
}

ArrayBase::Elements::const_iterator ArrayBase::end() const
{
    return elements.end();
}

ArrayBase::Elements& ArrayBase::Items()
{
    return elements;
}
} // namespace Ro::Properties::Internal
