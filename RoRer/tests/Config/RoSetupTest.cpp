// The setup and its device nodes, read from the corpus's full document (edited per case) on the fake sensor.
#include "RoSetupFixture.h"

#include <BasisTest/kTestAlloc.h>

#include <cmath>
#include <memory>

namespace
{
using RoSetupTest = RoSetupFixture;

// The names of the children of the element at path, in order.
std::vector<std::string> ChildNames(const Document& document, const char* path)
{
    std::vector<std::string> names;
    // A null path stands for the root element itself. WritesTheChildrenInOrder relies on this,
    // because Written makes "Setup" the root of its own document and no path inside it could name
    // it.
    kXmlItem item = path ? document.Item(path) : document.root;
    // An element that is not there gives an empty list instead of a walk from a null item, so a
    // wrong path shows up as a mismatch in the comparison of names.
    for (kXmlItem child = item ? kXml_FirstChild(document.xml, item) : kNULL; child;
         child = kXml_NextSibling(document.xml, child))
        names.emplace_back(kXml_ItemName(document.xml, child));
    return names;
}

// The text is taken by value and the result returned, so calls can be nested and the inner
// replacement happens first. KeysIndexedDevicesByIndex uses this to change role and index before
// the exposure, and the source string stays as it was.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    return Edited(text, from, to);
}
} // namespace


// SetUp gives the sensor the full document but does not read it into the setup, so these values
// come from the constructor. The limit shows it: 100 here, while a read of the full document gives
// 50.
TEST_F(RoSetupTest, ConstructionSetsTheDefaults)
{
    const RoSetupClass* obj = Obj();

    EXPECT_EQ(obj->scanMode, RO_MODE_UNKNOWN);
    EXPECT_EQ(obj->alignment.movingTarget, RO_ALIGNMENT_TARGET_DISK);
    EXPECT_EQ(obj->alignment.barDegreesOfFreedom, RO_ALIGNMENT_3DOF_XZ_Y);
    EXPECT_EQ(obj->alignment.barHoleCountValue, 1u);
    EXPECT_TRUE(obj->alignment.barHoleCountUsed && obj->alignment.barHoleDistanceUsed && obj->alignment.barHoleDiameterUsed);
    EXPECT_EQ(kArrayList_Count(obj->alignment.barHoleCountOptions), 3u);
    // Position 2 is the last of the three default options, so the count and this value together
    // pin the end of the list.
    EXPECT_EQ(*kArrayList_AtT(obj->alignment.barHoleCountOptions, 2, k32s), 2);
    EXPECT_EQ(obj->transmitLimit, 100u);
    EXPECT_EQ(obj->transmitLimitMin, 1u);
    EXPECT_EQ(NodeCount(), 0u);
    // With no nodes yet, a lookup gives kNULL even for the main role. Callers must test the result
    // before they use it between construction and the first read.
    EXPECT_EQ(RoSetup_FindNode(setup, RO_ROLE_MAIN), kNULL);
}

// Construction fails cleanly at every allocation; after a read of the full document (three polygon corners,
// each with its device list, two devices) the release frees every block.
TEST_F(RoSetupTest, ConstructionAndReleaseLeaveNothingAllocated)
{
    // Declared outside the lambdas so that it outlives the setup built from it, which goes on
    // remembering the document it last read.
    Document document(full);

    RoConfigTest::ExpectConstructionCleanOnEveryAllocationFailure(
        "RoSetup", [&](kObject* object, kAlloc alloc) { return RoSetup_Construct(object, sensor.Handle(), alloc); },
        [&](kObject built) {
            // An ASSERT that fails inside a lambda returns from the lambda alone, so the helper
            // that called it carries on.
            ASSERT_EQ(RoSetup_ReadConfig(built, document.xml, document.Item("Setup")), kOK);
            EXPECT_EQ(kArrayList_Count(xRoSetup_CastRaw(built)->alignment.polygonCorners), 3u);
            EXPECT_EQ(kArrayList_Count(xRoSetup_CastRaw(built)->nodes), 2u);
        });
}

