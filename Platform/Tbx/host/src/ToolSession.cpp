// A tool instance driven as the tool kit drives it.
#include <TbxHost/ToolSession.h>

#include "LogCapture.h"
#include "Messages.h"
#include "ParamText.h"

#include <BasisTest/kTestAlloc.h>
#include <TbxKit/Kit.h>

#include <algorithm>

namespace TbxHost
{
using namespace TbxKit;

namespace
{
// The virtual methods are reached through the type, so those that need no instance, such as
// VIsVisible, can be called before the tool exists.
TbxToolVTable* VTableOf(kType type)
{
    return (TbxToolVTable*)kType_VTable(type);
}

// Keeps the first failure of a sequence of steps that all run.
void Keep(kStatus& first, kStatus status)
{
    if (kSuccess(first) && !kSuccess(status))
        first = status;
}

// Sources are added in the order of the setup. On failure *info may already hold a partly filled
// object, which belongs to the caller; Prepare passes a session member, so the session frees it.
kStatus BuildSensorInfo(const SensorSetup& sensor, TbxSensorInfo* info)
{
    kCheck(NewSensorInfo(info));
    for (const SourceInfo& source : sensor)
    {
        DataInfoModel model;
        model.type = source.type;
        model.scale = source.scale;
        model.region = source.region;
        model.hasIntensity = source.hasIntensity;
        kCheck(AddDataSource(*info, model));
    }
    return kOK;
}

// Describes a source by its own data, where BuildSensorInfo describes what the sensor declares.
// For sources other than surfaces, scale and intensity come from the profile that
// GeometryProfileOf picks.
DataInfoModel DataInfoOf(const SourceData& source)
{
    bool surface = source.type == TBX_DATA_TYPE_SURFACE || source.type == TBX_DATA_TYPE_RAW_SURFACE;
    DataInfoModel info;

    info.type = source.type;
    info.scale = surface ? source.surface.scale : GeometryProfileOf(source).scale;
    info.region = RegionOf(source);
    info.hasIntensity = surface ? !source.surface.intensity.empty() : !GeometryProfileOf(source).intensity.empty();
    return info;
}

// A message that comes with the source is shared, otherwise one is made from the data.
// MakeInputMessage does not support raw surfaces, so a source of that type has to bring its
// message.
kStatus BuildInputItem(const SourceData& source, TbxInputItem* item)
{
    bool surface = source.type == TBX_DATA_TYPE_SURFACE || source.type == TBX_DATA_TYPE_RAW_SURFACE;
    kObject message = kNULL;

    if (source.message)
        message = Ref::Share(source.message).Release();
    else
        kCheck(MakeInputMessage(source, &message));
    // Both branches leave one reference for this function to own. Holding it here releases it if
    // the item cannot be created; later it moves into the item.
    Ref heldMessage(message);

    kCheck(NewInputItem(DataInfoOf(source), item));
    InputItemModel& model = ModelOf<InputItemModel>(*item);
    model.offset = surface ? source.surface.offset : GeometryProfileOf(source).offset;
    model.message = std::move(heldMessage);
    return kOK;
}

kStatus BuildFeature(const FeatureData& data, TbxFeature* feature)
{
    kCheck(Create<FeatureModel>(feature, kNULL));
    FeatureModel& model = ModelOf<FeatureModel>(*feature);

    model.type = data.type;
    model.frame = {data.position, data.orientation};
    model.normal = data.normal;
    model.distance = data.distance;
    model.radius = data.radius;
    return kOK;
}

// Lays out a frame as the input of a tool that reads the given source. The input is handed to the
// caller's reference as soon as it exists, so an early return leaves a partly filled input that
// the reference releases.
kStatus BuildInput(const Frame& frame, k32s source, Ref& input)
{
    TbxToolInput created = kNULL;

    kCheck(NewToolInput(source, &created));
    input.Reset(created);
    ToolInputModel& model = ModelOf<ToolInputModel>(created);

    for (const auto& [number, data] : frame.sources)
    {
        TbxInputItem item = kNULL;

        // Source numbers are positions in the item list the new input came with; a number outside
        // it is refused before it is used as an index. Items without a source in the frame are
        // left as they were.
        if (number < 0 || number >= (k32s)model.items.size())
            return kERROR_PARAMETER;
        kCheck(BuildInputItem(data, &item));
        model.items[(size_t)number].Reset(item);
    }
    model.anchor = frame.anchor;

    for (const std::optional<FeatureData>& data : frame.features)
    {
        TbxFeature feature = kNULL;

        // A feature that is absent still adds a null entry, so that later features keep their
        // position.
        if (data)
            kCheck(BuildFeature(*data, &feature));
        model.features.emplace_back(feature);
    }
    return kOK;
}

// Copies the parts into the record, which is read after Process has released the output that owns
// the graphic.
GraphicRecord RecordGraphic(TbxGraphic graphic)
{
    const GraphicModel& model = ModelOf<GraphicModel>(graphic);
    GraphicRecord record;

    for (const Ref& part : model.lineSets)
        record.lineSets.push_back(ModelOf<LineSetModel>(part.Get()));
    for (const Ref& part : model.pointSets)
        record.pointSets.push_back(ModelOf<PointSetModel>(part.Get()));
    for (const Ref& part : model.planes)
        record.planes.push_back(ModelOf<GraphicPlaneModel>(part.Get()));
    for (const Ref& part : model.labels)
        record.labels.push_back(ModelOf<LabelModel>(part.Get()));
    return record;
}

// Lists measurements, then features, then data outputs. The index is the size of the list before
// the entry is added, so it runs on across the kinds: with 2 measurements, 1 feature and 1 data
// output, the data output has index 3. RecordOutputs and Process rely on this order.
std::vector<OutputCfgRecord> RecordOutputConfig(const ToolCfgModel& config)
{
    std::vector<OutputCfgRecord> outputs;

    for (const Ref& item : config.measurements)
    {
        const MeasurementCfgModel& m = ModelOf<MeasurementCfgModel>(item.Get());
        outputs.push_back({outputs.size(), OutputKind::Measurement, m.type, m.name, m.enabled, TBX_DATA_TYPE_MEASUREMENT});
    }
    for (const Ref& item : config.features)
    {
        // A feature's data type is found by adding its feature type to that of a point, so the two
        // enumerations must list the features in the same order.
        const FeatureCfgModel& f = ModelOf<FeatureCfgModel>(item.Get());
        outputs.push_back({outputs.size(), OutputKind::Feature, f.type, f.name, f.enabled,
                           TBX_DATA_TYPE_POINT_FEATURE + (TbxDataType)f.featureType});
    }
    for (const Ref& item : config.dataOutputs)
    {
        const DataOutputCfgModel& d = ModelOf<DataOutputCfgModel>(item.Get());
        outputs.push_back({outputs.size(), OutputKind::DataOutput, d.type, d.name, d.enabled, d.dataType});
    }
    return outputs;
}

// What the tool wrote into the output, laid out as the output was when the frame started.
void RecordOutputs(const ToolOutputModel& output, FrameRecord& record)
{
    // The configuration is the one the output refers to, so that names and slots belong together.
    std::vector<OutputCfgRecord> configs = RecordOutputConfig(ModelOf<ToolCfgModel>(output.config.Get()));
    // Positions in the combined list turn into positions within a kind by subtracting where the
    // kind starts. With 2 measurements, 1 feature and 1 data output, firstFeature is 2, firstData
    // is 3 and total is 4, so entry 3 is data[0].
    kSize firstFeature = output.measurementCount;
    kSize firstData = output.measurementCount + output.featureCount;
    kSize total = firstData + output.dataOutputCount;

    for (kSize i = 0; i < total && i < configs.size(); ++i)
    {
        OutputRecord out;
        out.config = configs[i];

        if (i < firstFeature)
        {
            const MeasurementSlot& slot = output.results[i];
            out.written = slot.written;
            out.value = slot.value;
            out.decision = slot.decision;
            // If the tool has a message for the measurement, the values in it replace those of the
            // slot; written keeps what the slot says.
            if (slot.message)
                ReadMeasurementMessage(slot.message.Get(), out);
        }
        else if (i < firstData)
        {
            out.feature = ModelOf<FeatureModel>(output.features[i - firstFeature].Get());
            out.written = out.feature.written;
        }
        else if (const Ref& message = output.data[i - firstData])
        {
            out.written = true;
            ReadDataMessage(message.Get(), out.data);
        }
        // Renderings use the combined position, not the position within a kind.
        if (output.renderings[i])
            out.rendering = RecordGraphic(output.renderings[i].Get());
        record.outputs.push_back(std::move(out));
    }
    for (const Ref& diagnostic : output.diagnostics)
    {
        // Each diagnostic adds one entry to both lists, so the same index in diagnostics and
        // charts means the same message. A null diagnostic has an empty name.
        record.diagnostics.push_back(diagnostic ? kType_Name(kObject_Type(diagnostic.Get())) : "");
        record.charts.push_back(ReadChart(diagnostic.Get()));
    }
}
// Replaces the outputs of one kind with the stored ones of that kind, in order.
template <typename Add, typename SetName, typename SetEnabled>
kStatus ReplaceOutputs(TbxToolCfg config, const ConfigRecord& stored, OutputKind kind, kSize (*count)(TbxToolCfg),
                       kStatus (*remove)(TbxToolCfg, kSize), Add add, SetName setName, SetEnabled setEnabled,
                       std::string& error)
{
    // Removing from the end means that no remaining output changes its position during the loop.
    while (count(config) > 0)
        kCheck(remove(config, count(config) - 1));
    for (const OutputCfgRecord& output : stored.outputs)
    {
        kObject added = kNULL;

        if (output.kind != kind)
            continue;
        // Adding, naming and enabling happen in this order for one output at a time, and the first
        // refusal ends the work. Outputs replaced by then stay replaced; OpenStored drops the
        // whole session in that case.
        if (!kSuccess(add(config, output.type.c_str(), &added)) || !kSuccess(setName(added, output.name.c_str())) ||
            !kSuccess(setEnabled(added, output.enabled ? kTRUE : kFALSE)))
        {
            error = "the configuration refuses the output '" + output.name + "' of type '" + output.type + "'";
            return kERROR_PARAMETER;
        }
    }
    return kOK;
}

// Puts stored values into a configuration that Prepare has just made. Parameters come first, then
// the outputs of each kind. The tool is not called here; OpenStored runs the update afterwards.
kStatus ApplyStoredConfig(TbxToolCfg config, const ConfigRecord& stored, std::string& error)
{
    ModelOf<ToolCfgModel>(config).source = stored.source;

    for (const ParamRecord& record : stored.params)
    {
        ParamModel* param = TBX_MODEL(ParamModel, TbxParams_Find(TbxToolCfg_Parameters(config), record.name.c_str()));

        // Stored parameters that the tool does not have are skipped, and parameters without a
        // stored value keep the one they have.
        if (!param)
            continue;
        // Limits and options are not checked, so a stored value outside them is still applied.
        // Text of the wrong form is an error. The value is parsed in place, which is acceptable
        // because the caller discards the configuration on failure.
        if (!ParseParamValue(ModelOf<ParamInfoModel>(param->editableInfo.Get()), record.value, param->value, error,
                             false))
        {
            error = record.name + ": " + error;
            return kERROR_PARAMETER;
        }
    }

    kCheck(ReplaceOutputs(config, stored, OutputKind::Measurement, TbxToolCfg_MeasurementCount,
                          TbxToolCfg_RemoveMeasurement, TbxToolCfg_AddMeasurement, TbxMeasurementCfg_SetName,
                          TbxMeasurementCfg_SetEnabled, error));
    kCheck(ReplaceOutputs(config, stored, OutputKind::Feature, TbxToolCfg_FeatureCount, TbxToolCfg_RemoveFeature,
                          TbxToolCfg_AddFeature, TbxFeatureCfg_SetName, TbxFeatureCfg_SetEnabled, error));
    return ReplaceOutputs(config, stored, OutputKind::DataOutput, TbxToolCfg_ToolDataOutputCount,
                          TbxToolCfg_RemoveToolDataOutput, TbxToolCfg_AddToolDataOutput, TbxToolDataOutputCfg_SetName,
                          TbxToolDataOutputCfg_SetEnabled, error);
}
} // namespace

// Gives callers outside this session code the same input that Process builds. The caller owns
// *input, which is set on success only.
kStatus NewFrameInput(const Frame& frame, k32s source, TbxToolInput* input)
{
    Ref created;

    kCheck(BuildInput(frame, source, created));
    *input = created.Release();
    return kOK;
}

// Returns the first parameter with that name, or null. The pointer refers into the record's own
// list and becomes invalid when that list changes; the same holds for the two Output lookups
// below.
const ParamRecord* ConfigRecord::Param(const std::string& name) const
{
    auto it = std::find_if(params.begin(), params.end(), [&](const ParamRecord& p) { return p.name == name; });
    return it == params.end() ? nullptr : &*it;
}

const OutputCfgRecord* ConfigRecord::Output(const std::string& name) const
{
    auto it = std::find_if(outputs.begin(), outputs.end(), [&](const OutputCfgRecord& o) { return o.name == name; });
    return it == outputs.end() ? nullptr : &*it;
}

const OutputRecord* FrameRecord::Output(const std::string& name) const
{
    auto it = std::find_if(outputs.begin(), outputs.end(), [&](const OutputRecord& o) { return o.config.name == name; });
    return it == outputs.end() ? nullptr : &*it;
}

// Shared first part of Open and OpenStored: description, sensor, visibility, empty configuration,
// then the tool itself. Each object goes into the session as it is made, so a failure at a later
// step frees the earlier ones through the destructor.
kStatus ToolSession::Prepare(const Plugin& plugin, const SensorSetup& sensor, std::unique_ptr<ToolSession>& session,
                             std::string& error)
{
    std::unique_ptr<ToolSession> opened(new ToolSession());
    TbxToolVTable* vTable = VTableOf(plugin.ToolType());
    // Declared after opened and so destroyed before it, which keeps the log alive as long as the
    // scope points to it. Moving the session to the caller does not move the log, since the object
    // stays where it is on the heap.
    LogCapture capture(opened->log);

    // The session keeps a plain pointer, so the plug-in has to outlive it.
    opened->plugin = &plugin;
    opened->typeName = plugin.ToolName();

    kStatus status = plugin.Describe(&opened->info);
    if (!kSuccess(status))
    {
        error = std::string("VDescribe failed: ") + kStatus_Name(status);
        return status;
    }

    kCheck(BuildSensorInfo(sensor, &opened->sensorInfo));
    TbxToolEnv env = {opened->sensorInfo};
    // Visibility is just recorded. A tool that does not want to be shown for this sensor is still
    // constructed.
    opened->visible = vTable->VIsVisible(&env) == kTRUE;

    kCheck(NewToolCfg(opened->info, &opened->config));
    // The tool gets an allocator of its own, which ReleaseLocked later asks for blocks that are
    // still live.
    kCheck(kTestAlloc_Construct(&opened->toolAlloc, 0));
    status = ConstructTool(&opened->tool, plugin.ToolType(), opened->config, opened->sensorInfo, opened->toolAlloc);
    if (!kSuccess(status))
    {
        error = std::string("VInit failed: ") + kStatus_Name(status);
        return status;
    }
    session = std::move(opened);
    return kOK;
}

// Opens a session with the configuration the tool itself proposes. A tool method that fails here
// does not make Open fail: the session is returned and the first failure is kept in configStatus,
// so the caller has to look at both.
kStatus ToolSession::Open(const Plugin& plugin, const SensorSetup& sensor, std::unique_ptr<ToolSession>& session,
                          std::string& error)
{
    std::unique_ptr<ToolSession> opened;
    kCheck(Prepare(plugin, sensor, opened, error));

    // The new configuration, filled by the tool, then the first update.
    TbxToolVTable* vTable = VTableOf(plugin.ToolType());
    LogCapture capture(opened->log);
    ToolCfgModel& config = ModelOf<ToolCfgModel>(opened->config);
    // The tool's own step comes first, because the loops that follow visit the outputs the
    // configuration holds after it. They fill in measurements, features and data outputs one by
    // one, and the update runs last on the finished configuration.
    kStatus configStatus = vTable->VNewToolConfigInstanced(opened->tool, opened->config);
    for (const Ref& measurement : config.measurements)
        Keep(configStatus, vTable->VNewMeasurementConfigInstanced(opened->tool, measurement.Get()));
    for (const Ref& feature : config.features)
        Keep(configStatus, vTable->VNewFeatureConfigInstanced(opened->tool, feature.Get()));
    for (const Ref& output : config.dataOutputs)
        Keep(configStatus, vTable->VNewToolDataOutputConfigInstanced(opened->tool, output.Get()));
    Keep(configStatus, opened->Update());
    // Update has just stored its own status in this field. It is overwritten with the first
    // failure of the whole sequence, which may be an earlier one.
    opened->configStatus = configStatus;

    session = std::move(opened);
    return kOK;
}

// Opens a session with a stored configuration instead of the tool's proposal, so none of the VNew
// methods is called. A stored configuration that cannot be applied is an error, and the session is
// dropped.
kStatus ToolSession::OpenStored(const Plugin& plugin, const SensorSetup& sensor, const ConfigRecord& stored,
                                std::unique_ptr<ToolSession>& session, std::string& error)
{
    std::unique_ptr<ToolSession> opened;
    kCheck(Prepare(plugin, sensor, opened, error));

    kStatus status = ApplyStoredConfig(opened->config, stored, error);
    if (!kSuccess(status))
        return status;
    // The result is not returned; it stays in configStatus, as it does after Open.
    opened->Update();

    session = std::move(opened);
    return kOK;
}

// The tool is stopped and destroyed first, while the configuration and the sensor information it
// was constructed with still exist.
ToolSession::~ToolSession()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        ReleaseLocked(nullptr);
    }
    kObject_Destroy(config);
    kObject_Destroy(sensorInfo);
    kObject_Destroy(info);
}

