// Copies and moves of observers, observables and properties keep both sides of every link true: the copies
// and moved objects act as their originals did, and destroying anything in any order touches no freed
// memory (run under the asan preset to see the latter).
#include "ModelTestSupport.h"

#include <RoApi/Model/Property.h>
#include <RoApi/Model/Updater.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>

using Ro::Model::ModelObserver;
using Ro::Model::Property;

namespace
{
/*
 * N is watched by B, B by C; B2 comes from B by the case's copy or move. B2 may first watch M and be
 * watched by D, links that an assignment drops.
 */
struct ObserverWorld
{
    EventLog log;
    std::unique_ptr<WatchedNode> n = std::make_unique<WatchedNode>();
    std::unique_ptr<WatchedNode> m = std::make_unique<WatchedNode>();
    std::unique_ptr<RecordingObserver> b = std::make_unique<RecordingObserver>("B", log);
    std::unique_ptr<RecordingObserver> c = std::make_unique<RecordingObserver>("C", log);
    std::unique_ptr<RecordingObserver> d = std::make_unique<RecordingObserver>("D", log);
    std::unique_ptr<RecordingObserver> b2;

    ObserverWorld()
    {
        b->Watch(*n, "N");
        c->Watch(*b, "B");
    }

    // An observer B2 with links of its own, for the assignments to drop.
    void MakeAssignTarget()
    {
        b2 = std::make_unique<RecordingObserver>("B2", log);
        b2->Watch(*m, "M");
        d->Watch(*b2, "B2");
    }

    void Pass()
    {
        Ro::Model::Updater updater;
        if (n)
            updater.Add(n.get());
        if (m)
            updater.Add(m.get());
        updater.Update();
    }
};

struct ObserverCase
{
    const char* name;
    std::function<void(ObserverWorld&)> make;
    EventLog pass; // sorted
};

void PrintTo(const ObserverCase& value, std::ostream* out)
{
    *out << value.name;
}

// A copy watches what B watches and is watched by C with B's filter, so both run and C's filter runs twice.
const EventLog copiedPass = {"B!", "B2!", "B:N", "B:N", "C!", "C:B", "C:B"};
// The moved observer runs in B's place (with B's filter); B itself keeps no link.
const EventLog movedPass = {"B2!", "B:N", "C!", "C:B"};

class ObserverRelink : public testing::TestWithParam<ObserverCase>
{
};
} // namespace

TEST_P(ObserverRelink, ActsAsTheOriginalAndSurvivesAnyDestructionOrder)
{
    std::vector<int> order = {0, 1, 2, 3, 4};
    do
    {
        ObserverWorld world;
        GetParam().make(world);
        world.log.clear();

        world.Pass();
        ASSERT_EQ(Sorted(world.log), GetParam().pass);
        EXPECT_TRUE(world.m->Observers().empty()) << "an assignment keeps the links the target had";

        // Destroy one object after the other; every object still alive keeps working.
        for (int index : order)
        {
            switch (index)
            {
            case 0: world.n.reset(); break;
            case 1: world.b.reset(); break;
            case 2: world.b2.reset(); break;
            case 3: world.c.reset(); break;
            case 4: world.d.reset(); break;
            }
            world.Pass();
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

INSTANTIATE_TEST_SUITE_P(
    CopiesAndMoves, ObserverRelink,
    testing::Values(
        ObserverCase{"CopyConstruction",
                     [](ObserverWorld& w) { w.b2 = std::make_unique<RecordingObserver>(*w.b, "B2"); }, copiedPass},
        ObserverCase{"CopyAssignment",
                     [](ObserverWorld& w) {
                         w.MakeAssignTarget();
                         static_cast<ModelObserver&>(*w.b2) = *w.b;
                         w.b2->BindLogging();
                     },
                     copiedPass},
        ObserverCase{"MoveConstruction",
                     [](ObserverWorld& w) { w.b2 = std::make_unique<RecordingObserver>(std::move(*w.b), "B2"); },
                     movedPass},
        ObserverCase{"MoveAssignment",
                     [](ObserverWorld& w) {
                         w.MakeAssignTarget();
                         static_cast<ModelObserver&>(*w.b2) = std::move(*w.b);
                         w.b2->BindLogging();
                     },
                     movedPass}),
    [](const testing::TestParamInfo<ObserverCase>& info) { return std::string(info.param.name); });

// a <- R <- S, with a and R moved to a2 and R2.
TEST(PropertyRelink, MovedPropertiesActAsTheOriginalsAndSurviveAnyDestructionOrder)
{
    std::vector<int> order = {0, 1, 2, 3, 4};
    do
    {
        EventLog log;
        auto a = std::make_unique<Property<int>>(1);
        auto r = std::make_unique<RecordingReactive>("R", log);
        auto s = std::make_unique<RecordingReactive>("S", log);
        r->AddSource(a.get());
        s->AddSource(r.get());

        auto a2 = std::make_unique<Property<int>>(std::move(*a));
        auto r2 = std::make_unique<RecordingReactive>(std::move(*r));
        r->SetDirty(false);
        r2->SetDirty(false);
        s->SetDirty(false);

        a->Set(5); // the moved-from value has no dependents left
        EXPECT_FALSE(r2->Dirty() || s->Dirty());
        a2->Set(6);
        EXPECT_FALSE(r->Dirty());
        EXPECT_TRUE(r2->Dirty() && s->Dirty());
        s->Update();
        ASSERT_EQ(log, (EventLog{"R", "S"}));
        EXPECT_EQ(a2->Get(), 6);

        for (int index : order)
        {
            switch (index)
            {
            case 0: a.reset(); break;
            case 1: a2.reset(); break;
            case 2: r.reset(); break;
            case 3: r2.reset(); break;
            case 4: s.reset(); break;
            }
            if (a2)
                a2->Set(index);
            if (s)
                s->Update();
            if (r2)
                r2->Update();
        }
    } while (std::next_permutation(order.begin(), order.end()));
}
