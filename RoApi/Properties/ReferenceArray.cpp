/*
 * Keeps a list of plain pointers to structures and never deletes them, so each structure must
 * outlive its entry's use. The indexed operations share one bounds check, and Add, Insert and
 * Remove tell the listeners while the element is in the list.
 */
#include <RoApi/Properties/ReferenceArray.h>

#include "PropertiesSupport.h"

#include <utility>

namespace Ro::Properties::Internal
{
ReferenceArray::ReferenceArray() = default;

ReferenceArray::ReferenceArray(ReferenceArray&& other) noexcept
    : Node(std::move(other)), elements(std::move(other.elements))
{
}

ReferenceArray::~ReferenceArray() = default;

// Overridden although empty: the base version raises, which would make copying a structure with
// such a member fail.
void ReferenceArray::CopyValues(const Node&)
{
}

void ReferenceArray::Accept(INodeVisitorConst& visitor) const
{
    visitor.Visit(*this);
}

void ReferenceArray::Accept(INodeVisitor& visitor)
{
    visitor.Visit(*this);
}

void ReferenceArray::Add(Structure* structure)
{
    // The pointer is not checked here, but a serializer's walk calls Accept through it, so it must
    // not be null by then.
    elements.push_back(structure);
    NotifyListeners();
}

void ReferenceArray::Insert(Structure* structure, size_t index)
{
    CheckIndex(index, "Ro::Properties::Internal::ReferenceArray::Insert");
    elements.insert(elements.begin() + (std::ptrdiff_t)index, structure);
    NotifyListeners();
}

void ReferenceArray::Remove(size_t index)
{
    // Checked first, so a bad index reaches no listener.
    CheckIndex(index, "Ro::Properties::Internal::ReferenceArray::Remove");
    NotifyListeners();
    elements.erase(elements.begin() + (std::ptrdiff_t)index);
}

void ReferenceArray::Pop()
{
    // pop_back on an empty vector is undefined.
    if (!elements.empty())
        elements.pop_back();
}

void ReferenceArray::Clear()
{
    elements.clear();
}

Structure* ReferenceArray::At(size_t index)
{
    CheckIndex(index, "Ro::Properties::Internal::ReferenceArray::At");
    return elements[index];
}

const Structure* ReferenceArray::At(size_t index) const
{
    CheckIndex(index, "Ro::Properties::Internal::ReferenceArray::At");
    return elements[index];
}

size_t ReferenceArray::Count() const
{
    return elements.size();
}

void ReferenceArray::CheckIndex(size_t index, const char* function) const
{
    // The caller passes its own name, so the exception names the operation that was called and not
    // this helper.
    if (index >= elements.size())
        RoPropertiesRaise(kERROR_NOT_FOUND, function);
}
} // namespace Ro::Properties::Internal