const ToolInfoModel& ToolSession::Description() const
{
    return ModelOf<ToolInfoModel>(info);
}

// Takes no lock: SetParam, SetSource and EnableOutput call it while they hold the mutex, and
// locking a std::mutex again on the same thread is not allowed. Open and OpenStored call it before
// anyone else has the session.
kStatus ToolSession::Update()
{
    LogCapture capture(log);

    configStatus = VTableOf(plugin->ToolType())->VUpdateConfigInstanced(tool, config);
    return configStatus;
}

// Parses with the checks for a user's entry, stores the value and lets the tool update. If the
// update fails, its status is returned but the new value stays in the configuration.
kStatus ToolSession::SetParam(const std::string& name, const std::string& value, std::string& error)
{
    std::lock_guard<std::mutex> guard(lock);
    ParamModel* param = TBX_MODEL(ParamModel, TbxParams_Find(TbxToolCfg_Parameters(config), name.c_str()));

    if (!tool)
        return kERROR_STATE;
    if (!param)
    {
        error = "the tool has no parameter '" + name + "'";
        return kERROR_PARAMETER;
    }

    // Parsing works on a copy, because a failed parse may already have changed the value.
    ParamValue parsed = param->value;
    if (!ParseParamValue(ModelOf<ParamInfoModel>(param->editableInfo.Get()), value, parsed, error))
    {
        error = name + ": " + error;
        return kERROR_PARAMETER;
    }
    param->value = parsed;
    return Update();
}

