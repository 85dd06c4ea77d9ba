// The fake sensor's change protocol over in-memory files, and the sensor functions the model calls.
#include <RoFakeSensor/RoFakeSensor.h>

#include <RoRer/RoConfig.h>

#include <cstring>

namespace
{
// ReadConfig and ReadTransform require an exact match with their constant. The part model version
// is stamped on write, and ReadPartModel does not compare it.
const k32u configVersion = 101;
const k32u transformVersion = 100;
const k32u partModelVersion = 1;

// Runs a guarded step: the flag is set while it runs.
template <class Step>
kStatus Guarded(kBool& flag, Step step)
{
    // The step is a callable, so a kCheck that fails inside it returns from the step alone and the
    // flag is still cleared below.
    flag = kTRUE;
    kStatus status = step();
    flag = kFALSE;
    return status;
}

// Takes the pending failure, if any.
kStatus TakeFailure(kStatus& pending)
{
    // A set failure strikes once: it is reset to kOK as it is taken, so the next attempt goes
    // through.
    kStatus status = pending;
    pending = kOK;
    return status;
}

kStatus CheckVersion(kXml xml, kXmlItem root, k32u expected)
{
    k32u version = 0;

    // A root without a readable "version" fails here with the reader's own status. One that
    // differs, say 100 where 101 is expected, gives kERROR_VERSION.
    kCheck(kXml_Attr32u(xml, root, "version", &version));
    return (version == expected) ? kOK : kERROR_VERSION;
}
} // namespace

RoFakeSensor::RoFakeSensor(kAlloc allocator) : alloc_(kAlloc_Fallback(allocator)) {}

RoFakeSensor::~RoFakeSensor()
{
    ReleasePartModels();
    DropConfig();
}

kBool RoFakeSensor::IsReadable() const
{
    return (state_ == RO_STATE_INCOMPLETE || state_ == RO_STATE_READY || state_ == RO_STATE_RUNNING) ? kTRUE : kFALSE;
}

void RoFakeSensor::Bind(const char* name, kObject object, ReadFx read, WriteFx write)
{
    // Bindings are read and written in the order they were bound, which is also the order of the
    // elements in a written configuration.
    bindings_.push_back({name, object, read, kNULL, write});
    if (strcmp(name, "Output") == 0)
        output = object;
}

void RoFakeSensor::BindTools(kObject toolsObject, ReadToolsFx read, WriteFx write)
{
    // Tools set readTools and leave the plain read null. ReadBound and WriteConfig tell this
    // binding from the others by that field, not by its name.
    bindings_.push_back({"Tools", toolsObject, kNULL, read, write});
    tools = toolsObject;
}

void RoFakeSensor::BindTransform(kObject transformObject, ReadFx read, WriteFx write)
{
    // The transform lives in a document of its own, so its binding stays out of bindings_, and
    // binding again replaces the earlier one.
    transformBinding_ = {"Transform", transformObject, read, kNULL, write};
    transform = transformObject;
}

void RoFakeSensor::DropConfig()
{
    // The count moves only when a document was really held, so dropping twice counts once.
    if (configXml)
        ++configDocumentCount;
    kDestroyRef(&configXml);
    configXmlItem = kNULL;
    configValid = kFALSE;
}

// Loaded as a sensor's file is (kXml_LoadBytes of the file's bytes, as the SDK reads it).
kStatus RoFakeSensor::LoadFile(const std::string& text, kXml* xml)
{
    return kXml_LoadBytes(xml, text.data(), text.size(), alloc_);
}

kStatus RoFakeSensor::SyncConfig()
{
    // A bound reader or writer may call back into a sync. The nested call returns kOK at once
    // instead of recursing into the document being processed.
    if (isSyncConfig || isFlushConfig)
        return kOK;
    return Guarded(isSyncConfig, [this] {
        // Pending edits go out before the read, since reading first would overwrite them in the
        // model. When the flush fails, nothing is read and the edits stay marked.
        kCheck(FlushConfig());
        return CacheConfig();
    });
}

