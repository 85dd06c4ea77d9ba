// The geometry-engine tools' frames through the host: the single-frame step, failed frames, the engine's
// messages, the plane tool's quiet configuration, the sensor alignment tool's sequence, the data-output region
// and the sphere and plane results.
#include "TopoGeomSession.h"

#include <cmath>

using namespace TopoGeomTest;

namespace
{
// The lowest value of the 16-bit heights. The sphere cap below gives it to points outside its
// edge, and the cap's real heights stay between 0 and 2000, so they cannot collide with it.
constexpr k16s NoData = -32768;

// Short names as Operations cuts them from the recorded calls, compared in exact order. Queries
// for error messages are left out of such a list unless asked for.
const std::vector<std::string> singleFrameSteps = {"AnchorEnabled",  "StartProcessing", "CheckInputData", "Apply",
                                                   "StopProcessing", "OutputMeasurements"};

using TopoGeomFrames = TopoGeomSession;
} // namespace

TEST_F(TopoGeomFrames, ASingleFrameToolHandsTheFrameToTheEngineAndWritesItsResults)
{
    OpenStarted("TbxAppMeshSimulator", FlatFrame());
    // Opening and starting the session were recorded too. This call moves the mark past them, so
    // that the next look holds the frame's calls alone.
    NewCalls();
    const FrameRecord record = Frame1(FlatFrame());

    EXPECT_EQ(record.status, kOK);
    const std::vector<TgIoTest::Call> calls = NewCalls();
    EXPECT_EQ(Operations(calls), singleFrameSteps);
    EXPECT_EQ(CallsOf(calls, "TbxTopoGeomIO_OutputMeasurements").at(0).args, std::vector<std::string>{"7"});
    EXPECT_EQ(CallsOf(calls, "TbxTopoGeomIO_CheckInputData").at(0).args,
              (std::vector<std::string>{"config", "input", "output"}));
    // FlatFrame has 8 columns and 6 rows with a height at each point, which gives 48 valid points
    // and a surface 8 wide.
    EXPECT_EQ(Output(record, "Valid Points").value, 48);
    EXPECT_EQ(Output(record, "Surface").data.width, 8u);
    EXPECT_TRUE(record.log.empty());
}

TEST_F(TopoGeomFrames, AFailedFrameGetsAnEmptySurfaceAndVProcessReturnsOk)
{
    struct Case
    {
        const char* operation;
        bool emptyInThisFrame; // refused before the frame was handed over: the engine writes where it wrote last
    };
    const Case cases[] = {{"TbxTopoGeomIO_AnchorEnabled", false},
                          {"TbxTopoGeomIO_CheckInputData", false},
                          {"TbxTopoGeomIO_Apply", true},
                          {"TbxTopoGeomIO_OutputMeasurements", true}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.operation);
        OpenStarted("TbxAppSurfaceSegmentationAdvanced", FlatFrame());
        // Injected after the session is open and started, so the failure can only meet the frame
        // that follows.
        TgIoTest::FailOperation(test.operation, kERROR_ABORT);
        NewCalls();

        const FrameRecord record = Frame1(FlatFrame());
        EXPECT_EQ(record.status, kOK);
        const std::vector<std::string> operations = Operations(NewCalls());
        EXPECT_EQ(operations.back(), "OutputEmptySurface");
        // The call to write the empty surface is recorded in all four cases, but this frame's
        // record shows it only where the frame had already been handed over.
        EXPECT_EQ(EmptySurface(Output(record, "Surface")), test.emptyInThisFrame);
        // Holds for the OutputMeasurements case as well: a failure at that last step leaves no
        // measurement behind.
        EXPECT_FALSE(Output(record, "Valid Points").written);
        TgIoTest::ClearFailures();
    }
}

