// A typed value whose setters mark the reactive properties computed from it dirty.
#ifndef RO_API_MODEL_PROPERTY_H
#define RO_API_MODEL_PROPERTY_H

#include <RoApi/Model/PropertyBase.h>

#include <string>
#include <utility>

namespace Ro::Model
{
template <typename T>
class RoApiExport Property : public PropertyBase
{
public:
    Property() = default;
    explicit Property(const T& value) : value(value)
    {
    }
    Property(Property&& other) noexcept(std::is_nothrow_move_constructible_v<T>) = default;
    ~Property() override = default;

    virtual Property& Set(const T& newValue)
    {
        value = newValue;
        PropagateDirty();
        return *this;
    }

    virtual Property& operator=(const T& newValue)
    {
        return Set(newValue);
    }

    virtual const T& Get() const
    {
        return value;
    }

    // Marks the dependents first: the caller changes the value through the reference.
    virtual T& Modify()
    {
        PropagateDirty();
        return value;
    }

    virtual operator const T&() const
    {
        return Get();
    }

    virtual bool operator==(const Property& other) const
    {
        return static_cast<const T&>(other) == Get();
    }

    virtual bool operator==(const T& other) const
    {
        return other == Get();
    }

protected:
    T value{};
};

extern template class Property<int>;
extern template class Property<double>;
extern template class Property<std::string>;
} // namespace Ro::Model

#endif