kStatus RoFakeSensor::FlushConfig()
{
    if (!configModified || isFlushConfig)
        return kOK;
    // A failed write returns here with configModified still set, so the next flush tries again.
    kCheck(Guarded(isFlushConfig, [this] { return WriteConfig(); }));
    configModified = kFALSE;
    // The stored file is what config_ made of the written document, so the model's copy counts as
    // stale and the next CacheConfig reads it back.
    configValid = kFALSE;
    return kOK;
}

kStatus RoFakeSensor::CacheConfig()
{
    if (configValid)
        return kOK;
    kCheck(ReadConfig());
    // Cleared after the read, so that a modified mark set while the bound objects were being
    // filled does not cause a write of what was just read.
    configModified = kFALSE;
    configValid = kTRUE;
    return kOK;
}

kStatus RoFakeSensor::ReadConfig()
{
    kXml xml = kNULL;

    // The state is checked before the counter and the pending failure: a call refused here is not
    // counted and leaves the failure for a later one. A read that fails further down has been
    // counted.
    if (!IsReadable())
        return kERROR_STATE;
    counters_.configReads++;
    kCheck(TakeFailure(failConfigRead_));
    kCheck(LoadFile(config_.Text(), &xml));

    kXmlItem root = kXml_Root(xml);
    if (!root)
    {
        kObject_Destroy(xml);
        return kERROR;
    }
    // The old document is kept until the new one has loaded and shown a root. From here the sensor
    // owns the new one, even if the version check or a bound reader then fails; configValid is not
    // set in that case, because CacheConfig returns early.
    kDestroyRef(&configXml);
    configXml = xml;
    configXmlItem = root;
    ++configDocumentCount;

    kCheck(CheckVersion(xml, root, configVersion));
    return ReadBound(xml, root);
}

kStatus RoFakeSensor::ReadBound(kXml xml, kXmlItem root)
{
    // Both flags describe the latest document and steer WriteConfig: without "Replay" it refuses
    // to write, and without tools read it leaves "Tools" out.
    toolsRead_ = kFALSE;
    replayRead_ = kXml_ChildExists(xml, root, "Replay");

    for (const Binding& binding : bindings_)
    {
        kXmlItem item = kXml_Child(xml, root, binding.name.c_str());

        if (binding.readTools)
        {
            kXmlItem options = kXml_Child(xml, root, "ToolOptions");
            // Tools are read only with their options beside them. If either element is absent the
            // tools are skipped without an error, as is any other binding whose element is absent.
            if (item && options)
            {
                kCheck(binding.readTools(binding.object, xml, item, options));
                toolsRead_ = kTRUE;
            }
        }
        else if (item)
            kCheck(binding.read(binding.object, xml, item));
    }
    return kOK;
}

kStatus RoFakeSensor::WriteConfig()
{
    kXml xml = kNULL;
    kXmlItem root = kNULL;

    // Writing needs the ready state, which is narrower than IsReadable: a running sensor can be
    // read but not written.
    if (state_ != RO_STATE_READY || !replayRead_)
        return kERROR_STATE;
    kCheck(TakeFailure(failConfigWrite_));
    kCheck(kXml_Construct(&xml, alloc_));

    // From here on failures are carried in status rather than returned, so that every path reaches
    // the kObject_Destroy at the end.
    kStatus status = kXml_AddItem(xml, kNULL, "Configuration", &root);
    if (kSuccess(status))
        status = kXml_SetAttr32u(xml, root, "version", configVersion);
    for (const Binding& binding : bindings_)
    {
        kXmlItem item = kNULL;

        // After a failure the remaining bindings are passed over. Tools that were not read are
        // left out too, so an unread tools object does not end up in the file.
        if (!kSuccess(status) || (binding.readTools && !toolsRead_))
            continue;
        status = kXml_AddItem(xml, root, binding.name.c_str(), &item);
        if (kSuccess(status))
            status = binding.write(binding.object, xml, item);
    }
    if (kSuccess(status))
        status = RoUtils_XmlMerge(configXml, configXmlItem, xml, root);
    if (kSuccess(status))
        status = config_.Accept(xml);
    if (kSuccess(status) && onConfigWrite)
        onConfigWrite(config_);
    // Only accepted writes are counted, unlike reads, which are counted when attempted.
    if (kSuccess(status))
        counters_.configWrites++;
    kObject_Destroy(xml);
    return status;
}

