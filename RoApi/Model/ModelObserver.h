// An observer: watches observables through filters and runs one bound update function when a filter of a
// marked observation says the change matters. An observer is itself observable, so observers form a graph.
#ifndef RO_API_MODEL_OBSERVER_H
#define RO_API_MODEL_OBSERVER_H

#include <RoApi/Model/ModelObservable.h>

#include <functional>
#include <map>

namespace Ro::Model
{
/*
 * Copies keep their original's observations (marks and filters) and are entered in each watched
 * observable's set; moves make the watched observables and the observers of this one name the new address.
 * Copy and move assignment first drop every link the target had.
 */
class RoApiExport ModelObserver : public ModelObservable
{
public:
    // One watched observable: marked by its notification, cleared when the observer next updates.
    struct Observation
    {
        bool dirty = false;
        std::function<bool()> filter;
    };

    ModelObserver() = default;
    ModelObserver(const ModelObserver& other);
    ModelObserver(ModelObserver&& other) noexcept;
    ModelObserver& operator=(const ModelObserver& other);
    ModelObserver& operator=(ModelObserver&& other) noexcept;
    ~ModelObserver() override;

    void BindUpdateFunction(std::function<void()> function);

    // Watches with a filter that always passes.
    void Observe(ModelObservable* observable);
    // Watches with the filter, replacing the filter and mark of an earlier observation of it.
    void Observe(ModelObservable* observable, std::function<bool()> filter);

protected:
    // Throws Ro::Exception(kERROR_STATE, "Cycle detected") when the observable already watches this observer,
    // directly or through other observers. Each observer is walked once, so a graph that holds a cycle
    // elsewhere is still walked to its end.
    void CycleCheck(ModelObservable* observable) const;

private:
    friend class ModelObservable;
    friend class UpdateNode;

    // Calls the filters of the marked observations, clearing the marks, and the update function when one
    // of them returned true.
    void UpdateInternal();

    void CopyObservedFrom(const ModelObserver& other);
    void TakeObservedFrom(ModelObserver& other);
    void DropObserved();

    std::map<ModelObservable*, Observation> observed;
    std::function<void()> updateFunction;
};
} // namespace Ro::Model

#endif
