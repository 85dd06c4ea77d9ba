// The sensor's command operations: those of the operation table, the begin/end pairs run together, the
// queries that never fail, and the members with rules of their own (file copy and existence, playback
// position, voltage, runtime variables, laser).
#include <RoRer/RoSensor.h>

#include <RoRer/RoState.h>

#include <Basis/Io/kFile.h>

#include <math.h>

namespace
{
// The state an operation asks for before anything else happens; StateHolds turns each value into
// its predicate.
enum class Needs
{
    None,
    Ready,
    Running,
    Normal,
    Responsive,
    Readable,
    // The one value that makes StateHolds refresh the sensor before it tests readiness.
    RefreshReady
};

// What an operation leaves stale in the caches once its command has succeeded; Drop carries it
// out.
enum class Drops
{
    Nothing,
    Info,
    All,
    AllThenSync
};

// One table row without its command. The macro below builds a static instance in each generated
// function, and Operate reads it; the name serves the log line alone.
struct Operation
{
    const kChar* name;
    Needs needs;
    kBool flush;
    Drops drops;
    const kChar* log;
};

// The destination that makes RoSensor_CopyFile stop a running sensor first.
const kChar* const liveJob = "_live.job";
const k64f maxCableLength24V = 25.0;  // metres
// The largest 32-bit unsigned value. A double holds it exactly, so the range test in
// RoSensor_SetVoltage is exact at the limit too.
const k64f maxCableLengthMm = 4294967295.0; // what the command's u32 of millimetres can carry

RoControl ControlOf(RoSensor sensor)
{
    return kCast(RoSensor, sensor)->control;
}

// Answers kOK or kERROR_STATE for the plain predicates. RefreshReady can also return the refresh's
// own failure, so a caller may see a status other than kERROR_STATE from this step.
kStatus StateHolds(RoSensor sensor, Needs needs)
{
    switch (needs)
    {
    case Needs::None:
        return kOK;
    case Needs::Ready:
        return RoSensor_IsReady(sensor) ? kOK : kERROR_STATE;
    case Needs::Running:
        return RoSensor_IsRunning(sensor) ? kOK : kERROR_STATE;
    case Needs::Normal:
        return RoSensor_IsNormal(sensor) ? kOK : kERROR_STATE;
    case Needs::Responsive:
        return RoSensor_IsResponsive(sensor) ? kOK : kERROR_STATE;
    case Needs::Readable:
        return RoSensor_IsReadable(sensor) ? kOK : kERROR_STATE;
    case Needs::RefreshReady:
        kCheck(RoSensor_Refresh(sensor));
        return RoSensor_IsReady(sensor) ? kOK : kERROR_STATE;
    }
    // Reached only by a value outside the enumerators, which is refused rather than let through.
    return kERROR_STATE;
}

kStatus Drop(RoSensor sensor, Drops drops)
{
    switch (drops)
    {
    case Drops::Nothing:
        return kOK;
    case Drops::Info:
        return RoSensor_InvalidateInfo(sensor);
    case Drops::All:
        return RoSensor_Invalidate(sensor);
    case Drops::AllThenSync:
        // Invalidation has to come first: the synchronisation that follows is meant to read the
        // configuration again, not to find it still marked valid.
        kCheck(RoSensor_Invalidate(sensor));
        return RoSensor_SyncConfig(sensor);
    }
    return kOK;
}

// Runs the steps in a fixed order: state, log, flush, command, drop. The first failure ends the
// sequence, so a refused state logs nothing and a failed flush sends no command. A failed command
// leaves Drop undone. Because the result of Drop is returned, a failure can also mean that the
// command went through and the cache step after it did not.
template <class Command>
kStatus Operate(RoSensor sensor, const Operation& operation, Command&& command)
{
    kCheck(StateHolds(sensor, operation.needs));
    if (operation.log)
        kLogf("%s: %s", operation.name, operation.log);
    if (operation.flush)
        kCheck(RoSensor_Flush(sensor));
    kCheck(command(ControlOf(sensor)));
    return Drop(sensor, operation.drops);
}

// Reads one value through a control getter and replaces a failure by the default. The default is
// returned explicitly rather than through value, so anything a failing command may have written
// there is discarded. RoSensor_InputSource, for instance, answers RO_INPUT_SOURCE_LIVE for a
// sensor that is not readable, which a caller cannot tell from a real live source.
template <class T>
T Query(RoSensor sensor, kStatus (*command)(RoControl, T*), T defaultValue)
{
    T value = defaultValue;

    if (!RoSensor_IsReadable(sensor) || !kSuccess(command(ControlOf(sensor), &value)))
        return defaultValue;
    return value;
}
} // namespace

