// Multiplexing banks: the system's bank list and ids, the sensors of a bank by device id, and the delays and
// period computed from the layouts of emulated sensors (one emulator per sensor, each with its own layout
// values in its "_live.cfg") and written into them.
#include "RoSensorTestSupport.h"

#include <RoTest/CheckRecorder.h>
#include <SensorEmulator/EmulatedSensor.h>

#include <memory>
#include <string>

using namespace RoSensorTest;
using namespace SensorEmulator;

namespace
{
// AddSensor counts up from here: 501 for the first sensor of a test, 502 for the second.
const k32u firstDeviceId = 501;

// Two parallel lists tie the tests together: emulators[i] is the device behind sensors[i], so a
// test changes settings through the system's functions and then looks at index i for what arrived
// in the stored configuration and how often the device was contacted.
class RoMultiplexBanks : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(ConstructAssembly(&assembly), kOK);
        ASSERT_EQ(RoSystem_Construct(&system, kNULL), kOK);
    }

    void TearDown() override
    {
        // Sensors were constructed with the system and go before it; the emulators stop once no
        // sensor is left to talk to them, and the assembly, constructed first, goes last.
        for (RoSensor& sensor : sensors)
            EXPECT_EQ(kDestroyRef(&sensor), kOK);
        EXPECT_EQ(kDestroyRef(&system), kOK);
        for (auto& emulator : emulators)
            emulator->Stop();
        kDestroyRef(&assembly);
    }

    // A sensor of the system for a new emulated sensor whose layout has the exposure duration and minimum
    // period given; its device id is known from a discovery record, so it is known while disconnected.
    RoSensor AddSensor(k64f exposure, k64f minimumPeriod, k32u id = 0)
    {
        // Frames and health messages are switched off, as these tests look at the configuration
        // and the control connections.
        EmulatedSensorOptions options;
        options.generateFrames = false;
        options.generateHealth = false;
        auto& emulator = emulators.emplace_back(std::make_unique<EmulatedSensor>(options));
        // An id of 0 means the next free number. Passing an id creates a second sensor object with
        // a device id that is already in use.
        k32u deviceId = id ? id : firstDeviceId + (k32u)sensors.size();
        emulator->Model().Update([&](SensorState& s) { s.deviceId = deviceId; });
        // Replaces the emulator's default text, so 33.25 and the minimum of 200 must match the
        // stored layout literally. Both edits come before the start, so the first connection
        // already sees them.
        EditStoredText(emulator->Model(), "_live.cfg", "<MultiplexSingleExposureDuration>33.25<",
             "<MultiplexSingleExposureDuration>" + Number(exposure) + "<");
        EditStoredText(emulator->Model(), "_live.cfg", "<MultiplexSinglePeriod min=\"200\">",
                       "<MultiplexSinglePeriod min=\"" + Number(minimumPeriod) + "\">");
        emulator->Start();

        RoDiscoveryInfo record = {};
        record.id = deviceId;
        record.address.address = Loopback();
        RoSensor sensor = kNULL;
        EXPECT_EQ(RoSensor_Construct(&sensor, system, &record, kNULL), kOK);
        SensorPorts ports = emulator->Ports();
        // The emulators share the loopback address, so the ports are what leads each sensor to its
        // own device.
        EXPECT_EQ(RoSensor_SetControlPort(sensor, ports.control), kOK);
        EXPECT_EQ(RoSensor_SetUpgradePort(sensor, ports.upgrade), kOK);
        EXPECT_EQ(RoSensor_SetHealthPort(sensor, ports.health), kOK);
        EXPECT_EQ(RoSensor_SetDataPort(sensor, ports.data), kOK);
        sensors.push_back(sensor);
        return sensor;
    }

    // The bank belongs to the system, so the fixture does not destroy it. An empty list gives a
    // bank without sensors.
    RoMultiplexBank AddBank(std::initializer_list<RoSensor> members)
    {
        RoMultiplexBank bank = kNULL;
        EXPECT_EQ(RoSystem_AddMultiplexBank(system, &bank), kOK);
        for (RoSensor sensor : members)
            EXPECT_EQ(RoMultiplexBank_AddSensor(bank, sensor), kOK);
        return bank;
    }

    // Trims what std::to_string appends: 100 is printed as 100.000000, loses its zeros and then
    // the point, and becomes 100; 2000.5 stays 2000.5. The zeros of the whole part are out of
    // reach, because the trimming stops at the point.
    static std::string Number(k64f value)
    {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
        return text;
    }

    // The text of a layout element in the emulated sensor's stored configuration.
    std::string Stored(size_t index, const std::string& name)
    {
        std::string text = StoredText(emulators[index]->Model(), "_live.cfg");
        // The name must be followed by the closing bracket or, for elements with attributes such
        // as min, by a space. A bare search for the name could stop at a longer name that starts
        // the same way.
        size_t start = text.find("<" + name + ">");
        if (start == std::string::npos)
            start = text.find("<" + name + " ");
        if (start == std::string::npos)
            return {};
        size_t begin = text.find('>', start) + 1;
        return text.substr(begin, text.find("</" + name + ">", begin) - begin);
    }

    // std::stod throws on the empty text of a missing element, so a misspelt name cannot pass as
    // 0.
    k64f StoredValue(size_t index, const std::string& name) { return std::stod(Stored(index, name)); }

    // Counts the control connections the emulator accepted; 0 proves that an operation never
    // reached the sensor.
    size_t Connections(size_t index) { return emulators[index]->Control().Accepted(); }

    kAssembly assembly = kNULL;
    RoSystem system = kNULL;
    std::vector<std::unique_ptr<EmulatedSensor>> emulators;
    std::vector<RoSensor> sensors;
};

