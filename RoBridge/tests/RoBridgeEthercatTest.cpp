// The field-bus export: construction from the unowned bridge, the poll thread on a manual clock, and
// the slave description generated from a small template, read back with a second XML library.
#include "RoBridgeTestSupport.h"

#include <RoBridge/RoBridgeEthercat.h>
#include <RoBridge/RoBridgeLocked.h>
#include <RoPeers/PeerProcess.h>
#include <BasisTest/kTestClock.h>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <chrono>
#include <thread>

namespace
{
// The bridge the export serves: this program has no bridge core, so the test names the bridge that
// the owner query yields for a null tool.
RoBridge* unownedBridge = kNULL;

// The index #x1A00 stands under both RxPdo and TxPdo, so a PDO can be told apart only by element
// name and index together. Objects #x6000 and #x6100 start with a single sub item whose default
// value is 0; object #x1000 has one too, and serves to show that unrelated objects are not
// extended.
const char* kEsiTemplate = R"(<?xml version="1.0"?>
<EtherCATInfo>
  <Vendor><Id>#x1</Id></Vendor>
  <Descriptions>
    <Devices>
      <Device>
        <Profile><Dictionary><Objects>
          <Object><Index>#x1000</Index><Info><SubItem><Info><DefaultValue>9</DefaultValue></Info></SubItem></Info></Object>
          <Object><Index>#x6000</Index><Info><SubItem><Name>SubIndex 000</Name><Info><DefaultValue>0</DefaultValue></Info></SubItem></Info></Object>
          <Object><Index>#x6100</Index><Info><SubItem><Name>SubIndex 000</Name><Info><DefaultValue>0</DefaultValue></Info></SubItem></Info></Object>
        </Objects></Dictionary></Profile>
        <RxPdo><Index>#x1A00</Index></RxPdo>
        <TxPdo><Index>#x1A00</Index><Name>Measurements</Name></TxPdo>
        <TxPdo><Index>#x1A01</Index><Name>Decisions</Name></TxPdo>
      </Device>
    </Devices>
  </Descriptions>
</EtherCATInfo>
)";

// Collects direct children of one name in document order. A null parent gives an empty list, so a
// lookup that found nothing shows up as a failed size check instead of a crash.
std::vector<tinyxml2::XMLElement*> Children(tinyxml2::XMLElement* parent, const char* name)
{
    std::vector<tinyxml2::XMLElement*> children;
    for (tinyxml2::XMLElement* child = parent ? parent->FirstChildElement(name) : nullptr; child;
         child = child->NextSiblingElement(name))
        children.push_back(child);
    return children;
}

// A null element, a missing child and a child without text give the same empty string, so
// comparing with "0" or "4" also proves that the child is there.
std::string Text(tinyxml2::XMLElement* element, const char* child)
{
    tinyxml2::XMLElement* found = element ? element->FirstChildElement(child) : nullptr;
    return found && found->GetText() ? found->GetText() : "";
}

// Compares the Index text exactly, including the #x, and returns the first match or null. The
// result can be passed straight to Children, which accepts null.
tinyxml2::XMLElement* WithIndex(tinyxml2::XMLElement* parent, const char* name, const std::string& index)
{
    for (tinyxml2::XMLElement* child : Children(parent, name))
        if (Text(child, "Index") == index)
            return child;
    return nullptr;
}
} // namespace

// Defines the symbol that the export links against. A null tool asks for the bridge without an
// owner and gets whatever the running test has put into unownedBridge; a real tool gets null.
RoBridge* RoBridge_Bridge(kObject tool)
{
    return tool ? kNULL : unownedBridge;
}

