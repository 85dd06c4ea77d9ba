// The sensor's configuration ("_live.cfg") and transform ("_live.tfm") caches: read into the configuration
// objects, written back from them on demand, with the flags and re-entry guards of the change protocol.
#include <RoRer/RoSensor.h>
#include <RoRer/RoSensorConfig.h>

#include <RoRer/Internal/RoSensorCaches.h>
#include <RoRer/RoConfig.h>

using RoSensorCaches::Guarded;

namespace
{
const kChar* const configFileName = "_live.cfg";
const kChar* const transformFileName = "_live.tfm";
// Written as the root's version attribute and required exactly on reading, so changing it makes
// files with the old number fail with kERROR_VERSION.
const k32u configVersion = 101;
const k32u transformVersion = 100;

RoSensorClass* SensorOf(RoSensor sensor)
{
    return kCast(RoSensor, sensor);
}

// The children of a written configuration, in order: an element is written only when its object wrote
// something the last read gave it (the tools only when they were read).
kStatus WriteConfigChildren(RoSensor sensor, kXml xml, kXmlItem root, kStatus (*store)(RoSensor, kXml))
{
    RoSensorClass* obj = SensorOf(sensor);
    struct Writer
    {
        const kChar* name;
        kObject object;
        kStatus (*write)(kObject, kXml, kXmlItem);
        kBool isWritten;
    } writers[] = {{"Setup", obj->setup, RoSetup_WriteConfig, kTRUE},
                   // Unread tools would replace the sensor's "Tools"; the merge keeps the element read instead.
                   {"Tools", obj->tools, ViZovar_Write, obj->isToolsRead},
                   {"Output", obj->output, RoOutput_Write, kTRUE},
                   {"Replay", obj->replay, RoReplay_Write, kTRUE}};

    for (const Writer& writer : writers)
    {
        kXmlItem item = kNULL;
        if (!writer.isWritten)
            continue;
        // The element is added before its object writes into it, so the order of the table is the
        // order of the children in the file.
        kCheck(kXml_AddItem(xml, root, writer.name, &item));
        kCheck(writer.write(writer.object, xml, item));
    }
    // The merge with the last document read has to come before the store, because the store sends
    // the document as it then stands.
    kCheck(RoUtils_XmlMerge(obj->configXml, obj->configXmlItem, xml, root));
    return store(sensor, xml);
}

// Reads the configuration objects from the kept document; each only when its element is there.
kStatus ReadConfigObjects(RoSensorClass* obj, kXml xml, kXmlItem root)
{
    kXmlItem setup = kXml_Child(xml, root, "Setup");
    kXmlItem tools = kXml_Child(xml, root, "Tools");
    kXmlItem toolOptions = kXml_Child(xml, root, "ToolOptions");
    kXmlItem output = kXml_Child(xml, root, "Output");
    kXmlItem replay = kXml_Child(xml, root, "Replay");

    if (setup)
        kCheck(RoSetup_ReadConfig(obj->setup, xml, setup));
    // The tools are read only when both elements are there; with one missing, isToolsRead stays
    // false and the next write leaves "Tools" out.
    if (tools && toolOptions)
    {
        kCheck(ViZovar_Read(obj->tools, xml, tools, toolOptions));
        // Set only after a successful read, so tools that failed halfway are not written back over
        // the sensor's own.
        obj->isToolsRead = kTRUE;
    }
    if (output)
        kCheck(RoOutput_Read(obj->output, xml, output));
    if (replay)
        kCheck(RoReplay_Read(obj->replay, xml, replay));
    return kOK;
}
} // namespace

// The first failure ends the construction, and the objects already made stay in the sensor's
// fields.
kStatus xRoSensor_ConstructConfigObjects(RoSensor sensor)
{
    RoSensorClass* obj = SensorOf(sensor);
    kAlloc alloc = kObject_Alloc(sensor);

    kCheck(RoSetup_Construct(&obj->setup, sensor, alloc));
    kCheck(ViZovar_Construct(&obj->tools, sensor, alloc));
    kCheck(RoOutput_Construct(&obj->output, sensor, alloc));
    kCheck(RoTransform_Construct(&obj->transform, sensor, alloc));
    return RoReplay_Construct(&obj->replay, sensor, alloc);
}

// The configuration goes first; if its write fails, the transform is not written and keeps its
// modified flag.
kStatus RoSensor_Flush(RoSensor sensor)
{
    kCheck(RoSensor_FlushConfig(sensor));
    return RoSensor_FlushTransform(sensor);
}

