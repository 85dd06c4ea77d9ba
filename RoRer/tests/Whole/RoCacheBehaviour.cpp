/*
 * Checks when the configuration cache reads and writes the sensor's files, through the Sensor
 * interface alone, so that the same rows run against different sensors. A row serves or loads a
 * document, changes the model or drops what it holds, and then compares request counts and stored
 * text. Write counts are compared with absolute numbers, so each row needs a newly built sensor
 * that has stored nothing yet.
 */
#include "RoCacheBehaviour.h"

#include <ConfigCorpus/Compare.h>
#include <ConfigCorpus/Corpus.h>
#include <RoRer/Outputs/RoEthernet.h>
#include <RoRer/RoSensorConfig.h>

#include <gtest/gtest.h>

namespace RoCacheBehaviour
{
// A const at namespace scope has internal linkage by default; the extern declarations in the
// included header are what let the other test files link to these two.
const char* const configFile = "_live.cfg";
const char* const transformFile = "_live.tfm";

namespace
{
std::string Text(const std::vector<char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Replaces the first occurrence only. A missing pattern fails the test and returns the text
// unchanged, so a row cannot pass unnoticed on an unedited document.
std::string Edited(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The named child of the document's root, as a node (empty when the text has none).
ConfigCorpus::Node Child(const std::string& text, const std::string& name)
{
    for (const ConfigCorpus::Node& child : ConfigCorpus::Parse(text).children)
    {
        if (child.name == name)
            return child;
    }
    return {};
}

RoEthernet Ethernet(Sensor& sensor)
{
    return RoOutput_Ethernet(sensor.Output());
}

void SetterThenTwoGettersWriteOnceAndReadOnce(Sensor& sensor)
{
    ASSERT_EQ(RoSensor_CacheConfig(sensor.Handle()), kOK);
    // The count is taken after the initial load, so only reads caused by the steps below are
    // measured.
    const size_t reads = sensor.Reads();

    ASSERT_EQ(RoEthernet_SetTimeout(Ethernet(sensor), 7.5), kOK);
    EXPECT_TRUE(RoSensor_ConfigModified(sensor.Handle()));
    EXPECT_EQ(sensor.Writes(), 0u);

    // The first getter triggers the sync: the pending change is written and the file read back.
    // The second finds a valid, unmodified cache and costs nothing, which leaves one write and one
    // extra read for the two calls.
    EXPECT_EQ(RoEthernet_Timeout(Ethernet(sensor)), 7.5);
    EXPECT_EQ(RoEthernet_Timeout(Ethernet(sensor)), 7.5);
    EXPECT_EQ(sensor.Writes(), 1u);
    EXPECT_EQ(sensor.Reads(), reads + 1);
    EXPECT_FALSE(RoSensor_ConfigModified(sensor.Handle()));
    EXPECT_NE(sensor.Stored(configFile).find("<Timeout>7.5</Timeout>"), std::string::npos);
}

void NestedSyncSendsNothing(Sensor& sensor)
{
    ASSERT_EQ(RoSensor_CacheConfig(sensor.Handle()), kOK);
    ASSERT_EQ(RoSensor_SetConfigModified(sensor.Handle()), kOK);
    // With the modified flag set and the cache dropped, a sync has both a write and a read to do.
    // Otherwise the unchanged counts below would prove nothing.
    sensor.Invalidate();
    const size_t reads = sensor.Reads();

    sensor.SetFlushing(true);
    EXPECT_EQ(RoSensor_SyncConfig(sensor.Handle()), kOK);
    EXPECT_EQ(RoSensor_FlushConfig(sensor.Handle()), kOK);
    EXPECT_EQ(sensor.Writes(), 0u);
    EXPECT_EQ(sensor.Reads(), reads);
    sensor.SetFlushing(false);

    // The work skipped during the flush is still pending: the same call now makes the one write
    // and the one read.
    EXPECT_EQ(RoSensor_SyncConfig(sensor.Handle()), kOK);
    EXPECT_EQ(sensor.Writes(), 1u);
    EXPECT_EQ(sensor.Reads(), reads + 1);
}

void RefusedWriteKeepsTheModifiedFlag(Sensor& sensor)
{
    ASSERT_EQ(RoSensor_CacheConfig(sensor.Handle()), kOK);
    const std::string stored = sensor.Stored(configFile);
    // Comes after the load and before the change, so the cache is valid and the refusal can only
    // concern the write.
    sensor.SetRunning();

    ASSERT_EQ(RoSensor_SetConfigModified(sensor.Handle()), kOK);
    EXPECT_EQ(RoSensor_FlushConfig(sensor.Handle()), kERROR_STATE);
    EXPECT_EQ(RoSensor_WriteConfig(sensor.Handle()), kERROR_STATE);
    EXPECT_TRUE(RoSensor_ConfigModified(sensor.Handle()));
    EXPECT_EQ(sensor.Writes(), 0u);
    EXPECT_EQ(sensor.Stored(configFile), stored);
}

// "_live.cfg" is version 101, "_live.tfm" version 100; any other version is refused and nothing is valid.
void OnlyTheFilesOwnVersionsRead(Sensor& sensor)
{
    const std::string config = StartDocument();
    const std::string transform = Text(ConfigCorpus::Bytes("full-feature.tfm"));
    // Each refused text differs from an accepted one in its version number alone, so nothing else
    // in the document can explain the kERROR_VERSION.
    struct Case
    {
        const char* file;
        std::string text;
        kStatus expected;
    } cases[] = {
        {configFile, config, kOK},
        {configFile, Edited(config, "version=\"101\"", "version=\"100\""), kERROR_VERSION},
        {configFile, Edited(config, "version=\"101\"", "version=\"102\""), kERROR_VERSION},
        {transformFile, transform, kOK},
        {transformFile, Edited(transform, "version=\"100\"", "version=\"101\""), kERROR_VERSION},
    };
    for (const Case& c : cases)
    {
        const bool isConfig = std::string(c.file) == configFile;
        sensor.Serve(c.file, c.text);
        // Without this the call below could answer from the previous case's cache and never see
        // the text just served.
        sensor.Invalidate();
        EXPECT_EQ(isConfig ? RoSensor_CacheConfig(sensor.Handle()) : RoSensor_SyncTransform(sensor.Handle()),
                  c.expected)
            << c.file << " " << c.text.substr(0, 80);
        if (isConfig)
            EXPECT_EQ(RoSensor_ConfigValid(sensor.Handle()), c.expected == kOK) << c.text.substr(0, 80);
    }
}

// The sensor's tools change and it reports no tool options: the collection keeps what it read, and a write
// leaves the sensor's "Tools" as the sensor has them.
void ToolsLeftOutAfterAReadWithoutToolOptions(Sensor& sensor)
{
    const std::string fullFeature = Text(ConfigCorpus::Bytes("full-feature.cfg"));
    const size_t begin = fullFeature.find("<ProfileLine ");
    // The end is moved past the closing tag, so the substring is one complete element that can be
    // put inside "Tools".
    const size_t end = fullFeature.find("</ProfileLine>") + std::string("</ProfileLine>").size();
    ASSERT_NE(begin, std::string::npos);
    const std::string tool = fullFeature.substr(begin, end - begin);
    const std::string withTool = Edited(StartDocument(), "<Tools/>", "<Tools>" + tool + "</Tools>");
    sensor.Serve(configFile, withTool);
    ASSERT_EQ(RoSensor_CacheConfig(sensor.Handle()), kOK);

    // The inner edit removes the tool options, the outer one puts a new element before the tool:
    // "<Tools><ProfileLine " becomes "<Tools><Extra a="1"/><ProfileLine ".
    const std::string changed =
        Edited(Edited(withTool, "<ToolOptions/>", ""), "<ProfileLine ", "<Extra a=\"1\"/><ProfileLine ");
    sensor.Serve(configFile, changed);
    sensor.Invalidate();
    ASSERT_EQ(RoSensor_CacheConfig(sensor.Handle()), kOK);

    // A change outside the tools gives the flush something to write.
    ASSERT_EQ(RoEthernet_SetTimeout(Ethernet(sensor), 3), kOK);
    ASSERT_EQ(RoSensor_FlushConfig(sensor.Handle()), kOK);
    EXPECT_EQ(sensor.Writes(), 1u);
    // "Extra" exists only in the text served last. Finding it in the stored file shows that the
    // write carried over the sensor's own "Tools" and not the model's earlier copy. An empty
    // result means no difference.
    EXPECT_EQ(ConfigCorpus::Compare(Child(changed, "Tools"), Child(sensor.Stored(configFile), "Tools")), "");
}

void NoWriteWithoutReplay(Sensor& sensor)
{
    sensor.Serve(configFile, Edited(StartDocument(), "<Replay/>", ""));
    ASSERT_EQ(RoSensor_CacheConfig(sensor.Handle()), kOK);
    const std::string stored = sensor.Stored(configFile);

    // The setter still succeeds, because it only changes the model; the refusal shows at the next
    // sync or flush, and the change stays marked as modified.
    ASSERT_EQ(RoEthernet_SetTimeout(Ethernet(sensor), 4), kOK);
    EXPECT_EQ(RoSensor_SyncConfig(sensor.Handle()), kERROR_STATE);
    EXPECT_EQ(RoSensor_FlushConfig(sensor.Handle()), kERROR_STATE);
    EXPECT_TRUE(RoSensor_ConfigModified(sensor.Handle()));
    EXPECT_EQ(sensor.Writes(), 0u);
    EXPECT_EQ(sensor.Stored(configFile), stored);
}
} // namespace

std::string StartDocument()
{
    return Text(ConfigCorpus::Bytes("sensor-cache.cfg"));
}

const std::vector<Behaviour>& Behaviours()
{
    // Built on the first call, so the table is ready even when another file asks for it during
    // static initialization. The names become GoogleTest parameter names and must stay unique and
    // limited to letters, digits and underscores.
    static const std::vector<Behaviour> behaviours = {
        {"SetterThenTwoGettersWriteOnceAndReadOnce", SetterThenTwoGettersWriteOnceAndReadOnce},
        {"NestedSyncSendsNothing", NestedSyncSendsNothing},
        {"RefusedWriteKeepsTheModifiedFlag", RefusedWriteKeepsTheModifiedFlag},
        {"OnlyTheFilesOwnVersionsRead", OnlyTheFilesOwnVersionsRead},
        {"ToolsLeftOutAfterAReadWithoutToolOptions", ToolsLeftOutAfterAReadWithoutToolOptions},
        {"NoWriteWithoutReplay", NoWriteWithoutReplay},
    };
    return behaviours;
}
} // namespace RoCacheBehaviour