TEST_F(RoMultiplexBanks, NumberBanksFromTheLargestIdAndRemoveThemByIndex)
{
    std::vector<k32u> ids;
    auto idsOf = [&] {
        std::vector<k32u> result;
        for (kSize i = 0; i < RoSystem_MultiplexBankCount(system); ++i)
            result.push_back(RoMultiplexBank_Id(RoSystem_MultiplexBankAt(system, i)));
        return result;
    };
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(RoSystem_AddMultiplexBank(system, kNULL), kOK);
    EXPECT_EQ(idsOf(), (std::vector<k32u>{1, 2, 3}));

    // Index 2 holds id 3. Without it the largest id is 2, so the next bank gets 3 again. Removing
    // index 0 instead leaves 2 and 3, and the new bank gets 4: a gap at the front is not filled.
    ASSERT_EQ(RoSystem_RemoveMultiplexBank(system, 2), kOK); // the highest bank: its id comes back
    ASSERT_EQ(RoSystem_AddMultiplexBank(system, kNULL), kOK);
    EXPECT_EQ(idsOf(), (std::vector<k32u>{1, 2, 3}));
    ASSERT_EQ(RoSystem_RemoveMultiplexBank(system, 0), kOK); // the lowest: the later banks move up
    ASSERT_EQ(RoSystem_AddMultiplexBank(system, kNULL), kOK);
    EXPECT_EQ(idsOf(), (std::vector<k32u>{2, 3, 4}));

    EXPECT_EQ(RoSystem_RemoveMultiplexBank(system, 3), kERROR_PARAMETER);
    EXPECT_EQ(RoSystem_MultiplexBankAt(system, 3), kNULL);
    // One failure for two calls out of range: asking for a bank records a check, while removing
    // one just returns the error.
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);
    EXPECT_EQ(RoSystem_ClearMultiplexBanks(system), kOK);
    EXPECT_EQ(RoSystem_MultiplexBankCount(system), 0u);
    ASSERT_EQ(RoSystem_AddMultiplexBank(system, kNULL), kOK);
    // Without banks the numbering starts again at 1.
    EXPECT_EQ(idsOf(), std::vector<k32u>{1});
}

TEST_F(RoMultiplexBanks, KeepOneSensorPerDeviceId)
{
    RoSensor first = AddSensor(100, 200);
    RoSensor second = AddSensor(100, 200);
    // A different sensor object with the id 501 of the first. The bank must refuse it too, since
    // it compares device ids and not objects.
    RoSensor sameId = AddSensor(100, 200, firstDeviceId);
    RoMultiplexBank bank = AddBank({first, second});

    EXPECT_EQ(RoMultiplexBank_AddSensor(bank, first), kERROR_ALREADY_EXISTS);
    EXPECT_EQ(RoMultiplexBank_AddSensor(bank, sameId), kERROR_ALREADY_EXISTS);
    EXPECT_EQ(RoMultiplexBank_SensorCount(bank), 2u);
    EXPECT_TRUE(RoMultiplexBank_HasSensor(bank, firstDeviceId + 1));

    EXPECT_EQ(RoMultiplexBank_RemoveSensor(bank, firstDeviceId), kOK);
    EXPECT_EQ(RoMultiplexBank_RemoveSensor(bank, firstDeviceId), kERROR_NOT_FOUND);
    EXPECT_EQ(RoMultiplexBank_SensorCount(bank), 1u);
    // The remaining sensor moves up to index 0, so an index taken before a removal may point to
    // another sensor or to none.
    EXPECT_EQ(RoMultiplexBank_SensorAt(bank, 0), second);
    EXPECT_EQ(RoMultiplexBank_SensorAt(bank, 1), kNULL);
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);
    EXPECT_FALSE(RoMultiplexBank_HasSensor(bank, firstDeviceId));
}

