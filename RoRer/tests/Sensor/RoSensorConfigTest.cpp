// The sensor's configuration, transform and part-model caches against the emulated sensor's file store,
// counted by the requests the emulator receives.
#include "RoSensorTestSupport.h"

#include <ConfigCorpus/Corpus.h>

#include <cmath>

using namespace RoSensorTest;
using namespace SensorEmulator;

namespace
{
// Checks when the sensor reads, keeps and writes back its cached files. Tests put text straight
// into the emulator's store, and the sensor sees it when a cache is first filled or filled again
// after an invalidation. A setter marks the cache modified and sends no write; a later getter,
// sync, flush or disconnect sends it. The results are then judged from both ends: the requests the
// emulator counted and the text left in its store. Counts run over the whole test, so the number
// expected depends on the calls before it.
const char* const configFile = "_live.cfg";
const char* const transformFile = "_live.tfm";
const char* const sampleModelFile = "_live.job/Sample.mdl/config.xml";

// The file is in place before a test calls Connect, and Connect itself does not read it, so a test
// may still edit the store after connecting and have the first caching see the edit.
class RoSensorConfig : public SensorFixture
{
protected:
    // The sensor holds the corpus's minimal configuration with the main device's active area and limits.
    void SetUp() override
    {
        SensorFixture::SetUp();
        std::vector<char> bytes = ConfigCorpus::Bytes("sensor-cache.cfg");
        Store(configFile, std::string(bytes.begin(), bytes.end()));
    }

    // Requests of a file command (read, write) for one file name.
    size_t FileRequests(uint16_t id, const std::string& name) const
    {
        // The file name is taken from the first 64 argument bytes and cut at its first zero byte,
        // so padding does not spoil the comparison. Pass read or write commands here: a request
        // with fewer than 64 argument bytes would be read past its end.
        size_t count = 0;
        for (const CapturedRequest& request : server.Requests(id))
        {
            std::string sent(request.arguments.begin(), request.arguments.begin() + 64);
            count += sent.c_str() == name;
        }
        return count;
    }

    // A file that is not in the store gives an empty string, the same as an empty file; use
    // Contains where the difference matters.
    std::string Stored(const std::string& name) const
    {
        std::optional<Bytes> bytes = model->Files().Get(name);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }

    void Store(const std::string& name, const std::string& text)
    {
        model->Files().Put(name, Bytes(text.begin(), text.end()));
    }

    // The stored file with one piece of its text replaced.
    void Edit(const std::string& name, const std::string& from, const std::string& to)
    {
        // The first match is replaced and later ones stay. A text that is not found fails the test
        // but returns from this helper alone, leaving the store unchanged while the caller runs
        // on. The sensor's cache is not invalidated here; that is left to the caller.
        std::string text = Stored(name);
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        Store(name, text.replace(at, from.size(), to));
    }

    // Asks the sensor at every use instead of keeping the handle, which is null once the sensor
    // has disconnected.
    RoSetup Setup() const { return RoSensor_Setup(sensor); }
};

// A document parsed from text, with the names of its root's children and the text of one child.
struct Document
{
    // EXPECT is used because the ASSERT macros return from the function and cannot stand in a
    // constructor. The object owns the parsed document and destroys it, so pass it by reference
    // and do not copy it.
    explicit Document(const std::string& text) { EXPECT_EQ(kXml_FromText(&xml, text.c_str(), kNULL), kOK); }
    ~Document() { kObject_Destroy(xml); }

    std::vector<std::string> ChildNames() const
    {
        std::vector<std::string> names;
        // Names come in document order, and the tests compare that order too, not just which
        // elements are present.
        for (kXmlItem child = kXml_FirstChild(xml, kXml_Root(xml)); child; child = kXml_NextSibling(xml, child))
            names.emplace_back(kXml_ItemName(xml, child));
        return names;
    }

