// The engine's built-in trees and what an object makes of them for the tool kit: define items, their order,
// export and display, the description, configurations, copies of a template and the sensor's field of view.
#include "EngineKit.h"

#include <numeric>

using namespace EngineTest;

namespace
{
// Runs the tool's C interface against the engine's trees, starting each test from a new object or
// one already given a tree by EngineWithTree. What a call changed is then read back along one of
// three paths: the description made by Describe, a configuration made from that description by
// NewConfig, or the object's internal state, fetched through its object number. A tree has to be
// created before its items can be exported, reordered or hidden, and items have to be exported
// before they appear in a description. Tests share no engine object, so their order does not
// matter.
struct TreeRow
{
    k32s tree;
    kSize items;
    std::vector<std::string> measurements;
    k32s frameCount;
};

// Measurement names are compared in order, so a reordered list fails as surely as a missing name.
// Tree 7016 is the one row with several frames, and so the one that exercises the multi-frame
// flag.
const std::vector<TreeRow> trees = {
    {7052, 341, {"ValidPoints"}, 1},
    {7016, 107, {"FramesUsed", "MeanZ"}, 3},
    {7017, 55, {"ValidPoints"}, 1},
    {7058, 23, {"ValidPoints"}, 1},
    {7015, 14, {"ValidPoints"}, 1},
    {7037, 7, {"ValidPoints"}, 1},
    {7059, 5, {"ValidPoints"}, 1},
    {7005, 4, {"CenterX", "CenterY", "CenterZ", "Radius"}, 1},
    {7008, 6, {"NormalX", "NormalY", "NormalZ", "Distance"}, 1},
};

// The items of a tree in its own order, as an exported description lists them.
std::vector<std::string> TreeItems(k32s tree)
{
    // Relies on EngineWithTree exporting the items when its second argument is left out; with
    // false the description would hold no parameters and this list would be empty. The object is a
    // separate one, so later changes to a test's own object cannot alter the list.
    Ref io = EngineWithTree(tree);
    return ParamNames(Describe(io.Get()).Get());
}
} // namespace

TEST(TbxTopoGeomIO, EachTreeHoldsItsItemsMeasurementsAndFrameCount)
{
    for (const TreeRow& row : trees)
    {
        // Adds the tree number to a failure message, which would otherwise not tell which row of
        // the loop failed.
        SCOPED_TRACE(row.tree);
        Ref io = EngineWithTree(row.tree);
        Ref info = Describe(io.Get());
        const TbxKit::ToolInfoModel& model = ModelOf<TbxKit::ToolInfoModel>(info.Get());

        EXPECT_EQ(ParamNames(info.Get()).size(), row.items);
        EXPECT_EQ(MeasurementNames(info.Get()), row.measurements);
        // Stops the test here on a wrong count, because the next check reads element 0.
        ASSERT_EQ(model.dataOutputs.size(), 1u);
        EXPECT_EQ(ModelOf<TbxKit::DataOutputInfoModel>(model.dataOutputs[0].Get()).type, TBX_DATA_TYPE_SURFACE);
        EXPECT_EQ(model.sourceTypes, std::vector<TbxDataType>{TBX_DATA_TYPE_SURFACE});
        EXPECT_EQ(TbxTopoGeomIO_FrameCount(io.Get()), row.frameCount);
        // The expected flag is derived from the frame count: 3 for tree 7016 gives kTRUE, 1 for
        // the others gives kFALSE.
        EXPECT_EQ(TbxTopoGeomIO_MulitFramsUsed(io.Get()), row.frameCount > 1 ? kTRUE : kFALSE);
    }
}

