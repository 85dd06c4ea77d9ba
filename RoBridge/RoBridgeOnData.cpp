// The bridge's data handler: one call per frame on the SDK's data thread. A first pass reads the stamp and
// the measurement results and decides whether the frame is OK or NG and whether it is uploaded; only then
// are the frame's files built in memory and handed to the upload service, in a second pass and a closing
// phase. The bridge lock is taken only for short copies and updates, never while a file is built.
#include <RoBridge/RoBridgeFrame.h>
#include <RoBridge/RoBridgeLocked.h>
#include <RoBridge/RoBridgeRec.h>
#include <RoBridge/RoBridgeUtils.h>
#include <RoBridge/SensorService.h>

#include <RoRer/Messages/RoMessages.h>
#include <RoRer/RoRer.h>

#include <cstdio>

namespace
{
constexpr const kChar* kJobMissing = "Job not retrieved, reconnect to sensor.";
constexpr const kChar* kModelMissing = "Model not retrieved, reconnect to sensor.";
constexpr const kChar* kRecNotSaved = "Job not retrieved, rec file not saved.";

using ProcessTime = k64s RoBridgeDashboard::*;

// Everything one frame builds; what is still held when the frame ends is released with it.
struct Frame
{
    Frame(RoBridge* owner, RoDataSet set) : bridge(owner), dataset(set) {}
    ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    RoBridge* bridge;
    RoDataSet dataset;
    RoBridgeCfg cfg{};
    RoBridgeSensorSnapshotRef sensor;

    k32u frameNumber = 0; // the stamp's frame index, upper 32 bits dropped
    k64u stampTime = 0;
    k64s encoder = 0;
    k64s encoderAtZ = 0;
    k32u measurementCount = 0;
    k32u failedMeasurementCount = 0;
    RoDecision uploadMeasurementIdDecision = RO_DECISION_PASS;
    RoDecision failedMeasurementIdDecision = RO_DECISION_PASS;
    RoDecision failedMeasurementTotalDecision = RO_DECISION_PASS;
    kText64 uploadMeasurementPrefix = "";
    bool uploadFiles = false;
    bool uploadPicture = false;
    kBool gridPresent = kFALSE;
    k32u surfaceCount = 0; // uniform surfaces seen in the second pass

