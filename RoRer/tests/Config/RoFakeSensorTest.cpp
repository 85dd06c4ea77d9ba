// The fake sensor's change protocol and its configuration simulator.
#include "RoConfigFixture.h"

using RoConfigTest::Document;
using RoConfigTest::Edited;

// A setter only stores the value and marks the configuration modified. The first getter then
// writes it to the sensor and reads it back, and the second finds nothing pending and returns the
// held field.
TEST_F(RoConfigFixture, ASetterThenTwoGettersWriteOnceAndReadOnce)
{
    ASSERT_EQ(RoSensor_CacheConfig(Sensor()), kOK);
    ASSERT_EQ(RoTestElement_SetCount(element, 9), kOK);

    EXPECT_EQ(RoTestElement_Count(element), 9u);
    EXPECT_EQ(RoTestElement_Count(element), 9u);
    EXPECT_EQ(sensor->Count().configWrites, 1);
    // RoSensor_CacheConfig makes the first read, and the read after the first getter's write makes
    // the second.
    EXPECT_EQ(sensor->Count().configReads, 2);
    EXPECT_EQ(Stored().Text("Setup/Count"), "9");
}

TEST_F(RoConfigFixture, ARefusedWriteKeepsTheModifiedFlag)
{
    ASSERT_EQ(RoSensor_CacheConfig(Sensor()), kOK);
    ASSERT_EQ(RoTestElement_SetCount(element, 9), kOK);
    // The setter has to run before the state changes, so that there is a pending value for the
    // refused write to keep.
    sensor->SetState(RO_STATE_RUNNING);

    EXPECT_EQ(RoSensor_SyncConfig(Sensor()), kERROR_STATE);
    EXPECT_TRUE(RoSensor_ConfigModified(Sensor()));
    EXPECT_EQ(RoTestElement_Count(element), 9u) << "a getter returns the model's field";
    // Neither the explicit sync nor the getter's own attempt counts as a write, because the
    // running sensor took neither.
    EXPECT_EQ(sensor->Count().configWrites, 0);

    sensor->SetState(RO_STATE_READY);
    // No setter runs again here. The flag that survived the refusal is enough to carry the 9 to
    // the sensor once it is ready.
    EXPECT_EQ(RoSensor_SyncConfig(Sensor()), kOK);
    EXPECT_EQ(Stored().Text("Setup/Count"), "9");
}

TEST_F(RoConfigFixture, DocumentsThatCannotBeTakenFailTheRead)
{
    // One document per way to fail: another version, no version attribute at all, and text that
    // ends inside the root's tag. Each has a status of its own, so a caller can tell them apart.
    const struct
    {
        std::string text;
        kStatus status;
    } cases[] = {
        {Edited(RoConfigTest::liveConfig, "version=\"101\"", "version=\"100\""), kERROR_VERSION},
        {Edited(RoConfigTest::liveConfig, "version=\"101\"", ""), kERROR_NOT_FOUND},
        {"<Configuration version=\"101\"", kERROR_FORMAT},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        sensor->Config().Load(c.text);
        EXPECT_EQ(RoSensor_CacheConfig(Sensor()), c.status);
        // A failed read must not leave the configuration marked valid, or the next round's
        // RoSensor_CacheConfig would have no reason to read the newly loaded text.
        EXPECT_FALSE(RoSensor_ConfigValid(Sensor()));
    }
    // The truncated text of the last case is still loaded and would give kERROR_FORMAT, so
    // kERROR_STATE shows that the state is checked before the document is parsed.
    sensor->SetState(RO_STATE_UNRESPONSIVE);
    EXPECT_EQ(RoSensor_CacheConfig(Sensor()), kERROR_STATE);
}

