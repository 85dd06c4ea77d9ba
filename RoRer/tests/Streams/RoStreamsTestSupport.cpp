/*
 * Checks sets a sensor delivers against the emulator's generator and builds what the stream tests
 * stand on. StreamFixture starts the emulator, creates a system and a sensor and points the sensor
 * at the emulator's ports; Connect then opens the control channel by hand, without discovery.
 * Received sets go to FrameLog, which turns each into a frame index through GeneratedFrameIndex
 * and keeps it under a mutex, because handlers run on other threads than the test. JumpingClock
 * replaces the platform's timer source for as long as it lives, so a test can skip a long wait.
 */
#include "RoStreamsTestSupport.h"

#include "RoControlTestAssembly.h"
#include "RoTestAssembly.h"
#include "RoTestClock.h"

#include <RoRer/Messages/RoMessages.h>
#include <SensorEmulator/Generators.h>

#include <BasisTest/kTestClock.h>

#include <atomic>
#include <cfloat>
#include <chrono>

namespace RoStreamsTest
{
namespace
{
kAssembly assemblyStatic = kNULL;
// Microseconds added to the real time. Atomic, because Jump changes it on the test's thread while
// other threads read the time.
std::atomic<k64u> clockOffset{0};

k64u JumpingNow()
{
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<k64u>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()) + clockOffset.load();
}

// The surface is at the given position and the intensity, when enabled, right after it.
// GeneratedFrameIndex has compared the set's message count beforehand, so both positions exist.
bool SurfaceMatches(RoDataSet set, kSize at, const SensorEmulator::FrameSettings& frames, uint64_t index)
{
    RoUniformSurfaceMsg surface = RoDataSet_At(set, at);
    RoSurfaceIntensityMsg intensity = frames.intensity ? RoDataSet_At(set, at + 1) : kNULL;

    // The type test comes first: the length and width accessors run only on a message of the right
    // type.
    if (!kObject_Is(surface, kTypeOf(RoUniformSurfaceMsg)) || RoUniformSurfaceMsg_Length(surface) != frames.length ||
        RoUniformSurfaceMsg_Width(surface) != frames.width)
        return false;
    if (intensity && !kObject_Is(intensity, kTypeOf(RoSurfaceIntensityMsg)))
        return false;
    for (k32u row = 0; row < frames.length; ++row)
    {
        for (k32u column = 0; column < frames.width; ++column)
        {
            if (RoUniformSurfaceMsg_RowAt(surface, row)[column] != SensorEmulator::FrameHeight(index, row, column))
                return false;
            if (intensity &&
                RoSurfaceIntensityMsg_RowAt(intensity, row)[column] != SensorEmulator::FrameIntensity(index, row, column))
                return false;
        }
    }
    return true;
}

bool MeasurementMatches(kObject msg, k16u id, uint64_t index)
{
    if (!kObject_Is(msg, kTypeOf(RoMeasurementMsg)) || RoMeasurementMsg_Id(msg) != id ||
        RoMeasurementMsg_Count(msg) != 1)
        return false;
    Rovdat::MeasurementRecord expected = SensorEmulator::FrameMeasurement(index, id);
    const RoMeasurementData* data = RoMeasurementMsg_At(msg, 0);
    // The generator holds thousandths, so 2500 is expected as 2.5, and its invalid marker as
    // -DBL_MAX. The comparison below is exact, without a tolerance.
    k64f value = expected.value == Rovdat::InvalidMeasurement ? -DBL_MAX : expected.value / 1000.0;
    return data->value == value && data->decision == expected.decision && data->decisionCode == expected.code;
}
} // namespace

kStatus ConstructAssembly(kAssembly* assembly)
{
// Each class of the list becomes a pair of its name as text and its register function, so a class
// added to RO_SENSOR_TYPES is registered here without further change.
#define xRO_SENSOR_TYPE(CLASS, ...) {#CLASS, xx##CLASS##_Register},
    static const std::vector<RoTestAssembly::TypeEntry> types = {RO_SENSOR_TYPES(xRO_SENSOR_TYPE)};
#undef xRO_SENSOR_TYPE
    return RoTestAssembly::ConstructShared(assembly, &assemblyStatic, "RoRerStreamsTest",
                                           RoControlTestAssembly::Construct, types);
}

int64_t GeneratedFrameIndex(RoDataSet set, const SensorEmulator::FrameSettings& frames)
{
    // With intensity and two measurement ids a set has 1 + 2 + 2 = 5 messages: stamp at 0, surface
    // at 1, intensity at 2, measurements at 3 and 4 in the order of the ids.
    kSize surfaces = frames.intensity ? 2 : 1;
    if (frames.content != SensorEmulator::FrameSettings::Content::Surface || frames.pointCloud ||
        RoDataSet_Count(set) != 1 + surfaces + frames.measurementIds.size())
        return -1;

    RoStampMsg stamp = RoDataSet_At(set, 0);
    if (!kObject_Is(stamp, kTypeOf(RoStampMsg)) || RoStampMsg_Count(stamp) != 1)
        return -1;
    // The stamp alone names the frame; everything else must then fit that index. Frame 12, for
    // example, needs an encoder value of 1200.
    uint64_t index = RoStampMsg_At(stamp, 0)->frameIndex;
    if (RoStampMsg_At(stamp, 0)->encoder != static_cast<k64s>(index) * 100 || !SurfaceMatches(set, 1, frames, index))
        return -1;
    for (size_t i = 0; i < frames.measurementIds.size(); ++i)
        if (!MeasurementMatches(RoDataSet_At(set, 1 + surfaces + i), frames.measurementIds[i], index))
            return -1;
    return static_cast<int64_t>(index);
}

