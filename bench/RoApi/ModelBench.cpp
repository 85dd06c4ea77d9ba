// The update pass over 1,000 observers and the reactive update of a 10^4-property graph, each beside a
// hand-written depth-first topological order of the same graph over plain adjacency lists.
#include <RoApi/Configuration/Node.h>
#include <RoApi/Model/ModelObserver.h>
#include <RoApi/Model/Property.h>
#include <RoApi/Model/ReactivePropertyBase.h>
#include <RoApi/Model/Updater.h>

#include <benchmark/benchmark.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// firstLayer must lie between 1 and observerCount: with 0, the subtraction i - firstLayer would
// make an observer watch itself, and no observer would hang on the node.
constexpr int observerCount = 1000;
constexpr int firstLayer = 100;
constexpr int propertyCount = 10000;

// Observer i watches the node when i < firstLayer, else observers i - firstLayer and i / 3.
std::vector<std::vector<int>> ObserverWatches()
{
    // The first 100 lists stay empty. Observer 100 gets {0, 33} and observer 999 gets {899, 333}:
    // both indices are below i, so the graph has no cycle. At 149 and 150 the two indices are
    // equal, so those lists name one observer twice.
    std::vector<std::vector<int>> watches(observerCount);
    for (int i = firstLayer; i < observerCount; ++i)
        watches[i] = {i - firstLayer, i / 3};
    return watches;
}

// Property k draws on k - 1 and k / 2; property 0 draws on the plain value.
std::vector<std::vector<int>> PropertySources()
{
    std::vector<std::vector<int>> sources(propertyCount);
    // For k = 1 and k = 2 both formulas give the same source (0 and 1), which is then listed once;
    // k = 3 is the first with two, {2, 1}.
    for (int k = 1; k < propertyCount; ++k)
        sources[k] = k / 2 == k - 1 ? std::vector<int>{k - 1} : std::vector<int>{k - 1, k / 2};
    return sources;
}

void UpdatePass(benchmark::State& state)
{
    Ro::Configuration::Node node;
    // Observers are linked by address, so the container must not be resized once Observe has been
    // called.
    std::deque<Ro::Model::ModelObserver> observers(observerCount);
    long updates = 0;
    const auto watches = ObserverWatches();

    for (int i = 0; i < observerCount; ++i)
    {
        observers[i].BindUpdateFunction([&updates] { ++updates; });
        if (i < firstLayer)
            observers[i].Observe(&node);
        // Watched indices are below i, so an observer's targets already have their update function
        // and their own links. Observer 250 watches 150 and 83, and hangs on the node through them
        // alone.
        for (int watched : watches[i])
            observers[i].Observe(&observers[watched]);
    }
    Ro::Model::Updater updater;
    // Only the node is added; the observers are linked to it directly or through one another.
    updater.Add(&node);

    for (auto _ : state)
        updater.Update();
    benchmark::DoNotOptimize(updates);
    state.SetItemsProcessed(state.iterations() * observerCount);
}

// The anchor: who watches whom as index lists, an iterative depth-first post-order from the node's
// observers, then one call per observer in reverse post-order.
void HandWrittenObserverOrder(benchmark::State& state)
{
    const auto watches = ObserverWatches();
    // The watch lists turned round: watches[100] = {0, 33} puts 100 into watchers[0] and
    // watchers[33], the direction in which an update spreads.
    std::vector<std::vector<int>> watchers(observerCount);
    std::vector<int> roots;
    for (int i = 0; i < observerCount; ++i)
    {
        if (i < firstLayer)
            roots.push_back(i);
        for (int watched : watches[i])
            watchers[watched].push_back(i);
    }
    std::vector<std::function<void()>> updateFunctions(observerCount);
    long updates = 0;
    for (auto& function : updateFunctions)
        function = [&updates] { ++updates; };

    for (auto _ : state)
    {
        // The order is worked out afresh in each iteration, so these allocations and the walk are
        // part of the measured time.
        std::vector<char> visited(observerCount, 0);
        std::vector<int> order;
        // Each entry holds an observer and the position of its next watcher to try, which lets the
        // walk resume where it left off without recursion.
        std::vector<std::pair<int, size_t>> stack;
        order.reserve(observerCount);
        for (int root : roots)
        {
            if (visited[root])
                continue;
            visited[root] = 1;
            stack.push_back({root, 0});
            while (!stack.empty())
            {
                // These names refer into the stack, and push_back may move its storage. The
                // position is therefore advanced before the push, and the loop starts over after
                // it without touching either name.
                auto& [current, next] = stack.back();
                if (next < watchers[current].size())
                {
                    int child = watchers[current][next++];
                    if (!visited[child])
                    {
                        // Marked when pushed, not when finished, so that an observer reached over
                        // two paths, or listed twice, enters the stack once.
                        visited[child] = 1;
                        stack.push_back({child, 0});
                    }
                    continue;
                }
                // By now everything that watches this observer, directly or not, is already in the
                // order. Read backwards, the order puts each observer ahead of its watchers.
                order.push_back(current);
                stack.pop_back();
            }
        }
        for (auto index = order.rbegin(); index != order.rend(); ++index)
            updateFunctions[*index]();
    }
    benchmark::DoNotOptimize(updates);
    state.SetItemsProcessed(state.iterations() * observerCount);
}

