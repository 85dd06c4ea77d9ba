// The profile strip and round corner tools: the strip's transition width (its own read, its limit-guarded
// setter), its on-demand measurements with their rollback, its synchronising support-width setter, and the
// round corner's edge hand-over.
#include "RoConfigFixture.h"
#include "RoToolCollectionFixture.h"
#include "RoToolGoldens.h"

#include <RoRer/Tools/RoProfileRoundCorner.h>
#include <RoRer/Tools/RoProfileStrip.h>
#include <RoTest/CheckRecorder.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// NaN compares unequal to everything, itself included, so tests that store it must check with
// std::isnan instead of ==.
const k64f kNan = std::numeric_limits<k64f>::quiet_NaN();
const k64f kInf = std::numeric_limits<k64f>::infinity();

// An empty `from` gives the golden as it stands. With a `from` and an empty `to` the matching text
// is cut out, which is how a test takes an element away.
std::string Full(const std::string& element, const std::string& from = "", const std::string& to = "")
{
    const std::string text = RoToolGoldens::Text(element, "full.xml");
    return from.empty() ? text : RoConfigTest::Edited(text, from, to);
}

// Search text for the edit in StripWithTransitionWidth, so it has to stay identical, attribute
// order included, to the element in the strip's "full.xml".
const char* const kTransitionWidth = R"(<TransitionWidth min="0.5" max="5" value="1" used="1">1.5</TransitionWidth>)";

// The golden strip with another transition width element in place of its own; an empty string
// removes the element altogether.
std::string StripWithTransitionWidth(const std::string& element)
{
    return Full("ProfileStrip", kTransitionWidth, element);
}

// Goes through the raw list, so that no public getter runs between the call under test and the
// look at the list.
std::vector<std::string> ClassNames(RoTool tool)
{
    std::vector<std::string> names;
    for (kSize i = 0; i < kArrayList_Count(xRoTool_CastRaw(tool)->measurements); ++i)
        names.push_back(kType_Name(kObject_Type(*kArrayList_AtT(xRoTool_CastRaw(tool)->measurements, i, kObject))));
    return names;
}

// Both tools are constructed directly on the sensor and owned by the fixture instead of by the
// sensor's tool collection; StripInCollection below covers a strip that the collection holds.
class ProfileStripRoundCorner : public RoConfigFixture
{
protected:
    void SetUp() override
    {
        RoConfigFixture::SetUp();
        ASSERT_EQ(RoSensor_CacheConfig(Sensor()), kOK);
        ASSERT_EQ(RoProfileStrip_Construct(&strip, Sensor(), kNULL), kOK);
        ASSERT_EQ(RoProfileRoundCorner_Construct(&corner, Sensor(), kNULL), kOK);
    }

    // The tools go before the base fixture is torn down, because they were built on its sensor.
    // The document in `read` is a member and is released only after TearDown, so it outlives the
    // strip.
    void TearDown() override
    {
        EXPECT_EQ(kObject_Destroy(strip), kOK);
        EXPECT_EQ(kObject_Destroy(corner), kOK);
        RoConfigFixture::TearDown();
    }

    // Reads the strip from the text; the document stays alive while the strip borrows it.
    kStatus ReadStrip(const std::string& text)
    {
        auto document = std::make_unique<RoConfigTest::Document>(text);
        const kStatus status = RoProfileStrip_VRead(strip, document->xml, document->root);
        // Kept even when the read failed, since the strip may have taken something from the
        // document before it stopped. The move also frees the document of an earlier call, which
        // is why it comes after VRead has gone over to the new one.
        read = std::move(document);
        return status;
    }

    std::unique_ptr<RoConfigTest::Document> read;

    // Null until constructed: TearDown runs even when a failed assertion ends SetUp early, and
    // must not see an uninitialised handle.
    RoProfileStrip strip = kNULL;
    RoProfileRoundCorner corner = kNULL;
};
} // namespace

