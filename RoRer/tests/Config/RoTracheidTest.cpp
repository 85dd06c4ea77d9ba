// A device's tracheid settings, bound as a top-level element of the fake sensor's configuration.
#include "RoConfigFixture.h"

#include <RoRer/Config/RoTracheid.h>

using RoConfigTest::Document;
using RoConfigTest::Edited;

namespace
{
// The two thresholds differ so that mixed-up camera indexes show. The "note" attribute and the
// Unknown element have no accessor in these tests; they are there to be carried through a write.
const char* const tracheidConfig = R"(<Configuration version="101">
  <Tracheid used="1" note="n">
    <TracheidExposureEnabled>0</TracheidExposureEnabled>
    <TracheidExposure min="10" max="1000">150</TracheidExposure>
    <Camera0Threshold>20</Camera0Threshold>
    <Camera1Threshold>25</Camera1Threshold>
    <Unknown a="1">u</Unknown>
  </Tracheid>
  <Replay/>
</Configuration>)";

// Joins one tracheid to a fake sensor, so that the tests can reach the element through the public
// calls, through the read function alone, or through the text the sensor holds.
class RoTracheidTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(RoConfigTestAssembly::Construct(&assembly), kOK);
        sensor.Config().Load(tracheidConfig);
        ASSERT_EQ(RoTracheid_Construct(&tracheid, sensor.Handle(), kNULL), kOK);
        // The name picks the element that the two callbacks are given. The tracheid must already
        // exist, because its handle is bound along with them.
        sensor.Bind("Tracheid", tracheid, RoTracheid_Read, RoTracheid_Write);
    }
    void TearDown() override
    {
        // Teardown runs in reverse of SetUp, so the assembly is still there while the tracheid is
        // destroyed.
        EXPECT_EQ(kObject_Destroy(tracheid), kOK);
        EXPECT_EQ(kObject_Destroy(assembly), kOK);
    }
    Document Stored() { return Document(sensor.Config().Text()); }

    kAssembly assembly = kNULL;
    RoFakeSensor sensor;
    RoTracheid tracheid = kNULL;
};
} // namespace

TEST_F(RoTracheidTest, ReadsTheElement)
{
    k32s threshold = 0;

    EXPECT_EQ(RoTracheid_Exposure(tracheid), 150);
    EXPECT_TRUE(RoTracheid_Used(tracheid));
    EXPECT_FALSE(RoTracheid_ExposureEnabled(tracheid));
    // Index 1 is asked first and expects 25, then index 0 expects 20, so a getter that ignored its
    // index would fail.
    EXPECT_EQ(RoTracheid_GetCameraThresholdAt(tracheid, 1, &threshold), kOK);
    EXPECT_EQ(threshold, 25);
    EXPECT_EQ(RoTracheid_GetCameraThresholdAt(tracheid, 0, &threshold), kOK);
    EXPECT_EQ(threshold, 20);
}

TEST_F(RoTracheidTest, AnElementWithoutARequiredValueFailsTheRead)
{
    // Each pair cuts one piece of text from the valid document. The first entry spells out
    // std::pair so that the braced entries after it take the same type.
    for (auto [from, to] : {std::pair{" min=\"10\"", ""}, {" max=\"1000\"", ""}, {" used=\"1\"", ""},
                           {"<Camera1Threshold>25</Camera1Threshold>", ""}})
    {
        SCOPED_TRACE(from);
        Document doc(Edited(tracheidConfig, from, to));
        // Calling the read function directly shows its own status, without a sync of the sensor in
        // between.
        EXPECT_EQ(RoTracheid_Read(tracheid, doc.xml, doc.Item("Tracheid")), kERROR_NOT_FOUND);
    }
}

