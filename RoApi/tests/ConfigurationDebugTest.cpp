// The debug listing of a tree in the platform log.
#include "ConfigurationFixture.h"
#include "LogCapture.h"

#include <RoApi/Configuration/DebugSerializer.h>

#include <gtest/gtest.h>

using namespace ConfigurationFixture;

TEST(DebugSerializer, ListsEveryNodeWithTheValuesOfLeaves)
{
    Tree tree;
    tree.d.Add(std::make_unique<Setting>("Item", "x"), 2);
    LogCapture log;

    EXPECT_TRUE(DebugSerializer().Serialize(tree.root).empty());

    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"/", "/A", "/A/V = 5", "/D", "/D/Item[2] = x", "/R"}));
    EXPECT_FALSE(tree.root.RequiresSerialization() || tree.d.RequiresSerialization());
    EXPECT_TRUE(DebugSerializer().DeSerialize(tree.root, Bytes("anything")));
}