TEST_F(RoConfigFixture, WithoutReplayNothingIsWritten)
{
    // The sensor's state is left alone in this test. Taking out the "Replay" element is the only
    // difference from a write that succeeds.
    sensor->Config().Load(Edited(RoConfigTest::liveConfig, "<Replay/>", ""));
    ASSERT_EQ(RoSensor_CacheConfig(Sensor()), kOK);
    ASSERT_EQ(RoTestElement_SetCount(element, 9), kOK);

    EXPECT_EQ(RoSensor_SyncConfig(Sensor()), kERROR_STATE);
    // The value 9 stays pending, as it does after a refusal caused by the sensor's state.
    EXPECT_TRUE(RoSensor_ConfigModified(Sensor()));
}

// The root's attributes and the top-level elements the model does not write come back through the merge.
TEST_F(RoConfigFixture, AWriteKeepsWhatTheModelDoesNotWrite)
{
    ASSERT_EQ(RoSensor_CacheConfig(Sensor()), kOK);
    ASSERT_EQ(RoTestElement_SetCount(element, 9), kOK);
    ASSERT_EQ(RoSensor_SyncConfig(Sensor()), kOK);

    Document stored = Stored();
    // A null path addresses the root element, so these two lines read the attributes of
    // "Configuration" itself.
    EXPECT_EQ(stored.Attr(kNULL, "note"), "kept");
    EXPECT_EQ(stored.Attr(kNULL, "version"), "101");
    EXPECT_NE(stored.Item("ToolOptions"), kNULL);
    EXPECT_NE(stored.Item("Replay"), kNULL);
}

namespace
{
// The callbacks below are plain functions with no test object at hand, so the count lives at file
// level and a test must zero it before relying on it.
int toolReads = 0;

// Looks at none of its arguments. The test needs to know only how often the sensor calls it.
kStatus ReadTools(kObject, kXml, kXmlItem, kXmlItem)
{
    ++toolReads;
    return kOK;
}

// Leaves a "Written" child as a marker, so its presence in the stored document shows that this
// callback ran.
kStatus WriteTools(kObject, kXml xml, kXmlItem item)
{
    return kXml_SetChildText(xml, item, "Written", "1");
}
} // namespace

// Tools are read only beside "ToolOptions"; tools that were not read are not written, and the merge gives
// the sensor back its own element.
TEST_F(RoConfigFixture, ToolsThatWereNotReadAreNotWritten)
{
    const std::string tools = "<Tools><T a=\"1\">x</T></Tools>";
    toolReads = 0;
    sensor->BindTools(element, ReadTools, WriteTools);

    // "Tools" takes the place of "ToolOptions" here, so the document has tools but lacks the
    // element that makes them readable.
    sensor->Config().Load(Edited(RoConfigTest::liveConfig, "<ToolOptions/>", tools));
    ASSERT_EQ(RoSensor_CacheConfig(Sensor()), kOK);
    ASSERT_EQ(RoTestElement_SetCount(element, 9), kOK);
    ASSERT_EQ(RoSensor_SyncConfig(Sensor()), kOK);
    EXPECT_EQ(toolReads, 0);
    // The "T" element can only have come from the sensor's previous document, as WriteTools adds
    // nothing but its marker.
    EXPECT_EQ(Stored().Attr("Tools/T", "a"), "1");
    EXPECT_EQ(Stored().Item("Tools/Written"), kNULL);

    sensor->Config().Load(Edited(RoConfigTest::liveConfig, "<ToolOptions/>", tools + "<ToolOptions/>"));
    // The first half left the configuration valid. Without clearing the flag, RoSensor_CacheConfig
    // would keep what it holds and not read the document just loaded.
    sensor->configValid = kFALSE;
    ASSERT_EQ(RoSensor_CacheConfig(Sensor()), kOK);
    ASSERT_EQ(RoTestElement_SetCount(element, 10), kOK);
    ASSERT_EQ(RoSensor_SyncConfig(Sensor()), kOK);
    // One call comes from RoSensor_CacheConfig and one from the read that follows the write in
    // RoSensor_SyncConfig.
    EXPECT_EQ(toolReads, 2);
    EXPECT_EQ(Stored().Text("Tools/Written"), "1");
}