kStatus RoFakeSensor::SyncTransform()
{
    if (isSyncTransform)
        return kOK;
    // Write and read share one guarded step. A modified transform is written, thereby marked
    // invalid, and read back in the same call: one write and one read. An unmodified valid one
    // touches nothing.
    return Guarded(isSyncTransform, [this] {
        if (transformModified)
        {
            // If the write is refused, for instance while running, the step ends before the read,
            // so the local edit is neither lost nor unmarked.
            kCheck(WriteTransform());
            transformModified = kFALSE;
            transformValid = kFALSE;
        }
        if (!transformValid)
        {
            kCheck(ReadTransform());
            transformModified = kFALSE;
            transformValid = kTRUE;
        }
        return kOK;
    });
}

kStatus RoFakeSensor::ReadTransform()
{
    kXml xml = kNULL;

    if (!IsReadable())
        return kERROR_STATE;
    counters_.transformReads++;
    kCheck(TakeFailure(failTransformRead_));
    kCheck(LoadFile(transformText_, &xml));

    kXmlItem root = kXml_Root(xml);
    // A document without a root never reaches the version check and gives kERROR.
    kStatus status = root ? CheckVersion(xml, root, transformVersion) : kERROR;
    if (kSuccess(status) && transformBinding_.read)
        return transformBinding_.read(transformBinding_.object, xml, root);
    kObject_Destroy(xml);
    return status;
}

kStatus RoFakeSensor::WriteTransform()
{
    kXml xml = kNULL;
    kXmlItem root = kNULL;

    if (state_ != RO_STATE_READY)
        return kERROR_STATE;
    kCheck(kXml_Construct(&xml, alloc_));

    kStatus status = kXml_AddItem(xml, kNULL, "Transform", &root);
    if (kSuccess(status))
        status = kXml_SetAttr32u(xml, root, "version", transformVersion);
    if (kSuccess(status) && transformBinding_.write)
        status = transformBinding_.write(transformBinding_.object, xml, root);
    if (kSuccess(status))
        status = RoConfigSimulator::ToText(xml, transformText_);
    if (kSuccess(status))
        counters_.transformWrites++;
    kObject_Destroy(xml);
    return status;
}

kStatus RoFakeSensor::SyncPartModels()
{
    if (isSyncPartModels)
        return kOK;
    // Counted before the state check, so a refused sync counts, while a nested one does not.
    counters_.partModelSyncs++;
    return Guarded(isSyncPartModels, [this] {
        if (!IsReadable())
            return kERROR_STATE;
        // Flushing comes first because a written model is left invalid, and CachePartModels then
        // reads it back from its file.
        kCheck(FlushPartModels());
        return CachePartModels();
    });
}

kStatus RoFakeSensor::FlushPartModels()
{
    for (RoPartModel model : partModelList_)
    {
        // The first failing write ends the loop. Models already written stay written, and the rest
        // keep their modified mark for the next sync.
        if (RoPartModel_IsModified(model))
            kCheck(WritePartModel(model));
    }
    return kOK;
}