TEST(TbxTopoGeomIO, TheToolsHiddenItemsAreItemsOfTheirTrees)
{
    const std::vector<std::pair<k32s, std::vector<std::string>>> hidden = {
        {7016, {"SensorConfig34", "SensorConfig38", "SensorConfig134", "SensorConfig138", "SensorConfig234",
                "SensorConfig238", "SensorConfig334", "SensorConfig336", "SensorConfig337", "SensorConfig338",
                "GlobalConfig52"}},
        {7017, {"SensorConfig34", "SensorConfig35", "SensorConfig134", "SensorConfig135", "SensorConfig234",
                "SensorConfig235", "SensorConfig334", "SensorConfig335", "SensorConfig336", "SensorConfig337",
                "GlobalConfig31", "BcdOutputFileName", "GlobalConfig56"}},
    };
    for (const auto& [tree, names] : hidden)
    {
        Ref io = EngineWithTree(tree);
        // An unknown name gives kERROR_NOT_FOUND, so kOK shows that the tree has the item. Mode 0
        // is the one that hides it.
        for (const std::string& name : names)
            EXPECT_EQ(TbxTopoGeomIO_ChangeDefineDisplayMode(io.Get(), name.c_str(), 0), kOK) << tree << " " << name;
    }
}

TEST(TbxTopoGeomIO, AnUnknownTreeOrItemIsRefusedWithAMessage)
{
    Ref io = NewEngine();
    EXPECT_EQ(TbxTopoGeomIO_CreateBuildInTree(io.Get(), 7000), kERROR_NOT_FOUND);
    EXPECT_TRUE(TbxTopoGeomIO_HasErrorMessage(io.Get()));
    EXPECT_STREQ(TbxTopoGeomIO_ErrorMessage(io.Get()), "The engine has no built-in tree 7000");
    // Without a tree there is nothing to describe or to process.
    EXPECT_EQ(TbxTopoGeomIO_ExportDefineItems(io.Get(), kTRUE), kERROR_STATE);
    EXPECT_FALSE(TbxTopoGeomIO_AnchorEnabled(io.Get()));
    EXPECT_FALSE(TbxTopoGeomIO_StartEenabled(io.Get()));

    ASSERT_EQ(TbxTopoGeomIO_CreateBuildInTree(io.Get(), 7005), kOK);
    // The failed calls above left a message behind; a successful creation has to clear it.
    EXPECT_FALSE(TbxTopoGeomIO_HasErrorMessage(io.Get()));
    EXPECT_EQ(TbxTopoGeomIO_ChangeDefineDisplayMode(io.Get(), "NoSuchItem", 0), kERROR_NOT_FOUND);
    // A mode of 2 is refused with a different status from an unknown name, so callers can tell the
    // two mistakes apart.
    EXPECT_EQ(TbxTopoGeomIO_ChangeDefineDisplayMode(io.Get(), "SphereConfig1", 2), kERROR_PARAMETER);
}

TEST(TbxTopoGeomIO, AnOrderTableNamesTheItemShownAtEachPlace)
{
    const std::vector<std::string> items = TreeItems(7008);
    // Entry i is the tree index of the item shown at place i: place 0 shows item 5 and place 3
    // shows item 0. The table is not its own inverse, so the opposite reading, item i moved to
    // place order[i], would put item 5 at place 2 and fail.
    const k16u order[] = {5, 3, 4, 0, 1, 2};
    Ref io = EngineWithTree(7008);

    ASSERT_EQ(TbxTopoGeomIO_ReplaceDefineTableOrder(io.Get(), order, 6), kOK);
    std::vector<std::string> expected;
    for (k16u index : order)
        expected.push_back(items[index]);
    EXPECT_EQ(ParamNames(Describe(io.Get()).Get()), expected);
}

TEST(TbxTopoGeomIO, AnOrderTableThatIsNoPermutationLeavesTheOrderAlone)
{
    const std::vector<std::string> items = TreeItems(7008);
    // For the six items of the tree: one entry too few, index 4 twice with 5 missing, index 6 past
    // the last item, and an empty table, whose data pointer may be null.
    const std::vector<std::vector<k16u>> bad = {{0, 1, 2, 3, 4}, {0, 1, 2, 3, 4, 4}, {0, 1, 2, 3, 4, 6}, {}};

    for (const std::vector<k16u>& order : bad)
    {
        // A new object for each table, so that an error message left by the previous one cannot
        // satisfy the check below.
        Ref io = EngineWithTree(7008);
        EXPECT_EQ(TbxTopoGeomIO_ReplaceDefineTableOrder(io.Get(), order.data(), order.size()), kERROR_PARAMETER);
        EXPECT_TRUE(TbxTopoGeomIO_HasErrorMessage(io.Get()));
        EXPECT_EQ(ParamNames(Describe(io.Get()).Get()), items);
    }
}