// The command of the UploadFile row, so Operate has already checked the state and flushed when it
// runs. A source path that cannot be loaded therefore fails after the pending changes were
// written, but before the file command is sent.
kStatus xRoSensor_UploadFile(RoSensor sensor, RoControl control, const kChar* sourcePath, const kChar* destination)
{
    kAlloc alloc = kObject_Alloc(sensor);
    kByte* data = kNULL;
    kSize size = 0;

    kCheck(kFile_Load(sourcePath, &data, &size, alloc));
    // The status is kept instead of checked at once, so the loaded buffer is freed whether or not
    // the write succeeds.
    kStatus status = RoControl_WriteFile(control, destination, data, size);
    kAlloc_Free(alloc, data);
    return status;
}

// Turns a table row into a function. The row Trigger becomes RoSensor_Trigger, logs under the text
// "RoSensor_Trigger" and hands Operate a lambda that sends the command. The lambda captures by
// reference, which lets COMMAND use the row's parameters by name; it runs before Operate returns,
// so those references stay valid. The first parameter must be called sensor, since the body uses
// that name.
#define xRO_SENSOR_OPERATION(NAME, PARAMETERS, NEEDS, FLUSH, DROPS, LOG, COMMAND)                                  \
    kStatus RoSensor_##NAME PARAMETERS                                                                               \
    {                                                                                                                \
        static const Operation operation = {"RoSensor_" #NAME, Needs::NEEDS, FLUSH, Drops::DROPS, LOG};             \
        return Operate(sensor, operation, [&](RoControl control) { return COMMAND; });                              \
    }
RO_SENSOR_OPERATIONS(xRO_SENSOR_OPERATION)
#undef xRO_SENSOR_OPERATION

#define xRO_SENSOR_QUERY(NAME, TYPE, COMMAND, DEFAULT)                                                               \
    TYPE RoSensor_##NAME(RoSensor sensor)                                                                            \
    {                                                                                                                \
        return Query<TYPE>(sensor, COMMAND, DEFAULT);                                                                \
    }
RO_SENSOR_QUERIES(xRO_SENSOR_QUERY)
#undef xRO_SENSOR_QUERY

kStatus RoSensor_Align(RoSensor sensor)
{
    // When the begin step is refused or fails, the end command is not sent. The end step has no
    // state check of its own and drops all caches once it succeeds.
    kCheck(RoSensor_BeginAlign(sensor));
    kLogf("%s: %s", "RoSensor_Align", "MidAlign");
    return RoSensor_EndAlign(sensor);
}

// The begin step refreshes the sensor before testing that it is ready, unlike the other pairs
// here; the end step then drops the cached information.
kStatus RoSensor_ExposureAutoSet(RoSensor sensor, RoRole role)
{
    kCheck(RoSensor_BeginExposureAutoSet(sensor, role));
    return RoSensor_EndExposureAutoSet(sensor);
}

// Pending changes are flushed by the begin step, so the sensor starts with them in place. The end
// step drops just the information cache, whose run state is out of date by then.
kStatus RoSensor_Start(RoSensor sensor)
{
    kCheck(RoSensor_BeginStart(sensor));
    return RoSensor_EndStart(sensor);
}

// As RoSensor_Start, with the value passed unchanged to the begin command; no range is checked
// here.
kStatus RoSensor_ScheduledStart(RoSensor sensor, k64s value)
{
    kCheck(RoSensor_BeginScheduledStart(sensor, value));
    return RoSensor_EndScheduledStart(sensor);
}

// Asks only for a responsive sensor and flushes nothing, so pending changes stay pending across
// the begin step. The end step invalidates all caches, not just the information.
kStatus RoSensor_Stop(RoSensor sensor)
{
    kCheck(RoSensor_BeginStop(sensor));
    return RoSensor_EndStop(sensor);
}

// The begin step needs a ready sensor and flushes; the end step drops the information cache.
kStatus RoSensor_Snapshot(RoSensor sensor)
{
    kCheck(RoSensor_BeginSnapshot(sensor));
    return RoSensor_EndSnapshot(sensor);
}

// Sends the command without a state check. A result of 0 means either no variables or a failed
// command.
kSize RoSensor_GetRuntimeVariableCount(RoSensor sensor)
{
    kSize count = 0;

    return kSuccess(RoControl_RuntimeVariableCount(ControlOf(sensor), &count)) ? count : 0;
}

// Kept out of the operation table because of the conditional stop between flush and copy. Copying
// to "_live.job" on a running sensor stops it first; copying to another name leaves it running.
// Nothing here starts the sensor again, even when the copy fails.
kStatus RoSensor_CopyFile(RoSensor sensor, const kChar* source, const kChar* destination)
{
    if (!RoSensor_IsNormal(sensor))
        return kERROR_STATE;
    kCheck(RoSensor_Flush(sensor));
    // The live job is replaced only while the sensor is stopped.
    if (kStrEquals(destination, liveJob) && RoSensor_IsRunning(sensor))
        kCheck(RoSensor_Stop(sensor));
    kCheck(RoControl_CopyFile(ControlOf(sensor), source, destination));
    // Reached only after a successful copy. The caches are dropped before the synchronisation so
    // that the configuration is read anew, as for AllThenSync.
    kCheck(RoSensor_Invalidate(sensor));
    return RoSensor_SyncConfig(sensor);
}

// Lists the files afresh, then compares the name with the entries one by one, so the cost grows
// with the number of files on the sensor.
kBool RoSensor_FileExists(RoSensor sensor, const kChar* name)
{
    kChar entry[128];

    // The listing of every file, whatever listing was cached before.
    kStatus listed = RoSensor_CacheDirectoryList(sensor, "", "", kTRUE);
    if (!kSuccess(listed))
        return (kBool)listed;
    // The count and the name lookups below pass the same filter arguments as the listing above, so
    // the indices refer to that listing.
    kSize count = RoSensor_DirectoryFileCount(sensor, "", "", kTRUE);
    for (kSize i = 0; i < count; ++i)
    {
        kStatus status = RoSensor_DirectoryFileNameAt(sensor, "", "", kTRUE, i, entry, sizeof(entry));
        if (!kSuccess(status))
            return (kBool)status;
        if (kStrEquals(entry, name))
            return kTRUE;
    }
    // No entry matched, or the listing was empty.
    return kFALSE;
}

// An unreadable sensor and a failed command both give kERROR, so the caller cannot tell them apart
// and the command's own status is not passed on.
kStatus RoSensor_PlaybackPosition(RoSensor sensor, kSize* position, kSize* count)
{
    if (!RoSensor_IsReadable(sensor) || !kSuccess(RoControl_PlaybackPosition(ControlOf(sensor), position, count)))
        return kERROR;
    return kOK;
}

// Arguments are checked before the state, so a bad length gives kERROR_PARAMETER even on a sensor
// that is not ready. A length of 12.3456 metres is sent as 12345 millimetres.
kStatus RoSensor_SetVoltage(RoSensor sensor, RoVoltageSetting voltage, k64f cableLength)
{
    if (voltage != RO_VOLTAGE_48 && voltage != RO_VOLTAGE_24)
        return kERROR_PARAMETER;
    // At 24 volts the limit is inclusive: 25.0 metres passes and 25.1 is refused. The test is
    // written as a negated range because comparisons with NaN are false, so the negation refuses
    // NaN as well.
    if (voltage == RO_VOLTAGE_24 && !(cableLength >= 0 && cableLength <= maxCableLength24V))
        return kERROR_PARAMETER;
    // Any voltage: a length whose millimetres the command cannot carry (negative, NaN, too large) is refused
    // rather than converted into an arbitrary number.
    k64f millimetres = trunc(1000.0 * cableLength);
    if (!(millimetres >= 0 && millimetres <= maxCableLengthMm))
        return kERROR_PARAMETER;
    if (!RoSensor_IsReady(sensor))
        return kERROR_STATE;
    kCheck(RoSensor_Flush(sensor));
    kCheck(RoControl_SetVoltage(ControlOf(sensor), voltage, (k32u)millimetres));
    return RoSensor_Invalidate(sensor);
}

// An unreadable sensor gives kERROR_COMMAND here, not kERROR_STATE. The cable length may be null
// when only the voltage is wanted.
kStatus RoSensor_GetVoltage(RoSensor sensor, RoVoltageSetting* voltage, k64f* cableLength)
{
    k32u millimetres = 0;

    if (!RoSensor_IsReadable(sensor))
        return kERROR_COMMAND;
    kCheck(RoControl_GetVoltage(ControlOf(sensor), voltage, &millimetres));
    if (cableLength)
        *cableLength = millimetres / 1000.0;
    return kOK;
}

// A null array is refused even for a length of zero. No state is checked, nothing is flushed and
// no cache is dropped; index and length go to the command as given.
kStatus RoSensor_SetRuntimeVariables(RoSensor sensor, kSize startIndex, kSize length, const k32s* values)
{
    if (!values)
        return kERROR_PARAMETER;
    return RoControl_SetRuntimeVariables(ControlOf(sensor), startIndex, length, values);
}

// The caller's array must have room for length values; the range is passed on unchecked.
kStatus RoSensor_GetRuntimeVariables(RoSensor sensor, kSize startIndex, kSize length, k32s* values)
{
    if (!values)
        return kERROR_PARAMETER;
    return RoControl_GetRuntimeVariables(ControlOf(sensor), startIndex, length, values);
}

kStatus RoSensor_GetRuntimeVariableAt(RoSensor sensor, kSize index, k32s* value)
{
    if (!value)
        return kERROR_PARAMETER;
    // The single value serves as an array of one element, so index 3 becomes the range that starts
    // at 3 with length 1.
    return RoSensor_GetRuntimeVariables(sensor, index, 1, value);
}

// Sends the command without a state check or a flush. The result is kOK in every case, so it says
// that the command was issued, not that it was accepted.
kStatus RoSensor_SetLaserState(RoSensor sensor, k8u enable)
{
    RoControl_SetLaserState(ControlOf(sensor), (kBool)enable);
    return kOK;
}