kStatus RoFakeSensor::CachePartModels()
{
    // Brings the list in line with the files. With models A and B and files B and C, A is
    // destroyed, B is kept and reread only if invalid, and C is constructed, read and appended,
    // leaving B and C.
    for (size_t i = 0; i < partModelList_.size();)
    {
        if (partModels_.count(RoPartModel_Name(partModelList_[i])))
            ++i;
        else
        {
            kCheck(kObject_Destroy(partModelList_[i]));
            // The index stays put after an erase, because the next model has moved into this
            // position.
            partModelList_.erase(partModelList_.begin() + (std::ptrdiff_t)i);
        }
    }
    for (const auto& [name, file] : partModels_)
    {
        RoPartModel model = PartModel(name);

        if (model && !RoPartModel_IsValid(model))
            kCheck(ReadPartModel(model));
        if (model)
            continue;
        kCheck(RoPartModel_Construct(&model, Handle(), name.c_str(), alloc_));
        kStatus status = ReadPartModel(model);
        // A new model joins the list only once its read succeeds; until then it is owned here and
        // must be destroyed on failure.
        if (!kSuccess(status))
        {
            kObject_Destroy(model);
            return status;
        }
        partModelList_.push_back(model);
    }
    return kOK;
}

kStatus RoFakeSensor::ReadPartModel(RoPartModel model)
{
    const auto file = partModels_.find(RoPartModel_Name(model));
    kXml xml = kNULL;

    if (file == partModels_.end())
        return kERROR_NOT_FOUND;
    counters_.partModelReads++;
    kCheck(LoadFile(file->second.Text(), &xml));

    kXmlItem root = kXml_Root(xml);
    if (!root)
    {
        kObject_Destroy(xml);
        return kERROR;
    }
    return RoPartModel_Read(model, xml, root);
}

kStatus RoFakeSensor::WritePartModel(RoPartModel model)
{
    const auto file = partModels_.find(RoPartModel_Name(model));
    kXml xml = kNULL;
    kXmlItem root = kNULL;

    if (state_ != RO_STATE_READY)
        return kERROR_STATE;
    if (file == partModels_.end())
        return kERROR_NOT_FOUND;
    kCheck(kXml_Construct(&xml, alloc_));

    kStatus status = kXml_AddItem(xml, kNULL, "Configuration", &root);
    if (kSuccess(status))
        status = kXml_SetAttr32u(xml, root, "version", partModelVersion);
    if (kSuccess(status))
        status = RoPartModel_Write(model, xml, root);
    if (kSuccess(status))
        status = file->second.Accept(xml);
    kObject_Destroy(xml);
    kCheck(status);
    // Reached only after the file accepted the document. A failure above leaves the flags alone,
    // so the model stays modified.
    counters_.partModelWrites++;
    xRoPartModel_CastRaw(model)->isModified = kFALSE;
    xRoPartModel_CastRaw(model)->isValid = kFALSE;
    return kOK;
}

// The returned handle still belongs to the list: CachePartModels destroys it when its file
// disappears, and ReleasePartModels destroys it with the rest.
RoPartModel RoFakeSensor::PartModel(const std::string& name) const
{
    for (RoPartModel model : partModelList_)
    {
        if (name == RoPartModel_Name(model))
            return model;
    }
    return kNULL;
}

void RoFakeSensor::ReleasePartModels()
{
    for (RoPartModel model : partModelList_)
        kObject_Destroy(model);
    partModelList_.clear();
}

// The sensor functions of the model, on the fake behind the handle.
kBool RoSensor_IsConfigurable(RoSensor sensor)
{
    // The same single state in which WriteConfig, WriteTransform, WritePartModel and Add are
    // accepted.
    return (RoFakeSensor::Of(sensor).State() == RO_STATE_READY) ? kTRUE : kFALSE;
}

kStatus RoSensor_ReadInfo(RoSensor sensor)
{
    RoFakeSensor& fake = RoFakeSensor::Of(sensor);

    fake.Count().infoReads++;
    return (fake.State() == RO_STATE_UNRESPONSIVE || fake.State() == RO_STATE_OFFLINE) ? kERROR_STATE : kOK;
}

kStatus RoSensor_SyncConfig(RoSensor sensor)
{
    return RoFakeSensor::Of(sensor).SyncConfig();
}