TEST(TbxTopoGeomIO, OnlyExportedItemsBecomeParameters)
{
    Ref io = EngineWithTree(7058, false);
    EXPECT_TRUE(ParamNames(Describe(io.Get()).Get()).empty());

    // Exporting works on the existing object after it has already been described as empty; the
    // tree need not be created again.
    ASSERT_EQ(TbxTopoGeomIO_ExportDefineItems(io.Get(), kTRUE), kOK);
    EXPECT_EQ(ParamNames(Describe(io.Get()).Get()).size(), 23u);
}

TEST(TbxTopoGeomIO, RenameAppSetsTypeNameAndLabel)
{
    Ref io = EngineWithTree(7005);
    ASSERT_EQ(TbxTopoGeomIO_RenameApp(io.Get(), "SurfeceSphereChecker", "Surface Sphere Fit"), kOK);
    Ref info = Describe(io.Get());

    EXPECT_EQ(ModelOf<TbxKit::ToolInfoModel>(info.Get()).typeName, "SurfeceSphereChecker");
    EXPECT_EQ(ModelOf<TbxKit::ToolInfoModel>(info.Get()).label, "Surface Sphere Fit");
}

TEST(TbxTopoGeomIO, HiddenItemsAreHiddenInEveryConfigurationTheObjectFillsOrFollows)
{
    Ref io = EngineWithTree(7017);
    // Hidden in the reverse of tree order on purpose of the comparison below, which expects tree
    // order: GlobalConfig31 comes first although it is hidden second.
    ASSERT_EQ(TbxTopoGeomIO_ChangeDefineDisplayMode(io.Get(), "BcdOutputFileName", 0), kOK);
    ASSERT_EQ(TbxTopoGeomIO_ChangeDefineDisplayMode(io.Get(), "GlobalConfig31", 0), kOK);
    Ref info = Describe(io.Get());
    Ref config = NewConfig(io.Get(), info.Get());

    // The description keeps every item; the configuration shows all but the hidden ones.
    EXPECT_EQ(ParamNames(info.Get()).size(), 55u);
    EXPECT_EQ(ParamsShown(config.Get(), false), (std::vector<std::string>{"GlobalConfig31", "BcdOutputFileName"}));
    EXPECT_EQ(ParamsShown(config.Get(), true).size(), 53u);

    // A configuration that shows a hidden item is hidden again when followed.
    TbxParams params = TbxToolCfg_Parameters(config.Get());
    // Undoes the hiding in the configuration alone. The object still has the item as hidden, and
    // that setting wins at the next update.
    ASSERT_EQ(TbxParam_SetUsed(TbxParams_Find(params, "GlobalConfig31"), kTRUE), kOK);
    ASSERT_EQ(TbxTopoGeomIO_UpdateConfig(io.Get(), config.Get(), kTRUE), kOK);
    EXPECT_EQ(ParamsShown(config.Get(), false), (std::vector<std::string>{"GlobalConfig31", "BcdOutputFileName"}));
}

TEST(TbxTopoGeomIO, UpdateConfigFillsANewConfigurationAndFollowsAChangedOne)
{
    Ref io = EngineWithTree(7017);
    Ref info = Describe(io.Get());
    Ref config = NewConfig(io.Get(), info.Get());
    TbxParams params = TbxToolCfg_Parameters(config.Get());
    TgIoTest::State state;

    ASSERT_EQ(TbxParam_SetFloat(TbxParams_Find(params, "GlobalConfig20"), 2.5), kOK);
    ASSERT_EQ(TbxParam_SetString(TbxParams_Find(params, "BcdOutputFileName"), "part.bcd"), kOK);
    ASSERT_EQ(TbxTopoGeomIO_UpdateConfig(io.Get(), config.Get(), kTRUE), kOK);
    // Must succeed before the values are read, since front and back of an empty list are
    // undefined. GlobalConfig20 is the tree's first item and BcdOutputFileName its last, hence
    // those two ends.
    ASSERT_TRUE(TgIoTest::ObjectState(TgIoTest::ObjectNumber(io.Get()), state));
    // Values are held as text, so the number is parsed before comparing and its formatting does
    // not matter; 2.5 is exact in binary.
    EXPECT_EQ(std::stod(state.values.front()), 2.5);
    EXPECT_EQ(state.values.back(), "part.bcd");

    // Another new configuration is filled with the values the object now holds.
    Ref second = NewConfig(io.Get(), info.Get());
    EXPECT_EQ(TbxParam_AsFloat(TbxParams_Find(TbxToolCfg_Parameters(second.Get()), "GlobalConfig20")), 2.5);
    EXPECT_STREQ(TbxParam_AsString(TbxParams_Find(TbxToolCfg_Parameters(second.Get()), "BcdOutputFileName")),
                 "part.bcd");
}

