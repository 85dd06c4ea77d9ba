// The observable model and its update pass: who runs, in which order, and what a pass refuses.
#include "ModelTestSupport.h"

#include <RoApi/Exceptions/Exception.h>
#include <RoApi/Model/Updater.h>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

using Ro::Model::ModelObserver;
using Ro::Model::Updater;

namespace
{
// One node and three observers; members lie at rising addresses, so address order is N, B, C, D.
struct Graph
{
    // Declared first so that it is constructed before the observers that are handed it, and
    // destroyed after them.
    EventLog log;
    WatchedNode n;
    RecordingObserver b{"B", log};
    RecordingObserver c{"C", log};
    RecordingObserver d{"D", log};

    // The cast gives both branches one common type; a WatchedNode and a RecordingObserver would
    // not otherwise fit in one conditional.
    Ro::Model::ModelObservable& Observable(char name)
    {
        return name == 'N' ? static_cast<Ro::Model::ModelObservable&>(n) : Observer(name);
    }

    // Every name other than 'B' and 'C' yields D, so a mistyped letter in a link table silently
    // links D.
    RecordingObserver& Observer(char name)
    {
        return name == 'B' ? b : name == 'C' ? c : d;
    }

    // Only n is handed to the updater, so an observer takes part in the pass only if its links
    // lead back to n.
    void Pass()
    {
        Updater updater;
        updater.Add(&n);
        updater.Update();
    }
};

struct Link
{
    char watcher;
    char watched;
    // The answer the link's filter gives. With false the filter is still logged, as in "B:N", but
    // it does not let the watcher's update function run.
    bool passes = true;
};

struct PassCase
{
    // Also serves as the test's name suffix, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::vector<Link> links;
    EventLog expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PassCase; without it a failing case is printed as raw bytes.
void PrintTo(const PassCase& pass, std::ostream* out)
{
    *out << pass.name;
}

class UpdatePass : public testing::TestWithParam<PassCase>
{
};

// Passes only if the check throws the cycle error. ADD_FAILURE records a failure without throwing,
// so a check that returns normally is reported too, while exceptions of other types leave the
// function and fail the test.
void ExpectCycleError(const std::function<void()>& check)
{
    try
    {
        check();
        ADD_FAILURE() << "no cycle reported";
    }
    catch (const Ro::Exception& error)
    {
        EXPECT_EQ(error.Status(), kERROR_STATE);
        EXPECT_STREQ(error.what(), "Cycle detected");
    }
}
} // namespace

TEST_P(UpdatePass, RunsEachObserverOnceAfterWhatItWatches)
{
    Graph graph;
    // The watched letter doubles as the entry's label, so "C:B" in the log is C's filter for its
    // entry on B.
    for (const Link& link : GetParam().links)
        graph.Observer(link.watcher).Watch(graph.Observable(link.watched), std::string(1, link.watched), link.passes);

    graph.Pass();

    EXPECT_EQ(graph.log, GetParam().expected);
    // A node starts out changed (WithoutNodesChangesNothing relies on it), so a cleared flag here
    // is the work of the pass.
    EXPECT_FALSE(graph.n.HasChanged());
}

// In the expected logs "B:N" is a filter call and "B!" an update. An observer with several entries
// has each filter run even after one has passed: C watching N and B logs "C:N", "C:B" and then a
// single "C!". Where B and C watch each other, B runs first from N and its entry on C leaves no
// "B:C", so the cycle ends after one round.
INSTANTIATE_TEST_SUITE_P(
    Graphs, UpdatePass,
    testing::Values(
        PassCase{"NoObservers", {}, {}},
        PassCase{"Chain", {{'B', 'N'}, {'C', 'B'}}, {"B:N", "B!", "C:B", "C!"}},
        // C's filter runs for its entry on B although B's update function did not.
        PassCase{"ChainWhoseFirstFilterRefuses", {{'B', 'N', false}, {'C', 'B'}}, {"B:N", "C:B", "C!"}},
        PassCase{"WatchingTheNodeAndAnObserverOfIt", {{'B', 'N'}, {'C', 'N'}, {'C', 'B'}},
                 {"B:N", "B!", "C:N", "C:B", "C!"}},
        // The walk descends through B first, so C comes before B and D, which watches both, runs last.
        PassCase{"Diamond", {{'B', 'N'}, {'C', 'N'}, {'D', 'B'}, {'D', 'C'}},
                 {"C:N", "C!", "B:N", "B!", "D:B", "D:C", "D!"}},
        PassCase{"ObserversWatchingEachOther", {{'B', 'N'}, {'B', 'C'}, {'C', 'B'}}, {"B:N", "B!", "C:B", "C!"}}),
    [](const testing::TestParamInfo<PassCase>& info) { return std::string(info.param.name); });

TEST(Updater, WithoutNodesChangesNothing)
{
    Graph graph;
    graph.b.Watch(graph.n, "N");

    Updater().Update();

    EXPECT_TRUE(graph.log.empty());
    EXPECT_TRUE(graph.n.HasChanged());
}

TEST(Updater, ClearsChangedFlagsBeforeAnyFilterRuns)
{
    Graph graph;
    // Starts as true so that the test also fails if the filter is never called.
    bool changedSeen = true;
    // The assignment is intended: it keeps the flag for the check below and returns it as the
    // filter's answer.
    graph.b.Observe(&graph.n, [&] { return changedSeen = graph.n.HasChanged(); });

    graph.Pass();

    EXPECT_FALSE(changedSeen);
}

TEST(Updater, RunsTheObserversOfANodeAddedTwiceOnce)
{
    Graph graph;
    graph.b.Watch(graph.n, "N");
    Updater updater;
    updater.Add(&graph.n);
    updater.Add(&graph.n);

    updater.Update();

    EXPECT_EQ(graph.log, (EventLog{"B:N", "B!"}));
}

TEST(Updater, KeepsItsNodesForTheNextPass)
{
    Graph graph;
    graph.b.Watch(graph.n, "N");
    Updater updater;
    updater.Add(&graph.n);

    updater.Update();
    // The first pass has cleared the node's flag and nothing here sets it again, yet the observer
    // runs a second time: a pass starts from the nodes it was given, whether or not they have
    // changed.
    updater.Update();

    EXPECT_EQ(graph.log, (EventLog{"B:N", "B!", "B:N", "B!"}));
}

// Up to the limit of pending observers a pass runs; one more and it refuses before anything changes.
TEST(Updater, RefusesMoreThanAThousandPendingObservers)
{
    // The limit itself has to pass and one more has to fail, which pins the comparison on both
    // sides.
    for (size_t count : {Updater::MaxPendingNodes, Updater::MaxPendingNodes + 1})
    {
        SCOPED_TRACE(count);
        WatchedNode node;
        // The node keeps the observers' addresses, so the elements must not move; the deque gets
        // its full size here and never grows.
        std::deque<ModelObserver> observers(count);
        size_t updates = 0;
        for (ModelObserver& observer : observers)
        {
            // Without a filter an entry counts as passing, which is why each observer is expected
            // to update.
            observer.Observe(&node);
            observer.BindUpdateFunction([&] { ++updates; });
        }
        Updater updater;
        updater.Add(&node);

        if (count <= Updater::MaxPendingNodes)
        {
            updater.Update();
            EXPECT_EQ(updates, count);
            EXPECT_FALSE(node.HasChanged());
            continue;
        }
        try
        {
            updater.Update();
            ADD_FAILURE() << "no overflow reported";
        }
        catch (const Ro::Exception& error)
        {
            EXPECT_EQ(error.Status(), kERROR_STATE);
            EXPECT_STREQ(error.what(), "Update Stack Overflow");
        }
        EXPECT_EQ(updates, 0u);
        EXPECT_TRUE(node.HasChanged());
    }
}

// A function the pass must call but that was never given ends the pass with the standard error; what ran
// before it stays run.
TEST(Updater, AnEmptyFunctionItMustCallEndsThePass)
{
    using Prepare = std::function<void(ModelObserver&, Ro::Model::ModelObservable&)>;
    const std::vector<std::pair<const char*, Prepare>> cases = {
        {"unbound update function", [](ModelObserver& observer, auto& watched) { observer.Observe(&watched); }},
        {"empty filter",
         [](ModelObserver& observer, auto& watched) {
             // An empty function passed explicitly is called and throws, unlike an omitted filter.
             // The update function is bound so that the filter is the only thing lacking.
             observer.Observe(&watched, std::function<bool()>());
             observer.BindUpdateFunction([] {});
         }},
    };
    for (const auto& [name, prepare] : cases)
    {
        SCOPED_TRACE(name);
        Graph graph;
        // Declared after the graph, so it is destroyed first and can still remove itself from b
        // and c.
        ModelObserver broken;
        graph.b.Watch(graph.n, "N");
        prepare(broken, graph.b);
        // Puts broken between b and c: b has already run when the pass ends, and the absence of
        // "C:X" from the log shows that nothing behind broken was reached.
        graph.c.Watch(broken, "X");

        EXPECT_THROW(graph.Pass(), std::bad_function_call);
        EXPECT_EQ(graph.log, (EventLog{"B:N", "B!"}));
    }
}

TEST(Observer, ObservingTwiceReplacesTheFilterAndIsListedOnce)
{
    Graph graph;
    // This filter would refuse, so the "B!" expected below can only come from the second one
    // having taken its place.
    graph.b.Watch(graph.n, "first", false);
    graph.b.Watch(graph.n, "second", true);

    graph.Pass();

    EXPECT_EQ(graph.log, (EventLog{"B:second", "B!"}));
    EXPECT_EQ(graph.n.Observers().size(), 1u);
}

TEST(Observer, DestroyingAnObserverRemovesItFromWhatItWatched)
{
    Graph graph;
    graph.b.Watch(graph.n, "N");
    auto gone = std::make_unique<RecordingObserver>("X", graph.log);
    gone->Watch(graph.n, "N");
    // Makes the doomed observer a watched one as well, so its destruction has to clear both n's
    // list and b's entry; an entry left behind could show up as "B:X".
    graph.b.Watch(*gone, "X");

    gone.reset();
    graph.Pass();

    EXPECT_EQ(graph.n.Observers(), (std::set<ModelObserver*>{&graph.b}));
    EXPECT_EQ(graph.log, (EventLog{"B:N", "B!"}));
}

TEST(Observer, DestroyingAnObservableRemovesItsEntries)
{
    Graph graph;
    auto gone = std::make_unique<WatchedNode>();
    graph.b.Watch(graph.n, "N");
    graph.b.Watch(*gone, "M");
    graph.c.Watch(graph.b, "B");

    // The node is destroyed while b still has an entry on it. The pass must then run b for n
    // alone, without "B:M", and still reach c through b.
    gone.reset();
    graph.Pass();

    EXPECT_EQ(graph.log, (EventLog{"B:N", "B!", "C:B", "C!"}));
}

// C asks whether watching B would close a cycle.
TEST(Observer, CycleCheckFindsAPathBackToTheChecker)
{
    const std::vector<std::pair<const char*, std::vector<Link>>> closing = {
        {"B watches C", {{'B', 'C'}}},
        {"B watches D, which watches C", {{'B', 'D'}, {'D', 'C'}}},
    };
    for (const auto& [name, links] : closing)
    {
        SCOPED_TRACE(name);
        Graph graph;
        for (const Link& link : links)
            graph.Observer(link.watcher).Watch(graph.Observable(link.watched), "");
        // The link from C to B is only asked about, never made. The search follows what B watches:
        // with B on D and D on C it arrives at C, the checker, and throws.
        ExpectCycleError([&] { graph.c.CycleCheck(&graph.b); });
    }

    // The last case holds a cycle that does not include the checker, so the search has to end
    // there without an error rather than go round forever.
    const std::vector<std::pair<const char*, std::vector<Link>>> open = {
        {"B watches nothing", {}},
        {"B watches the node", {{'B', 'N'}}},
        {"B and D watch each other, not C", {{'B', 'D'}, {'D', 'B'}}},
    };
    for (const auto& [name, links] : open)
    {
        SCOPED_TRACE(name);
        Graph graph;
        for (const Link& link : links)
            graph.Observer(link.watcher).Watch(graph.Observable(link.watched), "");
        EXPECT_NO_THROW(graph.c.CycleCheck(&graph.b));
    }
}
