// Whole corpus documents through the real sensor object connected to the emulated sensor: the full-feature
// configuration read, written and read again, and the archive's road (read, every offered source of the
// surface, profile and their intensity kinds added, write). The emulator decorates what it stores as a sensor
// does.
#include "RoSensorTestSupport.h"

#include <ConfigCorpus/Compare.h>
#include <ConfigCorpus/Corpus.h>
#include <RoRer/Outputs/RoEthernet.h>
#include <RoRer/RoSensor.h>
#include <RoRer/Tools/ViZovar.h>

namespace
{
using namespace SensorEmulator;

const char* const configFile = "_live.cfg";

std::string CorpusText(const std::string& name)
{
    const std::vector<char> bytes = ConfigCorpus::Bytes(name);
    return std::string(bytes.begin(), bytes.end());
}

const ConfigCorpus::Node* Child(const ConfigCorpus::Node& node, const std::string& name)
{
    for (const ConfigCorpus::Node& child : node.children)
    {
        if (child.name == name)
            return &child;
    }
    return nullptr;
}

class WholeDocumentOfTheSensor : public RoSensorTest::SensorFixture
{
protected:
    void Serve(const std::string& text) { model->Files().Put(configFile, Bytes(text.begin(), text.end())); }
    ConfigCorpus::Node Stored() const { return ConfigCorpus::Parse(RoSensorTest::StoredText(*model, configFile)); }
    RoEthernet Ethernet() const { return RoOutput_Ethernet(RoSensor_Output(sensor)); }

    // What the model holds of the document, as a reader sees it.
    std::vector<double> Values() const
    {
        RoEthernet ethernet = Ethernet();
        return {(double)ViZovar_ToolCount(RoSensor_Tools(sensor)), RoEthernet_Timeout(ethernet),
                (double)RoEthernet_OptionCount(ethernet, RO_OUTPUT_SOURCE_MEASUREMENT),
                (double)RoEthernet_SourceCount(ethernet, RO_OUTPUT_SOURCE_PROFILE)};
    }

    // The archive's connect step: read, every offered id of the four kinds added, write.
    void RunTheArchiveRoad()
    {
        ASSERT_EQ(RoSensor_ReadConfig(sensor), kOK);
        RoEthernet ethernet = Ethernet();
        for (RoOutputSource kind : {RO_OUTPUT_SOURCE_SURFACE, RO_OUTPUT_SOURCE_PROFILE,
                                    RO_OUTPUT_SOURCE_SURFACE_INTENSITY, RO_OUTPUT_SOURCE_PROFILE_INTENSITY})
        {
            for (kSize i = 0; i < RoEthernet_OptionCount(ethernet, kind); ++i)
                EXPECT_EQ(RoEthernet_AddSource(ethernet, kind, (k32s)RoEthernet_OptionAt(ethernet, kind, i)), kOK);
        }
        ASSERT_EQ(RoSensor_WriteConfig(sensor), kOK);
    }
};

TEST_F(WholeDocumentOfTheSensor, FullFeatureDocumentComesBackAfterAWriteWithTheSameModel)
{
    Serve(CorpusText("full-feature.cfg"));
    ASSERT_EQ(Connect(), kOK);
    ASSERT_EQ(RoSensor_CacheConfig(sensor), kOK);
    const std::vector<double> read = Values();

    ASSERT_EQ(RoSensor_SetConfigModified(sensor), kOK);
    ASSERT_EQ(RoSensor_SyncConfig(sensor), kOK);
    EXPECT_EQ(Values(), read);
    // The whole document, "Tools" in its order included.
    EXPECT_EQ(ConfigCorpus::Compare(ConfigCorpus::Parse(CorpusText("full-feature.cfg")), Stored()), "");
}

TEST_F(WholeDocumentOfTheSensor, ArchiveRoadWritesTheKindsAndKeepsEveryUnknownElement)
{
    Serve(CorpusText("archive-road.cfg"));
    ASSERT_EQ(Connect(), kOK);
    RunTheArchiveRoad();

    const ConfigCorpus::Node stored = Stored();
    const ConfigCorpus::Node* ethernet = Child(*Child(stored, "Output"), "Ethernet");
    ASSERT_NE(ethernet, nullptr);
    const std::pair<const char*, const char*> expected[] = {
        {"Surfaces", "0,1"}, {"Profiles", "0,1"}, {"SurfaceIntensities", "0,1"}, {"ProfileIntensities", "1"},
        {"Videos", ""},      {"Measurements", ""}, {"Events", ""}};
    for (auto [kind, text] : expected)
    {
        ASSERT_NE(Child(*ethernet, kind), nullptr) << kind;
        EXPECT_EQ(Child(*ethernet, kind)->text, text) << kind;
    }
    const ConfigCorpus::Node original = ConfigCorpus::Parse(CorpusText("archive-road.cfg"));
    for (const char* name : {"EthernetNote", "Ptp"})
        EXPECT_EQ(ConfigCorpus::Compare(*Child(*Child(*Child(original, "Output"), "Ethernet"), name),
                                        *Child(*ethernet, name)),
                  "")
            << name;
    EXPECT_EQ(ConfigCorpus::Compare(*Child(*Child(original, "Output"), "OutputNote"),
                                    *Child(*Child(stored, "Output"), "OutputNote")),
              "");
    EXPECT_EQ(ConfigCorpus::Compare(*Child(original, "ArchiveNote"), *Child(stored, "ArchiveNote")), "");
}

// Without "ToolOptions" the tools are not read: the road's write leaves the sensor's "Tools" as they were.
TEST_F(WholeDocumentOfTheSensor, ArchiveRoadKeepsTheSensorsToolsWhenItReportsNoToolOptions)
{
    const std::string fullFeature = CorpusText("full-feature.cfg");
    const size_t begin = fullFeature.find("<Tools>");
    const size_t end = fullFeature.find("</Tools>") + std::string("</Tools>").size();
    ASSERT_NE(begin, std::string::npos);
    std::string text = CorpusText("archive-road.cfg");
    text.insert(text.find("<Replay/>"), fullFeature.substr(begin, end - begin));
    Serve(text);
    ASSERT_EQ(Connect(), kOK);
    RunTheArchiveRoad();

    const ConfigCorpus::Node stored = Stored();
    const ConfigCorpus::Node* tools = Child(stored, "Tools");
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(ConfigCorpus::Compare(*Child(ConfigCorpus::Parse(text), "Tools"), *tools), "");
    EXPECT_EQ(ViZovar_ToolCount(RoSensor_Tools(sensor)), 0u);
}
} // namespace