TEST_F(TopoGeomFrames, EngineMessagesAreLoggedAsTextAfterTheMeasurements)
{
    OpenStarted("TbxAppSurfaceResampleTopView", FlatFrame());
    // The conversion characters are deliberate. The log must hold them unchanged, which shows that
    // the message travels as data and is not used as a format string.
    TgIoTest::LeaveErrorMessage("TbxTopoGeomIO_OutputMeasurements", "%s%n kept 100%");
    NewCalls();

    const FrameRecord record = Frame1(FlatFrame());
    EXPECT_EQ(record.status, kOK);
    EXPECT_EQ(record.log, std::vector<std::string>{"%s%n kept 100%"});
    EXPECT_TRUE(Output(record, "Valid Points").written);
    const std::vector<std::string> operations = Operations(NewCalls(), true);
    // The message queries are kept in this list, since their place after OutputMeasurements is
    // what is tested. Stepping back three entries needs a list of at least three.
    EXPECT_EQ(std::vector<std::string>(operations.end() - 3, operations.end()),
              (std::vector<std::string>{"OutputMeasurements", "HasErrorMessage", "ErrorMessage"}));

    // A failed frame logs the engine's message once, then writes an empty surface.
    TgIoTest::FailOperation("TbxTopoGeomIO_Apply", kERROR);
    TgIoTest::LeaveErrorMessage("TbxTopoGeomIO_Apply", "no %d points");
    const FrameRecord failed = Frame1(FlatFrame());
    EXPECT_EQ(failed.log, std::vector<std::string>{"no %d points"});
    EXPECT_TRUE(EmptySurface(Output(failed, "Surface")));
}

TEST_F(TopoGeomFrames, ConfigurationUpdatesPassTheEngineAnswerOnExceptInThePlaneTool)
{
    struct Case
    {
        const char* plugin;
        bool quiet;
    };
    for (const Case& test : {Case{"TbxAppSurfaceSphereFit", false}, Case{"TbxAppSurfacePlaneFit", true}})
    {
        SCOPED_TRACE(test.plugin);
        // The failure has to be in place before the session opens, and OpenStarted would also
        // start the tool, so this test loads the plug-in and opens the session by hand.
        TgIoTest::FailOperation("TbxTopoGeomIO_UpdateConfig", kERROR_ABORT, -1);
        TgIoTest::LeaveErrorMessage("TbxTopoGeomIO_UpdateConfig", "cannot follow");
        std::string error;
        plugin.reset();
        ASSERT_EQ(Plugin::Load(PluginPath(test.plugin), plugin, error), kOK);
        ASSERT_EQ(ToolSession::Open(*plugin, SensorOf(FlatFrame()), session, error), kOK) << error;

        // Opening succeeds although the engine refused the configuration. The refusal shows only
        // in this status, and the plane tool hides it even there.
        EXPECT_EQ(session->ConfigStatus(), test.quiet ? kOK : kERROR_ABORT);
        EXPECT_TRUE(session->TakeLog().empty()); // the failing update returns before logging
        TgIoTest::ClearFailures();

        // An update the engine answers with a message: logged, except by the plane tool.
        TgIoTest::LeaveErrorMessage("TbxTopoGeomIO_UpdateConfig", "followed %s");
        // Changing a parameter makes the tool update its configuration again, this time without a
        // failure, so both tools report kOK and differ only in the log.
        Set("MinValidPoints", "5");
        EXPECT_EQ(session->ConfigStatus(), kOK);
        EXPECT_EQ(session->TakeLog(), test.quiet ? std::vector<std::string>{} : std::vector<std::string>{"followed %s"});

        // A failed frame: the plane tool logs nothing.
        ASSERT_EQ(session->Start(), kOK);
        TgIoTest::FailOperation("TbxTopoGeomIO_Apply", kERROR);
        TgIoTest::LeaveErrorMessage("TbxTopoGeomIO_Apply", "fit failed");
        const FrameRecord record = Frame1(FlatFrame());
        EXPECT_EQ(record.log, test.quiet ? std::vector<std::string>{} : std::vector<std::string>{"fit failed"});
        EXPECT_TRUE(EmptySurface(Output(record, "Surface")));
        // The session goes first, because the next round resets the plug-in it was opened from.
        session.reset();
        TgIoTest::ClearFailures();
    }
}

