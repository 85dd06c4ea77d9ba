// The transform document through the fake sensor's "_live.tfm".
#include "RoConfigFixture.h"

#include <RoRer/Config/RoTransform.h>

#include <BasisTest/kTestAlloc.h>

using RoConfigTest::Document;

namespace
{
// Names and "role" values contradict the positions on purpose: Buddy stands first with 1 to 6,
// Main second with 7 to 12. A reader that went by either would swap the two sets.
const char* const transformText = R"(<Transform version="100" note="n">
  <EncoderResolution>0.5</EncoderResolution>
  <Speed>100</Speed>
  <Devices>
    <Buddy role="1"><X>1</X><Y>2</Y><Z>3</Z><XAngle>4</XAngle><YAngle>5</YAngle><ZAngle>6</ZAngle></Buddy>
    <Main role="0"><X>7</X><Y>8</Y><Z>9</Z><XAngle>10</XAngle><YAngle>11</YAngle><ZAngle>12</ZAngle></Main>
  </Devices>
  <Unknown>u</Unknown>
</Transform>)";

// Runs the transform and its sensor on a counting allocator, so that each test also ends with a
// check that nothing allocated from it is left.
class RoTransformTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);
        ASSERT_EQ(RoConfigTestAssembly::Construct(&assembly), kOK);
        // The sensor is held by pointer because it takes the allocator built just above, and
        // because TearDown has to release it before counting.
        sensor = std::make_unique<RoFakeSensor>(alloc);
        sensor->TransformText() = transformText;
        ASSERT_EQ(RoTransform_Construct(&transform, sensor->Handle(), alloc), kOK);
        sensor->BindTransform(transform, RoTransform_Read, RoTransform_Write);
    }
    void TearDown() override
    {
        // The transform goes first, then the sensor, and only then are live allocations counted.
        // Either one still alive would be counted as a leak, and the allocator itself can go only
        // after the count.
        EXPECT_EQ(kObject_Destroy(transform), kOK);
        sensor.reset();
        EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0);
        EXPECT_EQ(kObject_Destroy(alloc), kOK);
        EXPECT_EQ(kObject_Destroy(assembly), kOK);
    }
    Document Stored() { return Document(sensor->TransformText()); }

    kAlloc alloc = kNULL;
    kAssembly assembly = kNULL;
    std::unique_ptr<RoFakeSensor> sensor;
    RoTransform transform = kNULL;
};
} // namespace

// Devices are main then buddy by position, whatever their names and "role" attributes.
TEST_F(RoTransformTest, ReadsDevicesByPosition)
{
    EXPECT_EQ(RoTransform_EncoderResolution(transform), 0.5);
    EXPECT_EQ(RoTransform_Speed(transform), 100);
    const k64f main[] = {1, 2, 3, 4, 5, 6};
    const k64f buddy[] = {7, 8, 9, 10, 11, 12};
    for (RoRole role : {RO_ROLE_MAIN, RO_ROLE_BUDDY})
    {
        // The main role expects the values of the element named Buddy, since that element comes
        // first.
        const k64f* expected = (role == RO_ROLE_MAIN) ? main : buddy;
        EXPECT_EQ(RoTransform_X(transform, role), expected[0]);
        EXPECT_EQ(RoTransform_Y(transform, role), expected[1]);
        EXPECT_EQ(RoTransform_Z(transform, role), expected[2]);
        EXPECT_EQ(RoTransform_XAngle(transform, role), expected[3]);
        EXPECT_EQ(RoTransform_YAngle(transform, role), expected[4]);
        EXPECT_EQ(RoTransform_ZAngle(transform, role), expected[5]);
    }
    // Fourteen getter calls came before this, two plain ones and six for each of two roles, yet
    // the sensor's transform was fetched once.
    EXPECT_EQ(sensor->Count().transformReads, 1);
}

TEST_F(RoTransformTest, AWriteNumbersTheDevicesAndKeepsUnknownElements)
{
    // No sync follows: the setter itself has written the document by the time it returns, as the
    // single write counted below confirms.
    ASSERT_EQ(RoTransform_SetZAngle(transform, RO_ROLE_BUDDY, 45), kOK);

    Document stored = Stored();
    kXmlItem devices = stored.Item("Devices");
    ASSERT_EQ(kXml_ChildCount(stored.xml, devices), 2u);
    // The loaded elements were called Buddy and Main with roles 1 and 0. After the write the first
    // is a Device with role 0 and the second has role 1, so the numbering follows position.
    EXPECT_STREQ(kXml_ItemName(stored.xml, kXml_ChildAt(stored.xml, devices, 0)), "Device");
    EXPECT_EQ(stored.Attr("Devices/Device", "role"), "0");
    kText32 role = "";
    EXPECT_EQ(kXml_AttrText(stored.xml, kXml_ChildAt(stored.xml, devices, 1), "role", role, sizeof(role)), kOK);
    EXPECT_STREQ(role, "1");
    EXPECT_EQ(stored.Text("Unknown"), "u");
    // A null path addresses the root element, whose attributes must survive the write too.
    EXPECT_EQ(stored.Attr(kNULL, "note"), "n");
    EXPECT_EQ(stored.Attr(kNULL, "version"), "100");
    EXPECT_EQ(RoTransform_ZAngle(transform, RO_ROLE_BUDDY), 45);
    EXPECT_EQ(sensor->Count().transformWrites, 1);
}

TEST_F(RoTransformTest, BeforeAnyReadEverythingIsZero)
{
    sensor->TransformText() = "";

    EXPECT_EQ(RoTransform_EncoderResolution(transform), 0);
    EXPECT_EQ(RoTransform_Speed(transform), 0);
    // The list has no entries at all, as opposed to two entries filled with zeros.
    EXPECT_EQ(kArrayList_Count(xRoTransform_CastRaw(transform)->transformationList), 0u);
}

