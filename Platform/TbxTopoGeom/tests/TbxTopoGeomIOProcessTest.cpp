// What an engine object computes and writes on the frames it is handed: the plane and sphere fits against
// their closed forms, pass-through and summary trees, a multi-frame sequence, and the test seam (recording,
// failures and error messages on demand).
#include "EngineKit.h"

#include <cmath>

using namespace EngineTest;

namespace
{
constexpr k16s NoData = -32768;

struct Engine
{
    explicit Engine(k32s tree) : io(EngineWithTree(tree)), info(Describe(io.Get())), config(NewConfig(io.Get(), info.Get()))
    {
    }
    TbxTopoGeomIO Io() const { return io.Get(); }
    TbxToolCfg Config() const { return config.Get(); }

    Ref io, info, config;
};

// The value a measurement carries, and whether it is valid.
void ExpectValue(TbxToolOutput output, kSize index, double expected, double tolerance)
{
    const TbxKit::MeasurementSlot& slot = Result(output, index);
    EXPECT_EQ(slot.decision, TBX_DECISION_VALID) << "measurement " << index;
    EXPECT_NEAR(slot.value, expected, tolerance) << "measurement " << index;
}

void ExpectInvalid(TbxToolOutput output, kSize index)
{
    EXPECT_EQ(Result(output, index).value, TBX_INVALID_VALUE) << "measurement " << index;
    EXPECT_EQ(Result(output, index).decision, TBX_DECISION_INVALID_VALUE) << "measurement " << index;
}

void ExpectEmptySurface(TbxToolOutput output)
{
    RvSurfaceMsg message = SurfaceOutput(output);
    ASSERT_NE(message, kNULL);
    EXPECT_EQ(RvSurfaceMsg_Width(message), 0u);
    EXPECT_EQ(RvSurfaceMsg_Length(message), 0u);
}
} // namespace

TEST(TbxTopoGeomIOCompute, ThePlaneFitGivesTheClosedFormOfAPlaneOfWholeRawHeights)
{
    // h = 100 + 3c - 2r at x = -2 + 0.1c, y = -3 + 0.2r, z = 1.5 + 0.001h: z = 1.63 + 0.03x - 0.01y.
    const TbxHost::SurfaceData surface = Surface(40, 30, {0.1, 0.2, 0.001}, {-2, -3, 1.5}, [](k64f c, k64f r) {
        return (k16s)((c == 7 && r == 4) ? NoData : 100 + 3 * c - 2 * r);
    });
    const double a = 0.03, b = -0.01, c = 1.63, norm = std::sqrt(a * a + b * b + 1);
    Engine engine(7008);
    Ref output;

    ASSERT_EQ(RunFrame(engine.Io(), engine.Config(), surface, output), kOK);
    ExpectValue(output.Get(), 0, -a / norm, 1e-9);
    ExpectValue(output.Get(), 1, -b / norm, 1e-9);
    ExpectValue(output.Get(), 2, 1 / norm, 1e-9);
    ExpectValue(output.Get(), 3, c / norm, 1e-9);
}

TEST(TbxTopoGeomIOCompute, TheSphereFitFindsTheSphereOfACapWithinTheHeightStep)
{
    // A cap of the sphere about (1, 2, -3) of radius 5, within 4 mm of its axis; no data elsewhere.
    const double cx = 1, cy = 2, cz = -3, radius = 5, step = 0.001;
    const TbxHost::SurfaceData surface = Surface(80, 80, {0.1, 0.1, step}, {-3, -2, 0}, [&](k64f c, k64f r) {
        const double dx = -3 + 0.1 * c - cx, dy = -2 + 0.1 * r - cy;
        if (dx * dx + dy * dy > 16)
            return NoData;
        return (k16s)std::lround((cz + std::sqrt(radius * radius - dx * dx - dy * dy)) / step);
    });
    Engine engine(7005);
    Ref output;

    ASSERT_EQ(RunFrame(engine.Io(), engine.Config(), surface, output), kOK);
    ExpectValue(output.Get(), 0, cx, step);
    ExpectValue(output.Get(), 1, cy, step);
    ExpectValue(output.Get(), 2, cz, step);
    ExpectValue(output.Get(), 3, radius, step);
}