// The model writes "FrameRate" as bare text; the sensor gives it back with its limits and their source.
TEST_F(RoConfigFixture, TheSimulatorRedecoratesWhatTheModelWrites)
{
    ASSERT_EQ(RoSensor_CacheConfig(Sensor()), kOK);
    ASSERT_EQ(RoTestElement_SetCount(element, 9), kOK);
    ASSERT_EQ(RoSensor_SyncConfig(Sensor()), kOK);

    // The text is parsed after the sync, so the attributes checked below are the ones the sensor
    // put back on elements the model had just written.
    Document stored = Stored();
    EXPECT_EQ(stored.Attr("Setup/Trigger/FrameRate", "min"), "10");
    EXPECT_EQ(stored.Attr("Setup/Trigger/FrameRate", "max"), "5000");
    EXPECT_EQ(stored.Attr("Setup/Trigger/FrameRate", "maxSource"), "1");
    EXPECT_EQ(stored.Attr("Setup/Mode", "options"), "0,1,3");
    EXPECT_EQ(stored.Attr("Setup/Spacing", "used"), "1");
    EXPECT_EQ(stored.Text("Setup/Trigger/FrameRate"), "100");
    // The model gets its limit from the "min" attribute during the read after the write, so losing
    // the decoration would show up here as well.
    EXPECT_EQ(RoTestElement_FrameRateLimitMin(element), 10);
}

TEST_F(RoConfigFixture, ATransformOfAnotherVersionFailsTheRead)
{
    // The transform has its own version number: 101 is right for the configuration but wrong for
    // this document, which must say 100.
    sensor->TransformText() = Edited(RoConfigTest::liveTransform, "version=\"100\"", "version=\"101\"");

    EXPECT_EQ(RoSensor_SyncTransform(Sensor()), kERROR_VERSION);
    EXPECT_FALSE(sensor->transformValid);
}

// One model per file: constructed and read when its file appears, destroyed when it goes; a file the model
// cannot read leaves no model.
TEST_F(RoConfigFixture, PartModelsFollowTheModelFiles)
{
    const std::string model = R"(<Configuration version="1"><TransformedDataRegion><X>0</X><Y>0</Y><Z>0</Z>
      <Width>1</Width><Length>1</Length><Height>1</Height></TransformedDataRegion>
      <ImageType options="0">0</ImageType><TargetEdgeSensitivity>1</TargetEdgeSensitivity>
      <EdgeSensitivity>1</EdgeSensitivity><ZAngle>0</ZAngle></Configuration>)";
    sensor->PartModels()["Gear"].Load(model);
    sensor->PartModels()["Plate"].Load(model);

    ASSERT_EQ(RoSensor_SyncPartModels(Sensor()), kOK);
    // The handle is kept so that the second sync can be shown to leave this very object in place.
    RoPartModel gear = sensor->PartModel("Gear");
    ASSERT_NE(gear, kNULL);
    EXPECT_NE(sensor->PartModel("Plate"), kNULL);

    // The second sync meets a removed file, a new unreadable one and an unchanged one together.
    // The failure of "Bad" sets the returned status, but "Plate" is still dropped and "Gear" is
    // still kept.
    sensor->PartModels().erase("Plate");
    sensor->PartModels()["Bad"].Load("<Configuration version=\"1\"/>");
    EXPECT_EQ(RoSensor_SyncPartModels(Sensor()), kERROR_NOT_FOUND);
    EXPECT_EQ(sensor->PartModel("Plate"), kNULL);
    EXPECT_EQ(sensor->PartModel("Bad"), kNULL);
    EXPECT_EQ(sensor->PartModel("Gear"), gear);
    // "Gear" and "Plate" are read in the first sync and "Bad" in the second, which makes 3. "Gear"
    // is not read again, because its file did not change.
    EXPECT_EQ(sensor->Count().partModelReads, 3);
}
