// The fixture of the setup's tests: the test assembly, the fake sensor holding the corpus's full document,
// and a setup bound to its "Setup"; documents edited per case.
#ifndef RO_RER_TESTS_CONFIG_RO_SETUP_FIXTURE_H
#define RO_RER_TESTS_CONFIG_RO_SETUP_FIXTURE_H

#include "RoConfigFixture.h"

#include <RoTest/CheckRecorder.h>

#include <RoRer/Config/RoSetup.h>

#include <ConfigCorpus/Corpus.h>

#include <memory>
#include <string>
#include <vector>

using RoConfigTest::Document;
using RoConfigTest::Edited;

inline std::string FullDocument()
{
    std::vector<char> bytes = ConfigCorpus::Bytes("full-feature.cfg");
    return std::string(bytes.begin(), bytes.end());
}

class RoSetupFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(RoConfigTestAssembly::Construct(&assembly), kOK);
        full = FullDocument();
        sensor.Config().Load(full);
        ASSERT_EQ(RoSetup_Construct(&setup, sensor.Handle(), kNULL), kOK);
        sensor.Bind("Setup", setup, RoSetup_ReadConfig, RoSetup_WriteConfig);
    }
    void TearDown() override
    {
        EXPECT_EQ(kObject_Destroy(setup), kOK);
        EXPECT_EQ(kObject_Destroy(assembly), kOK);
    }
    RoSetupClass* Obj() { return xRoSetup_CastRaw(setup); }
    RoSetupNodeClass* Node(RoRole key) { return xRoSetup_NodeRecord(setup, key); }
    kSize NodeCount() { return kArrayList_Count(Obj()->nodes); }

    // Reads "Setup" of a document (kept by the test while the setup remembers it).
    kStatus ReadText(const std::string& text)
    {
        read.push_back(std::make_unique<Document>(text));
        return RoSetup_ReadConfig(setup, read.back()->xml, read.back()->Item("Setup"));
    }
    // Reads the full document with each `from` replaced by its `to`, in order.
    kStatus ReadEdited(const std::vector<std::pair<std::string, std::string>>& edits)
    {
        std::string text = full;
        for (const auto& [from, to] : edits)
            text = Edited(text, from, to);
        return ReadText(text);
    }
    kStatus ReadEdited(const std::string& from, const std::string& to) { return ReadEdited({{from, to}}); }

    // The sensor holds the document and reads it, the setup with it.
    kStatus Cache(const std::string& text)
    {
        sensor.Config().Load(text);
        sensor.configValid = kFALSE;
        return RoSensor_CacheConfig(sensor.Handle());
    }

    // The n-th "Device" element of the full document (from 0), as text.
    std::string DeviceText(size_t n) const
    {
        size_t begin = 0;
        for (size_t i = 0; i <= n; ++i)
            begin = full.find("<Device ", i == 0 ? 0 : begin + 1);
        return full.substr(begin, full.find("</Device>", begin) + 9 - begin);
    }
    // The full document with these elements as the children of "Devices".
    std::string WithDevices(const std::vector<std::string>& devices) const
    {
        const size_t begin = full.find("<Devices>\n") + 9;
        std::string joined;
        for (const std::string& device : devices)
            joined += device;
        return full.substr(0, begin) + joined + full.substr(full.find("</Devices>", begin));
    }

    // The written "Setup", as a document of its own.
    std::unique_ptr<Document> Written(kStatus expected = kOK)
    {
        kXml xml = kNULL;
        kXmlItem item = kNULL;
        std::string text;
        EXPECT_EQ(kXml_Construct(&xml, kNULL), kOK);
        EXPECT_EQ(kXml_AddItem(xml, kNULL, "Setup", &item), kOK);
        EXPECT_EQ(RoSetup_WriteConfig(setup, xml, item), expected);
        EXPECT_EQ(RoConfigSimulator::ToText(xml, text), kOK);
        kObject_Destroy(xml);
        return std::make_unique<Document>(text);
    }

    kAssembly assembly = kNULL;
    RoFakeSensor sensor;
    RoSetup setup = kNULL;
    std::string full;
    std::vector<std::unique_ptr<Document>> read;
};

#endif
