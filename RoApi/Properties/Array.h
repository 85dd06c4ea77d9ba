// The element-typed array: an ArrayBase whose elements are default-constructed structures of one type.
#ifndef RO_API_PROPERTIES_ARRAY_H
#define RO_API_PROPERTIES_ARRAY_H

#include <RoApi/Properties/ArrayBase.h>

#include <concepts>
#include <memory>

namespace Ro::Properties
{
// Creates, removes and hands out the elements of an array that the base holds as pointers to
// Structure. Resize and Add put in objects of type Element, which is what lets operator[] cast
// back without a runtime check.
template <typename Element>
    requires std::derived_from<Element, Structure> && std::default_initializable<Element>
class Array : public Internal::ArrayBase
{
public:
    void Resize(size_t count) override
    {
        if (count < Items().size())
            Items().resize(count);
        // With room reserved first, push_back does not reallocate; going from three elements to
        // five keeps the three and adds two.
        Items().reserve(count);
        while (Items().size() < count)
            Items().push_back(std::make_unique<Element>());
    }

    Structure& Add() override
    {
        return *Items().emplace_back(std::make_unique<Element>());
    }

    void Remove(size_t index) override
    {
        // Called for its range check: erase needs an index below the count.
        At(index);
        Items().erase(Items().begin() + (std::ptrdiff_t)index);
    }

    Element& operator[](size_t index)
    {
        return static_cast<Element&>(*At(index));
    }

    const Element& operator[](size_t index) const
    {
        return static_cast<const Element&>(*At(index));
    }
};
} // namespace Ro::Properties

#endif