// Many expectations pick fields whose value and system value differ, such as 2.5 and 1 for the X
// gap filling or 81 and 80 for the main width, so that a reader that swaps the two is caught.
TEST_F(RoSetupTest, ReadsTheSettingsOfTheFullDocument)
{
    ASSERT_EQ(ReadText(full), kOK);
    const RoSetupClass* obj = Obj();

    EXPECT_EQ(obj->scanMode, RO_MODE_SURFACE);
    EXPECT_EQ(kArrayList_Count(obj->scanModeOptions), 3u);
    EXPECT_TRUE(obj->intensityEnabled && obj->intensityAvail && !obj->intensityEnabledSystemValue);
    EXPECT_EQ(obj->backgroundSuppression.ratio, 3u);
    EXPECT_EQ(obj->transmitLimit, 50u);
    EXPECT_TRUE(obj->filters.xGapFilling.used);
    EXPECT_EQ(obj->filters.xGapFilling.value.value, 2.5);
    EXPECT_EQ(obj->filters.xGapFilling.value.systemValue, 1);
    EXPECT_FALSE(obj->filters.ySlope.used);
    EXPECT_EQ(obj->trigger.source, RO_TRIGGER_SOURCE_INPUT);
    EXPECT_EQ(kArrayList_Count(obj->trigger.sourceOptions), 4u);
    EXPECT_EQ(obj->trigger.frameRate.max, 5000);
    EXPECT_EQ(obj->trigger.frameRateMaxSource, 1);
    // The system value is -DBL_MAX, the lowest finite double, and not 0. The buddy's width below
    // gives the same, so code that uses a system value has to expect it.
    EXPECT_EQ(obj->trigger.delay.systemValue, -DBL_MAX);
    // This number is above 4294967295, the largest 32-bit unsigned value. Cut to 32 bits it would
    // read 705032704, so the field and its parser must both stay 64 bits wide.
    EXPECT_EQ(obj->trigger.laserSleepWakeupEncoderTravel, 5000000000u);
    // Two fields that are easy to confuse: the document gives them different numbers, 6 here and 4
    // in barHoleCountValue, so reading one into the other fails.
    EXPECT_EQ(obj->alignment.barHoleCount, 6u);
    EXPECT_EQ(obj->alignment.barHoleCountValue, 4u);
    EXPECT_EQ(kArrayList_Count(obj->alignment.barHoleCountOptions), 3u);
    EXPECT_EQ(obj->alignment.plateSecHoleDiameter, 4.5);
    EXPECT_EQ(xRoLayout_CastRaw(obj->layout)->multiplexSinglePeriod, 500);

    // The keys are the device indexes 0 and 1. In this document they match the roles main and
    // buddy; KeysIndexedDevicesByIndex covers the case where they part.
    const RoSetupNodeClass* main = Node(0);
    const RoSetupNodeClass* buddy = Node(1);
    // Stops the test before the records are dereferenced if either device was not read.
    ASSERT_TRUE(main && buddy);
    EXPECT_TRUE(main->hasConfig && buddy->hasConfig);
    EXPECT_EQ(main->role, RO_ROLE_MAIN);
    EXPECT_EQ(buddy->role, RO_ROLE_BUDDY);
    EXPECT_EQ(main->activeArea.width.value, 81);
    EXPECT_EQ(main->activeArea.width.systemValue, 80);
    EXPECT_EQ(buddy->activeArea.width.systemValue, -DBL_MAX);
    EXPECT_EQ(main->frontCamera.height, 960u);
    EXPECT_TRUE(main->backCameraUsed);
    EXPECT_FALSE(buddy->backCameraUsed);
    EXPECT_EQ(main->row.value, 1);
    EXPECT_EQ(main->multiplexingBank.systemValue, 1);
    EXPECT_EQ(main->exposureStepCount, 3u);
    // The second entry of "100,200.5,400"; its fraction would be lost by a parser that reads the
    // list as integers.
    EXPECT_EQ(main->exposureSteps[1], 200.5);
    EXPECT_EQ(main->patternSequenceIndexMax, 7u);
    EXPECT_EQ(main->patternSequenceCount, 8u);
    EXPECT_EQ(main->xSubsamplingOptionCount, 3u);
    // The element is <XSubsampling options="1,2,4" value="2" used="1">4</XSubsampling>: the
    // "value" attribute is the system value, 2, and the text of the element is the value that was
    // set, 4.
    EXPECT_EQ(main->xSubsampling.systemValue, 2u);
    EXPECT_EQ(main->spacingInterval.systemValue, 0.1);
    EXPECT_TRUE(main->tracking.used);
    EXPECT_EQ(main->tracking.searchThreshold, 25);
    EXPECT_TRUE(main->independentExposures.used);
    EXPECT_EQ(main->preFilter.coefficientsExpectedSum, 1);
    EXPECT_EQ(kArrayList_Count(main->preFilter.coefficientsCustomUserValues), 3u);
    // The middle entry of "0.25,0.5,0.25". The outer two are equal, so this is the one that shows
    // the order was kept.
    EXPECT_EQ(main->preFilter.coefficients[1], 0.5);
    EXPECT_EQ(xRoTracheid_CastRaw(main->tracheid)->camera1Threshold, 25);
    EXPECT_TRUE(xRoAdvanced_CastRaw(main->advanced)->famCCompatibilityMode.value);
    EXPECT_EQ(xRoPartDetection_CastRaw(obj->partDetection)->threshold.value, 2.5);
}

// The cases share one setup and run in turn, so a rate left out must be given its default again
// and not keep what the case before it read. After the first case TracheidRate is 100, and the
// second, which lacks it, must bring it to 0. A missing FrameDataRate gives 250.5 in place of 240.
TEST_F(RoSetupTest, ReadsTheTriggerRatesOrTheirDefaults)
{
    const struct
    {
        const char* from;
        const char* to;
        k64f tracheidRate;
        k64f frameDataRate;
    } cases[] = {
        {"<TracheidRate>100</TracheidRate>", "<TracheidRate>100</TracheidRate>", 100, 240},
        {"<TracheidRate>100</TracheidRate>", "", 0, 240},
        {"<FrameDataRate>240</FrameDataRate>", "", 100, 250.5},
        {"<TracheidRate>100</TracheidRate>\n      <FrameDataRate>240</FrameDataRate>", "", 0, 250.5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.to);
        // Each edit starts from the full document, so the case before it leaves no trace in the
        // text, only in the setup. The first case replaces a text with itself and so reads the
        // document unchanged. The last spans two elements and has to match the line break and
        // indent between them.
        ASSERT_EQ(ReadEdited(c.from, c.to), kOK);
        EXPECT_EQ(Obj()->trigger.tracheidRate, c.tracheidRate);
        EXPECT_EQ(Obj()->trigger.frameDataRate, c.frameDataRate);
    }
}

// After the full document (both on, both offered): without "used" nothing changes, with "used" false only the
// flag, with "used" true both.
TEST_F(RoSetupTest, ReadsABurstSettingOnlyWithItsUsedFlag)
{
    const struct
    {
        const char* enabled;
        const char* count;
        kBool used;
        kBool burstEnabled;
        k32u burstCount;
    } cases[] = {
        {"<BurstEnabled>0</BurstEnabled>", "<BurstCount>9</BurstCount>", kTRUE, kTRUE, 5},
        {"<BurstEnabled used=\"0\">0</BurstEnabled>", "<BurstCount used=\"0\">9</BurstCount>", kFALSE, kTRUE, 5},
        {"<BurstEnabled used=\"1\">0</BurstEnabled>", "<BurstCount used=\"1\">9</BurstCount>", kTRUE, kFALSE, 9},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.enabled);
        // Brings both settings back to used, enabled and 5, so no case depends on the one before
        // it. Only then does an expected 5 in the first two cases prove that the 9 in the document
        // was ignored.
        ASSERT_EQ(ReadText(full), kOK);
        ASSERT_EQ(ReadEdited({{"<BurstEnabled used=\"1\">1</BurstEnabled>", c.enabled},
                              {"<BurstCount used=\"1\">5</BurstCount>", c.count}}),
                  kOK);
        EXPECT_EQ(Obj()->trigger.burstEnabledUsed, c.used);
        EXPECT_EQ(Obj()->trigger.burstCountUsed, c.used);
        EXPECT_EQ(Obj()->trigger.burstEnabled, c.burstEnabled);
        EXPECT_EQ(Obj()->trigger.burstCount, c.burstCount);
    }
}