TEST(TbxTopoGeomIOCompute, APassThroughTreeReturnsTheInputSurfaceUnchanged)
{
    TbxHost::SurfaceData surface = Surface(13, 7, {0.05, 0.25, 0.002}, {4, -1, 0.5}, [](k64f c, k64f r) {
        return (k16s)(c == r ? NoData : 17 * c - 31 * r);
    });
    for (kSize i = 0; i < surface.heights.size(); ++i)
        surface.intensity.push_back((k8u)(3 * i));
    Engine engine(7059);
    Ref output;

    ASSERT_EQ(RunFrame(engine.Io(), engine.Config(), surface, output), kOK);
    ExpectValue(output.Get(), 0, 13 * 7 - 7, 0);
    RvSurfaceMsg message = SurfaceOutput(output.Get());
    ASSERT_NE(message, kNULL);
    ASSERT_EQ(RvSurfaceMsg_Width(message), 13u);
    ASSERT_EQ(RvSurfaceMsg_Length(message), 7u);
    const k16s* heights = (const k16s*)kArray2_Data(RvSurfaceMsg_PointsArray(message, 0));
    EXPECT_EQ(std::vector<k16s>(heights, heights + 91), surface.heights);
    ASSERT_TRUE(RvSurfaceMsg_HasIntensity(message));
    EXPECT_EQ(std::vector<k8u>(RvSurfaceMsg_Intensity(message), RvSurfaceMsg_Intensity(message) + 91), surface.intensity);
    EXPECT_EQ(RvSurfaceMsg_Scale(message)->y, 0.25);
    EXPECT_EQ(RvSurfaceMsg_Offset(message)->x, 4);
}

TEST(TbxTopoGeomIOCompute, ASummaryTreeWritesAnEmptySurfaceWithItsCount)
{
    Engine engine(7037);
    Ref output;

    ASSERT_EQ(RunFrame(engine.Io(), engine.Config(),
                       Surface(5, 4, {1, 1, 1}, {0, 0, 0}, [](k64f c, k64f) { return (k16s)(c < 2 ? NoData : 1); }),
                       output),
              kOK);
    ExpectValue(output.Get(), 0, 12, 0);
    ExpectEmptySurface(output.Get());
}

TEST(TbxTopoGeomIOCompute, AFitWithTooFewValidPointsFailsWithAMessageAndLeavesNoResult)
{
    struct Case
    {
        k32s tree;
        k32s minValidPoints; // 0: the tree's default
        k16s validColumns;   // valid points of the 1-row surface
        const char* message;
    };
    const Case cases[] = {
        {7005, 0, 3, "Sphere fit: 3 valid points, at least 4 needed"},
        {7008, 0, 2, "Plane fit: 2 valid points, at least 3 needed"},
        {7008, 10, 6, "Plane fit: 6 valid points, at least 10 needed"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.message);
        Engine engine(test.tree);
        if (test.minValidPoints)
        {
            TbxParam param = TbxParams_Find(TbxToolCfg_Parameters(engine.Config()), "MinValidPoints");
            ASSERT_EQ(TbxParam_SetInt(param, test.minValidPoints), kOK);
            ASSERT_EQ(TbxTopoGeomIO_UpdateConfig(engine.Io(), engine.Config(), kTRUE), kOK);
        }
        Ref input = NewInput(SurfaceFrame(Surface(8, 2, {1, 1, 1}, {0, 0, 0}, [&](k64f c, k64f r) {
            return (k16s)(c < test.validColumns && r == 0 ? c * r + c : NoData);
        })));
        Ref output = NewOutput(engine.Config());

        ASSERT_EQ(TbxTopoGeomIO_CheckInputData(engine.Io(), engine.Config(), input.Get(), output.Get()), kOK);
        EXPECT_EQ(TbxTopoGeomIO_Apply(engine.Io()), kERROR);
        EXPECT_STREQ(TbxTopoGeomIO_ErrorMessage(engine.Io()), test.message);
        ASSERT_EQ(TbxTopoGeomIO_OutputMeasurements(engine.Io(), TBX_TOPO_GEOM_IO_OUTPUT_ALL), kOK);
        for (kSize i = 0; i < 4; ++i)
            ExpectInvalid(output.Get(), i);
        ExpectEmptySurface(output.Get());
    }
}