// Flushes before reading, so that local changes reach the sensor before the objects are filled
// from its file. A call made while a sync or a flush is running returns kOK at once, which stops
// the objects' reads and writes from recursing into another one.
kStatus RoSensor_SyncConfig(RoSensor sensor)
{
    RoSensorClass* obj = SensorOf(sensor);

    if (obj->isSyncConfig || obj->isFlushConfig)
        return kOK;
    return Guarded(obj->isSyncConfig, [&] {
        kCheck(RoSensor_FlushConfig(sensor));
        return RoSensor_CacheConfig(sensor);
    });
}

// A nested call during the write returns kOK although the outer write is not finished, so kOK
// there does not mean the file is stored.
kStatus RoSensor_FlushConfig(RoSensor sensor)
{
    RoSensorClass* obj = SensorOf(sensor);

    if (obj->isFlushConfig)
        return kOK;
    return RoSensorCaches::Flush(obj->configValid, obj->configModified, [&] {
        return Guarded(obj->isFlushConfig, [&] { return RoSensor_WriteConfig(sensor); });
    });
}

// Has no re-entry guard of its own; when called through RoSensor_SyncConfig, isSyncConfig covers
// the read.
kStatus RoSensor_CacheConfig(RoSensor sensor)
{
    RoSensorClass* obj = SensorOf(sensor);

    return RoSensorCaches::Cache(obj->configValid, obj->configModified, [&] { return RoSensor_ReadConfig(sensor); });
}

kBool RoSensor_ConfigValid(RoSensor sensor)
{
    return SensorOf(sensor)->configValid;
}

// Goes up with each document kept, including one whose content then fails to read. A changed count
// means that items taken from the earlier document are no longer valid.
k64u RoSensor_ConfigDocumentCount(RoSensor sensor)
{
    return SensorOf(sensor)->configDocumentCount;
}

// Only marks the change; nothing is sent until a flush or sync runs.
kStatus RoSensor_SetConfigModified(RoSensor sensor)
{
    SensorOf(sensor)->configModified = kTRUE;
    return kOK;
}

kBool RoSensor_ConfigModified(RoSensor sensor)
{
    return SensorOf(sensor)->configModified;
}

// Swaps the kept document first and checks its version afterwards. A file of version 100 thus
// raises the count and replaces configXml, yet returns kERROR_VERSION with the configuration
// objects unchanged.
kStatus RoSensor_ReadConfig(RoSensor sensor)
{
    RoSensorClass* obj = SensorOf(sensor);
    kXml xml = kNULL;
    kXmlItem root = kNULL;

    kCheck(RoSensor_GetLiveConfig(sensor, &xml, kObject_Alloc(sensor)));
    // A document without a root is dropped before the swap, so the previous document and its root
    // item stay in use.
    if (!kXml_Root(xml))
    {
        kObject_Destroy(xml);
        return kERROR;
    }
    // The new document is kept even when its content fails to read.
    kDestroyRef(&obj->configXml);
    obj->configXml = xml;
    // The item points into configXml, so the two must always be replaced together.
    obj->configXmlItem = kXml_Root(xml);
    obj->configDocumentCount++;
    // Cleared before anything can fail below, so tools belonging to the previous document are not
    // written into the new one.
    obj->isToolsRead = kFALSE;

    kCheck(RoSensorCaches::Root(xml, &root, &configVersion));
    return ReadConfigObjects(obj, xml, root);
}

kStatus RoSensor_WriteConfig(RoSensor sensor)
{
    return xRoSensor_WriteConfigWith(sensor, RoSensor_SetLiveConfig);
}

// Builds a fresh document from the objects and passes it to the store function. The document is
// destroyed after the store returns, so the store must not keep it.
kStatus xRoSensor_WriteConfigWith(RoSensor sensor, kStatus (*store)(RoSensor sensor, kXml xml))
{
    kXml xml = kNULL;
    kXmlItem root = kNULL;

    if (!RoSensor_IsConfigurable(sensor))
        return kERROR_STATE;
    kCheck(RoSensorCaches::Create(sensor, "Configuration", configVersion, &xml, &root));

    kStatus status = WriteConfigChildren(sensor, xml, root, store);
    kObject_Destroy(xml);
    return status;
}

