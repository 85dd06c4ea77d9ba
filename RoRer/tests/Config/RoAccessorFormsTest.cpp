// The accessor forms and the change protocol, through the test element's accessors on the fake sensor.
#include "RoConfigFixture.h"

#include <RoTest/CheckRecorder.h>

#include <cmath>
#include <functional>
#include <limits>

using RoConfigTest::Edited;

namespace
{
const k64f notANumber = std::numeric_limits<k64f>::quiet_NaN();

// The neighbouring double is the smallest possible step past a limit, whatever its size; a fixed
// offset would not suit both 0.5 and 5000.
k64f Below(k64f value)
{
    return std::nextafter(value, -INFINITY);
}

k64f Above(k64f value)
{
    return std::nextafter(value, INFINITY);
}
} // namespace

class RoAccessorForms : public RoConfigFixture
{
protected:
    // Reading fields through the object does not sync, as most getters do, so a check made this
    // way changes neither the read and write counts nor the modified mark.
    RoTestElementClass* Obj() { return xRoTestElement_CastRaw(element); }

    // The sensor holds `text` again and nothing is cached or pending.
    void Reset(const std::string& text = RoConfigTest::liveConfig)
    {
        sensor->Config().Load(text);
        // Makes the next checked setter read the text just loaded instead of checking against
        // limits cached earlier.
        sensor->configValid = kFALSE;
        // A mark left by an earlier setter would make the next check of configModified
        // meaningless.
        sensor->configModified = kFALSE;
    }
};

// A checked setter of each kind with a value its checks accept.
struct CheckedSetter
{
    const char* name;
    std::function<kStatus(RoTestElement)> set;
    std::function<bool(RoTestElementClass*)> stored;
};

// Each value must pass its checks and also differ from what the element holds at first, because
// the refusal tests take stored() being false as proof that nothing was written. Mode starts at 1
// and source at 2, hence 3 and 4 here.
const CheckedSetter checkedSetters[] = {
    {"SetFrameRate", [](RoTestElement e) { return RoTestElement_SetFrameRate(e, 300); },
     [](RoTestElementClass* o) { return o->frameRate.value == 300; }},
    {"SetExposure", [](RoTestElement e) { return RoTestElement_SetExposure(e, 400); },
     [](RoTestElementClass* o) { return o->exposure.value == 400; }},
    {"SetSpacing", [](RoTestElement e) { return RoTestElement_SetSpacing(e, 1.5); },
     [](RoTestElementClass* o) { return o->spacing.value == 1.5; }},
    {"SetMode", [](RoTestElement e) { return RoTestElement_SetMode(e, 3); },
     [](RoTestElementClass* o) { return o->mode == 3; }},
    {"SetSource", [](RoTestElement e) { return RoTestElement_SetSource(e, 4); },
     [](RoTestElementClass* o) { return o->source == 4; }},
};

TEST_F(RoAccessorForms, CheckedSettersStoreAndMark)
{
    for (const CheckedSetter& setter : checkedSetters)
    {
        SCOPED_TRACE(setter.name);
        Reset();
        EXPECT_EQ(setter.set(element), kOK);
        EXPECT_TRUE(setter.stored(Obj()));
        EXPECT_TRUE(sensor->configModified);
    }
}

TEST_F(RoAccessorForms, CheckedSettersRefuseASensorThatIsNotReady)
{
    for (RoState state : {RO_STATE_RUNNING, RO_STATE_INCOMPLETE, RO_STATE_UNRESPONSIVE})
    {
        sensor->SetState(state);
        for (const CheckedSetter& setter : checkedSetters)
        {
            SCOPED_TRACE(setter.name);
            EXPECT_EQ(setter.set(element), kERROR_STATE);
            EXPECT_FALSE(setter.stored(Obj()));
            EXPECT_FALSE(sensor->configModified);
        }
    }
    // The state is tested before the cache is filled: fifteen refused calls, five setters in three
    // states, cause no read at all.
    EXPECT_EQ(sensor->Count().configReads, 0);
}

TEST_F(RoAccessorForms, CheckedSettersReturnAFailedCache)
{
    for (const CheckedSetter& setter : checkedSetters)
    {
        SCOPED_TRACE(setter.name);
        Reset();
        // Only the next read fails, so this comes after Reset, which makes the setter need a read.
        // The setter passes on that read's status and stores nothing.
        sensor->FailNextConfigRead(kERROR_NOT_FOUND);
        EXPECT_EQ(setter.set(element), kERROR_NOT_FOUND);
        EXPECT_FALSE(setter.stored(Obj()));
        EXPECT_FALSE(sensor->configModified);
    }
}