// Generates the description for a bridge of four slots and checks that both arrays grow alike: one
// object sub item and one transmit PDO entry per slot, with matching names, sub indexes and types.
TEST(RoBridgeEsi, FourSlotsOfMeasurementsAndDecisions)
{
    TestBridge bridge(4, 1);
    RoPeers::TempDir dir;
    RoPeers::WriteFile(dir / "template.xml", kEsiTemplate);
    // The generator prints the element names it meets to standard output. The capture has to be
    // closed with GetCapturedStdout before another test may start one.
    testing::internal::CaptureStdout();
    BridgeLogLines log;

    std::string output = (dir / "slave.xml").string();
    EXPECT_EQ(RoBridge_GenerateEsi(bridge.get(), (dir / "template.xml").c_str(), output.c_str()), kOK);
    std::string printed = testing::internal::GetCapturedStdout();
    // The names come out in document order, the root before its first child.
    EXPECT_NE(printed.find("kXml_ItemName EtherCATInfo\nkXml_ItemName Vendor\n"), std::string::npos) << printed;
    EXPECT_TRUE(log.Contains("  RoBridge_GenerateEsi done, file " + output + "\r\n"));

    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.LoadFile(output.c_str()), tinyxml2::XML_SUCCESS);
    tinyxml2::XMLElement* device =
        document.RootElement()->FirstChildElement("Descriptions")->FirstChildElement("Devices")->FirstChildElement("Device");
    tinyxml2::XMLElement* objects =
        device->FirstChildElement("Profile")->FirstChildElement("Dictionary")->FirstChildElement("Objects");

    // One row per array: the object that holds the slots, the transmit PDO that maps them, and the
    // texts expected in its entries. Measurements are 32-bit signed values, decisions are single
    // bytes.
    struct Array
    {
        const char* object;
        const char* pdo;
        const char* word;
        const char* bitLength;
        const char* dataType;
    };
    for (const Array& array : {Array{"#x6000", "#x1A00", "Measurement", "32", "DINT"},
                               Array{"#x6100", "#x1A01", "Decision", "8", "USINT"}})
    {
        SCOPED_TRACE(array.object);
        std::vector<tinyxml2::XMLElement*> subItems =
            Children(WithIndex(objects, "Object", array.object)->FirstChildElement("Info"), "SubItem");
        // Four slots plus the leading sub item that holds their number make five. The assertion
        // stops the test before the loop below indexes past a shorter list.
        ASSERT_EQ(subItems.size(), 5u);
        // Sub item 0 carries the slot count, so its template value 0 must have become 4.
        EXPECT_EQ(Text(subItems[0]->FirstChildElement("Info"), "DefaultValue"), "4");
        std::vector<tinyxml2::XMLElement*> entries = Children(WithIndex(device, "TxPdo", array.pdo), "Entry");
        ASSERT_EQ(entries.size(), 4u);
        for (int i = 0; i < 4; ++i)
        {
            std::string name = std::string(array.word) + " " + std::to_string(i);
            // Slot i sits in sub item i + 1 because sub item 0 is the count: "Measurement 0" is in
            // sub item 1, "Measurement 3" in sub item 4.
            EXPECT_EQ(Text(subItems[(size_t)i + 1], "Name"), name);
            EXPECT_EQ(Text(subItems[(size_t)i + 1]->FirstChildElement("Info"), "DefaultValue"), "0");
            EXPECT_EQ(Text(entries[(size_t)i], "Index"), std::string(array.object));
            // Sub indexes count from 1 for the same reason, so slot 0 maps to #x1 and slot 3 to
            // #x4.
            EXPECT_EQ(Text(entries[(size_t)i], "SubIndex"), "#x" + std::to_string(i + 1));
            EXPECT_EQ(Text(entries[(size_t)i], "BitLen"), array.bitLength);
            EXPECT_EQ(Text(entries[(size_t)i], "Name"), name);
            EXPECT_EQ(Text(entries[(size_t)i], "DataType"), array.dataType);
        }
    }
    // Other objects and the receive PDO are left as they were.
    EXPECT_EQ(Children(WithIndex(objects, "Object", "#x1000")->FirstChildElement("Info"), "SubItem").size(), 1u);
    // This PDO has the same index as the one for measurements, so a generator matching by index
    // alone would have put entries here.
    EXPECT_TRUE(Children(WithIndex(device, "RxPdo", "#x1A00"), "Entry").empty());
}

// Covers a template that parses but has no object list, and one that does not exist. Both return
// kOK and leave no output file, so a caller learns of the failure from the log alone.
TEST(RoBridgeEsi, FailingStepsAreLoggedAndStillOk)
{
    TestBridge bridge(4, 1);
    RoPeers::TempDir dir;
    RoPeers::WriteFile(dir / "no-objects.xml", "<EtherCATInfo><Vendor/><Descriptions/></EtherCATInfo>");
    testing::internal::CaptureStdout();

    for (std::string name : {"no-objects.xml", "missing.xml"})
    {
        // A new collector per round, so the message of the first template cannot satisfy the check
        // for the second.
        BridgeLogLines log;
        std::string output = (dir / ("out-" + name)).string();
        EXPECT_EQ(RoBridge_GenerateEsi(bridge.get(), (dir / name).c_str(), output.c_str()), kOK) << name;
        EXPECT_TRUE(log.Contains("  RoBridge_GenerateEsi exception: ")) << name;
        EXPECT_FALSE(std::filesystem::exists(output)) << name;
    }
    // Ends the capture and drops the text; googletest allows one stdout capture at a time.
    testing::internal::GetCapturedStdout();
}