    // The child as its own document's text: equal texts mean equal elements, whatever their layout was.
    std::string ChildText(const char* name) const
    {
        kXml copy = kNULL;
        kString text = kNULL;
        EXPECT_EQ(kXml_Construct(&copy, kNULL), kOK);
        EXPECT_EQ(kXml_CopyItem(copy, kNULL, kNULL, xml, kXml_Child(xml, kXml_Root(xml), name), kNULL), kOK);
        EXPECT_EQ(kString_Construct(&text, "", kNULL), kOK);
        EXPECT_EQ(kXml_ToString(copy, text), kOK);
        // The characters belong to the string object, so they are copied before it is destroyed.
        std::string result = kString_Chars(text);
        kObject_Destroy(text);
        kObject_Destroy(copy);
        return result;
    }

    std::string RootAttr(const char* name) const
    {
        kString text = kNULL;
        EXPECT_EQ(kString_Construct(&text, "", kNULL), kOK);
        kStatus status = kXml_AttrString(xml, kXml_Root(xml), name, text);
        // A missing attribute gives a marker text, so it cannot pass for one that is present but
        // empty.
        std::string result = kSuccess(status) ? kString_Chars(text) : "(missing)";
        kObject_Destroy(text);
        return result;
    }

    kXml xml = kNULL;
};

TEST_F(RoSensorConfig, WriteAChangeOnceAndReadItBackOnce)
{
    ASSERT_EQ(Connect(), kOK);
    ASSERT_EQ(RoSensor_CacheConfig(sensor), kOK);
    EXPECT_EQ(FileRequests(Command::ReadFile, configFile), 1u);

    // The setter changes the cached value and marks it modified; no write leaves until something
    // asks for the configuration again.
    ASSERT_EQ(RoSetup_SetActiveAreaWidth(Setup(), RO_ROLE_MAIN, 50.5), kOK);
    EXPECT_TRUE(RoSensor_ConfigModified(sensor));
    EXPECT_EQ(Received(Command::WriteFile), 0u);

    // This getter does the work: it finds the pending change, writes the file and reads it back
    // before answering. That makes one write, and two reads with the one from caching above.
    EXPECT_EQ(RoSetup_ActiveAreaWidth(Setup(), RO_ROLE_MAIN), 50.5);
    EXPECT_EQ(FileRequests(Command::WriteFile, configFile), 1u);
    EXPECT_EQ(FileRequests(Command::ReadFile, configFile), 2u);
    EXPECT_FALSE(RoSensor_ConfigModified(sensor));
    EXPECT_NE(Stored(configFile).find("<Width min=\"2\" max=\"80\">50.5</Width>"), std::string::npos);

    // Requests of every kind are counted here, so the two getters must be answered from the cache
    // without even a state query.
    size_t before = server.Requests().size();
    EXPECT_EQ(RoSetup_ActiveAreaWidth(Setup(), RO_ROLE_MAIN), 50.5);
    EXPECT_EQ(RoSetup_FrontCameraWidth(Setup(), RO_ROLE_MAIN), 640u);
    EXPECT_EQ(server.Requests().size(), before);
}

// Configuration objects tell a current element from one in a freed document by this count.
TEST_F(RoSensorConfig, CountEveryReplacementOfTheKeptDocument)
{
    ASSERT_EQ(Connect(), kOK);
    // Taken after connecting, so whatever connecting does to the count stays out of the
    // comparison.
    const k64u before = RoSensor_ConfigDocumentCount(sensor);

    ASSERT_EQ(RoSensor_CacheConfig(sensor), kOK);
    EXPECT_EQ(RoSensor_ConfigDocumentCount(sensor), before + 1);
    ASSERT_EQ(RoSensor_InvalidateConfig(sensor), kOK);
    Edit(configFile, "version=\"101\"", "version=\"100\"");
    // The text parses, so the new document replaces the old one and the count rises, and then
    // version 100 is refused. Counting successful reads alone would give before + 1 and leave
    // elements of the freed document looking current.
    EXPECT_EQ(RoSensor_CacheConfig(sensor), kERROR_VERSION);
    EXPECT_EQ(RoSensor_ConfigDocumentCount(sensor), before + 2) << "kept although its content failed to read";
}

TEST_F(RoSensorConfig, SendNothingWhenSynchronisingInsideAWrite)
{
    ASSERT_EQ(Connect(), kOK);
    ASSERT_EQ(RoSensor_CacheConfig(sensor), kOK);
    // A pending change and a stale cache together give a sync both a write and a read to do, so
    // sending nothing below is due to the flag alone.
    ASSERT_EQ(RoSensor_SetConfigModified(sensor), kOK);
    ASSERT_EQ(RoSensor_InvalidateConfig(sensor), kOK);
    size_t before = server.Requests().size();

    // What a configuration object's writer sees while the flush runs.
    Fields()->isFlushConfig = kTRUE;
    EXPECT_EQ(RoSensor_SyncConfig(sensor), kOK);
    EXPECT_EQ(RoSensor_FlushConfig(sensor), kOK);
    EXPECT_EQ(server.Requests().size(), before);
    // The flag is cleared by hand because no real flush is running to clear it. The change is
    // still pending, and the next sync sends it.
    Fields()->isFlushConfig = kFALSE;

    EXPECT_EQ(RoSensor_SyncConfig(sensor), kOK);
    EXPECT_EQ(FileRequests(Command::WriteFile, configFile), 1u);
}

TEST_F(RoSensorConfig, RefuseDocumentsOfAnotherVersionOrWithoutRoot)
{
    // The two files expect different versions: 101 for the configuration and 100 for the
    // transform, so each version case uses the other file's number. A root with no version at all
    // is reported as not found, not as a wrong version.
    struct Case
    {
        const char* file;
        const char* text;
        kStatus expected;
    } cases[] = {
        {configFile, "<Configuration version=\"100\"><Setup/></Configuration>", kERROR_VERSION},
        {configFile, "<Configuration><Setup/></Configuration>", kERROR_NOT_FOUND},
        {configFile, "<?xml version=\"1.0\"?>", kERROR_FORMAT}, // no root: the parser refuses it
        {configFile, "<Configuration version=\"101\">", kERROR_FORMAT},
        {transformFile, "<Transform version=\"101\"><Devices/></Transform>", kERROR_VERSION},
        {transformFile,
         "<Transform version=\"100\"><EncoderResolution>1</EncoderResolution><Speed>2</Speed></Transform>",
         kERROR_PARAMETER}, // no "Devices"
    };
    ASSERT_EQ(Connect(), kOK);
    for (const Case& c : cases)
    {
        std::string original = Stored(c.file);
        Store(c.file, c.text);
        bool isConfig = std::string(c.file) == configFile;
        // No invalidation is needed between cases: a failed read leaves the cache invalid, as the
        // next check confirms, so the following case reads the store again.
        EXPECT_EQ(isConfig ? RoSensor_CacheConfig(sensor) : RoSensor_CacheTransform(sensor), c.expected) << c.text;
        EXPECT_FALSE(isConfig ? RoSensor_ConfigValid(sensor) : RoSensor_TransformValid(sensor)) << c.text;
        // Putting the original back keeps one case from affecting the next, so the transform cases
        // run against a readable configuration.
        Store(c.file, original);
    }
}

TEST_F(RoSensorConfig, KeepTheSensorsToolsWhenTheyWereNotRead)
{
    ASSERT_EQ(Connect(), kOK);
    Edit(configFile, "<Tools/>", "<Tools><ProfileLine id=\"1\"><Name>Old</Name></ProfileLine></Tools>");
    ASSERT_EQ(RoSensor_CacheConfig(sensor), kOK); // the tools are read

    // The sensor's tools change and it reports no tool options: the collection stays as it was read.
    Edit(configFile, "<ToolOptions/>", "");
    // The doubled space and single quotes differ from the usual layout on purpose; ChildText
    // prints both sides the same way, so the comparison below sees content only.
    Edit(configFile, "<Name>Old</Name>", "<Name>New</Name><Extra  a='1'/>");
    const std::string sensorTools = Document(Stored(configFile)).ChildText("Tools");
    ASSERT_EQ(RoSensor_InvalidateConfig(sensor), kOK);
    ASSERT_EQ(RoSensor_CacheConfig(sensor), kOK);

    // An unrelated setting makes the configuration modified, so the flush has to write a document
    // while the tool collection still holds "Old".
    ASSERT_EQ(RoLayout_SetMultiplexSingleDelay(RoSetup_Layout(Setup()), 25), kOK);
    ASSERT_EQ(RoSensor_FlushConfig(sensor), kOK);
    Document written(Stored(configFile));
    // The sensor's own element, with "New" and "Extra", must survive; writing the stale collection
    // would put "Old" back.
    EXPECT_EQ(written.ChildText("Tools"), sensorTools);
    // Tools that were not read are carried over like unknown content, so they come after Replay.
    // When they are read, as in the next test, they come straight after Setup.
    EXPECT_EQ(written.ChildNames(), (std::vector<std::string>{"Setup", "Output", "Replay", "Tools", "EmulatorNote"}));
}

TEST_F(RoSensorConfig, CarryUnknownContentThroughAWriteAfterTheKnownElements)
{
    // At 300 characters, an attribute copied through a shorter buffer would be cut and fail the
    // comparison.
    const std::string longValue(300, 'v');
    ASSERT_EQ(Connect(), kOK);
    Edit(configFile, "<Configuration version=\"101\">", "<Configuration version=\"101\" note=\"" + longValue + "\">");
    // Unknown content is placed at two depths: "note" and "Kept" inside Replay, and "Later" beside
    // it. "Later" starts directly after Replay but is expected after ToolOptions, since the known
    // elements are written first.
    Edit(configFile, "<Replay/>",
         "<Replay note=\"r\"><RecordingFilter><ConditionCombineType>1</ConditionCombineType><Conditions>"
         "<AnyMeasurement><Enabled>1</Enabled><Result>4</Result></AnyMeasurement><AnyData><Enabled>0</Enabled>"
         "<RangeCountCase>1</RangeCountCase><RangeCountThreshold>9</RangeCountThreshold></AnyData><Measurement>"
         "<Enabled>1</Enabled><Result>2</Result><Ids>7</Ids></Measurement></Conditions></RecordingFilter>"
         "<Kept>r</Kept></Replay><Later>9</Later>");
    // Parsed before the change, because the sync overwrites the stored text it is compared with.
    const Document original(Stored(configFile));

    ASSERT_EQ(RoLayout_EnableMultiplexSingle(RoSetup_Layout(Setup()), kTRUE), kOK);
    ASSERT_EQ(RoSensor_SyncConfig(sensor), kOK);

    Document written(Stored(configFile));
    EXPECT_EQ(written.ChildNames(),
              (std::vector<std::string>{"Setup", "Tools", "Output", "Replay", "ToolOptions", "Later", "EmulatorNote"}));
    EXPECT_EQ(written.RootAttr("version"), "101");
    EXPECT_EQ(written.RootAttr("note"), longValue);
    // Setup is left out because the change alters it; it is checked on its own below.
    for (const char* name : {"Tools", "Output", "Replay", "ToolOptions", "Later", "EmulatorNote"})
        EXPECT_EQ(written.ChildText(name), original.ChildText(name)) << name;
    EXPECT_NE(written.ChildText("Setup").find("<MultiplexSingleEnabled>1</MultiplexSingleEnabled>"),
              std::string::npos);
}

TEST_F(RoSensorConfig, KeepTheChangePendingWhenTheConfigurationHasNoReplay)
{
    ASSERT_EQ(Connect(), kOK);
    Edit(configFile, "<Replay/>", "");
    const std::string sensorConfig = Stored(configFile);

    // Setting the value succeeds without a Replay element; it is the writing that needs one.
    ASSERT_EQ(RoSetup_SetActiveAreaHeight(Setup(), RO_ROLE_MAIN, 20), kOK);
    EXPECT_EQ(RoSensor_SyncConfig(sensor), kERROR_STATE);
    EXPECT_EQ(RoSensor_FlushConfig(sensor), kERROR_STATE);
    // A failed write must leave the mark set, or the change would be lost without a later attempt.
    EXPECT_TRUE(RoSensor_ConfigModified(sensor));
    EXPECT_EQ(Received(Command::WriteFile), 0u);
    EXPECT_EQ(Stored(configFile), sensorConfig);
}

TEST_F(RoSensorConfig, CheckSetupValuesAgainstTheirLimits)
{
    ASSERT_EQ(Connect(), kOK);
    RoSetup setup = Setup();
    // The limits themselves are allowed: for a width from 2 to 80, both ends pass while 1.99 and
    // 80.01 fail. NAN needs its own case because every ordering comparison with it is false, so a
    // test for "below minimum or above maximum" would let it through.
    struct Case
    {
        kStatus (*set)(RoSetup, RoRole, k64f);
        k64f value;
        kStatus expected;
    } cases[] = {
        {RoSetup_SetActiveAreaWidth, 2, kOK},    {RoSetup_SetActiveAreaWidth, 80, kOK},
        {RoSetup_SetActiveAreaWidth, 1.99, kERROR_PARAMETER}, {RoSetup_SetActiveAreaWidth, 80.01, kERROR_PARAMETER},
        {RoSetup_SetActiveAreaWidth, NAN, kERROR_PARAMETER},  {RoSetup_SetActiveAreaHeight, 60, kOK},
        {RoSetup_SetActiveAreaHeight, 1, kERROR_PARAMETER},   {RoSetup_SetActiveAreaZ, -30, kOK},
        {RoSetup_SetActiveAreaZ, 31, kERROR_PARAMETER},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.set(setup, RO_ROLE_MAIN, c.value), c.expected) << c.value;
    EXPECT_EQ(RoSetup_SetActiveAreaWidth(setup, RO_ROLE_BUDDY, 10), kERROR_PARAMETER); // no such device

    // Refused values leave the last accepted one in place: the width was set to 2, then 80, and
    // the three refusals after that change nothing.
    EXPECT_EQ(RoSetup_ActiveAreaWidth(setup, RO_ROLE_MAIN), 80);
    EXPECT_EQ(RoSetup_ActiveAreaHeight(setup, RO_ROLE_MAIN), 60);
    EXPECT_EQ(RoSetup_ActiveAreaZLimitMin(setup, RO_ROLE_MAIN), -30);
    EXPECT_EQ(RoSetup_FrontCameraHeight(setup, RO_ROLE_MAIN), 480u);
    // For a device that is not there a getter answers 0, where the setter above reports an error.
    EXPECT_EQ(RoSetup_FrontCameraWidth(setup, RO_ROLE_BUDDY), 0u);
    RoLayout layout = RoSetup_Layout(setup);
    EXPECT_EQ(RoLayout_MultiplexSinglePeriodMin(layout), 1200);
    EXPECT_EQ(RoLayout_MultiplexSingleExposureDuration(layout), 850);
    ASSERT_EQ(RoLayout_SetMultiplexSinglePeriod(layout, 1000), kOK); // below the minimum: the caller's check
    // Besides checking the limit, this getter sends the pending change, so the store can be
    // searched for 1000 right after it. The min attribute must come through the write untouched.
    EXPECT_EQ(RoLayout_MultiplexSinglePeriodMin(layout), 1200);
    EXPECT_NE(Stored(configFile).find("<MultiplexSinglePeriod min=\"1200\">1000</MultiplexSinglePeriod>"),
              std::string::npos);
}

TEST_F(RoSensorConfig, RefuseChangesOfASensorThatIsNotReady)
{
    ASSERT_EQ(Connect(), kOK);
    model->Update([](SensorState& state) { state.runState = RunState::Running; });
    // The model was changed behind the sensor's back, so its cached state has to be dropped before
    // it can notice that it is running.
    ASSERT_EQ(RoSensor_Invalidate(sensor), kOK);
    RoLayout layout = RoSetup_Layout(Setup());

    EXPECT_EQ(RoLayout_SetMultiplexSingleDelay(layout, 3), kERROR_STATE);
    EXPECT_FALSE(RoSensor_ConfigModified(sensor));
    // Marking as modified is accepted even while running; the refusal comes at the write, and the
    // mark remains for a later one.
    EXPECT_EQ(RoSensor_SetConfigModified(sensor), kOK);
    EXPECT_EQ(RoSensor_WriteConfig(sensor), kERROR_STATE);
    EXPECT_EQ(RoSensor_SetTransformModified(sensor), kOK);
    EXPECT_EQ(RoSensor_SyncTransform(sensor), kERROR_STATE);
    EXPECT_TRUE(RoSensor_TransformModified(sensor));
    EXPECT_EQ(Received(Command::WriteFile), 0u);
}

TEST_F(RoSensorConfig, WriteTheTransformAndReadItBack)
{
    ASSERT_EQ(Connect(), kOK);
    ASSERT_EQ(RoSensor_CacheTransform(sensor), kOK);
    const Document original(Stored(transformFile));

    // Marked modified with no value changed, so the written file must match the original in its
    // child names and devices.
    ASSERT_EQ(RoSensor_SetTransformModified(sensor), kOK);
    ASSERT_EQ(RoSensor_SyncTransform(sensor), kOK);
    EXPECT_EQ(FileRequests(Command::WriteFile, transformFile), 1u);
    // One read fills the cache and the other follows the write.
    EXPECT_EQ(FileRequests(Command::ReadFile, transformFile), 2u);
    Document written(Stored(transformFile));
    EXPECT_EQ(written.RootAttr("version"), "100");
    EXPECT_EQ(written.ChildNames(), original.ChildNames());
    EXPECT_EQ(written.ChildText("Devices"), original.ChildText("Devices"));
}

TEST_F(RoSensorConfig, FlushPendingChangesWhenDisconnecting)
{
    ASSERT_EQ(Connect(), kOK);
    ASSERT_EQ(RoSetup_SetActiveAreaZ(Setup(), RO_ROLE_MAIN, 12), kOK);
    ASSERT_EQ(RoSensor_CacheTransform(sensor), kOK);
    ASSERT_EQ(RoSensor_SetTransformModified(sensor), kOK);

    // Both pending files must go out while the connection still stands, so the flush has to come
    // before the channels close.
    ASSERT_EQ(RoSensor_Disconnect(sensor), kOK);
    EXPECT_EQ(FileRequests(Command::WriteFile, configFile), 1u);
    EXPECT_EQ(FileRequests(Command::WriteFile, transformFile), 1u);
    EXPECT_NE(Stored(configFile).find(">12</Z>"), std::string::npos);
    EXPECT_EQ(RoSensor_Setup(sensor), kNULL);
}

class RoSensorPartModels : public RoSensorConfig
{
protected:
    // Call this on a connected sensor: without a readable list the count is the largest kSize, and
    // the loop would run that far.
    std::vector<std::string> ModelNames() const
    {
        std::vector<std::string> names;
        kSize count = RoSensor_PartMatchModelCount(sensor);
        for (kSize i = 0; i < count; ++i)
            names.emplace_back(RoPartModel_Name(RoSensor_PartMatchModelAt(sensor, i)));
        return names;
    }