kStatus ToolSession::SetSource(k32s source)
{
    std::lock_guard<std::mutex> guard(lock);
    const std::vector<k32s>& options = Description().sourceOptions;

    // Only sources that the tool's description offers are accepted. A session whose tool was
    // released gives the same error.
    if (!tool || std::find(options.begin(), options.end(), source) == options.end())
        return kERROR_PARAMETER;

    kCheck(TbxToolCfg_SetSource(config, source));
    return Update();
}

kStatus ToolSession::EnableOutput(const std::string& name, bool enabled)
{
    std::lock_guard<std::mutex> guard(lock);
    ToolCfgModel& model = ModelOf<ToolCfgModel>(config);
    kBool flag = enabled ? kTRUE : kFALSE;
    // Stands if no output has the name. The loops do not end at a match, so outputs that share a
    // name across the kinds are all switched.
    kStatus status = kERROR_NOT_FOUND;

    if (!tool)
        return kERROR_STATE;

    for (const Ref& item : model.measurements)
    {
        if (ModelOf<MeasurementCfgModel>(item.Get()).name == name)
            status = TbxMeasurementCfg_SetEnabled(item.Get(), flag);
    }
    for (const Ref& item : model.features)
    {
        if (ModelOf<FeatureCfgModel>(item.Get()).name == name)
            status = TbxFeatureCfg_SetEnabled(item.Get(), flag);
    }
    for (const Ref& item : model.dataOutputs)
    {
        if (ModelOf<DataOutputCfgModel>(item.Get()).name == name)
            status = TbxToolDataOutputCfg_SetEnabled(item.Get(), flag);
    }
    // The tool is not asked to update if nothing was found or the change was refused.
    kCheck(status);
    return Update();
}