// 28, 30, 28 and 31 come out as X, Width, X and Height, so asking for a type twice adds a second
// measurement instead of returning the first.
TEST_F(ProfileStripRoundCorner, StripAddsMeasurementsOfItsFourTypesInTheOrderAsked)
{
    std::vector<RoMeasurement> handed;
    for (int type : {28, 30, 28, 31})
    {
        RoMeasurement measurement = kNULL;
        ASSERT_EQ(RoProfileStrip_AddMeasurement(strip, (RoMeasurementType)type, &measurement), kOK) << type;
        handed.push_back(measurement);
    }
    EXPECT_EQ(ClassNames(strip),
              (std::vector<std::string>{"RoProfileStripX", "RoProfileStripWidth", "RoProfileStripX", "RoProfileStripHeight"}));
    ASSERT_EQ(RoProfileStrip_MeasurementCount(strip), 4u);
    for (kSize i = 0; i < 4; ++i)
        EXPECT_EQ(RoProfileStrip_MeasurementAt(strip, i), handed[i]);
    // A caller may pass no handle to receive the measurement. This fifth entry also makes 5 the
    // first index past the count, which the next check uses.
    EXPECT_EQ(RoProfileStrip_AddMeasurement(strip, RO_MEASUREMENT_PROFILE_STRIP_POSITION_Z, kNULL), kOK);

    // Past the count: the assertion hook, then null.
    EXPECT_EQ(RoProfileStrip_MeasurementAt(strip, 5), kNULL);
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);
}

// 27 and 32 lie directly outside the strip's range of 28 to 31, and 13 is a groove type.
TEST_F(ProfileStripRoundCorner, StripRefusesOtherTypesBeforeLookingAtTheSensorState)
{
    // With the sensor running, both refusals would apply to a wrong type. Getting kERROR_PARAMETER
    // for it, and kERROR_STATE for a valid type further down, shows which test comes first.
    sensor->SetState(RO_STATE_RUNNING);
    for (int type : {13, 27, 32})
    {
        // Any non-null value will do as a marker: it is never dereferenced, and finding null
        // afterwards proves that the refused call cleared the handle.
        RoMeasurement measurement = (RoMeasurement)this;
        EXPECT_EQ(RoProfileStrip_AddMeasurement(strip, (RoMeasurementType)type, &measurement), kERROR_PARAMETER)
            << type;
        EXPECT_EQ(measurement, kNULL);
    }
    EXPECT_EQ(RoProfileStrip_AddMeasurement(strip, RO_MEASUREMENT_PROFILE_STRIP_POSITION_X, kNULL), kERROR_STATE);
    EXPECT_EQ(RoProfileStrip_MeasurementCount(strip), 0u);
}

// With two measurements, index 2 equals the count and is the first one refused.
TEST_F(ProfileStripRoundCorner, StripRemovesOnlyBelowTheCount)
{
    ASSERT_EQ(RoProfileStrip_AddMeasurement(strip, RO_MEASUREMENT_PROFILE_STRIP_POSITION_X, kNULL), kOK);
    ASSERT_EQ(RoProfileStrip_AddMeasurement(strip, RO_MEASUREMENT_PROFILE_STRIP_HEIGHT, kNULL), kOK);
    EXPECT_EQ(RoProfileStrip_RemoveMeasurement(strip, 2), kERROR_PARAMETER);
    EXPECT_EQ(RoProfileStrip_MeasurementCount(strip), 2u);

    sensor->configModified = kFALSE;
    // The two adds have written already, so the removal is measured as a difference from here and
    // not as a total.
    const int writes = sensor->Count().configWrites;
    EXPECT_EQ(RoProfileStrip_RemoveMeasurement(strip, 0), kOK);
    EXPECT_EQ(ClassNames(strip), (std::vector<std::string>{"RoProfileStripHeight"}));
    EXPECT_EQ(sensor->Count().configWrites, writes + 1); // marked and synchronised
}

// The Width added first is the witness: taking back the failed X must leave the same handle at
// index 0, not merely a list of the right length.
TEST_F(ProfileStripRoundCorner, StripAddWhoseWriteFailsTakesTheMeasurementBack)
{
    ASSERT_EQ(RoProfileStrip_AddMeasurement(strip, RO_MEASUREMENT_PROFILE_STRIP_WIDTH, kNULL), kOK);
    const RoMeasurement kept = RoProfileStrip_MeasurementAt(strip, 0);

    // Makes the write inside the next AddMeasurement fail, at a point where the new measurement
    // has to be taken out of the list again.
    sensor->FailNextConfigWrite(kERROR_NETWORK);
    RoMeasurement measurement = kNULL;
    EXPECT_EQ(RoProfileStrip_AddMeasurement(strip, RO_MEASUREMENT_PROFILE_STRIP_POSITION_X, &measurement), kERROR_NETWORK);
    EXPECT_EQ(measurement, kNULL);
    ASSERT_EQ(RoProfileStrip_MeasurementCount(strip), 1u);
    EXPECT_EQ(RoProfileStrip_MeasurementAt(strip, 0), kept);
}