TEST_F(TopoGeomFrames, TheAlignmentToolCollectsThreeFramesThenComputesUntilTheEngineRestarts)
{
    OpenStarted("TbxAppSensorRadialAlignmentRXYZ", FlatFrame());
    // The first frame is held at the start.
    TgIoTest::FailOperation("TbxTopoGeomIO_StartEenabled", kERROR);
    NewCalls();

    struct Step
    {
        std::vector<std::string> operations;
        bool measured;
        // A held frame is marked -1 here, yet it counts as the first one collected: the check at
        // the end of the loop expects 1 for it.
        k32s index; // the engine's frame index after the frame
    };
    // The odd spellings come from the engine's own operation names. Correcting them here would
    // break the comparison.
    const std::vector<std::string> collect = {"MulitFramsUsed", "FrameCount", "StartEenabled", "IsComplate",
                                              "FrameIndex",     "FrameCount", "CheckInputData", "StepFrameIndex",
                                              "SetIsComplate",  "FrameIndex", "FrameCount"};
    // Both variants begin with the same eleven calls and differ in the tail. While frames are
    // still lacking, an empty surface follows; the third frame brings the computation and the
    // measurements.
    std::vector<std::string> collectAndEmpty = collect, collectAndCompute = collect;
    collectAndEmpty.push_back("OutputEmptySurface");
    collectAndCompute.insert(collectAndCompute.end(), {"Apply", "SetIsComplate", "StopProcessing", "OutputMeasurements"});
    // Once complete, a frame is neither checked nor applied. The measurements are written again
    // from what was computed before.
    const std::vector<std::string> complete = {"MulitFramsUsed", "FrameCount", "StartEenabled", "IsComplate",
                                               "SetToolConfigInfo", "OutputMeasurements"};
    // The held frame does pass CheckInputData and is answered with an empty surface before
    // StartProcessing.
    const std::vector<std::string> held = {"MulitFramsUsed", "FrameCount", "StartEenabled",  "SetFrameIndex",
                                           "CheckInputData", "OutputEmptySurface", "StartProcessing", "SetIsComplate"};
    // Frames 0 to 2 collect and compute, 3 and 4 repeat the result, 5 is held again, and 6 and 7
    // complete a second round. The expected frame counts are 1, 2, 3, 3, 3, 1, 2, 3.
    const std::vector<Step> steps = {
        {held, false, -1},           {collectAndEmpty, false, 2}, {collectAndCompute, true, 3},
        {complete, true, 3},         {complete, true, 3},         {held, false, -1},
        {collectAndEmpty, false, 2}, {collectAndCompute, true, 3},
    };
    for (size_t n = 0; n < steps.size(); ++n)
    {
        SCOPED_TRACE("frame " + std::to_string(n));
        // One injected failure serves one frame: the failure set before the loop held frame 0, and
        // frames 1 to 4 passed the same call without any clearing. A new one is therefore needed
        // here.
        if (n == 5) // the engine no longer lets the computation start
            TgIoTest::FailOperation("TbxTopoGeomIO_StartEenabled", kERROR);
        const FrameRecord record = Frame1(FlatFrame((k16s)(100 * (n + 1))));
        const std::vector<TgIoTest::Call> calls = NewCalls();

        EXPECT_EQ(record.status, kOK);
        EXPECT_EQ(Operations(calls), steps[n].operations);
        EXPECT_EQ(Output(record, "Frames Used").written, steps[n].measured);
        if (steps[n].measured)
        {
            EXPECT_EQ(Output(record, "Frames Used").value, 3);
        }
        // The surface stays empty in each step, including those that report measurements.
        EXPECT_TRUE(EmptySurface(Output(record, "Surface")));
        TgIoTest::State state;
        // The frame's first recorded call names the engine object whose state is read, so a frame
        // without calls would throw at this line.
        ASSERT_TRUE(TgIoTest::ObjectState(calls.at(0).object, state));
        EXPECT_EQ(state.framesCollected, steps[n].index == -1 ? 1u : (size_t)steps[n].index);
    }
}

