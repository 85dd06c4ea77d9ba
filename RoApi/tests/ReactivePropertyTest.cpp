// Reactive properties: what a change marks dirty and what an update evaluates, in which order.
#include "ModelTestSupport.h"

#include <RoApi/Exceptions/Exception.h>
#include <RoApi/Model/Property.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using Ro::Model::Property;

namespace
{
// A value and four reactive properties at rising addresses (B before C before D before E).
struct Network
{
    EventLog log;
    Property<int> a;
    RecordingReactive b{"B", log};
    RecordingReactive c{"C", log};
    RecordingReactive d{"D", log};
    RecordingReactive e{"E", log};

    void SetAllClean()
    {
        for (RecordingReactive* property : {&b, &c, &d, &e})
            property->SetDirty(false);
    }
};
} // namespace

TEST(Property, EverySetterStoresTheValueAndMarksTheDependents)
{
    const std::vector<std::pair<const char*, std::function<void(Property<int>&)>>> setters = {
        {"Set", [](Property<int>& property) { property.Set(7); }},
        {"assignment", [](Property<int>& property) { property = 7; }},
        {"Modify", [](Property<int>& property) { property.Modify() = 7; }},
    };
    for (const auto& [name, set] : setters)
    {
        SCOPED_TRACE(name);
        Network network;
        network.b.AddSource(&network.a);
        network.SetAllClean();

        set(network.a);

        EXPECT_EQ(network.a.Get(), 7);
        EXPECT_TRUE(network.a == 7);
        EXPECT_TRUE(network.b.Dirty());
        EXPECT_FALSE(network.c.Dirty());
    }
}

TEST(Property, ComparesWithValuesAndOtherProperties)
{
    Property<std::string> text("5"), same("5"), other("7");
    Property<double> number(0.5);

    EXPECT_TRUE(text == same);
    EXPECT_FALSE(text == other);
    EXPECT_TRUE(text == std::string("5"));
    EXPECT_EQ(static_cast<const double&>(number), 0.5);
}

TEST(ReactiveProperty, ChainEvaluatesInOrderAndPassesItsChangeOn)
{
    for (bool lastChanges : {true, false})
    {
        SCOPED_TRACE(lastChanges);
        Network network; // a <- B <- C <- D
        network.b.AddSource(&network.a);
        network.c.AddSource(&network.b);
        network.d.AddSource(&network.c);
        network.SetAllClean();
        network.c.changes = lastChanges;

        network.a.Set(1);
        EXPECT_TRUE(network.b.Dirty() && network.c.Dirty() && network.d.Dirty());
        network.d.SetDirty(false);
        network.c.Update();

        EXPECT_EQ(network.log, (EventLog{"B", "C"}));
        EXPECT_EQ(network.d.Dirty(), lastChanges);
    }
}

// D draws on C and B (added in that order); the lower address, B, is evaluated first.
TEST(ReactiveProperty, DiamondEvaluatesEachSourceOnceThenTheJoin)
{
    Network network;
    network.b.AddSource(&network.a);
    network.c.AddSource(&network.a);
    network.d.AddSource(&network.c).AddSource(&network.b);
    network.SetAllClean();

    network.a.Set(1);
    network.d.Update();

    EXPECT_EQ(network.log, (EventLog{"B", "C", "D"}));
}

TEST(ReactiveProperty, WithoutSourcesAlwaysEvaluates)
{
    Network network;
    network.b.SetDirty(false);

    EXPECT_TRUE(network.b.RequiresUpdate());
    network.b.RefreshSources();
    network.b.Update();
    network.b.Update();

    EXPECT_EQ(network.log, (EventLog{"B", "B"}));
}

// C draws on B, which draws on a value: a clean B is not evaluated, nor is anything behind it.
TEST(ReactiveProperty, CleanSourceIsNotEvaluated)
{
    Network network;
    network.b.AddSource(&network.a);
    network.c.AddSource(&network.b);
    network.d.AddSource(&network.c);
    network.a.Set(1);
    network.c.SetDirty(false);

    network.d.Update();

    EXPECT_EQ(network.log, (EventLog{"D"}));
}

// B and C draw on each other, D on B: the walk stops where the cycle closes and evaluates each once.
TEST(ReactiveProperty, CycleAmongSourcesIsWalkedOnce)
{
    Network network;
    network.b.AddSource(&network.c);
    network.c.AddSource(&network.b);
    network.d.AddSource(&network.b);

    network.d.Update();

    EXPECT_EQ(network.log, (EventLog{"C", "B", "D"}));
}

TEST(ReactiveProperty, DestroyingEitherSideRemovesTheLink)
{
    EventLog log;
    auto source = std::make_unique<Property<int>>();
    auto reactive = std::make_unique<RecordingReactive>("B", log);
    RecordingReactive other("C", log);
    reactive->AddSource(source.get());
    other.AddSource(source.get());
    other.SetDirty(false);

    reactive.reset();
    source->Set(1);
    EXPECT_TRUE(other.Dirty());

    other.SetDirty(false);
    source.reset();
    EXPECT_TRUE(other.RequiresUpdate()); // no source left
}

// B asks whether drawing on C would close a cycle.
TEST(ReactiveProperty, CycleCheckFindsAPathBackToTheChecker)
{
    using Links = std::function<void(Network&)>;
    const std::vector<std::pair<const char*, Links>> closing = {
        {"C draws on B", [](Network& n) { n.c.AddSource(&n.b); }},
        {"C draws on D, which draws on B", [](Network& n) { n.c.AddSource(&n.d); n.d.AddSource(&n.b); }},
    };
    for (const auto& [name, link] : closing)
    {
        SCOPED_TRACE(name);
        Network network;
        link(network);
        try
        {
            network.b.CycleCheck(&network.c);
            ADD_FAILURE() << "no cycle reported";
        }
        catch (const Ro::Exception& error)
        {
            EXPECT_EQ(error.Status(), kERROR_STATE);
            EXPECT_STREQ(error.what(), "Cycle detected");
        }
    }

    const std::vector<std::pair<const char*, Links>> open = {
        {"C draws on nothing", [](Network&) {}},
        {"C draws on a plain value", [](Network& n) { n.c.AddSource(&n.a); }},
        {"C and D draw on each other, not on B", [](Network& n) { n.c.AddSource(&n.d); n.d.AddSource(&n.c); }},
    };
    for (const auto& [name, link] : open)
    {
        SCOPED_TRACE(name);
        Network network;
        link(network);
        EXPECT_NO_THROW(network.b.CycleCheck(&network.c));
    }
}