// Loads the file as it is, without a version check and without touching the cached objects or
// flags; the caller owns the document.
kStatus RoSensor_GetLiveConfig(RoSensor sensor, kXml* xml, kAlloc allocator)
{
    return RoSensorCaches::Load(sensor, configFileName, xml, allocator);
}

// Stores the caller's document directly: the configuration objects, the kept document and the
// flags do not change.
kStatus RoSensor_SetLiveConfig(RoSensor sensor, kXml xml)
{
    return RoSensorCaches::Save(sensor, configFileName, xml);
}

// Same order as for the configuration, flush and then read, but only its own flag is tested; a
// configuration sync or flush in progress does not hold it back.
kStatus RoSensor_SyncTransform(RoSensor sensor)
{
    RoSensorClass* obj = SensorOf(sensor);

    if (obj->isSyncTransform)
        return kOK;
    return Guarded(obj->isSyncTransform, [&] {
        kCheck(RoSensor_FlushTransform(sensor));
        return RoSensor_CacheTransform(sensor);
    });
}

kStatus RoSensor_FlushTransform(RoSensor sensor)
{
    RoSensorClass* obj = SensorOf(sensor);

    return RoSensorCaches::Flush(obj->transformValid, obj->transformModified,
                                 [&] { return RoSensor_WriteTransform(sensor); });
}

kStatus RoSensor_CacheTransform(RoSensor sensor)
{
    RoSensorClass* obj = SensorOf(sensor);

    return RoSensorCaches::Cache(obj->transformValid, obj->transformModified,
                                 [&] { return RoSensor_ReadTransform(sensor); });
}

kBool RoSensor_TransformValid(RoSensor sensor)
{
    return SensorOf(sensor)->transformValid;
}

kStatus RoSensor_SetTransformModified(RoSensor sensor)
{
    SensorOf(sensor)->transformModified = kTRUE;
    return kOK;
}

kBool RoSensor_TransformModified(RoSensor sensor)
{
    return SensorOf(sensor)->transformModified;
}

// Unlike the configuration, the version is checked before the document is handed over, so a
// mismatch leaves the transform object with its earlier content.
kStatus RoSensor_ReadTransform(RoSensor sensor)
{
    kXml xml = kNULL;
    kXmlItem root = kNULL;

    kCheck(RoSensor_GetLiveTransform(sensor, &xml, kObject_Alloc(sensor)));
    kStatus status = RoSensorCaches::Root(xml, &root, &transformVersion);
    if (!kSuccess(status))
    {
        kObject_Destroy(xml);
        return status;
    }
    // The transform object owns the document from here on, also when its read fails.
    return RoTransform_Read(SensorOf(sensor)->transform, xml, root);
}

kStatus RoSensor_WriteTransform(RoSensor sensor)
{
    kXml xml = kNULL;
    kXmlItem root = kNULL;

    if (!RoSensor_IsConfigurable(sensor))
        return kERROR_STATE;
    kCheck(RoSensorCaches::Create(sensor, "Transform", transformVersion, &xml, &root));

    kStatus status = RoTransform_Write(SensorOf(sensor)->transform, xml, root);
    // The file is replaced only when the transform wrote its whole element; after a failed write
    // the sensor keeps its old one.
    if (kSuccess(status))
        status = RoSensor_SetLiveTransform(sensor, xml);
    kObject_Destroy(xml);
    return status;
}

kStatus RoSensor_GetLiveTransform(RoSensor sensor, kXml* xml, kAlloc allocator)
{
    return RoSensorCaches::Load(sensor, transformFileName, xml, allocator);
}

kStatus RoSensor_SetLiveTransform(RoSensor sensor, kXml xml)
{
    return RoSensorCaches::Save(sensor, transformFileName, xml);
}

// Returns the object as it stands, without reading from the sensor; a caller needing current
// values has to sync the configuration first. The same holds for the tools, output and replay
// below.
RoSetup RoSensor_Setup(RoSensor sensor)
{
    return SensorOf(sensor)->setup;
}

ViZovar RoSensor_Tools(RoSensor sensor)
{
    return SensorOf(sensor)->tools;
}

RoOutput RoSensor_Output(RoSensor sensor)
{
    return SensorOf(sensor)->output;
}

// Refreshed by RoSensor_SyncTransform; RoSensor_SyncConfig does not read it.
RoTransform RoSensor_Transform(RoSensor sensor)
{
    return SensorOf(sensor)->transform;
}

RoReplay RoSensor_Replay(RoSensor sensor)
{
    return SensorOf(sensor)->replay;
}