TEST(TbxTopoGeomIOCompute, ResultsGoIntoTheOutputHandedOverLast)
{
    Engine engine(7052);
    Ref input = NewInput(SurfaceFrame(Surface(3, 3, {1, 1, 1}, {0, 0, 0}, [](k64f, k64f) { return (k16s)5; })));
    Ref first = NewOutput(engine.Config());
    Ref second = NewOutput(engine.Config());

    EXPECT_EQ(TbxTopoGeomIO_OutputEmptySurface(engine.Io()), kERROR_STATE);
    EXPECT_EQ(TbxTopoGeomIO_OutputMeasurements(engine.Io(), 7), kERROR_STATE);
    ASSERT_EQ(TbxTopoGeomIO_CheckInputData(engine.Io(), engine.Config(), input.Get(), first.Get()), kOK);
    ASSERT_EQ(TbxTopoGeomIO_Apply(engine.Io()), kOK);
    ASSERT_EQ(TbxTopoGeomIO_SetToolConfigInfo(engine.Io(), engine.Config(), input.Get(), second.Get()), kOK);
    ASSERT_EQ(TbxTopoGeomIO_OutputMeasurements(engine.Io(), TBX_TOPO_GEOM_IO_OUTPUT_MEASUREMENTS), kOK);

    EXPECT_FALSE(Result(first.Get(), 0).written);
    ExpectValue(second.Get(), 0, 9, 0);
    // Measurements only: the surface output is left alone.
    EXPECT_EQ(SurfaceOutput(second.Get()), kNULL);
    EXPECT_EQ(TbxTopoGeomIO_OutputMeasurements(engine.Io(), 8), kERROR_PARAMETER);
}

TEST(TbxTopoGeomIOSequence, TheAlignmentTreeCollectsItsFramesUntilTheIndexEqualsTheCount)
{
    Engine engine(7016);
    const k32s count = TbxTopoGeomIO_FrameCount(engine.Io());
    std::vector<Ref> outputs;

    ASSERT_EQ(count, 3);
    EXPECT_EQ(TbxTopoGeomIO_FrameIndex(engine.Io()), -1);
    EXPECT_FALSE(TbxTopoGeomIO_IsComplate(engine.Io()));
    EXPECT_TRUE(TbxTopoGeomIO_StartEenabled(engine.Io()));

    for (k32s step = 1; step <= count; ++step)
    {
        // Frame `step` lies at height step (raw 1000 step at 0.001 mm).
        Ref input = NewInput(SurfaceFrame(Surface(4, 4, {1, 1, 0.001}, {0, 0, 0}, [&](k64f, k64f) {
            return (k16s)(1000 * step);
        })));
        outputs.push_back(NewOutput(engine.Config()));
        ASSERT_EQ(TbxTopoGeomIO_CheckInputData(engine.Io(), engine.Config(), input.Get(), outputs.back().Get()), kOK);
        ASSERT_EQ(TbxTopoGeomIO_StepFrameIndex(engine.Io()), kOK);
        EXPECT_EQ(TbxTopoGeomIO_FrameIndex(engine.Io()), step);
        EXPECT_EQ(TbxTopoGeomIO_FrameIndex(engine.Io()) == count, step == count);
    }
    ASSERT_EQ(TbxTopoGeomIO_Apply(engine.Io()), kOK);
    ASSERT_EQ(TbxTopoGeomIO_SetIsComplate(engine.Io(), kTRUE), kOK);
    ASSERT_EQ(TbxTopoGeomIO_OutputMeasurements(engine.Io(), 7), kOK);
    EXPECT_TRUE(TbxTopoGeomIO_IsComplate(engine.Io()));
    ExpectValue(outputs.back().Get(), 0, 3, 0);
    ExpectValue(outputs.back().Get(), 1, 2, 1e-12);
    ExpectEmptySurface(outputs.back().Get());

    // The sequence is full; -1 returns it to its start.
    Ref input = NewInput(SurfaceFrame(Surface(1, 1, {1, 1, 1}, {0, 0, 0}, [](k64f, k64f) { return (k16s)0; })));
    EXPECT_EQ(TbxTopoGeomIO_CheckInputData(engine.Io(), engine.Config(), input.Get(), outputs.back().Get()),
              kERROR_STATE);
    ASSERT_EQ(TbxTopoGeomIO_SetFrameIndex(engine.Io(), -1), kOK);
    TgIoTest::State state;
    ASSERT_TRUE(TgIoTest::ObjectState(TgIoTest::ObjectNumber(engine.Io()), state));
    EXPECT_EQ(state.framesCollected, 0u);
    EXPECT_EQ(TbxTopoGeomIO_FrameIndex(engine.Io()), -1);
    EXPECT_EQ(TbxTopoGeomIO_SetFrameIndex(engine.Io(), -2), kERROR_PARAMETER);
}

