// A value that reactive properties may draw on: changing it marks every property computed from it dirty.
#ifndef RO_API_MODEL_PROPERTY_BASE_H
#define RO_API_MODEL_PROPERTY_BASE_H

#include <RoApi/RoApiDef.h>

#include <set>

namespace Ro::Model
{
class ReactivePropertyBase;

/*
 * Properties are moved, never copied. A move makes every dependent name the new address, and the moved-from
 * property keeps no link.
 */
class RoApiExport PropertyBase
{
public:
    PropertyBase() = default;
    PropertyBase(PropertyBase&& other) noexcept;
    PropertyBase(const PropertyBase&) = delete;
    PropertyBase& operator=(const PropertyBase&) = delete;
    // Removes this property from the sources of every dependent.
    virtual ~PropertyBase();

protected:
    // Marks every property downstream dirty, once each however many paths lead to it.
    void PropagateDirty();

private:
    friend class ReactivePropertyBase;

    std::set<ReactivePropertyBase*> dependents;
};
} // namespace Ro::Model

#endif
