#include <RoApi/Model/ModelObservable.h>
#include <RoApi/Model/ModelObserver.h>
#include <RoApi/Model/RenameEntry.h>

#include <utility>

namespace Ro::Model
{
ModelObservable::ModelObservable(const ModelObservable& other)
{
    CopyLinksFrom(other);
}

ModelObservable::ModelObservable(ModelObservable&& other) noexcept
{
    TakeLinksFrom(other);
}

ModelObservable& ModelObservable::operator=(const ModelObservable& other)
{
    if (this != &other)
    {
        DropLinks();
        CopyLinksFrom(other);
    }
    return *this;
}

ModelObservable& ModelObservable::operator=(ModelObservable&& other) noexcept
{
    if (this != &other)
    {
        DropLinks();
        TakeLinksFrom(other);
    }
    return *this;
}

ModelObservable::~ModelObservable()
{
    DropLinks();
}

void ModelObservable::NotifyObservers()
{
    for (ModelObserver* observer : observers)
        observer->observed[this].dirty = true;
}

// Each observer of the original watches the copy too, with the original's filter and no mark. A copy that
// fails half-way leaves no link behind.
void ModelObservable::CopyLinksFrom(const ModelObservable& other)
{
    try
    {
        for (ModelObserver* observer : other.observers)
        {
            auto original = observer->observed.find(const_cast<ModelObservable*>(&other));

            observers.insert(observer);
            ModelObserver::Observation& entry = observer->observed[this];
            entry.dirty = false;
            if (original != observer->observed.end())
                entry.filter = original->second.filter;
        }
    }
    catch (...)
    {
        DropLinks();
        throw;
    }
}

// The observers' entries for the other observable are moved, marks and filters included, to this one.
void ModelObservable::TakeLinksFrom(ModelObservable& other)
{
    observers = std::move(other.observers);
    other.observers.clear();
    for (ModelObserver* observer : observers)
        RenameEntry(observer->observed, &other, this);
}

void ModelObservable::DropLinks()
{
    for (ModelObserver* observer : observers)
        observer->observed.erase(this);
    observers.clear();
}
} // namespace Ro::Model
