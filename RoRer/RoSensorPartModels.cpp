// The sensor's part models: one object per "<name>.mdl" folder of the live job, read from and written to
// "_live.job/<name>.mdl/config.xml", and reconciled with the job's listing at every synchronisation.
#include <RoRer/RoSensor.h>

#include <RoRer/Internal/RoSensorCaches.h>

#include <string.h>

#include <string>
#include <vector>

using RoSensorCaches::Guarded;

namespace
{
// Version given to RoSensorCaches::Create for each model document written here.
const k32u partModelVersion = 1;

RoSensorClass* SensorOf(RoSensor sensor)
{
    return kCast(RoSensor, sensor);
}

RoPartModelClass* ModelOf(RoPartModel model)
{
    return kCast(RoPartModel, model);
}

// The list stores handles, so the element address is read as a pointer to a handle. The index is
// not checked; callers keep it below the list's count.
RoPartModel ModelAt(RoSensor sensor, kSize index)
{
    return *(RoPartModel*)kArrayList_At(SensorOf(sensor)->partModelList, index);
}

// The names of the models the live job holds: its "mdl" entries, each cut at its first ".".
kStatus ListedModelNames(RoSensor sensor, std::vector<std::string>& names)
{
    kArrayList listing = SensorOf(sensor)->directoryList;

    // On failure the caller's names are left as they were, because they are cleared only after the
    // listing succeeded.
    kCheck(RoSensor_CacheDirectoryList(sensor, "mdl", "_live.job", kTRUE));
    names.clear();
    for (kSize i = 0; i < kArrayList_Count(listing); ++i)
    {
        const kChar* entry = (const kChar*)kArrayList_At(listing, i);
        // "wheel.mdl" has its dot at offset 5 and gives "wheel"; an entry without a dot is taken
        // whole.
        const kChar* dot = strchr(entry, '.');
        names.emplace_back(entry, dot ? (size_t)(dot - entry) : strlen(entry));
    }
    return kOK;
}

bool Contains(const std::vector<std::string>& names, const kChar* name)
{
    for (const std::string& listed : names)
        if (listed == name)
            return true;
    return false;
}

// "_live.job/" + name + ".mdl/config.xml", in a field of 256 characters.
kStatus ModelPath(const kChar* name, kChar (&path)[256])
{
    // The array is passed by reference so that sizeof gives 256 and not the size of a pointer. The
    // prefix takes 10 characters, the suffix 15 and the terminator one, which leaves 230 for the
    // name.
    kCheck(kStrCopy(path, sizeof(path), "_live.job/"));
    kCheck(kStrCat(path, sizeof(path), name));
    return kStrCat(path, sizeof(path), ".mdl/config.xml");
}

// A new model of the name, read and appended; destroyed when any step fails.
kStatus AddModel(RoSensor sensor, const kChar* name)
{
    // The model joins the list only after it has been read, so a half-read model is never found
    // there.
    RoPartModel model = kNULL;

    kCheck(RoPartModel_Construct(&model, sensor, name, kObject_Alloc(sensor)));
    kStatus status = RoSensor_ReadPartModel(sensor, model);
    if (kSuccess(status))
        status = kArrayList_AddT(SensorOf(sensor)->partModelList, &model);
    // The list did not take the model, so it is still owned here. The first failure is what gets
    // returned, not the result of the destruction.
    if (!kSuccess(status))
        kObject_Destroy(model);
    return status;
}

// Kept apart from RoSensor_WritePartModel so that an early return here goes back to the caller,
// which still has the document to destroy.
kStatus WriteModelInto(RoSensor sensor, RoPartModel model, kXml xml, kXmlItem root)
{
    kCheck(RoPartModel_Write(model, xml, root));
    return RoSensor_SetLivePartModel(sensor, ModelOf(model)->name, xml);
}
} // namespace