TEST_F(RoSetupTest, KeepsTheOcclusionFlagsApart)
{
    // The search text ends right after the "used" attribute, so the rest of the element stays as
    // it was. One flag shared by both settings would also turn off the algorithm's flag, which
    // must stay true.
    ASSERT_EQ(ReadEdited("<OcclusionReductionEnabled used=\"1\"", "<OcclusionReductionEnabled used=\"0\""), kOK);
    EXPECT_FALSE(Obj()->occlusionReductionEnabledUsed);
    EXPECT_TRUE(Obj()->occlusionReductionAlgUsed);
    EXPECT_EQ(Obj()->occlusionReductionAlg, RO_OCCLUSION_REDUCTION_HIGH_QUALITY);
}

// Devices without "index" are keyed by role: a third element of role 1 reads into the buddy again.
TEST_F(RoSetupTest, KeysDevicesWithoutIndexByRole)
{
    const std::string main = Replaced(DeviceText(0), " index=\"0\"", "");
    const std::string buddy = Replaced(DeviceText(1), " index=\"1\"", "");
    // Made from the buddy text whose index is already gone, with one exposure changed from 300 to
    // 400. That number tells which of the two elements was read last.
    const std::string again = Replaced(buddy, "<Exposure min=\"15\" max=\"20000\">300</Exposure>",
                                       "<Exposure min=\"15\" max=\"20000\">400</Exposure>");

    ASSERT_EQ(ReadText(WithDevices({main, buddy, again})), kOK);
    // Three elements make two nodes: the third finds the node of role 1 already there and
    // overwrites it instead of adding another.
    EXPECT_EQ(NodeCount(), 2u);
    ASSERT_TRUE(Node(RO_ROLE_MAIN) && Node(RO_ROLE_BUDDY));
    EXPECT_EQ(Node(RO_ROLE_MAIN)->index, -1);
    // The record holds -1 for a device without an index, and the accessor returns it as an
    // unsigned 32-bit number, 0xFFFFFFFF. Callers who use the result as a position have to rule
    // this value out first.
    EXPECT_EQ(RoSetupNode_Index(RoSetup_FindNode(setup, RO_ROLE_MAIN)), 0xFFFFFFFFu);
    EXPECT_EQ(Node(RO_ROLE_BUDDY)->exposure.value, 400);
}

// Indexed devices are found by index only; any role other than 0 is a buddy.
TEST_F(RoSetupTest, KeysIndexedDevicesByIndex)
{
    // The inner replacement gives the copy of the buddy role 7 and index 2, and the outer one an
    // exposure of 500, so the third device can be told from the second by its key and by its
    // value.
    const std::string third = Replaced(Replaced(DeviceText(1), "role=\"1\" index=\"1\"", "role=\"7\" index=\"2\""),
                                       ">300</Exposure>", ">500</Exposure>");

    ASSERT_EQ(ReadText(WithDevices({DeviceText(0), DeviceText(1), third})), kOK);
    EXPECT_EQ(NodeCount(), 3u);
    // The lookup takes a RoRole, but for indexed devices the number in it is the index, hence the
    // cast of 2.
    RoSetupNode node = RoSetup_FindNode(setup, (RoRole)2);
    ASSERT_EQ(node, *kArrayList_AtT(Obj()->nodes, 2, RoSetupNode));
    EXPECT_EQ(RoSetupNode_Role(node), RO_ROLE_BUDDY);
    EXPECT_EQ(RoSetupNode_Index(node), 2u);
    EXPECT_EQ(xRoSetupNode_CastRaw(node)->exposure.value, 500);
    // 7 was the role written in the document. It is stored as buddy and is no key, so looking for
    // it finds nothing.
    EXPECT_EQ(RoSetup_FindNode(setup, (RoRole)7), kNULL);
}