// Three situations are covered: a new strip whose limits are both 0, a read element with limits,
// and a read element without "min", after which any value is stored.
TEST_F(ProfileStripRoundCorner, TransitionWidthLimitsApplyOnlyOnceTheLowerLimitIsKnown)
{
    // Never read: both limits 0.
    EXPECT_EQ(RoProfileStrip_SetTransitionWidth(strip, 0.0), kOK);
    EXPECT_EQ(RoProfileStrip_SetTransitionWidth(strip, 0.5), kERROR_PARAMETER);

    struct Case
    {
        const char* element;
        std::vector<k64f> taken;
        std::vector<k64f> refused;
    };
    // In the first case 1 and 3 are taken, so both ends belong to the range, while NaN is refused.
    // In the second there is no "min" and even NaN and infinity pass. The same strip is read
    // twice, so the second read must also replace the limits 1 and 3.
    const Case cases[] = {
        {R"(<TransitionWidth min="1" max="3">2</TransitionWidth>)", {1.0, 3.0, 2.5}, {0.5, 3.5, kNan}},
        {R"(<TransitionWidth>2</TransitionWidth>)", {-1e300, 1e300, kNan, kInf, 4.0}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.element);
        ASSERT_EQ(ReadStrip(StripWithTransitionWidth(c.element)), kOK);
        for (k64f value : c.taken)
        {
            EXPECT_EQ(RoProfileStrip_SetTransitionWidth(strip, value), kOK) << value;
            const k64f stored = RoProfileStrip_TransitionWidth(strip);
            EXPECT_TRUE(stored == value || (std::isnan(value) && std::isnan(stored))) << value;
        }
        // The last value taken, 2.5 in the first case, must survive each refusal.
        const k64f before = RoProfileStrip_TransitionWidth(strip);
        for (k64f value : c.refused)
        {
            EXPECT_EQ(RoProfileStrip_SetTransitionWidth(strip, value), kERROR_PARAMETER) << value;
            EXPECT_EQ(RoProfileStrip_TransitionWidth(strip), before);
        }
    }
    // State after the last case: without "min" both limits hold -DBL_MAX, which marks them as
    // unknown.
    EXPECT_EQ(RoProfileStrip_TransitionWidthLimitMin(strip), -DBL_MAX);
    EXPECT_EQ(RoProfileStrip_TransitionWidthLimitMax(strip), -DBL_MAX);

    sensor->SetState(RO_STATE_RUNNING);
    // The limits are unknown here, so 1.0 would otherwise be taken; the error comes from the
    // running sensor alone.
    EXPECT_EQ(RoProfileStrip_SetTransitionWidth(strip, 1.0), kERROR_STATE);
    EXPECT_EQ(RoProfileStrip_SetTransitionWidthMin(strip, 1.0), kERROR_STATE);
}

// A minimum of 4 above a maximum of 2 is stored as given. No value can then satisfy both, and 3 is
// refused.
TEST_F(ProfileStripRoundCorner, TransitionWidthLimitSettersTestNothing)
{
    EXPECT_EQ(RoProfileStrip_SetTransitionWidthMin(strip, 4.0), kOK);
    EXPECT_EQ(RoProfileStrip_SetTransitionWidthMax(strip, 2.0), kOK);
    EXPECT_EQ(RoProfileStrip_TransitionWidthLimitMin(strip), 4.0);
    EXPECT_EQ(RoProfileStrip_TransitionWidthLimitMax(strip), 2.0);
    EXPECT_EQ(RoProfileStrip_SetTransitionWidth(strip, 3.0), kERROR_PARAMETER);
}