TEST(TbxTopoGeomIOSeam, TheRecordingListsEveryCallInOrderWithItsArguments)
{
    TgIoTest::StartRecording();
    Ref io = NewEngine();
    const k16u order[] = {3, 0, 1, 2};
    const k32u number = TgIoTest::ObjectNumber(io.Get());

    ASSERT_EQ(TbxTopoGeomIO_CreateBuildInTree(io.Get(), 7005), kOK);
    ASSERT_EQ(TbxTopoGeomIO_RenameApp(io.Get(), "Type", "Label"), kOK);
    ASSERT_EQ(TbxTopoGeomIO_ReplaceDefineTableOrder(io.Get(), order, 4), kOK);
    ASSERT_EQ(TbxTopoGeomIO_ChangeDefineDisplayMode(io.Get(), "SphereConfig2", 0), kOK);
    Ref copy = NewEngine();
    ASSERT_EQ(TbxTopoGeomIO_Assign(copy.Get(), io.Get()), kOK);
    EXPECT_EQ(TbxTopoGeomIO_OutputMeasurements(io.Get(), 7), kERROR_STATE);
    EXPECT_TRUE(TbxTopoGeomIO_HasErrorMessage(io.Get()));
    EXPECT_EQ(TbxTopoGeomIO_FrameIndex(io.Get()), -1);
    copy.Reset();
    TgIoTest::StopRecording();
    EXPECT_EQ(TbxTopoGeomIO_Apply(io.Get()), kERROR_STATE); // not recorded

    const std::string self = "#" + std::to_string(number);
    const std::vector<TgIoTest::Call> expected = {
        {number, "TbxTopoGeomIO_Construct", {}, "kOK"},
        {number, "TbxTopoGeomIO_CreateBuildInTree", {"7005"}, "kOK"},
        {number, "TbxTopoGeomIO_RenameApp", {"Type", "Label"}, "kOK"},
        {number, "TbxTopoGeomIO_ReplaceDefineTableOrder", {"3,0,1,2", "4"}, "kOK"},
        {number, "TbxTopoGeomIO_ChangeDefineDisplayMode", {"SphereConfig2", "0"}, "kOK"},
        {number + 1, "TbxTopoGeomIO_Construct", {}, "kOK"},
        {number + 1, "TbxTopoGeomIO_Assign", {self}, "kOK"},
        {number, "TbxTopoGeomIO_OutputMeasurements", {"7"}, "kERROR_STATE"},
        {number, "TbxTopoGeomIO_HasErrorMessage", {}, "1"},
        {number, "TbxTopoGeomIO_FrameIndex", {}, "-1"},
        {number + 1, "TbxTopoGeomIO_VRelease", {}, "kOK"},
    };
    const std::vector<TgIoTest::Call> recorded = TgIoTest::Recording();
    ASSERT_EQ(recorded.size(), expected.size());
    for (kSize i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(expected[i].operation);
        EXPECT_EQ(recorded[i].object, expected[i].object);
        EXPECT_EQ(recorded[i].operation, expected[i].operation);
        EXPECT_EQ(recorded[i].args, expected[i].args);
        EXPECT_EQ(recorded[i].result, expected[i].result);
    }
}