// Devices listed out of order or with a gap are written back under their own indexes, each with its own
// settings.
TEST_F(RoSetupTest, WritesEachDeviceUnderTheIndexItWasReadWith)
{
    // The buddy moved from index 1 to 2, which leaves a gap at 1. A writer that numbers devices by
    // their place in the list would write "1" here.
    const std::string second = Replaced(DeviceText(1), "index=\"1\"", "index=\"2\"");
    const struct
    {
        std::vector<std::string> devices;
        std::vector<std::string> indexes;
        std::vector<std::string> exposures;
    } cases[] = {
        {{DeviceText(1), DeviceText(0)}, {"1", "0"}, {"300", "120.5"}},
        {{DeviceText(0), second}, {"0", "2"}, {"120.5", "300"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.indexes[0] + "," + c.indexes[1]);
        RoSetup fresh = kNULL;
        ASSERT_EQ(RoSetup_Construct(&fresh, sensor.Handle(), kNULL), kOK);
        // The fixture's ReadText and Written work on the member setup, so the new one is swapped
        // in for the case. A fresh setup is needed because nodes outlive the document they came
        // from: after the first case a reused one would still hold index 1 and write three devices
        // in the second.
        std::swap(fresh, setup);
        ASSERT_EQ(ReadText(WithDevices(c.devices)), kOK);
        std::unique_ptr<Document> written = Written();
        kXmlItem device = written->Item("Devices/Device");
        // Walks the written devices in document order, which must be the order they were read in:
        // "1" then "0" in the first case.
        for (size_t i = 0; i < 2; ++i, device = kXml_NextSibling(written->xml, device))
        {
            ASSERT_TRUE(device);
            kText32 index = "";
            kText32 exposure = "";
            EXPECT_EQ(kXml_AttrText(written->xml, device, "index", index, sizeof(index)), kOK);
            EXPECT_EQ(kXml_ChildText(written->xml, device, "Exposure", exposure, sizeof(exposure)), kOK);
            EXPECT_EQ(index, c.indexes[i]);
            // Compared as numbers because the written text can carry trailing zeros, such as
            // "300.000000" for 300.
            EXPECT_EQ(std::stod(exposure), std::stod(c.exposures[i]));
        }
        // Puts the fixture's own setup back, so that TearDown destroys that one and the case's
        // setup is released here.
        std::swap(fresh, setup);
        EXPECT_EQ(kObject_Destroy(fresh), kOK);
    }
}

// A device gone from the next document keeps its node and values; it is still written, with nothing merged.
TEST_F(RoSetupTest, KeepsAndWritesADeviceGoneFromTheNextRead)
{
    ASSERT_EQ(ReadText(full), kOK);
    // Kept to show below that the second read leaves the same node object in place and does not
    // make a new one with equal values.
    RoSetupNode buddy = RoSetup_FindNode(setup, RO_ROLE_BUDDY);
    ASSERT_EQ(ReadText(WithDevices({DeviceText(0)})), kOK);

    EXPECT_EQ(RoSetup_FindNode(setup, RO_ROLE_BUDDY), buddy);
    // hasConfig tells whether the last document read contained the device; the node's values say
    // nothing about it, since they stay.
    EXPECT_FALSE(xRoSetupNode_CastRaw(buddy)->hasConfig);
    EXPECT_TRUE(Node(0)->hasConfig);
    EXPECT_EQ(xRoSetupNode_CastRaw(buddy)->exposure.value, 300);

    std::unique_ptr<Document> written = Written();
    kXmlItem second = kXml_NextSibling(written->xml, written->Item("Devices/Device"));
    ASSERT_TRUE(second);
    EXPECT_EQ(written->Attr("Devices/Device", "index"), "0");
    // "FrontCamera" gets into the output by a merge from the element that was read, not from the
    // node's values. A device without such an element therefore lacks it, while the first device,
    // checked next, has it.
    EXPECT_FALSE(kXml_ChildExists(written->xml, second, "FrontCamera")) << "merged from the gone element";
    EXPECT_TRUE(kXml_ChildExists(written->xml, written->Item("Devices/Device"), "FrontCamera"));
    kText32 exposure = "";
    EXPECT_EQ(kXml_ChildText(written->xml, second, "Exposure", exposure, sizeof(exposure)), kOK);
    EXPECT_EQ(std::stod(exposure), 300);
}

TEST_F(RoSetupTest, ReadsTheDeviceEdgeCases)
{
    ASSERT_EQ(ReadText(full), kOK);
    // The pointer stays good through all the reads below, because a read reuses the node of a
    // device it already knows. Every edit starts from the full document, but values the reader
    // skips carry over from the read before.
    const RoSetupNodeClass* main = Node(0);

    // A grid not in use keeps row, column and direction; one without "used" keeps the flag.
    ASSERT_EQ(ReadEdited({{"<Grid used=\"1\">", "<Grid used=\"0\">"}, {"<Row value=\"0\">1</Row>", "<Row value=\"0\">6</Row>"}}),
              kOK);
    EXPECT_FALSE(main->gridUsed);
    // The document says 6, but with the grid off the reader skips the row and the 1 of the earlier
    // read stays.
    EXPECT_EQ(main->row.value, 1);
    EXPECT_EQ(main->column.value, 2);
    // Turns the grid flag on again. Without this read the flag would still be false from the case
    // above, and the next one could not show that a missing "used" leaves a true flag alone.
    ASSERT_EQ(ReadText(full), kOK);
    ASSERT_EQ(ReadEdited({{"<Grid used=\"1\">", "<Grid>"}, {"<Row value=\"0\">1</Row>", "<Row value=\"0\">6</Row>"}}), kOK);
    EXPECT_TRUE(main->gridUsed);
    EXPECT_EQ(main->row.value, 6);

    // Seven exposure steps keep five.
    ASSERT_EQ(ReadEdited("<ExposureSteps>100,200.5,400</ExposureSteps>", "<ExposureSteps>1,2,3,4,5,6,7</ExposureSteps>"),
              kOK);
    EXPECT_EQ(main->exposureStepCount, 5u);
    // The fifth entry is 5, so the first five are kept and 6 and 7 are dropped without failing the
    // read.
    EXPECT_EQ(main->exposureSteps[4], 5);

    // Five subsampling options keep four; without "value" the system value is the value, without "used" it is
    // offered.
    ASSERT_EQ(ReadEdited("<XSubsampling options=\"1,2,4\" value=\"2\" used=\"1\">4</XSubsampling>",
                         "<XSubsampling options=\"1,2,4,8,16\">8</XSubsampling>"),
              kOK);
    EXPECT_EQ(main->xSubsamplingOptionCount, 4u);
    EXPECT_EQ(main->xSubsamplingOptions[3], 8u);
    // The text 8 serves as both value and system value, replacing the 4 and 2 of the full
    // document.
    EXPECT_EQ(main->xSubsampling.value, 8u);
    EXPECT_EQ(main->xSubsampling.systemValue, 8u);
    EXPECT_TRUE(main->xSubsampling.enabled);

    // Without "PatternSequenceIndex" its four fields are 0.
    ASSERT_EQ(ReadEdited("<PatternSequenceIndex used=\"1\" min=\"0\" max=\"7\">3</PatternSequenceIndex>", ""), kOK);
    EXPECT_EQ(main->patternSequenceIndex, 0u);
    EXPECT_FALSE(main->patternSequenceIndexUsed);
    EXPECT_EQ(main->patternSequenceIndexMax, 0u);

    // Without "BackCamera" the device has no back camera.
    const size_t begin = full.find("<BackCamera used=\"1\">");
    // 13 is the length of "</BackCamera>", so the cut takes the whole element with its closing tag
    // and leaves the document well formed.
    const std::string backCamera = full.substr(begin, full.find("</BackCamera>", begin) + 13 - begin);
    ASSERT_EQ(ReadEdited(backCamera, ""), kOK);
    EXPECT_FALSE(main->backCameraUsed);
}

// Values six decimals cannot hold come back from the sensor as it sent them, however often an unrelated change
// writes the setup back: steps of many digits and of 1e-7, coefficients whose sum the sensor checks, the HDR
// parameter. "%lf" stays where it reads back (400 as "400.000000").
TEST_F(RoSetupTest, ValuesSixDecimalsCannotHoldComeBackAsTheSensorSentThem)
{
    const RoRole main = (RoRole)0;
    // Six decimals would turn 100.123456789 into 100.123457 and 0.0000001 into 0. 400 survives
    // them, so it covers the values that keep the plain form.
    const k64f steps[] = {100.123456789, 0.0000001, 400};
    // The three add up to 1, the "sum" the full document gives for its coefficients, so the edited
    // document still agrees with itself.
    const k64f coefficients[] = {0.1234567891, 0.7530864218, 0.1234567891};
    // The lower exposure limit goes down from 15 to 1e-8 together with the steps, so that the step
    // of 1e-7 lies inside the limits.
    ASSERT_EQ(Cache(Edited(Edited(Edited(Edited(full, R"(<Exposure min="15" max="30000" value="100">)",
                                                R"(<Exposure min="1e-8" max="30000" value="100">)"),
                                         "<ExposureSteps>100,200.5,400</ExposureSteps>",
                                         "<ExposureSteps>100.123456789,1e-07,400</ExposureSteps>"),
                                  ">0.25,0.5,0.25</Coefficients>", ">0.1234567891,0.7530864218,0.1234567891</Coefficients>"),
                           ">2.5</HDRParameters>", ">2.123456789</HDRParameters>")),
              kOK);

    // The second trip starts from the text the first one wrote, so a loss that shows only on
    // rewriting already written values is caught too.
    for (int trip = 0; trip < 2; ++trip)
    {
        SCOPED_TRACE(trip);
        // Marks the configuration as changed without touching a value, so the sync writes back
        // exactly what was read.
        ASSERT_EQ(RoSensor_SetConfigModified(sensor.Handle()), kOK);
        ASSERT_EQ(RoSensor_SyncConfig(sensor.Handle()), kOK);
        ASSERT_EQ(RoSetup_ExposureStepCount(setup, main), 3u);
        // The comparison is exact, with no tolerance: each number must come back as the same
        // double.
        for (kSize i = 0; i < 3; ++i)
            EXPECT_EQ(RoSetup_ExposureStepAt(setup, main, i), steps[i]) << i;
        for (kSize i = 0; i < 3; ++i)
            EXPECT_EQ(RoSetup_EnhancedSurfaceFlatnessFilterCoefficients(setup, main)[i], coefficients[i]) << i;
        EXPECT_EQ(RoAdvanced_HdrParameters(RoSetup_Advanced(setup, main), 0), 2.123456789);
    }
    // Looks at the text the sensor now holds, not at the values read from it, to show that the
    // form is chosen for each step by itself: two short forms and one "%lf" in a single list.
    const Document stored(sensor.Config().Text());
    EXPECT_EQ(stored.Text("Setup/Devices/Device/ExposureSteps"), "100.123456789,1e-07,400.000000");
}

// A step of 1e300, sent by the sensor or set through the accessor, is written back whole, and so is every
// change after it (a step printed into a piece of 64 characters would fail each write).
TEST_F(RoSetupTest, HugeExposureStepsAreWrittenAndLeaveLaterWritesWorking)
{
    const RoRole main = (RoRole)0;
    // Raises the upper exposure limit to 1e301 so that the step lies inside it. Printed with
    // "%lf", 1e300 needs 301 digits before the point and 308 characters in all.
    ASSERT_EQ(Cache(Edited(Edited(full, R"(<Exposure min="15" max="30000" value="100">)",
                                  R"(<Exposure min="15" max="1e301" value="100">)"),
                           "<ExposureSteps>100,200.5,400</ExposureSteps>", "<ExposureSteps>1e300,400</ExposureSteps>")),
              kOK);
    ASSERT_EQ(RoSensor_SetConfigModified(sensor.Handle()), kOK);
    ASSERT_EQ(RoSensor_SyncConfig(sensor.Handle()), kOK);
    EXPECT_EQ(RoSetup_ExposureStepAt(setup, main, 0), 1e300);

    // Empties the list first, so the step added next is at position 0, where it is checked after
    // the sync.
    ASSERT_EQ(RoSetup_ClearExposureSteps(setup, main), kOK);
    ASSERT_EQ(RoSetup_AddExposureStep(setup, main, 2e300), kOK);
    ASSERT_EQ(RoSensor_SyncConfig(sensor.Handle()), kOK);
    EXPECT_EQ(RoSetup_ExposureStepAt(setup, main, 0), 2e300);
    // An ordinary step added while the huge one is still in the list: the sync has to write both,
    // and the count of 2 shows that neither was dropped.
    ASSERT_EQ(RoSetup_AddExposureStep(setup, main, 120.5), kOK);
    EXPECT_EQ(RoSensor_SyncConfig(sensor.Handle()), kOK);
    EXPECT_EQ(RoSetup_ExposureStepCount(setup, main), 2u);
}

// "Length" sets how many coefficients are written, never more than the 13 held.
TEST_F(RoSetupTest, WritesThePrefilterCoefficientsOfItsLength)
{
    const struct
    {
        const char* length;
        size_t written;
    } cases[] = {{"7", 7}, {"15", 13}, {"0", 0}};
    // The text holds 15 coefficients in each case, so the number written depends on the length
    // alone: 7 gives 7, 15 is cut to 13, and 0 gives none. The read accepts 15 and 0 although the
    // options list only 3, 5 and 7.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.length);
        ASSERT_EQ(ReadEdited({{"<Length options=\"3,5,7\">3</Length>", std::string("<Length options=\"3,5,7\">") + c.length + "</Length>"},
                              {">0.25,0.5,0.25</Coefficients>", ">1,2,3,4,5,6,7,8,9,10,11,12,13,14,15</Coefficients>"}}),
                  kOK);
        const std::string text = Written()->Text("Devices/Device/PreFilter/Coefficients");
        // Counts the commas and adds one. Empty text is handled apart, since it has no comma
        // either and would count as one coefficient.
        const size_t pieces = text.empty() ? 0 : (size_t)std::count(text.begin(), text.end(), ',') + 1;
        EXPECT_EQ(pieces, c.written) << text;
    }
}