    // A model file with what the model reads, and the model's name in an element it does not know.
    void AddModelFolder(const std::string& name)
    {
        // Storing the file is enough to create the folder, and removing it makes the folder
        // disappear from the sensor's list. The list held by the sensor changes only after it is
        // invalidated.
        Store("_live.job/" + name + ".mdl/config.xml",
              "<Configuration version=\"1\"><TransformedDataRegion><X>0</X><Y>0</Y><Z>0</Z><Width>1</Width>"
              "<Length>1</Length><Height>1</Height></TransformedDataRegion><ImageType options=\"0,1\">0</ImageType>"
              "<TargetEdgeSensitivity>1</TargetEdgeSensitivity><EdgeSensitivity>1</EdgeSensitivity><ZAngle>0</ZAngle>"
              "<Name>" + name + "</Name></Configuration>");
    }
};

TEST_F(RoSensorPartModels, ReconcileTheListWithTheJobsFolders)
{
    EXPECT_EQ(RoSensor_PartMatchModelCount(sensor), ~(kSize)0); // not readable
    EXPECT_EQ(RoSensor_PartMatchModelAt(sensor, 0), kNULL);
    ASSERT_EQ(Connect(), kOK);
    EXPECT_EQ(ModelNames(), std::vector<std::string>{"Sample"});
    EXPECT_EQ(FileRequests(Command::ReadFile, sampleModelFile), 1u);

    AddModelFolder("Gear");
    ASSERT_EQ(RoSensor_InvalidateDirectoryList(sensor), kOK);
    RoPartModel sample = RoSensor_PartMatchModel(sensor, "Sample");
    // Models already held keep their place and new ones are added behind them, hence Sample before
    // Gear. A list read afresh gives Gear first, as the next test shows.
    EXPECT_EQ(ModelNames(), (std::vector<std::string>{"Sample", "Gear"}));
    EXPECT_EQ(RoSensor_PartMatchModel(sensor, "Sample"), sample);
    EXPECT_EQ(FileRequests(Command::ReadFile, sampleModelFile), 1u); // still valid: not read again

    // Now the contents are stale as well as the list. Gear is read a second time, while Sample has
    // no folder and is dropped.
    ASSERT_EQ(RoSensor_InvalidatePartModels(sensor), kOK);
    model->Files().Remove(sampleModelFile);
    ASSERT_EQ(RoSensor_InvalidateDirectoryList(sensor), kOK);
    EXPECT_EQ(ModelNames(), std::vector<std::string>{"Gear"});
    EXPECT_EQ(FileRequests(Command::ReadFile, "_live.job/Gear.mdl/config.xml"), 2u);
    EXPECT_EQ(RoSensor_PartMatchModel(sensor, "Sample"), kNULL);
    // With one model left, index 1 equals the count and lies just past the end.
    EXPECT_EQ(RoSensor_PartMatchModelAt(sensor, 1), kNULL);
}

TEST_F(RoSensorPartModels, WriteModelsOnlyIntoFoldersTheJobHas)
{
    ASSERT_EQ(Connect(), kOK);
    AddModelFolder("Gear");
    ASSERT_EQ(ModelNames(), (std::vector<std::string>{"Gear", "Sample"}));
    RoPartModel gear = RoSensor_PartMatchModel(sensor, "Gear");
    // The mark is set directly on the object, so the write carries no changed value and the file's
    // own content can be checked after it.
    kCast(RoPartModel, gear)->isModified = kTRUE;

    ASSERT_EQ(RoSensor_SyncPartModels(sensor), kOK);
    EXPECT_EQ(FileRequests(Command::WriteFile, "_live.job/Gear.mdl/config.xml"), 1u);
    EXPECT_EQ(FileRequests(Command::ReadFile, "_live.job/Gear.mdl/config.xml"), 2u); // read back
    // The name sits in an element the model does not know, so finding it shows that a write keeps
    // such content.
    EXPECT_NE(Stored("_live.job/Gear.mdl/config.xml").find("<Name>Gear</Name>"), std::string::npos);
    EXPECT_NE(Stored("_live.job/Gear.mdl/config.xml").find("options=\"0,1\""), std::string::npos) << "the sensor's";

    // The folder goes while a change waits: the write is refused and nothing new appears on the sensor.
    RoPartModel sample = RoSensor_PartMatchModel(sensor, "Sample");
    kCast(RoPartModel, sample)->isModified = kTRUE;
    model->Files().Remove(sampleModelFile);
    ASSERT_EQ(RoSensor_InvalidateDirectoryList(sensor), kOK);
    // Both ways of writing check the folder first. Writing anyway would create the file, and with
    // it the folder, again.
    EXPECT_EQ(RoSensor_WritePartModel(sensor, sample), kERROR_NOT_FOUND);
    EXPECT_EQ(RoSensor_SyncPartModels(sensor), kERROR_NOT_FOUND);
    EXPECT_FALSE(model->Files().Contains(sampleModelFile));
    EXPECT_TRUE(kCast(RoPartModel, sample)->isModified);
}

TEST_F(RoSensorPartModels, RefuseAModelFileWithoutRoot)
{
    ASSERT_EQ(Connect(), kOK);
    Store(sampleModelFile, "<?xml version=\"1.0\"?>");
    EXPECT_EQ(RoSensor_SyncPartModels(sensor), kERROR_FORMAT);
    // Zero here means the list was read and holds no usable model, unlike the largest kSize given
    // when the list cannot be read.
    EXPECT_EQ(RoSensor_PartMatchModelCount(sensor), 0u);
}
} // namespace