TEST_F(TopoGeomFrames, TheAlignmentToolWithAOneFrameTreeComputesOnlyWhileTheEngineLetsItStart)
{
    TgIoTest::SetTreeFrameCount(7016, 1);
    OpenStarted("TbxAppSensorRadialAlignmentRXYZ", FlatFrame());
    NewCalls();

    // With one frame in the tree nothing is collected: the calls for frame count and index
    // disappear, and this single frame runs straight through to the measurements.
    FrameRecord record = Frame1(FlatFrame());
    EXPECT_EQ(Operations(NewCalls()), (std::vector<std::string>{"MulitFramsUsed", "StartEenabled", "StartProcessing",
                                                                "CheckInputData", "Apply", "SetIsComplate",
                                                                "StopProcessing", "OutputMeasurements"}));
    EXPECT_EQ(Output(record, "Frames Used").value, 1);

    TgIoTest::FailOperation("TbxTopoGeomIO_StartEenabled", kERROR);
    record = Frame1(FlatFrame());
    // A refused start skips the check and the computation, and the earlier result is not repeated,
    // unlike in a completed sequence of three frames.
    EXPECT_EQ(Operations(NewCalls()), (std::vector<std::string>{"MulitFramsUsed", "StartEenabled",
                                                                "SetToolConfigInfo", "OutputEmptySurface"}));
    EXPECT_FALSE(Output(record, "Frames Used").written);
    EXPECT_TRUE(EmptySurface(Output(record, "Surface")));
}

TEST_F(TopoGeomFrames, TheAlignmentToolReturnsAFailureToHandOverAFailedFrame)
{
    OpenStarted("TbxAppSensorRadialAlignmentRXYZ", FlatFrame());
    TgIoTest::FailOperation("TbxTopoGeomIO_CheckInputData", kERROR_ABORT);
    TgIoTest::LeaveErrorMessage("TbxTopoGeomIO_CheckInputData", "no surface");
    NewCalls();

    FrameRecord record = Frame1(FlatFrame());
    EXPECT_EQ(record.status, kOK);
    EXPECT_EQ(record.log, std::vector<std::string>{"no surface"});
    std::vector<std::string> operations = Operations(NewCalls());
    // The empty surface is written twice, before and after SetToolConfigInfo hands the failed
    // frame over. Only the tail is compared, as the calls before it belong to the collecting
    // sequence.
    EXPECT_EQ(std::vector<std::string>(operations.end() - 3, operations.end()),
              (std::vector<std::string>{"OutputEmptySurface", "SetToolConfigInfo", "OutputEmptySurface"}));

    TgIoTest::FailOperation("TbxTopoGeomIO_CheckInputData", kERROR_ABORT);
    TgIoTest::FailOperation("TbxTopoGeomIO_SetToolConfigInfo", kERROR_BUSY);
    record = Frame1(FlatFrame());
    // Both operations fail in this frame, with different codes to tell them apart. The status is
    // that of SetToolConfigInfo; the failed check alone left the previous frame at kOK.
    EXPECT_EQ(record.status, kERROR_BUSY);
}