// The written children of "Setup" and of a device, in the writers' orders, then what the merges bring back;
// nothing unknown below "Trigger" and "Alignment" comes back.
TEST_F(RoSetupTest, WritesTheChildrenInOrder)
{
    // Puts one unknown element below "Trigger" and one below "Alignment". Neither may appear in
    // the lists below, while "SetupNote", "DeviceNote" and "ActiveAreaNote" do come back in
    // theirs.
    ASSERT_EQ(ReadEdited({{"<FrameDataRate>240</FrameDataRate>", "<FrameDataRate>240</FrameDataRate><TriggerNote/>"},
                          {"</Polygon>", "</Polygon><AlignmentNote/>"}}),
              kOK);
    std::unique_ptr<Document> written = Written();

    EXPECT_EQ(ChildNames(*written, nullptr),
              (std::vector<std::string>{"TemperatureSafetyEnabled", "ScanMode", "UniformSpacingEnabled",
                                        "IntensityEnabled", "FlickerFreeModeEnabled", "OcclusionReductionEnabled",
                                        "OcclusionReductionAlg", "TransmitLimit", "ExternalInputZPulseEnabled",
                                        "ExternalInputZPulseIndex", "PreferMasterTimeEncoderEnabled",
                                        "BackgroundSuppression", "Filters", "Trigger", "Layout", "Alignment",
                                        "Devices", "ProfileGeneration", "SurfaceGeneration", "PartDetection",
                                        "PartMatching", "SurfaceSections", "SetupNote"}));
    EXPECT_EQ(ChildNames(*written, "Filters/YSlope"), (std::vector<std::string>{"Enabled", "Window"}));
    // "TracheidRate" and "FrameDataRate" are read from "Trigger" but are not among its written
    // children, and no merge brings them back here.
    EXPECT_EQ(ChildNames(*written, "Trigger"),
              (std::vector<std::string>{"Source", "ExternalInputIndex", "Units", "FrameRate", "MaxFrameRateEnabled",
                                        "EncoderSpacing", "EncoderTriggerMode", "Delay", "GateEnabled", "BurstEnabled",
                                        "BurstCount", "ReversalDistanceAutoEnabled", "ReversalDistance",
                                        "LaserSleepMode"}));
    EXPECT_EQ(ChildNames(*written, "Alignment"),
              (std::vector<std::string>{"InputTriggerEnabled", "Type", "StationaryTarget", "MovingTarget",
                                        "EncoderCalibrateEnabled", "Disk", "Bar", "Plate", "Polygon"}));
    EXPECT_EQ(ChildNames(*written, "Alignment/Bar"),
              (std::vector<std::string>{"Width", "Height", "HoleCount", "HoleDistance", "HoleDiameter",
                                        "DegreesOfFreedom"}));
    // The device's own writer comes first. "FrontCamera" and what follows it are brought back from
    // the element that was read, which is why they stand at the end whatever their place in the
    // source.
    EXPECT_EQ(ChildNames(*written, "Devices/Device"),
              (std::vector<std::string>{"Layout", "ActiveArea", "ExposureMode", "Exposure", "DynamicExposureMin",
                                        "DynamicExposureMax", "ExposureSteps", "IntensityStepIndex",
                                        "PatternSequenceType", "PatternSequenceIndex", "XSubsampling",
                                        "XSubsamplingDefaultEnabled", "ZSubsampling", "ZSubsamplingDefaultEnabled",
                                        "SpacingInterval", "SpacingIntervalType", "Tracking", "Material", "Tracheid",
                                        "IndependentExposures", "IntensitySource", "IntensityMode", "PreFilter",
                                        "IntensityCompatibilityModeEnabled", "TransformedDataRegion", "FrontCamera",
                                        "BackCamera", "XSpacingCount", "YSpacingCount", "PatternSequenceCount",
                                        "DeviceNote"}));
    EXPECT_EQ(ChildNames(*written, "Devices/Device/ActiveArea"),
              (std::vector<std::string>{"X", "Y", "Z", "Width", "Length", "Height", "ActiveAreaNote"}));
    EXPECT_EQ(written->Attr("Trigger/Source", "options"), "0,1,2,3");
    EXPECT_EQ(written->Attr("Alignment/Bar/HoleCount", "options"), "2,4,6");
    EXPECT_EQ(written->Attr("Alignment/Polygon/Corners", "minCount"), "3");
    EXPECT_EQ(written->Text("Alignment/Polygon/Corners/Corner/Devices"), "0,1");
    EXPECT_EQ(written->Text("OcclusionReductionAlg"), "1");
}

