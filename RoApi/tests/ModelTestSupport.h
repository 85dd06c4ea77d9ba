// Observers and reactive properties that record what the model makes them do, in one shared log.
#ifndef RO_API_TESTS_MODEL_TEST_SUPPORT_H
#define RO_API_TESTS_MODEL_TEST_SUPPORT_H

#include <RoApi/Configuration/Node.h>
#include <RoApi/Model/ModelObserver.h>
#include <RoApi/Model/ReactivePropertyBase.h>

#include <algorithm>
#include <string>
#include <vector>

using EventLog = std::vector<std::string>;

// The events in text order, for passes whose order of independent observers follows their addresses.
inline EventLog Sorted(EventLog log)
{
    std::sort(log.begin(), log.end());
    return log;
}

// A configuration node whose observer set a test can read.
struct WatchedNode : Ro::Configuration::Node
{
    using Ro::Model::ModelObservable::Observers;
};

/*
 * Logs "B:N" when its filter for the observable named N runs and "B!" when its update function runs. Filters
 * pass unless told otherwise. Filters and the update function hold the log and their labels, never the
 * observer itself, so an observer's copy may outlive it; a copy made with a new name logs its updates under it.
 */
class RecordingObserver : public Ro::Model::ModelObserver
{
public:
    RecordingObserver(std::string name, EventLog& log) : name(std::move(name)), log(&log)
    {
        BindLogging();
    }

    RecordingObserver(const RecordingObserver& original, std::string copyName)
        : ModelObserver(original), name(std::move(copyName)), log(original.log)
    {
        BindLogging();
    }

    RecordingObserver(RecordingObserver&& original, std::string newName)
        : ModelObserver(std::move(original)), name(std::move(newName)), log(original.log)
    {
        BindLogging();
    }

    void Watch(Ro::Model::ModelObservable& observable, const std::string& observableName, bool passes = true)
    {
        Observe(&observable, [log = log, label = name + ":" + observableName, passes] {
            log->push_back(label);
            return passes;
        });
    }

    // Logs updates under this observer's current name.
    void BindLogging()
    {
        BindUpdateFunction([log = log, label = name + "!"] { log->push_back(label); });
    }

    using Ro::Model::ModelObservable::Observers;
    using Ro::Model::ModelObserver::CycleCheck;

    std::string name;
    EventLog* log;
};

// Logs its name on every evaluation, clears its dirty mark and reports the change it is told to.
class RecordingReactive : public Ro::Model::ReactivePropertyBase
{
public:
    RecordingReactive(std::string name, EventLog& log) : name(std::move(name)), log(&log)
    {
    }

    RecordingReactive(RecordingReactive&&) = default;

    using Ro::Model::ReactivePropertyBase::CycleCheck;
    using Ro::Model::ReactivePropertyBase::RefreshSources;
    using Ro::Model::ReactivePropertyBase::RequiresUpdate;
    using Ro::Model::ReactivePropertyBase::Update;

    bool Dirty() const
    {
        return dirty;
    }

    void SetDirty(bool value)
    {
        dirty = value;
    }

    std::string name;
    EventLog* log;
    bool changes = true;

protected:
    bool Evaluate() override
    {
        log->push_back(name);
        dirty = false;
        return changes;
    }
};

#endif