// Both limits are inclusive; one step outside is refused, and so is NaN, whichever way the form compares.
TEST_F(RoAccessorForms, RangeChecksAcceptBothLimitsAndRefuseOneStepOutside)
{
    typedef kStatus (*Setter)(RoTestElement, k64f);
    const struct
    {
        const char* name;
        Setter set;
        k64f min;
        k64f max;
    } cases[] = {
        {"SetFrameRate (synced limits, within)", RoTestElement_SetFrameRate, 10, 5000},
        {"SetExposure (synced limits, outside)", RoTestElement_SetExposure, 15, 1000},
        {"SetSpacing (held limits, within)", RoTestElement_SetSpacing, 0.5, 2},
        {"SetRegionX (validated, held limits)", RoTestElement_SetRegionX, -100, 100},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // NaN makes every comparison false: a form that refuses on "below min or above max" would
        // let it through, while one that accepts on "at least min and at most max" refuses it.
        // Both kinds must give kERROR_PARAMETER.
        const std::pair<k64f, kStatus> values[] = {{c.min, kOK},
                                                   {c.max, kOK},
                                                   {Below(c.min), kERROR_PARAMETER},
                                                   {Above(c.max), kERROR_PARAMETER},
                                                   {notANumber, kERROR_PARAMETER}};
        for (auto [value, expected] : values)
        {
            // Starts each value without a mark, so one accepted value cannot hide that the next
            // was refused.
            Reset();
            EXPECT_EQ(c.set(element, value), expected) << value;
            // One check for both outcomes: the mark is set when kOK is expected and stays clear
            // when a refusal is.
            EXPECT_EQ(sensor->configModified, kSuccess(expected)) << value;
        }
    }
}

TEST_F(RoAccessorForms, OptionChecksRefuseWithTheirFormsCode)
{
    // Mode 2 lies between the accepted 0 and 3, and source 3 between the accepted 1 and 4, so a
    // range check would pass both; only a search of the options refuses them. The two forms report
    // it with different codes.
    EXPECT_EQ(RoTestElement_SetMode(element, 2), kERROR_PARAMETER) << "form A";
    EXPECT_EQ(RoTestElement_SetSource(element, 3), kERROR) << "form B";
    EXPECT_EQ(Obj()->mode, 1);
    EXPECT_EQ(Obj()->source, 2u);
    EXPECT_FALSE(sensor->configModified);

    EXPECT_EQ(RoTestElement_SetMode(element, 0), kOK);
    EXPECT_EQ(RoTestElement_SetSource(element, 1), kOK);
}

TEST_F(RoAccessorForms, AnUnavailableSettingIsRefused)
{
    Reset(Edited(RoConfigTest::liveConfig, "used=\"1\"", "used=\"0\""));

    // 1 lies within the limits 0.5 to 2, so the refusal comes from the setting being unused, not
    // from its range.
    EXPECT_EQ(RoTestElement_SetSpacing(element, 1), kERROR_PARAMETER);
    EXPECT_FALSE(RoTestElement_SpacingUsed(element));
}

TEST_F(RoAccessorForms, UncheckedAndValidatedSettersNeitherTestTheStateNorCache)
{
    // A checked setter would return kERROR_STATE in this state.
    sensor->SetState(RO_STATE_RUNNING);

    EXPECT_EQ(RoTestElement_SetCount(element, 9), kOK);
    EXPECT_EQ(RoTestElement_SetRegionX(element, 50), kOK);
    // Just over the limit of 100 that the element holds itself, so the refusal needs no read, and
    // regionX keeps the 50 set before.
    EXPECT_EQ(RoTestElement_SetRegionX(element, 101), kERROR_PARAMETER);
    EXPECT_EQ(Obj()->count, 9u);
    EXPECT_EQ(Obj()->regionX, 50);
    EXPECT_TRUE(sensor->configModified);
    EXPECT_EQ(sensor->Count().configReads, 0);
}