TEST_F(RoMultiplexBanks, DelayEachBankByTheLongestExposuresOfTheBanksBefore)
{
    RoSensor a = AddSensor(100, 200);
    RoSensor b = AddSensor(250, 200);
    RoSensor c = AddSensor(40, 200);
    RoSensor d = AddSensor(80, 200);
    RoMultiplexBank first = AddBank({a});
    RoMultiplexBank second = AddBank({b, c});
    AddBank({d});
    for (RoSensor sensor : sensors)
        ASSERT_EQ(RoSensor_Connect(sensor), kOK);

    EXPECT_EQ(RoSystem_MaxBankExposureDuration(system, first), 100);
    EXPECT_EQ(RoSystem_MaxBankExposureDuration(system, second), 250);
    ASSERT_EQ(RoSystem_UpdateMultiplexDelay(system), kOK);

    // Connected sensors write their changes with their next synchronisation or flush.
    for (RoSensor sensor : sensors)
        ASSERT_EQ(RoSensor_Flush(sensor), kOK);
    // The first bank starts at 0. The second waits for its longest exposure, 100, and both of its
    // sensors share that delay. The third waits 100 + 250 = 350; the 40 does not count, as the
    // longest exposure of its bank is 250.
    const k64f delays[] = {0, 100, 100, 350};
    for (size_t i = 0; i < sensors.size(); ++i)
    {
        EXPECT_EQ(StoredValue(i, "MultiplexSingleDelay"), delays[i]) << i;
        EXPECT_EQ(Stored(i, "MultiplexSingleEnabled"), "1") << i;
        EXPECT_TRUE(RoSensor_IsConnected(sensors[i]));
    }
}

TEST_F(RoMultiplexBanks, SetOnePeriodNoShorterThanTheLargestMinimum)
{
    // The three minimums are 1200, 1500 and 900. The largest of them, 1500, binds the sensors of
    // both banks, because there is one period for the whole system.
    AddBank({AddSensor(100, 1200), AddSensor(100, 1500)});
    AddBank({AddSensor(100, 900)});
    for (RoSensor sensor : sensors)
        ASSERT_EQ(RoSensor_Connect(sensor), kOK);

    EXPECT_EQ(RoSystem_MaxMinimumMultiplexPeriod(system), 1500);
    // Just below the limit. The refusal must come before the first sensor is changed, which the
    // loop below checks.
    EXPECT_EQ(RoSystem_UpdateMultiplexPeriod(system, 1499), kERROR_PARAMETER);
    for (RoSensor sensor : sensors)
        EXPECT_FALSE(RoSensor_ConfigModified(sensor)); // nothing changed

    ASSERT_EQ(RoSystem_UpdateMultiplexPeriod(system, 0), kOK); // 0: the largest minimum
    for (size_t i = 0; i < sensors.size(); ++i)
    {
        ASSERT_EQ(RoSensor_Flush(sensors[i]), kOK);
        EXPECT_EQ(StoredValue(i, "MultiplexSinglePeriod"), 1500) << i;
    }
    // A period above the minimum is taken as given, with its fraction.
    ASSERT_EQ(RoSystem_UpdateMultiplexPeriod(system, 2000.5), kOK);
    for (size_t i = 0; i < sensors.size(); ++i)
    {
        ASSERT_EQ(RoSensor_Flush(sensors[i]), kOK);
        EXPECT_EQ(StoredValue(i, "MultiplexSinglePeriod"), 2000.5) << i;
    }
}