kStatus ToolSession::SetDiagnosticsRouted(bool routed)
{
    std::lock_guard<std::mutex> guard(lock);
    return tool ? TbxKit::SetDiagnosticsRouted(tool, routed ? kTRUE : kFALSE) : kERROR_STATE;
}

// A snapshot in the form OpenStored takes, with parameter values as text. The configuration lives
// until the destructor runs, so this also works after Release.
ConfigRecord ToolSession::Config() const
{
    std::lock_guard<std::mutex> guard(lock);
    const ToolCfgModel& model = ModelOf<ToolCfgModel>(config);
    ConfigRecord record;

    record.source = model.source;
    for (const Ref& item : ModelOf<ParamsModel>(model.params.Get()).params)
    {
        const ParamModel& param = ModelOf<ParamModel>(item.Get());
        const ParamInfoModel& info = ModelOf<ParamInfoModel>(param.editableInfo.Get());

        record.params.push_back(
            {param.name, info.label, param.kind, FormatParamValue(param.kind, param.value), param.used, info.options});
    }
    record.outputs = RecordOutputConfig(model);
    return record;
}

// Starting a started session does nothing and succeeds. The flag is set after VStart has
// succeeded, so a failed start can be tried again, and Process refuses to run until then.
kStatus ToolSession::Start()
{
    std::lock_guard<std::mutex> guard(lock);
    LogCapture capture(log);

    if (!tool)
        return kERROR_STATE;
    if (started)
        return kOK;

    kCheck(VTableOf(plugin->ToolType())->VStart(tool));
    started = true;
    return kOK;
}