kStatus RoSensor_FlushConfig(RoSensor sensor)
{
    return RoFakeSensor::Of(sensor).FlushConfig();
}

kStatus RoSensor_CacheConfig(RoSensor sensor)
{
    return RoFakeSensor::Of(sensor).CacheConfig();
}

// Goes round the caching: it reads even when the configuration is valid, and leaves configValid
// and configModified as they were.
kStatus RoSensor_ReadConfig(RoSensor sensor)
{
    return RoFakeSensor::Of(sensor).ReadConfig();
}

// Writes whether or not the configuration is marked modified, and does not clear the mark;
// FlushConfig does that.
kStatus RoSensor_WriteConfig(RoSensor sensor)
{
    return RoFakeSensor::Of(sensor).WriteConfig();
}

// Only sets the mark. The write happens at the next FlushConfig or SyncConfig, and a CacheConfig
// that reads first clears it.
kStatus RoSensor_SetConfigModified(RoSensor sensor)
{
    RoFakeSensor::Of(sensor).configModified = kTRUE;
    return kOK;
}

kBool RoSensor_ConfigModified(RoSensor sensor)
{
    return RoFakeSensor::Of(sensor).configModified;
}

kBool RoSensor_ConfigValid(RoSensor sensor)
{
    return RoFakeSensor::Of(sensor).configValid;
}

// Rises whenever the held document is replaced or dropped, so an unchanged count means items taken
// from the document still belong to the current one. A first read, a reread and a drop add three.
k64u RoSensor_ConfigDocumentCount(RoSensor sensor)
{
    return RoFakeSensor::Of(sensor).configDocumentCount;
}

kStatus RoSensor_SyncTransform(RoSensor sensor)
{
    return RoFakeSensor::Of(sensor).SyncTransform();
}

kStatus RoSensor_SetTransformModified(RoSensor sensor)
{
    RoFakeSensor::Of(sensor).transformModified = kTRUE;
    return kOK;
}

kStatus RoSensor_SyncPartModels(RoSensor sensor)
{
    return RoFakeSensor::Of(sensor).SyncPartModels();
}

kStatus RoFakeSensor::Add(const AddCommand& command)
{
    kText64 field = "";

    if (state_ != RO_STATE_READY)
        return kERROR_STATE;
    // The copies only test that type and name fit a kText64; the contents of field are not used. A
    // failed copy refuses the command before anything is flushed or recorded.
    kCheck(kStrCopy(field, sizeof(field), command.type.c_str()));
    kCheck(kStrCopy(field, sizeof(field), command.name.c_str()));
    // Pending edits must reach the file before the command acts on it: onAddCommand gets config_
    // and may change it, and the reread below replaces what the model holds.
    kCheck(FlushConfig());
    addCommands_.push_back(command);
    if (onAddCommand)
        onAddCommand(command, config_);
    // Forces the sync to read the file again, so that the model picks up what the command added.
    configValid = kFALSE;
    return SyncConfig();
}

kStatus RoSensor_AddTool(RoSensor sensor, const kChar* type, const kChar* name)
{
    // Adding a tool has no index to give, so 0 fills the place that AddMeasurement uses for the
    // caller's index.
    return RoFakeSensor::Of(sensor).Add({"AddTool", 0, type, name});
}

kStatus RoSensor_AddMeasurement(RoSensor sensor, kSize index, const kChar* type, const kChar* name)
{
    return RoFakeSensor::Of(sensor).Add({"AddMeasurement", index, type, name});
}

ViZovar RoSensor_Tools(RoSensor sensor)
{
    return RoFakeSensor::Of(sensor).tools;
}

RoOutput RoSensor_Output(RoSensor sensor)
{
    return RoFakeSensor::Of(sensor).output;
}

RoTransform RoSensor_Transform(RoSensor sensor)
{
    return RoFakeSensor::Of(sensor).transform;
}
