/*
 * Keeps the links between an observer and what it watches, and runs its update. A link lives in
 * two places, the `observed` map here and the observable's `observers` set, and Observe, copy,
 * move and destruction change both. A notification marks a map entry; UpdateInternal later reads
 * and clears the marks and decides whether the bound function runs. CycleCheck walks the same maps
 * without changing them.
 */
#include <RoApi/Exceptions/Exception.h>
#include <RoApi/Model/AddressTable.h>
#include <RoApi/Model/ModelObserver.h>
#include <RoApi/Model/RenameEntry.h>

#include <utility>
#include <vector>

namespace Ro::Model
{
ModelObserver::ModelObserver(const ModelObserver& other) : ModelObservable(other), updateFunction(other.updateFunction)
{
    CopyObservedFrom(other);
}

ModelObserver::ModelObserver(ModelObserver&& other) noexcept
    : ModelObservable(std::move(other)), updateFunction(std::move(other.updateFunction))
{
    // The base move above took the links to the other's own observers and left its `observed` map
    // alone, so that map is still whole here.
    TakeObservedFrom(other);
}

ModelObserver& ModelObserver::operator=(const ModelObserver& other)
{
    if (this != &other)
    {
        DropObserved();
        ModelObservable::operator=(other);
        CopyObservedFrom(other);
        updateFunction = other.updateFunction;
    }
    return *this;
}

ModelObserver& ModelObserver::operator=(ModelObserver&& other) noexcept
{
    if (this != &other)
    {
        DropObserved();
        ModelObservable::operator=(std::move(other));
        TakeObservedFrom(other);
        updateFunction = std::move(other.updateFunction);
    }
    return *this;
}

ModelObserver::~ModelObserver()
{
    DropObserved();
}

void ModelObserver::BindUpdateFunction(std::function<void()> function)
{
    updateFunction = std::move(function);
}

void ModelObserver::Observe(ModelObservable* observable)
{
    Observe(observable, [] { return true; });
}

void ModelObserver::Observe(ModelObservable* observable, std::function<bool()> filter)
{
    Observation& entry = observed[observable];

    observable->observers.insert(this);
    entry.dirty = false;
    entry.filter = std::move(filter);
}

void ModelObserver::CycleCheck(ModelObservable* observable) const
{
    std::vector<ModelObservable*> stack{observable};
    ScratchTable<bool> walked;

    while (!stack.empty())
    {
        auto* observer = dynamic_cast<ModelObserver*>(stack.back());

        stack.pop_back();
        if (observer == nullptr || !walked->Insert(observer))
            continue;
        // If A observes B, B.CycleCheck(&A) starts at A, reaches B through A's map and throws
        // here.
        if (observer == this)
            throw Exception(kERROR_STATE, "Cycle detected");
        for (const auto& entry : observer->observed)
            stack.push_back(entry.first);
    }
}

void ModelObserver::UpdateInternal()
{
    bool passed = false;

    for (auto& [observable, entry] : observed)
    {
        if (!entry.dirty)
            continue;
        bool result = entry.filter();
        // Cleared after the filter returns, so a filter that throws leaves its mark set for a
        // later update.
        entry.dirty = false;
        // The filter has already run, so an earlier true result does not skip the later marked
        // ones; if two pass, the function still runs once.
        passed = passed || result;
    }
    if (passed)
        updateFunction();
}

// A copy that fails half-way leaves no link behind.
void ModelObserver::CopyObservedFrom(const ModelObserver& other)
{
    try
    {
        observed = other.observed;
        for (auto& entry : observed)
            entry.first->observers.insert(this);
    }
    catch (...)
    {
        // Entries the loop did not reach have no link yet; erasing an absent pointer from a set
        // does nothing, so the whole map can be dropped.
        DropObserved();
        throw;
    }
}

// The watched observables' set entries are renamed in place, so a move allocates nothing.
void ModelObserver::TakeObservedFrom(ModelObserver& other)
{
    observed = std::move(other.observed);
    other.observed.clear();
    for (auto& entry : observed)
        RenameEntry(entry.first->observers, &other, this);
}

void ModelObserver::DropObserved()
{
    for (auto& entry : observed)
        entry.first->observers.erase(this);
    observed.clear();
}
} // namespace Ro::Model
