// A value computed from source properties; reading it brings the reactive properties it draws on up to date
// first, in dependency order.
#ifndef RO_API_MODEL_REACTIVE_PROPERTY_BASE_H
#define RO_API_MODEL_REACTIVE_PROPERTY_BASE_H

#include <RoApi/Model/PropertyBase.h>

namespace Ro::Model
{
/*
 * Derived classes compute the value in Evaluate and decide when to clear `dirty`. A move makes the sources
 * and the dependents name the new address; the moved-from property keeps no link.
 */
class RoApiExport ReactivePropertyBase : public PropertyBase
{
public:
    ReactivePropertyBase() = default;
    ReactivePropertyBase(ReactivePropertyBase&& other) noexcept;
    // Removes this property from the dependents of every source.
    ~ReactivePropertyBase() override;

    // Links the source both ways (once, however often it is added). No cycle check, nothing marked dirty.
    ReactivePropertyBase& AddSource(PropertyBase* source);

protected:
    // Computes the value; true when it changed.
    virtual bool Evaluate() = 0;
    // Dirty, or without sources (then always evaluated).
    virtual bool RequiresUpdate();

    // Evaluates the sources that need it, then this property, and marks the dependents when it changed.
    void Update();
    // Evaluates, each once and after what it draws on, the reactive properties behind this one that require
    // an update; this property itself is left to Update. A cycle among sources ends the walk where it closes.
    void RefreshSources();
    // Throws Ro::Exception(kERROR_STATE, "Cycle detected") when the source already draws on this property.
    // Each property is walked once, so a graph that holds a cycle elsewhere is still walked to its end.
    void CycleCheck(PropertyBase* source) const;

    bool dirty = true;

private:
    friend class PropertyBase;

    std::set<PropertyBase*> sources;
};
} // namespace Ro::Model

#endif