// The element without "min" matters: with known limits the setter would refuse NaN. Each value is
// written by one strip and read by a second, so the text form is what carries it.
TEST_F(ProfileStripRoundCorner, UnlimitedTransitionWidthRoundTripsNanAndInfinity)
{
    ASSERT_EQ(ReadStrip(StripWithTransitionWidth("<TransitionWidth>2</TransitionWidth>")), kOK);
    for (k64f value : {kNan, kInf, -kInf})
    {
        SCOPED_TRACE(value);
        ASSERT_EQ(RoProfileStrip_SetTransitionWidth(strip, value), kOK);
        RoConfigTest::Document out("<ProfileStrip/>");
        ASSERT_EQ(RoProfileStrip_VWrite(strip, out.xml, out.root), kOK);

        RoProfileStrip again = kNULL;
        ASSERT_EQ(RoProfileStrip_Construct(&again, Sensor(), kNULL), kOK);
        // The read stops at a later child, after the transition width has been taken, so the value
        // can still be checked below despite the error.
        EXPECT_EQ(RoProfileStrip_VRead(again, out.xml, out.root), kERROR_NOT_FOUND); // written without "options"
        const k64f read = RoProfileStrip_TransitionWidth(again);
        EXPECT_TRUE(std::isnan(value) ? std::isnan(read) : read == value) << out.Text("TransitionWidth");
        EXPECT_EQ(kObject_Destroy(again), kOK);
    }
}

// Pins the order of the read. The support width 2.5 comes from the golden, while the zeros, the
// disabled region, the region width 1 and the empty measurement list are what a never-read strip
// holds.
TEST_F(ProfileStripRoundCorner, StripWithoutTransitionWidthFailsAndReadsNothingAfterIt)
{
    EXPECT_EQ(ReadStrip(StripWithTransitionWidth("")), kERROR_PARAMETER);
    EXPECT_EQ(RoProfileStrip_SupportWidth(strip), 2.5); // read before it
    EXPECT_EQ(RoProfileStrip_MinWidth(strip), 0.0);
    EXPECT_EQ(RoProfileStrip_MaxVoidWidth(strip), 0.0);
    EXPECT_FALSE(RoProfileStrip_RegionEnabled(strip));
    EXPECT_EQ(RoProfileRegion_Width(RoProfileStrip_Region(strip)), 1.0);
    EXPECT_EQ(RoProfileTool_Stream(strip).id, 0);
    EXPECT_EQ(RoProfileStrip_MeasurementCount(strip), 0u);
}