TEST_F(TopoGeomFrames, AnOutputRegionWithoutLengthTakesItsWidth)
{
    struct Case
    {
        k64f scaleY; // the sensor region's length is rows x scale y
        bool changed;
    };
    // With one row the length equals the scale, so the limit lies between 1e-6 and 1e-5. NaN
    // counts as a length to keep, not as a missing one.
    const Case cases[] = {{0, true}, {1e-6, true}, {1e-5, false}, {NAN, false}, {0.5, false}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.scaleY);
        const Frame frame = HeightFrame(8, 1, {0.5, test.scaleY, 0.01}, {2, 3, 0}, [](k64f, k64f) { return 5; });
        const TbxRegion3d64f sensor = RegionOf(frame.sources.at(0));
        OpenStarted("TbxAppSurfaceDistortionResample", frame);

        const TbxRegion3d64f region = Output(Frame1(frame), "Surface").data.region;
        EXPECT_EQ(region.x, sensor.x);
        EXPECT_EQ(region.width, sensor.width);
        EXPECT_EQ(region.z, sensor.z);
        if (test.changed)
        {
            // Not only the length is replaced: y takes the value of x too. The frame's offsets, 2
            // and 3, differ so that this can be seen.
            EXPECT_EQ(region.y, sensor.x);
            EXPECT_EQ(region.length, sensor.width);
        }
        else
        {
            EXPECT_EQ(region.y, sensor.y);
            // NaN does not compare equal to itself, so the NaN case needs its own test on both
            // sides.
            EXPECT_TRUE(region.length == sensor.length || (std::isnan(region.length) && std::isnan(sensor.length)));
        }
        session.reset();
    }
}

TEST_F(TopoGeomFrames, TheSphereAndPlaneToolsReportTheClosedForm)
{
    // z = 1.63 + 0.03x - 0.01y in whole raw heights (see the engine's own tests).
    const Frame plane = HeightFrame(40, 30, {0.1, 0.2, 0.001}, {-2, -3, 1.5}, [](k64f c, k64f r) {
        return (k16s)(100 + 3 * c - 2 * r);
    });
    // From x = -2 + 0.1 col and y = -3 + 0.2 row, z = 1.5 + 0.001 (100 + 3 col - 2 row) becomes
    // 1.5 + 0.1 + 0.03 (x + 2) - 0.01 (y + 3), which is 1.63 + 0.03x - 0.01y. Whole raw heights
    // need no rounding, hence the tight tolerance of 1e-9.
    const double a = 0.03, b = -0.01, c = 1.63, norm = std::sqrt(a * a + b * b + 1);
    OpenStarted("TbxAppSurfacePlaneFit", plane);
    FrameRecord record = Frame1(plane);
    // The plane z = ax + by + c has the normal (-a, -b, 1) divided by its length. The expected
    // signs fix the direction with positive z, and the distance c / norm follows the same choice.
    EXPECT_NEAR(Output(record, "Normal X").value, -a / norm, 1e-9);
    EXPECT_NEAR(Output(record, "Normal Y").value, -b / norm, 1e-9);
    EXPECT_NEAR(Output(record, "Normal Z").value, 1 / norm, 1e-9);
    EXPECT_NEAR(Output(record, "Distance").value, c / norm, 1e-9);

    // A cap of the sphere about (1, 2, -3) of radius 5; no data beyond 4 mm from its axis.
    const double step = 0.001;
    const Frame cap = HeightFrame(80, 80, {0.1, 0.1, step}, {-3, -2, 0}, [&](k64f col, k64f row) {
        // The grid runs from -3 to 4.9 in x and from -2 to 5.9 in y, so both distances from the
        // axis span -4 to 3.9 and the cap fits inside.
        const double dx = -3 + 0.1 * col - 1, dy = -2 + 0.1 * row - 2;
        // The cut at 16, the square of 4, also protects the root: a corner of the grid reaches 32,
        // which would make 25 - 32 negative. On the axis the raw height is (-3 + 5) / 0.001 =
        // 2000, and at the edge it is 0.
        return dx * dx + dy * dy > 16 ? NoData : (k16s)std::lround((-3 + std::sqrt(25 - dx * dx - dy * dy)) / step);
    });
    session.reset();
    OpenStarted("TbxAppSurfaceSphereFit", cap);
    record = Frame1(cap);
    // Each height was rounded to a whole step and may be off by half of one, so the fit is held to
    // one step instead of the plane's 1e-9.
    EXPECT_NEAR(Output(record, "Center X").value, 1, step);
    EXPECT_NEAR(Output(record, "Center Y").value, 2, step);
    EXPECT_NEAR(Output(record, "Center Z").value, -3, step);
    EXPECT_NEAR(Output(record, "Radius").value, 5, step);
}
