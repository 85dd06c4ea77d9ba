// Something that observers watch: it marks the entries its observers hold for it when it changes.
#ifndef RO_API_MODEL_OBSERVABLE_H
#define RO_API_MODEL_OBSERVABLE_H

#include <RoApi/RoApiDef.h>

#include <set>

namespace Ro::Model
{
class ModelObserver;
class UpdateNode;
class UpdateRootNode;

/*
 * An observable lists its observers by address; each observer holds an entry (mark and filter) for every
 * observable it watches. Both sides of a link are kept together: copying an observable enters the copy in
 * the map of every observer of the original, with the filter the original has there and unmarked; moving
 * one makes its observers name the new address; destroying one removes its entries. Copy assignment first
 * drops the links the target had.
 */
class RoApiExport ModelObservable
{
public:
    ModelObservable() = default;
    ModelObservable(const ModelObservable& other);
    ModelObservable(ModelObservable&& other) noexcept;
    ModelObservable& operator=(const ModelObservable& other);
    ModelObservable& operator=(ModelObservable&& other) noexcept;
    virtual ~ModelObservable();

protected:
    const std::set<ModelObserver*>& Observers() const
    {
        return observers;
    }

    // Marks this observable's entry in every observer's map (an observer without one gets one with an
    // empty filter).
    void NotifyObservers();

private:
    friend class ModelObserver;
    friend class UpdateNode;
    friend class UpdateRootNode;

    void CopyLinksFrom(const ModelObservable& other);
    void TakeLinksFrom(ModelObservable& other);
    void DropLinks();

    std::set<ModelObserver*> observers;
};
} // namespace Ro::Model

#endif
