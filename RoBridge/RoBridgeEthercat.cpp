// The field-bus export: the record the poll thread fills from the measurement pool.
#include <RoBridge/RoBridgeEthercat.h>
#include <RoBridge/RoBridge.h>
#include <RoBridge/RoBridgeUtils.h>

RoBridgeMeasurementData ethercatMeasurementData;
RoBridgeSensorCommandRead ethercatCommandRead;
RoBridgeSensorCommandWrite ethercatCommandWrite;
kThread ethercatPollThread = kNULL;
// Atomic because the poll thread reads it while another thread may set it.
std::atomic<kBool> ethercatPollThreadDestroyFlag{kFALSE};

namespace
{
// That is 0.1 s, so at most ten polls a second.
constexpr k64u kPollInterval = 100000; // microseconds
} // namespace

kStatus RoBridge_EthercatConstruct(void)
{
    if (!kSuccess(RoBridge_MeasurementDataConstruct(RoBridge_Bridge(kNULL), &ethercatMeasurementData)))
        RoBridgeLog("failed to construct measurements\n");
    if (!kSuccess(RoBridge_ReadSensorCommandCopy(RoBridge_Bridge(kNULL), &ethercatCommandRead)))
        RoBridgeLog("failed to copy read sensor command\n");

    // Command 0 is BRIDGE_SENSOR_COMMAND_IDLE, so the record starts with nothing requested.
    ethercatCommandWrite.command = 0;
    ethercatCommandWrite.configName[0] = '\0';
    return kOK;
}

// The poll thread must have ended first, since it fills the record released here.
kStatus RoBridge_EthercatDestroy(void)
{
    RoBridge_MeasurementDataDestroy(&ethercatMeasurementData);
    RoBridgeLog("  RoBridge_EthercatDestroy Destroyed\n");
    return kOK;
}

kBool RoBridge_EthercatEnabled(RoBridge* bridge)
{
    return bridge ? bridge->cfg.ethercatEnable : kFALSE;
}

kStatus RoBridge_EthercatPollThreadEntry(kPointer /*context*/)
{
    // The flag is read once per round, so the thread can take a full poll interval to notice it.
    while (!ethercatPollThreadDestroyFlag)
    {
        // The bridge is looked up again each round, so no pointer is kept across the sleep.
        RoBridge_MeasurementDataGet(RoBridge_Bridge(kNULL), &ethercatMeasurementData);
        kThread_Sleep(kPollInterval);
    }
    RoBridgeLog("Bridge Ethercat Poll thread destroyed\r\n");
    return kOK;
}