// Writes local changes, then brings the list in line with the live job. The flag marks a
// synchronisation under way: a nested call returns kOK at once instead of starting a second one.
kStatus RoSensor_SyncPartModels(RoSensor sensor)
{
    RoSensorClass* obj = SensorOf(sensor);

    if (obj->isSyncPartModels)
        return kOK;
    return Guarded(obj->isSyncPartModels, [&] {
        // Edited models must be written before the caching step reads from the sensor. A failed
        // write ends the synchronisation here, so the list is not reconciled while edits are still
        // pending.
        kCheck(RoSensor_FlushPartModels(sensor));
        return RoSensor_CachePartModels(sensor);
    });
}

// Stops at the first model that cannot be written. Those written before it have isModified cleared
// already, so a later flush continues with the remaining ones.
kStatus RoSensor_FlushPartModels(RoSensor sensor)
{
    for (kSize i = 0; i < kArrayList_Count(SensorOf(sensor)->partModelList); ++i)
    {
        if (ModelOf(ModelAt(sensor, i))->isModified)
            kCheck(RoSensor_WritePartModel(sensor, ModelAt(sensor, i)));
    }
    return kOK;
}

// Two passes over the job's names: first the models whose folder is gone are removed, then missing
// ones are added and stale ones read. A model that is listed and still valid is left untouched. A
// failed listing returns before the list is changed.
kStatus RoSensor_CachePartModels(RoSensor sensor)
{
    kArrayList list = SensorOf(sensor)->partModelList;
    std::vector<std::string> names;

    kCheck(ListedModelNames(sensor, names));
    // The index moves on only when a model stays, since a removal shifts the rest down. With
    // models a, b, c and a job holding a and c, b is removed at index 1 and c is then examined at
    // that same index.
    for (kSize i = 0; i < kArrayList_Count(list);)
    {
        RoPartModel model = ModelAt(sensor, i);
        if (Contains(names, ModelOf(model)->name))
            ++i;
        else
        {
            // Taken out of the list before it is destroyed, so the list never holds a dead handle.
            // Handles to this model that callers kept from earlier are no longer usable.
            kCheck(kArrayList_Discard(list, i));
            kCheck(kObject_Destroy(model));
        }
    }
    for (const std::string& name : names)
    {
        // Three outcomes: no such model, so one is added; one marked invalid, so it is read again
        // in place and its handle survives; or a valid one, which needs nothing.
        RoPartModel model = RoSensor_PartMatchModel(sensor, name.c_str());
        if (!model)
            kCheck(AddModel(sensor, name.c_str()));
        else if (!ModelOf(model)->isValid)
            kCheck(RoSensor_ReadPartModel(sensor, model));
    }
    return kOK;
}

// Marks the models without touching their content or isModified. The next RoSensor_CachePartModels
// reads again those the job still lists.
kStatus RoSensor_InvalidatePartModels(RoSensor sensor)
{
    for (kSize i = 0; i < kArrayList_Count(SensorOf(sensor)->partModelList); ++i)
        ModelOf(ModelAt(sensor, i))->isValid = kFALSE;
    return kOK;
}

// Reads each listed model whether or not it is marked valid, and stops at the first failure. The
// job is not listed, so no model is added or removed.
kStatus RoSensor_ReadPartModels(RoSensor sensor)
{
    for (kSize i = 0; i < kArrayList_Count(SensorOf(sensor)->partModelList); ++i)
        kCheck(RoSensor_ReadPartModel(sensor, ModelAt(sensor, i)));
    return kOK;
}

// Loads the model's document, finds its root and hands both to the model.
kStatus RoSensor_ReadPartModel(RoSensor sensor, RoPartModel model)
{
    kXml xml = kNULL;
    kXmlItem root = kNULL;

    kCheck(RoSensor_GetLivePartModel(sensor, ModelOf(model)->name, &xml, kObject_Alloc(sensor)));
    // The status is held back rather than checked at once, because the loaded document still
    // belongs to this function and must be destroyed when it has no usable root.
    kStatus status = RoSensorCaches::Root(xml, &root);
    if (!kSuccess(status))
    {
        kObject_Destroy(xml);
        return status;
    }
    // The model owns the document from here on.
    return RoPartModel_Read(model, xml, root);
}