// Corners come from "Alignment/Polygon", where they are written, or from "Setup/Polygon" when "Alignment" has
// none; a corner without "Devices" is not kept.
TEST_F(RoSetupTest, ReadsThePolygonCornersWhereTheyAreWritten)
{
    ASSERT_EQ(ReadText(full), kOK);
    // The handle is fetched once and used again after the second read, which refills the same list
    // and does not replace it.
    kArrayList corners = Obj()->alignment.polygonCorners;
    ASSERT_EQ(kArrayList_Count(corners), 3u);
    const RoPolygonCornerParameters* last = kArrayList_AtT(corners, 2, RoPolygonCornerParameters);
    EXPECT_EQ(last->point.x, 0);
    // A corner is written with "X" and "Z", and the "Z" goes into point.y. The edited corner below
    // shows it: its Z of 2 is read back as y.
    EXPECT_EQ(last->point.y, 25.5);
    ASSERT_EQ(kArrayList_Count(last->deviceIdxs), 1u);
    EXPECT_EQ(*kArrayList_AtT(last->deviceIdxs, 0, k32u), 1u);

    const size_t begin = full.find("<Polygon>");
    // 10 is the length of "</Polygon>", so the whole element is cut out.
    const std::string polygon = full.substr(begin, full.find("</Polygon>") + 10 - begin);
    // The first edit takes the polygon out of "Alignment" and the second puts another directly
    // below "Setup", just before the device list. The search text includes the first device
    // because corners have "Devices" elements of their own.
    ASSERT_EQ(ReadEdited({{polygon, ""},
                          {"<Devices>\n      <Device role=\"0\"",
                           "<Polygon><Corners minCount=\"3\"><Corner><X>1</X><Z>2</Z><Devices>4,,6</Devices></Corner>"
                           "<Corner><X>3</X><Z>4</Z></Corner></Corners></Polygon><Devices>\n      <Device role=\"0\""}}),
              kOK);
    // Two corners were given and the one without "Devices" is dropped. "minCount" says 3, yet a
    // single corner is accepted.
    ASSERT_EQ(kArrayList_Count(corners), 1u);
    const RoPolygonCornerParameters* corner = kArrayList_AtT(corners, 0, RoPolygonCornerParameters);
    EXPECT_EQ(corner->point.y, 2);
    // "4,,6" gives two indexes: the empty piece between the commas is skipped and not read as 0.
    // It is written back as "4,6".
    EXPECT_EQ(kArrayList_Count(corner->deviceIdxs), 2u);

    // Written under "Alignment", where the full document's were read from.
    std::unique_ptr<Document> written = Written();
    EXPECT_EQ(written->Text("Alignment/Polygon/Corners/Corner/X"), "1");
    EXPECT_EQ(written->Text("Alignment/Polygon/Corners/Corner/Devices"), "4,6");
}