// Runs one frame. The return value tells whether the frame could be set up; the tool's own result
// is in record.status, and the outputs are recorded even if it reports a failure.
kStatus ToolSession::Process(const Frame& frame, FrameRecord& record)
{
    std::lock_guard<std::mutex> guard(lock);
    TbxToolVTable* vTable = VTableOf(plugin->ToolType());
    Ref input;
    Ref output;
    TbxToolOutput created = kNULL;

    if (!tool || !started)
        return kERROR_STATE;

    record = FrameRecord();
    kCheck(BuildInput(frame, TbxToolCfg_Source(config), input));
    kCheck(NewToolOutput(config, &created));
    output.Reset(created);

    // Counted before the tool runs and again once input and output are gone, so the difference is
    // what the tool has kept from this frame.
    k64s liveBefore = MessageAllocLive(tool);
    {
        // Lines of this frame go to the record instead of the session's log. The block ends the
        // capture before the output is released.
        LogCapture capture(record.log, &record.platformLog);

        // The input is known as the tool's current one during VProcess alone and is withdrawn
        // before it is released.
        SetCurrentInput(tool, input.Get());
        record.status = vTable->VProcess(tool, input.Get(), output.Get());
        SetCurrentInput(tool, kNULL);

        RecordOutputs(ModelOf<ToolOutputModel>(output.Get()), record);

        // The region of each data output, starting from the region of the data the tool read.
        TbxInputItem selected = TbxToolInput_Selected(input.Get());
        TbxRegion3d64f start = TbxDataInfo_Region(TbxInputItem_Info(selected));
        for (OutputRecord& out : record.outputs)
        {
            if (out.config.kind != OutputKind::DataOutput)
                continue;
            // The tool gets the input's region as a starting value and may change it in place. The
            // index is the combined one from RecordOutputConfig, which counts across the kinds.
            out.data.region = start;
            vTable->VCalcDataOutputRegionInstanced(tool, TbxToolCfg_OutputAt(config, (k64s)out.config.index),
                                                   &out.data.region);
        }
    }
    output.Reset();
    input.Reset();
    // A tool may also free blocks it had kept from earlier frames: 5 live before and 3 after would
    // give -2, which is recorded as 0.
    record.leakedBlocks = std::max<k64s>(0, MessageAllocLive(tool) - liveBefore);
    return kOK;
}