// "min" decides whether limits are looked for at all. Without it "max" is ignored and both limits
// become -DBL_MAX. With it "max" is required: the last case stores 0.5, fails on "max" and never
// reaches "value", so maximum and system value remain 0.
TEST_F(ProfileStripRoundCorner, TransitionWidthReadsItsLimitsAndSystemValueAsTheyStand)
{
    struct Case
    {
        const char* element;
        kStatus status;
        k64f min;
        k64f max;
        const char* writtenValue; // the "value" attribute written back
    };
    const Case cases[] = {
        {R"(<TransitionWidth min="0.5" max="5" value="1">1.5</TransitionWidth>)", kOK, 0.5, 5, "1"},
        {R"(<TransitionWidth min="0.5" max="5">1.5</TransitionWidth>)", kOK, 0.5, 5, "<none>"},
        {R"(<TransitionWidth max="5" value="1">1.5</TransitionWidth>)", kOK, -DBL_MAX, -DBL_MAX, "1"},
        {R"(<TransitionWidth min="0.5" value="1">1.5</TransitionWidth>)", kERROR_NOT_FOUND, 0.5, 0, "0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.element);
        RoProfileStrip fresh = kNULL;
        // A new strip for each case, so that the zeros of the last one are initial values and not
        // left over from an earlier read.
        ASSERT_EQ(RoProfileStrip_Construct(&fresh, Sensor(), kNULL), kOK);
        RoConfigTest::Document document(StripWithTransitionWidth(c.element));
        EXPECT_EQ(RoProfileStrip_VRead(fresh, document.xml, document.root), c.status);
        EXPECT_EQ(RoProfileStrip_TransitionWidthLimitMin(fresh), c.min);
        EXPECT_EQ(RoProfileStrip_TransitionWidthLimitMax(fresh), c.max);
        RoConfigTest::Document out("<ProfileStrip/>");
        ASSERT_EQ(RoProfileStrip_VWrite(fresh, out.xml, out.root), kOK);
        EXPECT_EQ(out.Attr("TransitionWidth", "value"), c.writtenValue);
        // Destroyed here while the document it was read from is still in scope.
        EXPECT_EQ(kObject_Destroy(fresh), kOK);
    }
}

// The setter writes the configuration at once, yet its status tells only whether the value was
// stored, not whether the sensor received it.
TEST_F(ProfileStripRoundCorner, SupportWidthSetterSynchronisesAndIgnoresItsFailure)
{
    const int writes = sensor->Count().configWrites;
    EXPECT_EQ(RoProfileStrip_SetSupportWidth(strip, 7.5), kOK);
    EXPECT_EQ(sensor->Count().configWrites, writes + 1);

    sensor->FailNextConfigWrite(kERROR_NETWORK);
    EXPECT_EQ(RoProfileStrip_SetSupportWidth(strip, 8.5), kOK);
    EXPECT_EQ(RoProfileStrip_SupportWidth(strip), 8.5);
    // The change stays marked after the failed write, so it is still pending for the sensor.
    EXPECT_TRUE(sensor->configModified);

    // A running sensor is refused before anything is stored, hence the 8.5 from the previous step.
    sensor->SetState(RO_STATE_RUNNING);
    EXPECT_EQ(RoProfileStrip_SetSupportWidth(strip, 9.5), kERROR_STATE);
    EXPECT_EQ(RoProfileStrip_SupportWidth(strip), 8.5);
}

// The point lookup gives null on a new corner, so callers have to expect null until a
// configuration that lists the point has been read.
TEST_F(ProfileStripRoundCorner, RoundCornerHoldsItsPointFeatureOnlyOnceAReadListsIt)
{
    EXPECT_EQ(RoProfileRoundCorner_Point(corner), kNULL);
    RoConfigTest::Document full(Full("ProfileRoundCorner"));
    ASSERT_EQ(RoProfileRoundCorner_VRead(corner, full.xml, full.root), kOK);
    ASSERT_NE(RoProfileRoundCorner_Point(corner), kNULL);
    EXPECT_EQ(RoFeature_TypeId(RoProfileRoundCorner_Point(corner)), 66);
    EXPECT_EQ(RoFeature_TypeId(RoProfileRoundCorner_CenterPoint(corner)), 68);
}

// SetEdge swaps ownership: the corner takes over the new edge and the caller gets responsibility
// for the old one.
TEST_F(ProfileStripRoundCorner, RoundCornerTakesAnEdgeWithoutTheChangeProtocol)
{
    RoProfileEdge held = RoProfileRoundCorner_Edge(corner);
    RoProfileEdge edge = kNULL;
    ASSERT_EQ(RoProfileEdge_Construct(&edge, Sensor(), kNULL), kOK);
    ASSERT_EQ(RoProfileEdge_SetEdgeAngle(edge, 30.0), kOK);

    // A running sensor would make a setter that follows the change protocol fail, and the cleared
    // flag would show any marking. Neither may happen here.
    sensor->SetState(RO_STATE_RUNNING);
    sensor->configModified = kFALSE;
    EXPECT_EQ(RoProfileRoundCorner_SetEdge(corner, kNULL), kERROR_PARAMETER);
    EXPECT_EQ(RoProfileRoundCorner_Edge(corner), held);
    EXPECT_EQ(RoProfileRoundCorner_SetEdge(corner, held), kOK); // its own edge: nothing handed over
    EXPECT_EQ(RoProfileRoundCorner_SetEdge(corner, edge), kOK);
    EXPECT_EQ(RoProfileRoundCorner_Edge(corner), edge);
    EXPECT_FALSE(sensor->configModified);
    // `edge` is not destroyed in this test: it belongs to the corner now and goes with it in
    // TearDown.
    EXPECT_EQ(kObject_Destroy(held), kOK); // the caller's now

    RoConfigTest::Document out("<ProfileRoundCorner/>");
    ASSERT_EQ(RoProfileRoundCorner_VWrite(corner, out.xml, out.root), kOK);
    // The angle set before the hand-over appears in the output, so the corner writes from the new
    // edge itself.
    EXPECT_EQ(out.Text("Edge/EdgeAngle"), "30");
}

TEST_F(ProfileStripRoundCorner, EdgeHandOverLeavesNoBlockOnEveryAllocationFailure)
{
    RoConfigTest::ExpectConstructionCleanOnEveryAllocationFailure(
        "RoProfileRoundCorner",
        [&](kObject* tool, kAlloc alloc) { return RoProfileRoundCorner_Construct(tool, Sensor(), alloc); },
        [&](kObject tool) {
            // The edge is built with the tool's own allocator, so that its blocks are accounted
            // for together with those of the tool.
            RoProfileEdge edge = kNULL;
            ASSERT_EQ(RoProfileEdge_Construct(&edge, Sensor(), kObject_Alloc(tool)), kOK);
            RoProfileEdge old = RoProfileRoundCorner_Edge(tool);
            ASSERT_EQ(RoProfileRoundCorner_SetEdge(tool, edge), kOK);
            // The hand-over leaves the old edge to the caller; without this its blocks would
            // remain.
            EXPECT_EQ(kObject_Destroy(old), kOK);
        });
}

namespace
{
// The strip of "full.xml" in the sensor's tool collection. The sensor of StripInCollection, when sent a
// configuration, drops the strip's last measurement ("Height", the one the test adds) from it, and then
// fails its next read once after the tools have been read: the read has reconciled the strip's list with a
// list that lacks the added measurement.
class StripInCollection : public RoToolCollectionFixture
{
protected:
    // Keeps the last match because an added measurement stands at the end, and the strip may have
    // a "Height" of its own before it. Finding none is an error, so the test cannot pass without
    // the removal.
    static kStatus DropAddedMeasurement(kObject, kXml xml, kXmlItem)
    {
        kXmlItem measurements = kXml_Child(xml, kXml_Root(xml), "Tools/ProfileStrip/Measurements");
        kXmlItem last = kNULL;
        for (kXmlItem child = kXml_FirstChild(xml, measurements); child; child = kXml_NextSibling(xml, child))
            if (strcmp(kXml_ItemName(xml, child), "Height") == 0)
                last = child;
        return last ? kXml_DeleteItem(xml, last) : kERROR;
    }

    static kStatus FailOnce(kObject, kXml, kXmlItem)
    {
        // With failReads at 1 the first call sees 1 and fails, the next sees 0 and succeeds, and
        // so do those after it.
        return failReads-- > 0 ? kERROR_NETWORK : kOK;
    }

    // Static because the hooks are plain functions without access to the fixture object; the test
    // sets it before use.
    static int failReads;
};

int StripInCollection::failReads = 0;
} // namespace

// The add makes six entries, and the read-back cuts them to the original five before the failure
// is reported. A rollback that simply removed the last entry would now take the golden's own fifth
// measurement, which the handle comparison at index 4 would reveal.
TEST_F(StripInCollection, FailedSynchronisationAfterAnAddRemovesNoOtherMeasurement)
{
    ASSERT_EQ(ReadTools(Full("ProfileStrip"), "<ToolOptions/>"), kOK);
    ASSERT_EQ(Tools().size(), 1u);
    RoProfileStrip strip = Tools()[0];
    const std::vector<std::string> before = ClassNames(strip);
    ASSERT_EQ(before.size(), 5u);
    const RoMeasurement last = RoProfileStrip_MeasurementAt(strip, 4);

    // Bound after ReadTools has succeeded, so that the hooks act on the synchronisation of the add
    // and not on the set-up.
    sensor->Bind("Later", kNULL, FailOnce, DropAddedMeasurement);
    failReads = 1;
    RoMeasurement measurement = kNULL;
    EXPECT_EQ(RoProfileStrip_AddMeasurement(strip, RO_MEASUREMENT_PROFILE_STRIP_HEIGHT, &measurement), kERROR_NETWORK);
    EXPECT_EQ(measurement, kNULL);
    EXPECT_EQ(ClassNames(strip), before);
    EXPECT_EQ(RoProfileStrip_MeasurementAt(strip, 4), last);
}