// The sum of its sources; evaluating clears the mark.
class SumProperty : public Ro::Model::ReactivePropertyBase
{
public:
    // The source is recorded twice: with the base class as a dependency, and here with its type so
    // that Evaluate can read it. Only the pointer is kept, so the source has to outlive its use
    // here.
    void Draw(Ro::Model::Property<int>* value)
    {
        AddSource(value);
        plainInput = value;
    }

    void Draw(SumProperty* source)
    {
        AddSource(source);
        inputs.push_back(source);
    }

    // ReactiveUpdate calls this on the last property alone; bringing the properties before it up
    // to date is left to Update.
    void Refresh()
    {
        Update();
    }

    long value = 0;

protected:
    // Reads the stored values of the inputs without refreshing them, so the sum is right only if
    // the inputs were evaluated first.
    bool Evaluate() override
    {
        long sum = plainInput ? plainInput->Get() : 0;
        for (const SumProperty* input : inputs)
            sum += input->value;
        value = sum;
        dirty = false;
        return true;
    }

private:
    const Ro::Model::Property<int>* plainInput = nullptr;
    std::vector<const SumProperty*> inputs;
};

void ReactiveUpdate(benchmark::State& state)
{
    Ro::Model::Property<int> source(1);
    // The properties hold pointers to one another, so this container must keep its size after the
    // first Draw.
    std::deque<SumProperty> properties(propertyCount);
    const auto sources = PropertySources();

    properties[0].Draw(&source);
    // The link to k - 1 makes one chain through all properties, so the last one depends on every
    // other and a change of the plain value concerns all 10,000.
    for (int k = 1; k < propertyCount; ++k)
    {
        for (int s : sources[k])
            properties[k].Draw(&properties[s]);
    }

    int next = 0;
    for (auto _ : state)
    {
        // The values run 1, 2, ... 7, 0, 1, so from the second iteration on each one differs from
        // the value before.
        source.Set(++next & 7);
        properties.back().Refresh();
    }
    benchmark::DoNotOptimize(properties.back().value);
    state.SetItemsProcessed(state.iterations() * propertyCount);
}

// The anchor: dirty marks spread over dependent lists, then a depth-first post-order over the source lists
// of the dirty properties, evaluating each once in that order.
void HandWrittenPropertyOrder(benchmark::State& state)
{
    const auto sources = PropertySources();
    std::vector<std::vector<int>> dependents(propertyCount);
    for (int k = 0; k < propertyCount; ++k)
    {
        for (int s : sources[k])
            dependents[s].push_back(k);
    }
    std::vector<long> values(propertyCount, 0);
    // All marks start set because no value has been computed yet: the first iteration finds
    // nothing new to mark, and the walk then evaluates every property.
    std::vector<char> dirty(propertyCount, 1), visited;
    std::vector<int> stack;
    std::vector<std::pair<int, size_t>> walk;
    int input = 1;

    // Work lists keep their room from one update to the next: the anchor at its best.
    stack.reserve(propertyCount);
    walk.reserve(propertyCount);
    int next = 0;
    for (auto _ : state)
    {
        input = ++next & 7;
        stack.assign(1, 0);
        dirty[0] = 1;
        while (!stack.empty())
        {
            int current = stack.back();
            stack.pop_back();
            for (int dependent : dependents[current])
            {
                // A property already marked is not followed further. This relies on its dependents
                // being marked too, which holds because marks spread to the end here and the walk
                // below clears them all.
                if (!dirty[dependent])
                {
                    dirty[dependent] = 1;
                    stack.push_back(dependent);
                }
            }
        }

        visited.assign(propertyCount, 0);
        // The walk starts at the last property, the one whose value is wanted, and works back to
        // its sources.
        walk.assign(1, {propertyCount - 1, 0});
        visited[propertyCount - 1] = 1;
        while (!walk.empty())
        {
            auto& [current, position] = walk.back();
            if (position < sources[current].size())
            {
                int source = sources[current][position++];
                // A clean source already holds its current value, so the walk need not enter it.
                if (!visited[source] && dirty[source])
                {
                    visited[source] = 1;
                    walk.push_back({source, 0});
                }
                continue;
            }
            // All sources are final here. With input 1 the first values are 1, 1, 1, 2, 3:
            // property 3 adds properties 2 and 1, property 4 adds 3 and 2.
            long sum = current == 0 ? input : 0;
            for (int s : sources[current])
                sum += values[s];
            values[current] = sum;
            dirty[current] = 0;
            // This comes last because current refers into the entry being removed.
            walk.pop_back();
        }
    }
    benchmark::DoNotOptimize(values.back());
    state.SetItemsProcessed(state.iterations() * propertyCount);
}
} // namespace

BENCHMARK(HandWrittenObserverOrder);
BENCHMARK(UpdatePass);
BENCHMARK(HandWrittenPropertyOrder);
BENCHMARK(ReactiveUpdate);

BENCHMARK_MAIN();