JumpingClock::JumpingClock()
{
    // Cleared before the source is installed, so jumps of an earlier clock don't carry over into
    // this test.
    clockOffset = 0;
    EXPECT_EQ(BasisTest_SetTimerSource(JumpingNow, 1, 1), kOK);
}

JumpingClock::~JumpingClock()
{
    BasisTest_SetTimerSource(kNULL, 1, 1);
}

void JumpingClock::Jump(k64u microseconds)
{
    clockOffset += microseconds;
}

Rovdat::EncodedSet HealthSet(std::initializer_list<Rovdat::Indicator> indicators)
{
    std::vector<Rovdat::Message> messages{Rovdat::Health(0, std::span(indicators.begin(), indicators.size()))};
    return Rovdat::EncodeSet(messages);
}

void FrameLog::Take(RoDataSet set, int tag)
{
    // The index and the sender id are read before the set is destroyed. Comparing a whole frame is
    // slow, so it happens outside the lock, which covers only the append.
    Entry entry{GeneratedFrameIndex(set, frames), RoDataSet_SenderId(set), tag};
    EXPECT_EQ(kObject_Destroy(set), kOK);
    std::lock_guard lock(mutex);
    entries.push_back(entry);
}

std::vector<FrameLog::Entry> FrameLog::Entries()
{
    // Returns a copy, so the caller can walk it while a handler still appends.
    std::lock_guard lock(mutex);
    return entries;
}

size_t FrameLog::Count()
{
    std::lock_guard lock(mutex);
    return entries.size();
}

bool FrameLog::WaitForCount(size_t count)
{
    // Count takes and releases the mutex at each poll, which lets the handler append in between.
    return RoTestClock::Eventually([&] { return Count() >= count; });
}

kStatus FrameLog::Handler(kPointer context, kObject, RoDataSet set)
{
    auto* tagged = static_cast<Tagged*>(context);
    // A frame that doesn't match is logged as -1, not returned as an error, so delivery goes on
    // and the test judges the log later. The Tagged and its log must outlive the handler's
    // installation.
    tagged->log->Take(set, tagged->tag);
    return kOK;
}

void StreamFixture::SetUp()
{
    ASSERT_EQ(ConstructAssembly(&assembly), kOK);
    // The rate is set before the start, so the emulator runs with it from its first frame.
    emulator.Model().Update([](SensorEmulator::SensorState& s) { s.frames.rate = 200; });
    emulator.Start();
    ASSERT_EQ(RoSystem_ConstructEx(&system, kNULL), kOK);
    // Health checks are driven by the tests; the system's periodic one would wait beside them on a manual clock.
    ASSERT_EQ(kPeriodic_Stop(kCast(RoSystem, system)->healthCheck), kOK);
    ASSERT_EQ(RoSensor_Construct(&sensor, system, kNULL, kNULL), kOK);

    // Taken from the running emulator and stored in the sensor before a test calls Connect, which
    // reads the control and upgrade ports from the sensor's fields.
    SensorEmulator::SensorPorts ports = emulator.Ports();
    Fields()->deviceId = emulator.Model().Snapshot().deviceId;
    Fields()->address.address = Loopback();
    ASSERT_EQ(RoControl_SetRemoteAddress(Fields()->control, Loopback()), kOK);
    ASSERT_EQ(RoSensor_SetControlPort(sensor, ports.control), kOK);
    ASSERT_EQ(RoSensor_SetUpgradePort(sensor, ports.upgrade), kOK);
    ASSERT_EQ(RoSensor_SetDataPort(sensor, ports.data), kOK);
    ASSERT_EQ(RoSensor_SetHealthPort(sensor, ports.health), kOK);
}

void StreamFixture::TearDown()
{
    // Released in reverse order of creation. A test may already have released the sensor and the
    // system through the same handles; kDestroyRef must then still give kOK.
    EXPECT_EQ(kDestroyRef(&sensor), kOK);
    EXPECT_EQ(kDestroyRef(&system), kOK);
    emulator.Stop();
    kDestroyRef(&assembly);
}

kStatus StreamFixture::Connect()
{
    RoSensorClass* obj = Fields();

    // Opened without the sensor's cancel query, which aborts a slow opening (the sensor is not connected
    // yet, so not responsive).
    kCheck(RoControl_SetCancelHandler(obj->control, kNULL, kNULL));
    // kCheck returns the first failing status, so the sensor is marked connected only after the
    // control channel has opened.
    kCheck(RoControl_Open(obj->control, Loopback(), obj->controlPort, obj->upgradePort));
    kCheck(RoControl_SetCancelHandler(obj->control, (kCallbackFx)RoSensor_OnCancelQuery, sensor));
    kCheck(RoSensor_SetConnected(sensor, kTRUE, RoControl_IsCompatible(obj->control)));
    return RoSensor_ReadInfo(sensor);
}

void StreamFixture::SetRunState(int32_t runState)
{
    // The model changes before the information is invalidated; the other way round, a read in
    // between could keep the old state. Tests also call this before Connect.
    emulator.Model().Update([&](SensorEmulator::SensorState& s) { s.runState = runState; });
    ASSERT_EQ(RoSensor_InvalidateInfo(sensor), kOK);
}

k64u StreamFixture::HealthMsgCount()
{
    // EXPECT is used because a fatal ASSERT can't return from a function with a result. The count
    // is copied under the lock that guards it.
    EXPECT_EQ(RoSensor_LockState(sensor), kOK);
    k64u count = Fields()->healthMsgCount;
    EXPECT_EQ(RoSensor_UnlockState(sensor), kOK);
    return count;
}

bool StreamFixture::WaitForHealthMsgCount(k64u count)
{
    return RoTestClock::Eventually([&] { return HealthMsgCount() >= count; });
}
} // namespace RoStreamsTest