TEST(TbxTopoGeomIOSeam, InjectedFailuresAndMessagesAreReportedByTheOperation)
{
    Engine engine(7052);
    Ref input = NewInput(SurfaceFrame(Surface(2, 2, {1, 1, 1}, {0, 0, 0}, [](k64f, k64f) { return (k16s)1; })));
    Ref output = NewOutput(engine.Config());
    ASSERT_EQ(TbxTopoGeomIO_CheckInputData(engine.Io(), engine.Config(), input.Get(), output.Get()), kOK);

    // A status operation fails with the status, once, after the calls it lets pass.
    TgIoTest::FailOperation("TbxTopoGeomIO_Apply", kERROR_ABORT, 1, 1);
    EXPECT_EQ(TbxTopoGeomIO_Apply(engine.Io()), kOK);
    EXPECT_EQ(TbxTopoGeomIO_Apply(engine.Io()), kERROR_ABORT);
    EXPECT_EQ(TbxTopoGeomIO_Apply(engine.Io()), kOK);

    // A yes/no query answers no while it fails; -1 fails until cleared.
    TgIoTest::FailOperation("TbxTopoGeomIO_StartEenabled", kERROR, 2);
    TgIoTest::FailOperation("TbxTopoGeomIO_AnchorEnabled", kERROR, -1);
    EXPECT_FALSE(TbxTopoGeomIO_StartEenabled(engine.Io()));
    EXPECT_FALSE(TbxTopoGeomIO_StartEenabled(engine.Io()));
    EXPECT_TRUE(TbxTopoGeomIO_StartEenabled(engine.Io()));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(TbxTopoGeomIO_AnchorEnabled(engine.Io()));
    TgIoTest::ClearFailures();
    EXPECT_TRUE(TbxTopoGeomIO_AnchorEnabled(engine.Io()));

    // A message is kept as given, format characters and all, until the next operation.
    TgIoTest::LeaveErrorMessage("TbxTopoGeomIO_StopProcessing", "%s%n: 100%");
    TgIoTest::FailOperation("TbxTopoGeomIO_StartProcessing", kERROR_BUSY);
    TgIoTest::LeaveErrorMessage("TbxTopoGeomIO_StartProcessing", "busy");
    EXPECT_EQ(TbxTopoGeomIO_StartProcessing(engine.Io()), kERROR_BUSY);
    EXPECT_STREQ(TbxTopoGeomIO_ErrorMessage(engine.Io()), "busy");
    EXPECT_EQ(TbxTopoGeomIO_StopProcessing(engine.Io()), kOK);
    EXPECT_TRUE(TbxTopoGeomIO_HasErrorMessage(engine.Io()));
    EXPECT_STREQ(TbxTopoGeomIO_ErrorMessage(engine.Io()), "%s%n: 100%");
    EXPECT_TRUE(TbxTopoGeomIO_HasErrorMessage(engine.Io())); // the queries leave it
    EXPECT_EQ(TbxTopoGeomIO_FrameCount(engine.Io()), 1);
    EXPECT_FALSE(TbxTopoGeomIO_HasErrorMessage(engine.Io()));
    EXPECT_STREQ(TbxTopoGeomIO_ErrorMessage(engine.Io()), "");
}

TEST(TbxTopoGeomIOSeam, AFrameCountSetForATreeAppliesToTheTreesLoadedAfterIt)
{
    Ref before = EngineWithTree(7016);
    TgIoTest::SetTreeFrameCount(7016, 1);
    Ref after = EngineWithTree(7016);

    EXPECT_TRUE(TbxTopoGeomIO_MulitFramsUsed(before.Get()));
    EXPECT_FALSE(TbxTopoGeomIO_MulitFramsUsed(after.Get()));
    EXPECT_EQ(TbxTopoGeomIO_FrameCount(after.Get()), 1);
    TgIoTest::ClearFailures();
}