TEST_F(RoMultiplexBanks, ChangeNothingWithoutBanks)
{
    // The sensor belongs to the system but to no bank, so it must not even be contacted.
    RoSensor lonely = AddSensor(100, 1200);
    EXPECT_EQ(RoSystem_MaxMinimumMultiplexPeriod(system), 0);
    EXPECT_EQ(RoSystem_UpdateMultiplexDelay(system), kOK);
    EXPECT_EQ(RoSystem_UpdateMultiplexPeriod(system, 0), kOK);
    EXPECT_EQ(RoSystem_UpdateAllMultiplexParameters(system, 700), kOK);
    // The new bank is empty and its longest exposure is therefore 0, not an error.
    EXPECT_EQ(RoSystem_MaxBankExposureDuration(system, AddBank({})), 0);
    EXPECT_EQ(Connections(0), 0u);
    EXPECT_FALSE(RoSensor_IsConnected(lonely));
}

TEST_F(RoMultiplexBanks, ConnectASensorForEachVisitAndLeaveItDisconnectedWithItsConfigurationWritten)
{
    AddBank({AddSensor(100, 1200)});
    AddBank({AddSensor(60, 1000)});

    // The sensors are not connected beforehand, so the update has to connect them itself, and
    // nothing is left for the test to flush.
    ASSERT_EQ(RoSystem_UpdateAllMultiplexParameters(system, 0), kOK);
    for (size_t i = 0; i < sensors.size(); ++i)
    {
        EXPECT_FALSE(RoSensor_IsConnected(sensors[i])) << i;
        // Delay: one visit to set, one to read the bank's exposure; period: one to read the minimum, one to set.
        EXPECT_EQ(Connections(i), 4u) << i;
        EXPECT_EQ(Stored(i, "MultiplexSingleEnabled"), "1") << i;
        // Both get the larger minimum, 1200, although the second would allow 1000. The delays
        // below are 0 for the first bank and the first bank's exposure of 100 for the second.
        EXPECT_EQ(StoredValue(i, "MultiplexSinglePeriod"), 1200) << i;
    }
    EXPECT_EQ(StoredValue(0, "MultiplexSingleDelay"), 0);
    EXPECT_EQ(StoredValue(1, "MultiplexSingleDelay"), 100);
}

TEST_F(RoMultiplexBanks, StopAnUpdateAtASensorThatCannotBeConnectedWithoutWritingItsStatusAsADuration)
{
    RoSensor failing = AddSensor(100, 5000);
    RoSensor reachable = AddSensor(70, 1200);
    RoMultiplexBank first = AddBank({failing});
    AddBank({reachable});
    // Kept as text, so the comparison at the end shows that the stored elements were not rewritten
    // at all.
    std::string delayBefore = Stored(1, "MultiplexSingleDelay");
    std::string periodBefore = Stored(1, "MultiplexSinglePeriod");

    // The first sensor connects for its delay, then refuses every later connection, the one that reads its
    // exposure first.
    emulators[0]->Control().SetHandler(Command::GetProtocolVersion, [](Session& session, ByteReader&) {
        // The connection number separates the one visit that may succeed, the setting of the
        // delay, from the later ones.
        if (session.connection > 1)
            return Reply{kERROR_COMMAND};
        ByteWriter out;
        out.U8(101).U8(21);
        return Reply{Status::Ok, out.Take()};
    });

    // A failure status is negative. Added up like an exposure it would give the next bank a
    // negative delay, so the update has to stop here.
    kStatus status = RoSystem_UpdateMultiplexDelay(system);
    EXPECT_FALSE(kSuccess(status));
    EXPECT_EQ(StoredValue(0, "MultiplexSingleDelay"), 0); // its own visit was complete
    EXPECT_EQ(Connections(1), 0u);                        // the next bank never reached

    // The maximum functions give the failure in place of a duration; the period update stops with it.
    k64f exposure = RoSystem_MaxBankExposureDuration(system, first);
    // The return type is a k64f, so a caller tells a failure from a duration by its sign and casts
    // it back to a kStatus, as done below.
    EXPECT_LT(exposure, 0);
    EXPECT_EQ(RoSystem_MaxMinimumMultiplexPeriod(system), exposure);
    EXPECT_EQ(RoSystem_UpdateMultiplexPeriod(system, 0), (kStatus)exposure);
    // The combined update passes on the failure of its delay step, so its status is the one from
    // the delay update alone.
    EXPECT_EQ(RoSystem_UpdateAllMultiplexParameters(system, 0), status);

    // Even after four attempts the second bank's sensor has not been contacted.
    EXPECT_EQ(Connections(1), 0u);
    EXPECT_EQ(Stored(1, "MultiplexSingleDelay"), delayBefore);
    EXPECT_EQ(Stored(1, "MultiplexSinglePeriod"), periodBefore);
    EXPECT_FALSE(RoSensor_IsConnected(reachable));
}
} // namespace
