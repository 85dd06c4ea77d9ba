// Replacing the sensor's firmware, saving and loading its whole state, and its factory settings.
#include <RoRer/RoSensor.h>

#include <Basis/Io/kFile.h>

namespace
{
const k64u upgradeBudget = 120000000;   // µs the sensor may take to apply a package
const k64u upgradePollPause = 100000;   // µs between status queries
const k64u reconnectBudget = 90000000;  // µs the upgraded sensor may take to come back

// Sensor stages of an upgrade.
const k32s stageSucceeded = 0;
const k32s stageApplyAgain = 2;

RoSensorClass* SensorOf(RoSensor sensor)
{
    return kCast(RoSensor, sensor);
}

kStatus SetUpgrading(RoSensor sensor, kBool upgrading)
{
    kCheck(RoSensor_LockState(sensor));
    SensorOf(sensor)->isUpgrading = upgrading;
    if (!upgrading)
        SensorOf(sensor)->isCancelled = kFALSE;
    return RoSensor_UnlockState(sensor);
}

// A local file loaded whole with the sensor's allocator, handed to the command, freed on every path.
template <class Command>
kStatus WithFile(RoSensor sensor, const kChar* path, Command&& command)
{
    kAlloc alloc = kObject_Alloc(sensor);
    kByte* data = kNULL;
    kSize size = 0;

    kCheck(kFile_Load(path, &data, &size, alloc));
    kStatus status = command(data, size);
    kAlloc_Free(alloc, data);
    return status;
}

struct UpgradeOutcome
{
    kBool complete = kFALSE;
    kBool succeeded = kFALSE;
    kBool applyAgain = kFALSE;
};

// One pass: a pause, the sensor's stage and progress, the progress handed to the callback. A failure of any
// step is the sensor restarting with its new firmware: complete and successful.
UpgradeOutcome PollOnce(RoSensor sensor, RoUpgradeFx onProgress, kPointer receiver)
{
    k32s stage = 0, progress = 0;

    kStatus status = kThread_Sleep(upgradePollPause);
    if (kSuccess(status))
        status = RoControl_GetUpgradeStatusEx(SensorOf(sensor)->control, &stage, &progress);
    if (kSuccess(status) && onProgress)
    {
        RoUpgradeFxArgs args = {(k64f)progress};
        status = onProgress(receiver, sensor, &args);
    }
    if (!kSuccess(status))
        return {kTRUE, kTRUE, kFALSE};
    return {(stage <= stageSucceeded || stage == stageApplyAgain) ? kTRUE : kFALSE,
            (stage == stageSucceeded) ? kTRUE : kFALSE, (stage == stageApplyAgain) ? kTRUE : kFALSE};
}
} // namespace

kStatus RoSensor_BeginUpgrade(RoSensor sensor, const kChar* packagePath)
{
    kCheck(SetUpgrading(sensor, kTRUE));

    kStatus status = WithFile(sensor, packagePath, [&](const kByte* data, kSize size) {
        return RoControl_BeginUpgrade(SensorOf(sensor)->control, data, size);
    });
    if (!kSuccess(status))
        RoSensor_EndUpgrade(sensor);
    return status;
}

kStatus RoSensor_EndUpgrade(RoSensor sensor)
{
    return SetUpgrading(sensor, kFALSE);
}

kStatus RoSensor_PostUpgrade(RoSensor sensor)
{
    kCheck(RoSensor_BeginReset(sensor));
    return RoSensor_WaitForReconnect(sensor, reconnectBudget);
}

kStatus RoSensor_Upgrade(RoSensor sensor, const kChar* packagePath, RoUpgradeFx onProgress, kPointer receiver)
{
    kTimer timer = SensorOf(sensor)->timer;
    UpgradeOutcome outcome;

    RoSensor_Flush(sensor);
    kCheck(RoSensor_EnableHealth(sensor, kFALSE));
    kCheck(kTimer_Start(timer, upgradeBudget));
    kCheck(RoSensor_BeginUpgrade(sensor, packagePath));

    do
        outcome = PollOnce(sensor, onProgress, receiver);
    while (!outcome.complete && !RoSensor_IsCancelled(sensor) && !kTimer_IsExpired(timer));

    kCheck(RoSensor_EndUpgrade(sensor));

    if (!outcome.complete)
        return kERROR_TIMEOUT;
    if (outcome.applyAgain)
        return kERROR_INCOMPLETE;
    if (!outcome.succeeded)
        return kERROR;
    return RoSensor_PostUpgrade(sensor);
}

kStatus RoSensor_Backup(RoSensor sensor, const kChar* destinationPath)
{
    kAlloc alloc = kObject_Alloc(sensor);
    kByte* data = kNULL;
    kSize size = 0;

    if (!RoSensor_IsReady(sensor))
        return kERROR_STATE;
    kCheck(RoControl_Backup(SensorOf(sensor)->control, &data, &size, alloc));
    kStatus status = kFile_Save(destinationPath, data, size);
    kAlloc_Free(alloc, data);
    return status;
}

kStatus RoSensor_Restore(RoSensor sensor, const kChar* sourcePath)
{
    if (!RoSensor_IsReady(sensor))
        return kERROR_STATE;
    kCheck(RoSensor_Invalidate(sensor));
    return WithFile(sensor, sourcePath, [&](const kByte* data, kSize size) {
        return RoControl_Restore(SensorOf(sensor)->control, data, size);
    });
}

kStatus RoSensor_RestoreDefaults(RoSensor sensor, kBool restoreAddress)
{
    if (!RoSensor_IsConnected(sensor))
        return kERROR_STATE;
    kCheck(RoSensor_Invalidate(sensor));
    kCheck(RoControl_RestoreFactory(SensorOf(sensor)->control, restoreAddress));
    kCheck(RoSensor_CacheInfo(sensor));
    kCheck(RoSensor_ReadConfig(sensor));
    return RoSensor_ReadTransform(sensor);
}