// Writes one model to its existing folder. Its flags change only after the save succeeded, so a
// failed write leaves isModified set and the next flush tries again.
kStatus RoSensor_WritePartModel(RoSensor sensor, RoPartModel model)
{
    RoPartModelClass* obj = ModelOf(model);
    std::vector<std::string> names;
    kXml xml = kNULL;
    kXmlItem root = kNULL;

    if (!RoSensor_IsConfigurable(sensor))
        return kERROR_STATE;
    // Lists the job afresh, so a folder deleted on the sensor since the last synchronisation is
    // noticed.
    kCheck(ListedModelNames(sensor, names));
    // A model is written only into a folder the job has: never a new path on the sensor.
    if (!Contains(names, obj->name))
        return kERROR_NOT_FOUND;

    kCheck(RoSensorCaches::Create(sensor, "Configuration", partModelVersion, &xml, &root));
    kStatus status = WriteModelInto(sensor, model, xml, root);
    // The document built for writing is temporary and is destroyed on success and failure alike,
    // unlike the one read in RoSensor_ReadPartModel, which the model takes over.
    kObject_Destroy(xml);
    kCheck(status);
    obj->isModified = kFALSE;
    // Also marked stale, so the next caching step reads back what the sensor now holds.
    obj->isValid = kFALSE;
    return kOK;
}

// Loads into a document that the caller must release or pass on, as RoSensor_ReadPartModel does.
kStatus RoSensor_GetLivePartModel(RoSensor sensor, const kChar* name, kXml* xml, kAlloc allocator)
{
    kChar path[256];

    kCheck(ModelPath(name, path));
    return RoSensorCaches::Load(sensor, path, xml, allocator);
}

// Saves straight to the model's path without checking that the folder exists;
// RoSensor_WritePartModel makes that check first. The document stays the caller's.
kStatus RoSensor_SetLivePartModel(RoSensor sensor, const kChar* name, kXml xml)
{
    kChar path[256];

    kCheck(ModelPath(name, path));
    return RoSensorCaches::Save(sensor, path, xml);
}

// Synchronises before counting. The largest kSize value means the sensor is not readable, while 0
// means an empty list or a failed synchronisation; a loop over the count must rule out the first
// case.
kSize RoSensor_PartMatchModelCount(RoSensor sensor)
{
    if (!RoSensor_IsReadable(sensor))
        return ~(kSize)0;
    return kSuccess(RoSensor_SyncPartModels(sensor)) ? kArrayList_Count(SensorOf(sensor)->partModelList) : 0;
}

RoPartModel RoSensor_PartMatchModelAt(RoSensor sensor, kSize index)
{
    // The order matters: synchronising can add or remove models, so the index is compared with the
    // count only afterwards.
    if (!RoSensor_IsReadable(sensor) || !kSuccess(RoSensor_SyncPartModels(sensor)) ||
        index >= kArrayList_Count(SensorOf(sensor)->partModelList))
        return kNULL;
    // The list keeps ownership of the model, and a later synchronisation destroys it if its folder
    // has gone from the job.
    return ModelAt(sensor, index);
}

// Searches the list as it stands, without synchronising, which lets RoSensor_CachePartModels use
// it in the middle of its own work. Gives null when no name matches.
RoPartModel RoSensor_PartMatchModel(RoSensor sensor, const kChar* name)
{
    RoPartModel found = kNULL;

    for (kSize i = 0; i < kArrayList_Count(SensorOf(sensor)->partModelList); ++i)
    {
        // The search does not stop at a match, so the last of several models with the same name is
        // returned.
        if (kStrEquals(ModelOf(ModelAt(sensor, i))->name, name))
            found = ModelAt(sensor, i);
    }
    return found;
}