TEST(RoBridgeEthercat, ConstructsFromTheUnownedBridgeOnly)
{
    TestBridge bridge(6, 1);
    // An arbitrary serial that must reappear in ethercatCommandRead, which proves that the command
    // was copied from this bridge.
    bridge->readSensorCommand.sensorSerial = 41234;
    bridge->cfg.ethercatEnable = 1;
    EXPECT_TRUE(RoBridge_EthercatEnabled(bridge.get()));
    EXPECT_FALSE(RoBridge_EthercatEnabled(kNULL));

    {
        BridgeLogLines log; // owned: nothing to construct from, logged and still kOK
        unownedBridge = kNULL;
        EXPECT_EQ(RoBridge_EthercatConstruct(), kOK);
        EXPECT_TRUE(log.Contains("failed to construct measurements\n"));
        EXPECT_TRUE(log.Contains("failed to copy read sensor command\n"));
    }

    unownedBridge = bridge.get();
    // A leftover command from before. Construction has to clear it, or the field bus would start
    // with an old command pending.
    ethercatCommandWrite.command = 7;
    EXPECT_EQ(RoBridge_EthercatConstruct(), kOK);
    EXPECT_EQ(ethercatMeasurementData.itemCount, 6u);
    EXPECT_NE(ethercatMeasurementData.measurements, nullptr);
    EXPECT_EQ(ethercatCommandRead.sensorSerial, 41234u);
    EXPECT_EQ(ethercatCommandWrite.command, 0u);

    BridgeLogLines log;
    EXPECT_EQ(RoBridge_EthercatDestroy(), kOK);
    EXPECT_EQ(ethercatMeasurementData.measurements, nullptr);
    EXPECT_TRUE(log.Contains("  RoBridge_EthercatDestroy Destroyed\n"));
    // The pointer is global and outlives the local bridge, so it is reset before the bridge goes
    // out of scope.
    unownedBridge = kNULL;
}

TEST(RoBridgeEthercat, PollsTheOldestBufferEvery100Milliseconds)
{
    // The manual clock is in place before the thread exists, so its first sleep is already
    // measured on it. The clock counts microseconds.
    ASSERT_EQ(BasisTest_UseManualClock(1000000), kOK);
    TestBridge bridge(2, 2);
    BridgeLogLines log;
    unownedBridge = bridge.get();
    ASSERT_EQ(RoBridge_EthercatConstruct(), kOK);

    RoBridgeMeasurementData frame;
    ASSERT_EQ(RoBridge_MeasurementDataConstruct(bridge.get(), &frame), kOK);
    // Slot 1 gets 2.5 with decision 1, which is stored in thousandths as 2500.
    RoBridge_MeasurementDataStore(&frame, 1, 2.5, 1);
    // The single frame is posted before the thread starts, ready for the first poll. The four
    // later polls find no new frame and must leave the polled record as it is, so 2500 is still
    // expected at the end.
    ASSERT_EQ(RoBridge_MeasurementDataPost(bridge.get(), &frame), kOK);

    // Cleared before the start, since a flag left set would end the thread.
    ethercatPollThreadDestroyFlag = kFALSE;
    ASSERT_EQ(kThread_Construct(&ethercatPollThread, kNULL), kOK);
    ASSERT_EQ(kThread_Start(ethercatPollThread, RoBridge_EthercatPollThreadEntry, kNULL), kOK);

    // Reads the poll counter under the bridge lock, because the poll thread changes it at the same
    // time.
    auto polls = [&] {
        k32u count = 0;
        RoBridge_Locked(bridge.get(), [&] {
            count = bridge->measurementDataCopyCountLive;
            return kOK;
        });
        return count;
    };
    // The thread has polled that often and sleeps again.
    auto waitUntilSleepingAfter = [&](k32u count) {
        // Waits in real time, at least 5000 naps of 1 ms before giving up, for both conditions.
        // Seeing the count alone is not enough: if the clock moved before the thread slept again,
        // its new deadline would be reckoned from the later time and the next step would not wake
        // it.
        for (int i = 0; i < 5000 && (polls() < count || BasisTest_TimedWaiters() == 0); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Equality, not "at least", so a surplus poll fails the test as well.
        return polls() == count && BasisTest_TimedWaiters() == 1;
    };

    // Each round begins with the thread asleep after its nth poll and moves the clock by 99999 + 1
    // microseconds, exactly 100 ms. In round 5 the flag is set during the sleep, so the last step
    // wakes the thread to leave without a sixth poll.
    for (k32u poll = 1; poll <= 5; ++poll)
    {
        ASSERT_TRUE(waitUntilSleepingAfter(poll)) << poll;
        if (poll == 5)
            ethercatPollThreadDestroyFlag = kTRUE;
        // Short of 100 ms the thread sleeps on; at 100 ms it polls once more.
        BasisTest_AdvanceClock(99999);
        // Gives a thread that woke too early real time to poll, so that the count below would show
        // it.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(polls(), poll);
        BasisTest_AdvanceClock(1);
    }

    kStatus exitCode = kERROR;
    // The join comes before the frame, the export and the thread object are destroyed, so nothing
    // is still polling them.
    ASSERT_EQ(kThread_Join(ethercatPollThread, kINFINITE, &exitCode), kOK);
    EXPECT_EQ(exitCode, kOK);
    EXPECT_EQ(polls(), 5u);
    EXPECT_TRUE(log.Contains("Bridge Ethercat Poll thread destroyed\r\n"));
    EXPECT_EQ(ethercatMeasurementData.measurements[1], 2500);
    EXPECT_EQ(ethercatMeasurementData.decisions[1], 1);

    RoBridge_MeasurementDataDestroy(&frame);
    RoBridge_EthercatDestroy();
    kObject_Destroy(ethercatPollThread);
    unownedBridge = kNULL;
}
