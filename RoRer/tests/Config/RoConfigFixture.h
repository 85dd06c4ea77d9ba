// The fixture of the configuration model's tests: the test assembly, a fake sensor in the ready state whose
// "_live.cfg" is the document below, and a test element bound to its "Setup".
#ifndef RO_RER_TESTS_CONFIG_RO_CONFIG_FIXTURE_H
#define RO_RER_TESTS_CONFIG_RO_CONFIG_FIXTURE_H

#include "RoConfigTestAssembly.h"
#include "RoTestElement.h"

#include <ConfigCorpus/Compare.h>
#include <RoFakeSensor/RoFakeSensor.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace RoConfigTest
{
// "_live.cfg" of the fixture: the test element's settings, content the model does not know at each level,
// and "ToolOptions" and "Replay" beside "Setup".
extern const char* const liveConfig;
extern const char* const liveTransform;

// The document's text with `from` replaced by `to` (once).
std::string Edited(std::string text, const std::string& from, const std::string& to);

// A loaded document and its root (destroyed with the holder).
struct Document
{
    explicit Document(const std::string& text);
    ~Document();
    kXml xml = kNULL;
    kXmlItem root = kNULL;
    // The child at path below the root, or null.
    kXmlItem Item(const char* path) const { return kXml_Child(xml, root, path); }
    std::string Attr(const char* path, const char* name) const;
    std::string Text(const char* path) const;
};

// An element and everything below it on one line: <name a="v">text<child ...>...</child></name>, attributes in
// document order.
std::string Dump(const ConfigCorpus::Node& node);
std::string Dump(kXml xml, kXmlItem item);

// Allocation N failing, N = 1, 2 ... (from a test allocator) until construct succeeds: each failure must give
// kERROR_MEMORY, a null handle and no block left; the object that is built is handed to use (when given)
// and destroyed, leaving no block either. At least two allocations are expected.
void ExpectConstructionCleanOnEveryAllocationFailure(const std::string& what,
                                                     const std::function<kStatus(kObject*, kAlloc)>& construct,
                                                     const std::function<void(kObject)>& use = {});
} // namespace RoConfigTest

class RoConfigFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    RoSensor Sensor() { return sensor->Handle(); }
    // The document the fake sensor holds now.
    RoConfigTest::Document Stored() { return RoConfigTest::Document(sensor->Config().Text()); }

    kAssembly assembly = kNULL;
    std::unique_ptr<RoFakeSensor> sensor;
    RoTestElement element = kNULL;
};

#endif
