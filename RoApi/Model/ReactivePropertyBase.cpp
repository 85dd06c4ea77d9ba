/*
 * Computes values on demand from linked sources. Update does nothing unless the property requires
 * it; otherwise RefreshSources first evaluates the stale reactive properties behind it, then
 * Evaluate runs here, and a changed value marks the dependents dirty. AddSource, move and
 * destruction keep `sources` and the sources' `dependents` in step. Both graph walks use explicit
 * stacks, so a long chain does not deepen the call stack.
 */
#include <RoApi/Exceptions/Exception.h>
#include <RoApi/Model/AddressTable.h>
#include <RoApi/Model/ReactivePropertyBase.h>
#include <RoApi/Model/RenameEntry.h>

#include <utility>
#include <vector>

namespace Ro::Model
{
ReactivePropertyBase::ReactivePropertyBase(ReactivePropertyBase&& other) noexcept
    : PropertyBase(std::move(other)), dirty(other.dirty), sources(std::move(other.sources))
{
    other.sources.clear();
    for (PropertyBase* source : sources)
        RenameEntry(source->dependents, &other, this);
}

ReactivePropertyBase::~ReactivePropertyBase()
{
    for (PropertyBase* source : sources)
        source->dependents.erase(this);
}

ReactivePropertyBase& ReactivePropertyBase::AddSource(PropertyBase* source)
{
    sources.insert(source);
    try
    {
        source->dependents.insert(this);
    }
    catch (...)
    {
        // Takes back the first half, so a failed insert leaves no one-sided link.
        sources.erase(source);
        throw;
    }
    return *this;
}

bool ReactivePropertyBase::RequiresUpdate()
{
    // Without sources there is no link through which PropagateDirty could mark this property, so
    // it counts as out of date whatever `dirty` says.
    return dirty || sources.empty();
}

void ReactivePropertyBase::Update()
{
    if (!RequiresUpdate())
        return;

    RefreshSources();
    if (Evaluate())
        PropagateDirty();
}

void ReactivePropertyBase::RefreshSources()
{
    if (sources.empty())
        return;

    if (!RequiresUpdate())
        return;

    // Each stack entry remembers where the search for an unvisited source goes on; sources found visited
    // stay visited, so the search never looks back. A source that needs no update is only marked visited:
    // what lies behind it is not walked.
    struct Pending
    {
        ReactivePropertyBase* property;
        std::set<PropertyBase*>::const_iterator next;
    };
    std::vector<Pending> stack{{this, sources.cbegin()}};
    ScratchTable<bool> visited;
    std::vector<ReactivePropertyBase*> order;

    visited->Insert(this);
    while (!stack.empty())
    {
        // A push_back may move the stack's storage, so this reference is not used after the push
        // at the end of the loop body.
        Pending& top = stack.back();
        const std::set<PropertyBase*>& own = top.property->sources;

        while (top.next != own.end() && visited->Contains(*top.next))
            ++top.next;
        if (top.next == own.end())
        {
            // No unvisited source is left, so the property follows what it draws on: if this one
            // draws on B and B on C, both stale, the order is C, B, this.
            order.push_back(top.property);
            stack.pop_back();
            continue;
        }

        PropertyBase* source = *top.next;
        visited->Insert(source);
        auto* reactive = dynamic_cast<ReactivePropertyBase*>(source);
        if (reactive != nullptr && reactive->RequiresUpdate())
            stack.push_back({reactive, reactive->sources.cbegin()});
    }

    for (ReactivePropertyBase* property : order)
    {
        if (property != this)
            property->Evaluate();
    }
}

void ReactivePropertyBase::CycleCheck(PropertyBase* source) const
{
    std::vector<PropertyBase*> stack{source};
    ScratchTable<bool> walked;

    while (!stack.empty())
    {
        auto* reactive = dynamic_cast<ReactivePropertyBase*>(stack.back());

        stack.pop_back();
        if (reactive == nullptr || !walked->Insert(reactive))
            continue;
        if (reactive == this)
            throw Exception(kERROR_STATE, "Cycle detected");
        for (PropertyBase* next : reactive->sources)
            stack.push_back(next);
    }
}
} // namespace Ro::Model