// A setter on a transform never read reads it first: the write changes one value of the sensor's transform.
TEST_F(RoTransformTest, ASetterReadsANeverReadTransformFirst)
{
    ASSERT_EQ(RoTransform_SetSpeed(transform, 5), kOK);

    EXPECT_EQ(Stored().Text("EncoderResolution"), "0.5");
    EXPECT_EQ(Stored().Text("Speed"), "5");
    EXPECT_EQ(kXml_ChildCount(Stored().xml, Stored().Item("Devices")), 2u);

    // The fixture's transform has been read by now, so the failure cases need a second one that
    // has not, bound in its place.
    RoTransform fresh = kNULL;
    ASSERT_EQ(RoTransform_Construct(&fresh, sensor->Handle(), alloc), kOK);
    sensor->BindTransform(fresh, RoTransform_Read, RoTransform_Write);
    // Marking the sensor's transform invalid makes the setter fetch it, and that fetch is set to
    // fail. The setter must pass on the fetch's status, not one of its own.
    sensor->transformValid = kFALSE;
    sensor->FailNextTransformRead(kERROR_NOT_FOUND);
    EXPECT_EQ(RoTransform_SetSpeed(fresh, 6), kERROR_NOT_FOUND);
    EXPECT_EQ(xRoTransform_CastRaw(fresh)->encoderSpeed, 0) << "nothing stored";
    EXPECT_FALSE(sensor->transformModified);

    // With the flag set the sensor sees no need to read, so the transform is still unread after
    // the setter's attempt and the setter gives up with a state error.
    sensor->transformValid = kTRUE;
    EXPECT_EQ(RoTransform_SetSpeed(fresh, 6), kERROR_STATE) << "a sensor that reads nothing into it";
    EXPECT_EQ(xRoTransform_CastRaw(fresh)->encoderSpeed, 0);
    // TearDown knows only the fixture's transform; leaving this one alive would break its count of
    // zero.
    EXPECT_EQ(kObject_Destroy(fresh), kOK);
}

TEST_F(RoTransformTest, ASetterOnASensorThatIsNotReadyKeepsTheValue)
{
    // This getter loads the transform first, so the setter below fails on the sensor's state and
    // not on a missing read.
    ASSERT_EQ(RoTransform_Speed(transform), 100);
    sensor->SetState(RO_STATE_RUNNING);

    EXPECT_EQ(RoTransform_SetSpeed(transform, 7), kERROR_STATE);
    // Unlike the tracheid's setters, this one stores its value before the sensor refuses, and the
    // change stays marked as modified.
    EXPECT_EQ(RoTransform_Speed(transform), 7);
    EXPECT_TRUE(sensor->transformModified);
}

TEST_F(RoTransformTest, ARoleWithoutAnEntryIsRefused)
{
    // One Device gives only position 0, which is the main role; the buddy role then has no entry.
    // Its getter answers 0, while its setter reports an error.
    sensor->TransformText() = R"(<Transform version="100"><EncoderResolution>1</EncoderResolution><Speed>2</Speed>
        <Devices><Device><X>1</X><Y>2</Y><Z>3</Z><XAngle>4</XAngle><YAngle>5</YAngle><ZAngle>6</ZAngle></Device>
        </Devices></Transform>)";

    EXPECT_EQ(RoTransform_X(transform, RO_ROLE_BUDDY), 0);
    EXPECT_EQ(RoTransform_SetX(transform, RO_ROLE_BUDDY, 3), kERROR_PARAMETER);
    // A role below the range must be refused like one beyond the list, before it is used as an
    // index.
    EXPECT_EQ(RoTransform_SetX(transform, (RoRole)-1, 3), kERROR_PARAMETER);
    EXPECT_FALSE(sensor->transformModified);
    EXPECT_EQ(RoTransform_X(transform, RO_ROLE_MAIN), 1);
}

// Without "Devices" the read fails after the two values, and the transform keeps the document.
TEST_F(RoTransformTest, ADocumentWithoutDevicesFailsAfterTheValues)
{
    // The test never destroys this document itself. The transform holds it even after the failed
    // read, and the zero count in TearDown shows that it is released along with the transform.
    kXml xml = kNULL;
    ASSERT_EQ(kXml_FromText(&xml,
                            "<Transform version=\"100\"><EncoderResolution>3</EncoderResolution>"
                            "<Speed>4</Speed></Transform>",
                            alloc),
              kOK);

    EXPECT_EQ(RoTransform_Read(transform, xml, kXml_Root(xml)), kERROR_PARAMETER);
    EXPECT_EQ(xRoTransform_CastRaw(transform)->encoderResolution, 3);
    EXPECT_EQ(xRoTransform_CastRaw(transform)->encoderSpeed, 4);
    EXPECT_EQ(xRoTransform_CastRaw(transform)->xml, xml);
}

TEST_F(RoTransformTest, RepeatedReadsKeepOneDocument)
{
    // The baseline is taken after three reads, when the number of live blocks has settled.
    // Clearing the valid flag makes each sync read again, so a document kept from an earlier read
    // would raise the count.
    for (int i = 0; i < 3; ++i)
    {
        sensor->transformValid = kFALSE;
        ASSERT_EQ(RoSensor_SyncTransform(sensor->Handle()), kOK);
    }
    const k64s live = BasisTest_LiveAllocations(alloc);
    sensor->transformValid = kFALSE;
    ASSERT_EQ(RoSensor_SyncTransform(sensor->Handle()), kOK);
    EXPECT_EQ(BasisTest_LiveAllocations(alloc), live);
}