TEST_F(RoSetupTest, RefusesDocumentsThatLackWhatItRequires)
{
    const size_t begin = full.find("<BackCamera used=\"1\">");
    const std::string backCamera = full.substr(begin, full.find("</BackCamera>", begin) + 13 - begin);
    // Required containers are renamed to "Gone" at both tags, which hides them from the reader and
    // keeps the document well formed. The neighbouring text in each search picks the right
    // element, since "Layout" and "Devices" also occur elsewhere.
    const struct
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> edits;
        // The status depends on what is missing, so callers cannot expect one code for every bad
        // document. In the last case nothing is missing: the indexes 0 to 14 take 20 digits and 14
        // commas, 34 characters, which is more than the 31 that fit.
        kStatus expected;
    } cases[] = {
        {"no layout",
         {{"<Layout>\n      <Orientation>", "<Gone>\n      <Orientation>"}, {"</Layout>\n    <Alignment", "</Gone>\n    <Alignment"}},
         kERROR_PARAMETER},
        {"no required filter", {{"<XMedian used=\"1\"><Enabled>1</Enabled><Window min=\"0\" max=\"7\">3</Window></XMedian>", ""}},
         kERROR_PARAMETER},
        {"no devices",
         {{"<Devices>\n      <Device", "<Gone>\n      <Device"}, {"</Devices>\n    <ProfileGeneration", "</Gone>\n    <ProfileGeneration"}},
         kERROR},
        {"no trigger units", {{"<Units>1</Units>", ""}}, kERROR_NOT_FOUND},
        {"prefilter without enabled", {{"<Enabled>1</Enabled>\n          <Type options=\"0,1,2\">", "<Type options=\"0,1,2\">"}},
         kERROR_PARAMETER},
        {"prefilter without type", {{"<Type options=\"0,1,2\">1</Type>", ""}}, kERROR_PARAMETER},
        {"prefilter without length", {{"<Length options=\"3,5,7\">3</Length>", ""}}, kERROR_PARAMETER},
        {"prefilter without coefficients",
         {{"<Coefficients min=\"-1\" max=\"1\" sum=\"1\" userValue=\"0.25,0.5,0.25\">0.25,0.5,0.25</Coefficients>", ""}},
         kERROR_PARAMETER},
        {"back camera without its window", {{backCamera, "<BackCamera used=\"1\"/>"}}, kERROR_NOT_FOUND},
        {"corner devices past 31 characters",
         {{"<Devices>0,1</Devices>", "<Devices>0,1,2,3,4,5,6,7,8,9,10,11,12,13,14</Devices>"}},
         kERROR_INCOMPLETE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The setup is not renewed between cases. Only the status is checked, as a refused read
        // may already have stored part of the document.
        EXPECT_EQ(ReadEdited(c.edits), c.expected);
    }
}

// Option texts fit 128 characters in "Setup" and 256 in a device, terminators included.
TEST_F(RoSetupTest, ReadsOptionTextsUpToTheirBuffers)
{
    const struct
    {
        const char* document;
        kStatus expected;
    } cases[] = {
        {"limits/setup-options-127.cfg", kOK},
        {"limits/setup-options-128.cfg", kERROR_INCOMPLETE},
        {"limits/device-options-255.cfg", kOK},
        {"limits/device-options-256.cfg", kERROR_INCOMPLETE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.document);
        // These documents are used as they are, without edits; each pair lies on the two sides of
        // one limit, so a buffer that is one character off fails one of them.
        std::vector<char> bytes = ConfigCorpus::Bytes(c.document);
        EXPECT_EQ(ReadText(std::string(bytes.begin(), bytes.end())), c.expected);
    }
}

// An option list that does not fit 256 characters fails the write.
TEST_F(RoSetupTest, RefusesToWriteAnOptionListLongerThanItsText)
{
    ASSERT_EQ(ReadText(full), kOK);
    // Added straight to the list, because a text this long would already be refused by the read.
    // With the four options of the document there are 104 numbers: 194 digits and 103 commas, 297
    // characters.
    for (k32s option = 0; option < 100; ++option)
        ASSERT_EQ(kArrayList_AddT(Obj()->trigger.sourceOptions, &option), kOK);
    // The returned document is not needed; the check of the expected status happens inside
    // Written.
    Written(kERROR_PARAMETER);
}