// Limits, "used" and unknown content come back; the values are the model's.
TEST_F(RoTracheidTest, AWriteReproducesTheElement)
{
    ASSERT_EQ(RoTracheid_SetExposure(tracheid, 5000), kOK) << "not held to the limits";
    ASSERT_EQ(RoTracheid_EnableExposure(tracheid, kTRUE), kOK);
    ASSERT_EQ(RoTracheid_SetCameraThresholdAt(tracheid, 0, 7), kOK);
    // Stored() parses the sensor's text, so the three changes have to be synced before it is
    // taken.
    ASSERT_EQ(RoSensor_SyncConfig(sensor.Handle()), kOK);

    Document stored = Stored();
    EXPECT_EQ(stored.Text("Tracheid/TracheidExposure"), "5000");
    EXPECT_EQ(stored.Attr("Tracheid/TracheidExposure", "min"), "10");
    EXPECT_EQ(stored.Attr("Tracheid/TracheidExposure", "max"), "1000");
    EXPECT_EQ(stored.Text("Tracheid/TracheidExposureEnabled"), "1");
    EXPECT_EQ(stored.Text("Tracheid/Camera0Threshold"), "7");
    EXPECT_EQ(stored.Attr("Tracheid", "used"), "1");
    EXPECT_EQ(stored.Attr("Tracheid", "note"), "n");
    EXPECT_EQ(stored.Attr("Tracheid/Unknown", "a"), "1");
    EXPECT_EQ(RoTracheid_Exposure(tracheid), 5000);
}

TEST_F(RoTracheidTest, CameraIndexesOtherThanZeroAndOneAreRefused)
{
    // 99 appears nowhere in the document, so finding it again after the refused call proves the
    // output was left alone.
    k32s threshold = 99;

    EXPECT_EQ(RoTracheid_SetCameraThresholdAt(tracheid, 2, 7), kERROR_PARAMETER);
    EXPECT_FALSE(sensor.configModified);
    EXPECT_EQ(RoTracheid_GetCameraThresholdAt(tracheid, 2, &threshold), kERROR_PARAMETER);
    EXPECT_EQ(threshold, 99);
    EXPECT_EQ(RoTracheid_GetCameraThresholdAt(tracheid, 1, kNULL), kERROR_PARAMETER);
    EXPECT_EQ(RoTracheid_GetCameraThresholdAt(tracheid, 1, &threshold), kOK);
    EXPECT_EQ(threshold, 25);
}

TEST_F(RoTracheidTest, SettersNeedTheReadyStateButNotUsed)
{
    // The replacement is loaded after binding, and the setter still succeeds with "used" at 0.
    sensor.Config().Load(Edited(tracheidConfig, "used=\"1\"", "used=\"0\""));
    ASSERT_EQ(RoTracheid_SetExposure(tracheid, 300), kOK);

    sensor.SetState(RO_STATE_RUNNING);
    EXPECT_EQ(RoTracheid_SetExposure(tracheid, 400), kERROR_STATE);
    EXPECT_EQ(RoTracheid_EnableExposure(tracheid, kTRUE), kERROR_STATE);
    EXPECT_EQ(RoTracheid_SetCameraThresholdAt(tracheid, 1, 3), kERROR_STATE);
    // The field is read directly: it still holds the 300 accepted in the ready state, so the
    // refused 400 was dropped and not kept for later.
    EXPECT_EQ(xRoTracheid_CastRaw(tracheid)->exposure.value, 300);
}

TEST_F(RoTracheidTest, UsedSendsNothing)
{
    ASSERT_EQ(RoSensor_CacheConfig(sensor.Handle()), kOK);
    // This leaves an unsent change behind. Were RoTracheid_Used to sync, the write count below
    // would be 1 instead of 0.
    ASSERT_EQ(RoTracheid_SetExposure(tracheid, 300), kOK);

    EXPECT_TRUE(RoTracheid_Used(tracheid));
    EXPECT_EQ(sensor.Count().configReads, 1);
    EXPECT_EQ(sensor.Count().configWrites, 0);
}