TEST(TbxTopoGeomIO, AssignCopiesTheTemplateButNotItsFrames)
{
    Ref source = EngineWithTree(7016);
    std::vector<k16u> reversed(107);
    // Filling through reverse iterators puts 0 in the last element and 106 in the first. The
    // result is a valid permutation of the tree's 107 items that differs from the tree's own
    // order, so a copy that lost the order would be noticed.
    std::iota(reversed.rbegin(), reversed.rend(), 0);
    ASSERT_EQ(TbxTopoGeomIO_ReplaceDefineTableOrder(source.Get(), reversed.data(), reversed.size()), kOK);
    ASSERT_EQ(TbxTopoGeomIO_ChangeDefineDisplayMode(source.Get(), "GlobalConfig52", 0), kOK);
    ASSERT_EQ(TbxTopoGeomIO_RenameApp(source.Get(), "Aligned", "Aligned Label"), kOK);
    // Moves the source away from -1, the index expected of the copy at the end; otherwise a copied
    // index could not be told from a fresh one.
    ASSERT_EQ(TbxTopoGeomIO_SetFrameIndex(source.Get(), 2), kOK);

    TbxSensorInfo sensor = kNULL;
    ASSERT_EQ(TbxKit::NewSensorInfo(&sensor), kOK);
    // Takes over the sensor handle for the rest of the test, while env merely refers to it.
    Ref heldSensor(sensor);
    TbxKit::DataInfoModel source0;
    source0.type = TBX_DATA_TYPE_SURFACE;
    // The first and fifth values, -10 and 40, are the ones read back as the copy's fov.x and
    // fov.length. The fourth is 20, so mixing up the two sizes would show.
    source0.region = {-10, -20, -5, 20, 40, 10, 0};
    ASSERT_EQ(TbxKit::AddDataSource(sensor, source0), kOK);
    const TbxToolEnv env{sensor};
    ASSERT_EQ(TbxTopoGeomIO_SetSensorFov(source.Get(), &env), kOK);

    Ref copy = NewEngine();
    // The destination comes first and the source second. The copy starts without a tree, so the
    // tree itself has to come across as well.
    ASSERT_EQ(TbxTopoGeomIO_Assign(copy.Get(), source.Get()), kOK);
    TgIoTest::State from, to;
    ASSERT_TRUE(TgIoTest::ObjectState(TgIoTest::ObjectNumber(source.Get()), from));
    ASSERT_TRUE(TgIoTest::ObjectState(TgIoTest::ObjectNumber(copy.Get()), to));

    EXPECT_EQ(to.tree, 7016);
    EXPECT_EQ(to.typeName, "Aligned");
    EXPECT_EQ(to.label, "Aligned Label");
    EXPECT_EQ(to.displayOrder, from.displayOrder);
    EXPECT_EQ(to.hidden, std::vector<std::string>{"GlobalConfig52"});
    EXPECT_TRUE(to.exported);
    // The region is read only after its presence is confirmed.
    ASSERT_TRUE(to.hasFov);
    EXPECT_EQ(to.fov.x, -10);
    EXPECT_EQ(to.fov.length, 40);
    EXPECT_EQ(ParamNames(Describe(copy.Get()).Get()), ParamNames(Describe(source.Get()).Get()));
    // The copy's sequence starts afresh.
    EXPECT_EQ(TbxTopoGeomIO_FrameIndex(copy.Get()), -1);
}