// Per-device accessors take the device's key (its index here); a key no device has gives 0 or
// kERROR_PARAMETER and changes nothing.
TEST_F(RoSetupTest, PerDeviceAccessorsFindTheDeviceByItsKey)
{
    ASSERT_EQ(ReadText(full), kOK);

    EXPECT_EQ(RoSetup_Layout(setup), Obj()->layout);
    EXPECT_TRUE(RoSetup_LayoutGridUsed(setup, (RoRole)1));
    EXPECT_EQ(RoSetup_LayoutGridRow(setup, (RoRole)0), 1);
    // A real device whose row is 0. The unknown key below gives 0 as well, so the result alone
    // does not tell whether the device exists.
    EXPECT_EQ(RoSetup_LayoutGridRow(setup, (RoRole)1), 0);
    EXPECT_EQ(RoSetup_FrontCameraWidth(setup, (RoRole)1), 640u);
    EXPECT_EQ(RoSetup_FrontCameraHeight(setup, (RoRole)0), 960u);
    EXPECT_EQ(RoSetup_ActiveAreaHeight(setup, (RoRole)1), 70);
    EXPECT_EQ(RoSetup_ActiveAreaZLimitMin(setup, (RoRole)0), 50);

    const RoRole none = (RoRole)5;
    EXPECT_FALSE(RoSetup_LayoutGridUsed(setup, none));
    EXPECT_EQ(RoSetup_LayoutGridRow(setup, none), 0);
    EXPECT_EQ(RoSetup_FrontCameraWidth(setup, none), 0u);
    EXPECT_EQ(RoSetup_ActiveAreaWidth(setup, none), 0);
    // Getters can only answer 0 for an unknown key, while the setter reports it. It must also
    // leave the sensor unmarked, which the last line checks.
    EXPECT_EQ(RoSetup_SetActiveAreaWidth(setup, none, 50), kERROR_PARAMETER);
    EXPECT_FALSE(sensor.configModified);
}

// The active-area setters check the element's limits (both included; a NaN is refused), store and mark, also
// on a sensor that is not ready; a refused value changes nothing.
TEST_F(RoSetupTest, ActiveAreaSettersHoldToTheLimitsWithoutAStateTest)
{
    ASSERT_EQ(ReadText(full), kOK);
    sensor.configValid = kTRUE;
    // The sensor stays busy for all the cases, so each kOK shows that the setter did not ask for
    // the ready state.
    sensor.SetState(RO_STATE_BUSY);
    // The setters share one signature, so a table can drive them. Width is tried at its limits 1
    // and 120 and just outside them. Every comparison with a NaN is false, so a setter that only
    // asks "below the minimum or above the maximum" would let it through; the test has to ask
    // whether the value is inside.
    const struct
    {
        kStatus (*set)(RoSetup, RoRole, k64f);
        k64f value;
        kStatus expected;
    } cases[] = {
        {RoSetup_SetActiveAreaWidth, 1, kOK},        {RoSetup_SetActiveAreaWidth, 120, kOK},
        {RoSetup_SetActiveAreaWidth, 0.99, kERROR_PARAMETER}, {RoSetup_SetActiveAreaWidth, 120.01, kERROR_PARAMETER},
        {RoSetup_SetActiveAreaWidth, NAN, kERROR_PARAMETER},  {RoSetup_SetActiveAreaHeight, 150, kOK},
        {RoSetup_SetActiveAreaZ, 200.5, kERROR_PARAMETER},    {RoSetup_SetActiveAreaZ, 50, kOK},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        // A copy and not a reference, so that it still holds the old values after the setter has
        // run.
        const RoActiveAreaConfig before = Node(0)->activeArea;
        // Cleared for each case, or the mark of an earlier accepted value would hide a setter that
        // marks wrongly or not at all.
        sensor.configModified = kFALSE;
        EXPECT_EQ(c.set(setup, (RoRole)0, c.value), c.expected);
        EXPECT_EQ(sensor.configModified, c.expected == kOK);
        if (c.expected != kOK)
            EXPECT_EQ(memcmp(&before, &Node(0)->activeArea, sizeof(before)), 0);
    }
    // The last accepted width is 120. The three refused ones came after it and left it in place.
    EXPECT_EQ(Node(0)->activeArea.width.value, 120);
    EXPECT_EQ(Node(0)->activeArea.height.value, 150);
    EXPECT_EQ(Node(0)->activeArea.z.value, 50);
}

// The node's own grid and bank accessors only read and store: no sync, nothing marked.
TEST_F(RoSetupTest, NodeGridAccessorsOnlyStore)
{
    ASSERT_EQ(ReadText(full), kOK);
    RoSetupNode node = RoSetup_FindNode(setup, RO_ROLE_MAIN);
    // The count of configuration reads before the accessors run. It is compared again after them
    // to show that none of them fetched anything from the sensor.
    const int reads = sensor.Count().configReads;
    sensor.configModified = kFALSE;

    // The new values differ from those read, such as row 4 after 1 and column 5 after 2, so a
    // setter that does nothing is noticed.
    EXPECT_EQ(RoSetupNode_SetLayoutGridRow(node, 4), kOK);
    EXPECT_EQ(RoSetupNode_SetLayoutGridColumn(node, 5), kOK);
    EXPECT_EQ(RoSetupNode_SetLayoutGridDirection(node, kFALSE), kOK);
    EXPECT_EQ(RoSetupNode_SetLayoutMultiplexingBank(node, 3), kOK);
    // Unlike the active-area setters of the setup, which mark the sensor when they accept a value,
    // these leave the flag alone.
    EXPECT_FALSE(sensor.configModified);
    EXPECT_EQ(RoSetupNode_LayoutGridRow(node), 4);
    // Still the 0 from the "value" attribute of "Row": setting a value does not move its system
    // value.
    EXPECT_EQ(RoSetupNode_LayoutGridRowSystemValue(node), 0);
    EXPECT_EQ(RoSetupNode_LayoutGridColumn(node), 5);
    EXPECT_EQ(RoSetupNode_LayoutGridColumnSystemValue(node), 1);
    EXPECT_FALSE(RoSetupNode_LayoutGridDirection(node));
    EXPECT_FALSE(RoSetupNode_LayoutGridDirectionSystemValue(node));
    EXPECT_TRUE(RoSetupNode_LayoutGridUsed(node));
    EXPECT_EQ(RoSetupNode_LayoutMultiplexingBank(node), 3u);
    EXPECT_EQ(RoSetupNode_LayoutMultiplexingBankSystemValue(node), 1u);
    EXPECT_TRUE(RoSetupNode_LayoutMultiplexingBankUsed(node));
    EXPECT_EQ(sensor.Count().configReads, reads);
    // Clears the mark that the device was in the last document but keeps its settings: the row is
    // still the 4 set above. A device gone from the next read ends up in the same state.
    EXPECT_EQ(RoSetupNode_ClearConfig(node), kOK);
    EXPECT_FALSE(xRoSetupNode_CastRaw(node)->hasConfig);
    EXPECT_EQ(RoSetupNode_LayoutGridRow(node), 4);
}