kStatus ToolSession::Stop()
{
    std::lock_guard<std::mutex> guard(lock);
    LogCapture capture(log);

    if (!tool || !started)
        return kOK;

    // Cleared before the call, so a VStop that fails is not called a second time by a later Stop
    // or by the release.
    started = false;
    return VTableOf(plugin->ToolType())->VStop(tool);
}

std::vector<std::string> ToolSession::TakeLog()
{
    std::lock_guard<std::mutex> guard(lock);
    std::vector<std::string> taken;

    // Swapping with an empty list hands over the lines and empties the log in one step, so no line
    // is returned twice.
    taken.swap(log);
    return taken;
}

kStatus ToolSession::Release(k64s* leakedBlocks)
{
    std::lock_guard<std::mutex> guard(lock);
    return ReleaseLocked(leakedBlocks);
}

// The caller must hold the lock. It may run more than once: after an explicit Release the
// destructor calls it again, finds no tool and does nothing more than clear fields that are
// already cleared.
kStatus ToolSession::ReleaseLocked(k64s* leakedBlocks)
{
    LogCapture capture(log);

    if (started && tool)
        VTableOf(plugin->ToolType())->VStop(tool);
    started = false;

    // Read after the stop, when the tool has had its chance to free messages, and before it is
    // destroyed, since the count is asked of the tool.
    k64s live = tool ? MessageAllocLive(tool) : 0;

    if (leakedBlocks)
        *leakedBlocks = std::max<k64s>(0, live);

    kStatus status = tool ? kObject_Destroy(tool) : kOK;
    // The other methods take a null tool as the sign of a released session.
    tool = kNULL;
    // A tool that still holds blocks of its own allocator keeps it, so that they stay valid.
    if (toolAlloc && BasisTest_LiveAllocations(toolAlloc) == 0)
        kObject_Destroy(toolAlloc);
    toolAlloc = kNULL;
    return status;
}
} // namespace TbxHost