// A getter returns what the sensor gave back after writing the pending change.
TEST_F(RoAccessorForms, AGetterWritesPendingChangesAndReadsBack)
{
    ASSERT_EQ(RoTestElement_SetCount(element, 9), kOK);
    ASSERT_EQ(RoSensor_CacheConfig(Sensor()), kOK);
    ASSERT_EQ(RoTestElement_SetExposure(element, 400), kOK);

    EXPECT_EQ(RoTestElement_Exposure(element), 400);
    EXPECT_EQ(RoTestElement_FrameRateLimitMax(element), 5000) << "limits given back by the sensor";
    EXPECT_EQ(RoTestElement_FrameRateSystemValue(element), 200);
    // CacheConfig makes the first read; the Exposure getter then writes the pending change once
    // and reads back, the second read. The two getters after it find the cache valid and add
    // nothing.
    EXPECT_EQ(sensor->Count().configWrites, 1);
    EXPECT_EQ(sensor->Count().configReads, 2);
}

TEST_F(RoAccessorForms, AModifiedFirstGetterWritesWithNothingPending)
{
    ASSERT_EQ(RoSensor_CacheConfig(Sensor()), kOK);

    // This getter sets the modified mark before it syncs, so it costs a write and a read back even
    // straight after CacheConfig. The successful write clears the mark again.
    EXPECT_EQ(RoTestElement_RegionX(element), 1.5);
    EXPECT_EQ(sensor->Count().configWrites, 1);
    EXPECT_EQ(sensor->Count().configReads, 2);
    EXPECT_FALSE(sensor->configModified);

    sensor->SetState(RO_STATE_RUNNING);
    // While the sensor runs the write is refused, yet the getter has no status to return and gives
    // the value held in the model.
    EXPECT_EQ(RoTestElement_RegionX(element), 1.5);
    EXPECT_TRUE(sensor->configModified) << "the refused write leaves the mark";
}

namespace
{
// The callback below uses this handle, so it must be set before a read can reach the callback.
RoTestElement reentered = kNULL;
// Starts at 0, so the 5 expected later also proves that the callback ran.
k32u countSeenInRead = 0;

kStatus ReadCallingAGetter(kObject, kXml, kXmlItem)
{
    // Runs while the outer getter's read is still in progress; a sync here would start a second
    // read inside the first.
    countSeenInRead = RoTestElement_Count(reentered);
    return kOK;
}

kStatus WriteNothing(kObject, kXml, kXmlItem)
{
    return kOK;
}
} // namespace

TEST_F(RoAccessorForms, AGetterInsideAReadDoesNotSyncAgain)
{
    reentered = element;
    sensor->Bind("Replay", element, ReadCallingAGetter, WriteNothing);

    EXPECT_EQ(RoTestElement_Count(element), 5u);
    EXPECT_EQ(countSeenInRead, 5u);
    EXPECT_EQ(sensor->Count().configReads, 1);
}

TEST_F(RoAccessorForms, OptionCountAndOptionAt)
{
    EXPECT_EQ(RoTestElement_ModeOptionCount(element), 3u);
    EXPECT_EQ(RoTestElement_ModeOptionAt(element, 2), 3);
    // Takes the failures recorded so far, so that the single one counted below belongs to the
    // index past the end.
    EXPECT_TRUE(RoTest::TakeCheckFailures().empty());

    // Valid indexes are 0 to 2. The 0 returned here is also a valid mode, so only the recorded
    // check failure tells the two apart.
    EXPECT_EQ(RoTestElement_ModeOptionAt(element, 3), 0) << "past the end";
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);
}

TEST_F(RoAccessorForms, AHandleGetterDoesNotSync)
{
    // The caller gets the element's own options object, whose content is only as recent as the
    // last sync.
    EXPECT_EQ(RoTestElement_ModeOptions(element), Obj()->modeOptions);
    EXPECT_EQ(sensor->Count().configReads, 0);
}

TEST_F(RoAccessorForms, TransformAccessorsGoThroughTheTransformDocument)
{
    EXPECT_EQ(RoTestElement_Speed(element), 25);
    EXPECT_EQ(RoTestElement_SetSpeed(element, 30), kOK);
    EXPECT_EQ(RoTestElement_Speed(element), 30);
    // The first getter reads once; the change then costs one write and one read back.
    EXPECT_EQ(sensor->Count().transformWrites, 1);
    EXPECT_EQ(sensor->Count().transformReads, 2);
    EXPECT_EQ(sensor->TransformText().find("Devices"), std::string::npos) << "no merge at the document's level";

    sensor->SetState(RO_STATE_RUNNING);
    // Unlike the checked configuration setters, which refuse before they store, this one stores
    // first, so an error status does not mean that the old value is still there.
    EXPECT_EQ(RoTestElement_SetSpeed(element, 35), kERROR_STATE);
    EXPECT_EQ(RoTestElement_Speed(element), 35) << "the model keeps the new value";
    EXPECT_TRUE(sensor->transformModified);
}