    MsgList msgs;
    bool recording = false; // the recording's buffer and information exist
    RsReplayBuffer recBuffer = kNULL;
    RsReplayInfo recInfo = kNULL;
    kMemory recMemory = kNULL;
    kXml measurementXml = kNULL;
    kMemory csvMemory = kNULL;
    kSerializer csvSerializer = kNULL;
};

Frame::~Frame()
{
    kObject_Destroy(recBuffer);
    kObject_Destroy(recInfo);
    kObject_Destroy(recMemory);
    msgs.Release();
    kObject_Destroy(measurementXml);
    kObject_Destroy(csvSerializer);
    kObject_Destroy(csvMemory);
}

// Calls visit(stamp) for every stamp of a stamp message; stops at the first failure.
template <typename Visit>
kStatus ForEachStamp(RoStampMsg message, Visit visit)
{
    for (kSize i = 0; i < RoStampMsg_Count(message); ++i)
        kCheck(visit(*RoStampMsg_At(message, i)));
    return kOK;
}

// Calls visit(id, item) for every result of a measurement message; stops at the first failure.
template <typename Visit>
kStatus ForEachResult(RoMeasurementMsg message, Visit visit)
{
    if (!xRoMeasurementMsg_CastRaw(message)->measurements)
        return kOK;
    k16u id = RoMeasurementMsg_Id(message);
    for (kSize i = 0; i < RoMeasurementMsg_Count(message); ++i)
        kCheck(visit(id, *RoMeasurementMsg_At(message, i)));
    return kOK;
}

void TakeStamp(Frame& f, const RoStamp& stamp)
{
    f.frameNumber = (k32u)stamp.frameIndex;
    f.stampTime = stamp.timestamp;
    f.encoder = stamp.encoder;
    f.encoderAtZ = stamp.encoderAtZ;
}

void WriteProcessTime(RoBridge* bridge, ProcessTime field, kDateTime start)
{
    k64s elapsed = kDateTime_Now() - start;
    RoBridge_Locked(bridge, [&] {
        bridge->dashboard.*field = elapsed;
        return kOK;
    });
}

kStatus FirstPass(Frame& f)
{
    for (kSize i = 0; i < RoDataSet_Count(f.dataset); ++i)
    {
        kObject message = RoDataSet_At(f.dataset, i);
        switch (RoBridge_FrameMessageType(message))
        {
        case RO_DATA_MESSAGE_TYPE_STAMP:
            ForEachStamp(message, [&](const RoStamp& stamp) {
                TakeStamp(f, stamp);
                return kOK;
            });
            break;
        case RO_DATA_MESSAGE_TYPE_MEASUREMENT:
            kCheck(ForEachResult(message, [&](k16u id, const RoMeasurementData& item) {
                kCheck(RoBridge_OnMeasurement(f.bridge, id, item.value, (k8u)item.decision));
                f.measurementCount++;
                if (item.decision == RO_DECISION_FAIL)
                    f.failedMeasurementCount++;
                if (id == f.cfg.ftpUploadMeasurementId)
                    f.uploadMeasurementIdDecision = item.decision;
                if (id == f.cfg.ftpMeasurementFailedId)
                    f.failedMeasurementIdDecision = item.decision;
                if (f.cfg.ftpUploadFileNamePrefixMeasurement && id == f.cfg.ftpUploadFileNamePrefixMeasurementId)
                    snprintf(f.uploadMeasurementPrefix, sizeof(f.uploadMeasurementPrefix), "%.lf", item.value);
                return kOK;
            }));
            break;
        default:
            break;
        }
    }
    return kOK;
}

// Rules 0 to 2, the same values in the NG and the upload rule: any result failed, all failed, the given
// one failed. Other values never hold.
bool FailureRuleHolds(k32s rule, const Frame& f, RoDecision idDecision)
{
    switch (rule)
    {
    case FTP_MEASUREMENT_FAIL_RULE_ANY_MEASUREMENT_FAILED:
        return f.failedMeasurementCount > 0;
    case FTP_MEASUREMENT_FAIL_RULE_ALL_MEASUREMENT_FAILED:
        return f.measurementCount > 0 && f.measurementCount == f.failedMeasurementCount;
    case FTP_MEASUREMENT_FAIL_RULE_SPECIFIC_MEASUREMENT_FAILED:
        return f.measurementCount > 0 && idDecision == RO_DECISION_FAIL;
    default:
        return false;
    }
}

void Decide(Frame& f)
{
    if (FailureRuleHolds(f.cfg.ftpMeasurementFailedRule, f, f.failedMeasurementIdDecision))
        f.failedMeasurementTotalDecision = RO_DECISION_FAIL;

    if (f.cfg.ftpEnable)
        f.uploadFiles = f.cfg.ftpUploadRule == FTP_UPLOAD_ALWAYS ||
                        FailureRuleHolds(f.cfg.ftpUploadRule, f, f.uploadMeasurementIdDecision);
}

kStatus Prepare(Frame& f)
{
    RoBridge_Locked(f.bridge, [&] {
        f.bridge->dashboard.ftpUploadRuleMetCount++;
        return kOK;
    });
    if (f.cfg.ftpUploadMeasurement)
    {
        if (f.cfg.ftpUploadMeasurementFormat & FTP_UPLOAD_MEASUREMENT_FORMAT_XML)
            Measurement_SaveStart(&f.measurementXml);
        if (f.cfg.ftpUploadMeasurementFormat & FTP_UPLOAD_MEASUREMENT_FORMAT_CSV)
            Measurement_SaveCsvStart(&f.csvMemory, &f.csvSerializer);
    }
    if (f.cfg.ftpUploadRec)
    {
        kCheck(kMemory_Construct(&f.recMemory, kNULL));
        f.sensor = SensorService_SensorSnapshot(f.bridge->sensorService);
        if (f.sensor->liveJobSize() == 0)
            RoBridgeLogOperator("%s", kJobMissing);
        else if (!f.sensor->sensorModel[0])
            RoBridgeLogOperator("%s", kModelMissing);
        kCheck(RoBridge_CreateRec(*f.sensor, &f.recBuffer, &f.recInfo));
        f.recording = true;
    }
    f.uploadPicture = f.cfg.ftpUploadPic;
    f.gridPresent = GridPresent(f.dataset);
    return kOK;
}

kStatus HandOver(Frame& f, const kChar* kind, const kChar* extension, kMemory memory)
{
    kText256 name;
    OnData_RemoteFilePath(&f.cfg, f.frameNumber, f.stampTime, f.failedMeasurementTotalDecision,
                          f.uploadMeasurementPrefix, kind, extension, name);
    return RoBridge_OnMemory(f.bridge, name, memory, f.cfg.suppressLog);
}

// The picture of the frame's k-th uniform surface. A second surface's picture must not overwrite the
// first on the server, so from the second on the kind carries the surface's number.
kStatus Picture(Frame& f, RoSurfaceMsg surface, k32u k)
{
    using Writer = kStatus (*)(RoSurfaceMsg, kBool, kBool, const kChar*, kMemory*, kBool, k64f, k64f);
    Writer writer = kNULL;
    const kChar* extension = "";
    switch (f.cfg.ftpUploadPicFormat)
    {
    case FTP_UPLOAD_PIC_FORMAT_BMP:
        writer = SurfaceBitmap_Save;
        extension = ".bmp";
        break;
    case FTP_UPLOAD_PIC_FORMAT_PNG:
        writer = SurfacePNG_Save;
        extension = ".png";
        break;
    default:
        return kOK;
    }
    kText64 kind = "surface_height_picture";
    if (k > 1)
        snprintf(kind, sizeof(kind), "surface_height_picture_%u", k);

    kMemory memory = kNULL;
    if (!kSuccess(writer(surface, kTRUE, kTRUE, "", &memory, f.cfg.autoColorScale, f.cfg.manualColorScaleMax,
                         f.cfg.manualColorScaleMin)))
        return kOK; // a picture that cannot be made is left out
    return HandOver(f, kind, extension, memory);
}

kStatus Surface(Frame& f, RoSurfaceMsg surface)
{
    if (f.recording)
    {
        kDateTime start = kDateTime_Now();
        kCheck(RoBridge_AddMsgToMap(surface, &f.msgs, f.gridPresent));
        WriteProcessTime(f.bridge, &RoBridgeDashboard::processTime7, start);
    }
    ++f.surfaceCount;
    if (f.uploadPicture && f.stampTime != 0)
        kCheck(Picture(f, surface, f.surfaceCount));
    return kOK;
}

kStatus SecondPass(Frame& f)
{
    for (kSize i = 0; i < RoDataSet_Count(f.dataset); ++i)
    {
        kObject message = RoDataSet_At(f.dataset, i);
        kDateTime start = kDateTime_Now();
        switch (RoBridge_FrameMessageType(message))
        {
        case RO_DATA_MESSAGE_TYPE_STAMP:
            kCheck(ForEachStamp(message, [&](const RoStamp& stamp) {
                TakeStamp(f, stamp);
                return RoBridge_OnStamp(f.bridge, &stamp);
            }));
            WriteProcessTime(f.bridge, &RoBridgeDashboard::processTime3, start);
            break;
        case RO_DATA_MESSAGE_TYPE_PROFILE:
        case RO_DATA_MESSAGE_TYPE_PROFILE_INTENSITY:
        case RO_DATA_MESSAGE_TYPE_RESAMPLED_PROFILE:
        case RO_DATA_MESSAGE_TYPE_SURFACE_INTENSITY:
        case RO_DATA_MESSAGE_TYPE_SURFACE_POINT_CLOUD:
            if (f.recording)
                kCheck(RoBridge_AddMsgToMap(message, &f.msgs, f.gridPresent));
            break;
        case RO_DATA_MESSAGE_TYPE_SURFACE:
            kCheck(Surface(f, message));
            WriteProcessTime(f.bridge, &RoBridgeDashboard::processTime2, start);
            break;
        case RO_DATA_MESSAGE_TYPE_MEASUREMENT:
            ForEachResult(message, [&](k16u id, const RoMeasurementData& item) {
                Measurement_Save(f.measurementXml, id, item.value, (k8u)item.decision);
                Measurement_SaveCsv(f.csvSerializer, id, item.value, (k8u)item.decision);
                return kOK;
            });
            break;
        default:
            break;
        }
    }
    return kOK;
}

// Without a live job nothing is written, and the empty recording is still uploaded: a reader downstream
// may expect one recording per frame.
kStatus CloseRecording(Frame& f)
{
    if (f.sensor->liveJobSize() == 0)
        kLogf("%s", kRecNotSaved);
    else
    {
        kCheck(RoBridge_SplitMsgs(*f.sensor, &f.msgs, f.recBuffer));
        k32s streamCount = (k32s)f.msgs.entries.size();
        kCheck(RoBridge_AddMsgsToRec(&f.msgs, f.frameNumber, f.stampTime, f.encoder, f.encoderAtZ, f.recBuffer,
                                     f.recInfo));
        kCheck(RoBridge_SaveRec(f.recBuffer, f.recInfo, f.recMemory, streamCount, kNULL));
    }
    kMemory rec = f.recMemory;
    f.recMemory = kNULL;
    return HandOver(f, "data", ".rec", rec);
}

kStatus Close(Frame& f)
{
    if (f.recording)
        kCheck(CloseRecording(f));
    if (f.measurementXml)
    {
        kMemory xml = kNULL;
        if (kSuccess(Measurement_SaveStop(f.measurementXml, kTRUE, "", &xml)))
        {
            f.measurementXml = kNULL; // released by the writer
            kCheck(HandOver(f, "measurement", ".xml", xml));
        }
    }
    if (f.csvMemory)
    {
        kStatus status = Measurement_SaveCsvStop("", &f.csvMemory);
        kObject_Destroy(f.csvSerializer); // every line is already in the memory
        f.csvSerializer = kNULL;
        if (kSuccess(status))
        {
            kMemory csv = f.csvMemory;
            f.csvMemory = kNULL;
            kCheck(HandOver(f, "measurement", ".csv", csv));
        }
    }
    if (f.measurementCount > 0)
        kCheck(RoBridge_MeasurementDataPost(f.bridge, &f.bridge->measurementData));
    return kOK;
}

// Steps 2 to 7; the first failure ends the frame's work.
kStatus Handle(Frame& f)
{
    kCheck(FirstPass(f));
    Decide(f);

    kDateTime start = kDateTime_Now();
    if (f.uploadFiles)
        kCheck(Prepare(f));
    WriteProcessTime(f.bridge, &RoBridgeDashboard::processTime4, start);

    start = kDateTime_Now();
    kCheck(SecondPass(f));
    WriteProcessTime(f.bridge, &RoBridgeDashboard::processTime5, start);

    if (f.uploadFiles && f.stampTime != 0)
    {
        start = kDateTime_Now();
        kCheck(Close(f));
        WriteProcessTime(f.bridge, &RoBridgeDashboard::processTime6, start);
    }
    return kOK;
}
} // namespace

kStatus onData(kPointer ctx, RoSensor, kObject dataset)
{
    RoBridge* bridge = (RoBridge*)ctx;
    kDateTime start = kDateTime_Now();
    if (bridge && dataset && kObject_Is(dataset, kTypeOf(RoDataSet)))
    {
        Frame frame(bridge, dataset);
        if (kSuccess(RoBridge_CopyConfig(bridge, &frame.cfg)))
            Handle(frame);
    }
    if (bridge)
        WriteProcessTime(bridge, &RoBridgeDashboard::processTime1, start);
    RoDestroy(dataset);
    return kOK;
}
