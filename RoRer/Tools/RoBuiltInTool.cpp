// The engine of the built-in tool classes: VInit, VRelease, VRead and VWrite interpreting a descriptor.
#include <RoRer/Tools/RoBuiltInTool.h>
#include <RoRer/Tools/ViZovar.h>

#include <RoRer/Config/RoAccessors.h>
#include <RoRer/Config/RoXmlText.h>
#include <RoRer/RoOptionList.h>

#include <algorithm>
#include <cstring>

namespace
{
// The field at the setting's byte offset from the start of the tool object. Nothing checks T
// against the field, so each caller has to choose it from the setting's kind.
template <class T>
T& FieldOf(RoTool tool, const RoToolSetting& setting)
{
    return *(T*)((kByte*)tool + setting.offset);
}

// The row of RoConfigRows that reads or writes a value setting.
RoRow ValueRow(const RoToolSetting& setting)
{
    // Integer and Enumeration settings both keep this default, since both live in a k32s field.
    RoRowKind kind = RoRowKind::I32s;
    if (setting.kind == RoToolSettingKind::Count)
        kind = RoRowKind::Size;
    else if (setting.kind == RoToolSettingKind::Number)
        kind = RoRowKind::F64;
    else if (setting.kind == RoToolSettingKind::Flag)
        kind = RoRowKind::Bool;
    else if (setting.kind == RoToolSettingKind::Record)
        kind = RoRowKind::Range64f;
    // Rules without a presence of their own, ReadOnly among them, end as IfPresent: a ReadOnly
    // setting is still read when the document has it, and only WriteSetting leaves it out.
    const RoRowPresence presence = setting.rule == RoToolReadRule::Required   ? RoRowPresence::Required
                                   : setting.rule == RoToolReadRule::Optional ? RoRowPresence::Optional
                                   : setting.rule == RoToolReadRule::Default  ? RoRowPresence::Default
                                                                              : RoRowPresence::IfPresent;
    return RoRow{kind, setting.xml, setting.attr, presence, setting.offset, setting.size, 0, 0, kNULL};
}

// The element objects of an Object or Objects setting.
struct ObjectRange
{
    kObject* first;
    kSize count;
    kObject* begin() const { return first; }
    kObject* end() const { return first + count; }
};

ObjectRange ObjectsOf(RoTool tool, const RoToolSetting& setting)
{
    // The number of handles follows from the field's size: with 8-byte handles, a 32-byte field
    // holds 4. An Object setting is handled as an array of one.
    return ObjectRange{&FieldOf<kObject>(tool, setting), setting.size / sizeof(kObject)};
}

bool OwnsObjects(const RoToolSetting& setting)
{
    return setting.kind == RoToolSettingKind::Object || setting.kind == RoToolSettingKind::Objects;
}

void SetInitial(RoTool tool, const RoToolSetting& setting)
{
    switch (setting.kind)
    {
    case RoToolSettingKind::Integer:
    case RoToolSettingKind::Enumeration:
        FieldOf<k32s>(tool, setting) = (k32s)setting.initial;
        break;
    case RoToolSettingKind::Count:
        FieldOf<kSize>(tool, setting) = (kSize)setting.initial;
        break;
    case RoToolSettingKind::Number:
        FieldOf<k64f>(tool, setting) = setting.initial;
        break;
    case RoToolSettingKind::Flag:
        FieldOf<kBool>(tool, setting) = (kBool)(setting.initial != 0);
        break;
    case RoToolSettingKind::Record:
        // A record starts as all zeros; the setting's initial value plays no part.
        memset(&FieldOf<RoElement64f>(tool, setting), 0, sizeof(RoElement64f));
        break;
    case RoToolSettingKind::Object:
    case RoToolSettingKind::Objects:
        // Null marks an element not built yet. RoBuiltInTool_VRelease walks every element, also
        // after a construction that stopped half-way, and must not meet an uninitialised handle.
        for (kObject& object : ObjectsOf(tool, setting))
            object = kNULL;
        break;
    }
}

// The array's children by position, whatever their names, as many as the setting's RoToolChildren takes.
kStatus ReadObjects(ObjectRange objects, const RoToolSetting& setting, kXml xml, kXmlItem element)
{
    // The count is checked before any element is read, so a refused array leaves all objects as
    // they were. For 3 objects, AtLeastAll refuses 2 children and takes 4, ignoring the fourth,
    // while ExactlyAll refuses both.
    const kSize children = kXml_ChildCount(xml, element);
    if ((setting.children == RoToolChildren::AtLeastAll && children < objects.count) ||
        (setting.children == RoToolChildren::ExactlyAll && children != objects.count))
        return kERROR;

    kXmlItem child = kXml_FirstChild(xml, element);
    for (kObject object : objects)
    {
        // Reached only when neither count rule applies: the objects beyond the last child keep
        // their present content.
        if (!child)
            break;
        kCheck(setting.element.read(object, xml, child));
        child = kXml_NextSibling(xml, child);
    }
    return kOK;
}

kStatus ReadSetting(RoTool tool, const RoToolSetting& setting, kXml xml, kXmlItem item)
{
    // A setting with its own reader bypasses everything below, the limit included. The reader gets
    // the parent item, not the setting's child.
    if (setting.read)
        return setting.read(tool, xml, item);
    if (!OwnsObjects(setting))
    {
        const RoRow row = ValueRow(setting);
        kCheck(RoRows_Read(tool, xml, item, &row, 1));
        // A count above the limit is lowered rather than refused: with a limit of 4, a document's
        // 9 becomes 4. A limit of 0 means there is none.
        if (setting.kind == RoToolSettingKind::Count && setting.limit != 0)
            FieldOf<kSize>(tool, setting) = std::min(FieldOf<kSize>(tool, setting), setting.limit);
        return kOK;
    }

    kXmlItem child = kXml_Child(xml, item, setting.xml);
    // Without the child, the objects keep what they hold; only a Required setting makes that an
    // error.
    if (!child)
        return setting.rule == RoToolReadRule::Required ? kERROR : kOK;
    if (setting.kind == RoToolSettingKind::Objects)
        return ReadObjects(ObjectsOf(tool, setting), setting, xml, child);
    return setting.element.read(FieldOf<kObject>(tool, setting), xml, child);
}

kStatus WriteSetting(RoTool tool, const RoToolSetting& setting, kXml xml, kXmlItem item)
{
    // Success without writing still counts as a match in RunSteps, so a write step may name a
    // ReadOnly setting.
    if (setting.rule == RoToolReadRule::ReadOnly)
        return kOK;
    if (!OwnsObjects(setting))
    {
        const RoRow row = ValueRow(setting);
        return RoRows_Write(tool, xml, item, &row, 1);
    }
    if (setting.kind == RoToolSettingKind::Object)
        return RoToolElement_WriteChild(FieldOf<kObject>(tool, setting), setting.element.write, xml, item,
                                        setting.xml);

    // An array is one element holding a child per object, in array order. That order is what
    // counts when reading, since ReadObjects goes by position and not by the children's names.
    kXmlItem element = kNULL;
    kCheck(kXml_AddItem(xml, item, setting.xml, &element));
    for (kObject object : ObjectsOf(tool, setting))
        kCheck(RoToolElement_WriteChild(object, setting.element.write, xml, element, setting.item));
    return kOK;
}

// Runs the steps in order, each on every setting of its child; the base's part where RO_TOOL_BASE stands.
template <class StepFx>
kStatus RunSteps(const RoToolDescriptor& d, const kChar* const* steps, kSize count, RoRowHookFx base, RoTool tool,
                 kXml xml, kXmlItem item, StepFx step)
{
    // The steps, not the settings table, fix the order of reading and writing. A setting that no
    // step names is passed over, and several settings with the same child name are all handled in
    // that one step, in table order.
    for (kSize i = 0; i < count; ++i)
    {
        // The marker is recognised by its address, not its text, and must be tested before the
        // step is used as a string below.
        if (steps[i] == RO_TOOL_BASE)
        {
            kCheck(base(tool, xml, item));
            continue;
        }
        kSize matched = 0;
        for (kSize s = 0; s < d.settingCount; ++s)
        {
            const kChar* xml = d.settings[s].xml;
            // Comparing the first characters spares most of the strcmp calls. Both names must be
            // non-null here.
            if (xml[0] != steps[i][0] || strcmp(xml, steps[i]) != 0)
                continue;
            kCheck(step(d.settings[s]));
            ++matched;
        }
        // A step that matches no setting is a mistake in the descriptor, and ends the run with an
        // error instead of silently skipping part of the configuration.
        if (matched == 0)
        {
            xkCheckIn(__FILE__, kFALSE);
            return kERROR_PARAMETER;
        }
    }
    return kOK;
}

kStatus BuildInitial(const RoToolDescriptor& d, RoTool tool, RoSensor sensor, kAlloc allocator)
{
    // Stops at the first failure and leaves what is built so far in the tool; RoBuiltInTool_VInit
    // does the clean-up.
    for (kSize i = 0; i < d.settingCount; ++i)
        if (OwnsObjects(d.settings[i]))
            for (kObject& object : ObjectsOf(tool, d.settings[i]))
                kCheck(d.settings[i].element.construct(&object, sensor, allocator));
    for (kSize i = 0; i < d.measurementCount; ++i)
        kCheck(RoTool_AddMeasurement(tool, *d.measurements[i], kTRUE, kNULL));
    for (kSize i = 0; i < d.featureCount; ++i)
        kCheck(RoTool_AddFeatureOutput(tool, *d.features[i], kNULL));
    return kOK;
}
} // namespace

kStatus RoBuiltInTool_VInit(const RoToolDescriptor& d, RoTool tool, kType type, RoSensor sensor, kAlloc allocator)
{
    // If the family's init fails, nothing of this level exists yet, so the function returns
    // without a release. Once it succeeds, every setting gets its initial value before the first
    // object is built, which is what makes the release below possible at any point of
    // BuildInitial.
    kCheck(d.family->init(tool, type, (RoToolType)d.toolType, sensor, allocator));
    for (kSize i = 0; i < d.settingCount; ++i)
        SetInitial(tool, d.settings[i]);

    const kStatus status = BuildInitial(d, tool, sensor, allocator);
    // The release's own result is dropped, so the caller sees why the construction failed.
    if (!kSuccess(status))
        RoBuiltInTool_VRelease(d, tool);
    return status;
}

kStatus RoBuiltInTool_VRelease(const RoToolDescriptor& d, RoTool tool)
{
    for (kSize i = 0; i < d.settingCount; ++i)
    {
        if (!OwnsObjects(d.settings[i]))
            continue;
        for (kObject& object : ObjectsOf(tool, d.settings[i]))
        {
            // With StopAtFailure, the first failed destroy returns at once, and neither the later
            // objects nor the family's part are released. Otherwise the failure is dropped and the
            // release goes on.
            const kStatus status = kDestroyRef(&object);
            if (!kSuccess(status) && d.release == RoToolRelease::StopAtFailure)
                return status;
        }
    }
    // The family's part goes last, because the settings' fields lie inside the tool object it
    // releases.
    return d.family->release(tool);
}

kStatus RoBuiltInTool_VRead(const RoToolDescriptor& d, RoTool tool, kXml xml, kXmlItem item)
{
    // Done before any step, so the place in the document is remembered and the two merge lists are
    // emptied even if a later step fails. A failing step leaves the settings read before it
    // changed.
    RoBuiltInTool_Remember(tool, xml, item);
    return RunSteps(d, d.readSteps, d.readCount, d.family->read, tool, xml, item,
                    [&](const RoToolSetting& setting) { return ReadSetting(tool, setting, xml, item); });
}

kStatus RoBuiltInTool_VWrite(const RoToolDescriptor& d, RoTool tool, kXml xml, kXmlItem item)
{
    return RunSteps(d, d.writeSteps, d.writeCount, d.family->write, tool, xml, item,
                    [&](const RoToolSetting& setting) { return WriteSetting(tool, setting, xml, item); });
}

kStatus RoBuiltInTool_Register(kAssembly assembly, kType* type, const RoToolDescriptor& d, kType base,
                               const kChar* baseName, kSize size, kFunction release, kFunction init,
                               kFunction read, kFunction write)
{
    const xRoMethod methods[] = {
        {RO_SLOT_RELEASE, release, "VRelease"},
        {RO_TOOL_SLOT_INIT, init, "VInit"},
        {RO_TOOL_SLOT_READ, read, "VRead"},
        {RO_TOOL_SLOT_WRITE, write, "VWrite"},
    };
    return xRoClass_Register(assembly, type, d.className, base, baseName, size, kNULL, 0, methods,
                             kCountOf(methods));
}

namespace
{
// Whether the tool's list, as it stands (no synchronisation), holds the measurement, and where.
kBool Lists(RoTool tool, RoMeasurement measurement, kSize* index)
{
    // Handles are only compared, the measurement itself is never touched. AddMeasurementSynced
    // relies on this when it asks about one that a synchronisation may have removed. When there is
    // no match, the index ends at the list's count.
    kArrayList list = xRoTool_CastRaw(tool)->measurements;

    for (*index = 0; *index < kArrayList_Count(list); ++*index)
        if (*kArrayList_AtT(list, *index, RoMeasurement) == measurement)
            return kTRUE;
    return kFALSE;
}
} // namespace

void RoBuiltInTool_Remember(RoTool tool, kXml xml, kXmlItem item)
{
    RoToolClass* obj = xRoTool_CastRaw(tool);

    RoRemembered_Set(&obj->last, obj->sensor, xml, item);
    kArrayList_Clear(obj->measurementNodesToMerge);
    kArrayList_Clear(obj->featureNodesToMerge);
}

namespace RoToolBase
{
kStatus CheckStream(kObject tool, kArrayList options, RoDataStream stream)
{
    RoSensor sensor = RoTool_Sensor(tool);
    // A tool type missing from the sensor's tool options is not checked at all: every stream is
    // accepted, and the option list counts only for types the sensor offers.
    if (!ViZovar_IsToolInOptionsList(RoSensor_Tools(sensor), kObject_Type(tool)))
        return kOK;
    return RoOptionList_CheckDataStream(kArrayList_DataT(options, RoDataStream), kArrayList_Count(options), stream)
               ? kOK
               : kERROR;
}

kStatus CheckSource(kObject tool, kArrayList options, RoDataSource source)
{
    RoSensor sensor = RoTool_Sensor(tool);
    // The same exemption as in CheckStream: the source is compared with the options only if the
    // sensor offers this tool type.
    if (!ViZovar_IsToolInOptionsList(RoSensor_Tools(sensor), kObject_Type(tool)))
        return kOK;
    return RoCheck::IsOption(options, (k32u)source) ? kOK : kERROR;
}

kStatus CheckAnchorFromZero(kArrayList options, k32s id)
{
    // Any negative id passes without a look at the options, so -1 is accepted even with an empty
    // list, while 0 and above must be listed. Testing the sign first also keeps negative ids out
    // of the unsigned cast.
    return (id < 0 || RoCheck::IsOption(options, (k32u)id)) ? kOK : kERROR;
}

kStatus ReadOptions(kXml xml, kXmlItem item, const kChar* path, kArrayList list)
{
    kXmlItem child = kXml_Child(xml, item, path);

    if (!child)
        return kERROR_NOT_FOUND;
    // Any text buffer is taken from the list's own allocator, and the parsed values go straight
    // into the caller's list.
    return RoXmlText_Use(xml, child, "options", kObject_Alloc(list),
                         [&](const kChar* text, kSize) { return RoOptionList_ParseList32u(text, list); });
}

kStatus ReadAnchor(kXml xml, kXmlItem anchor, const kChar* name, k32s* field, kArrayList list)
{
    // The value is stored before its options are read, so a failure in the second step leaves the
    // field already changed.
    kCheck(kXml_Child32s(xml, anchor, name, field));
    return ReadOptions(xml, anchor, name, list);
}

kStatus ReadStream(kXml xml, kXmlItem item, RoDataStream* stream)
{
    kXmlItem element = kXml_Child(xml, item, "Stream");
    // A missing Stream is no error and leaves the caller's value alone. Once the element is there,
    // the Step is stored before the Id is read, so a failed Id leaves a half-updated stream.
    if (!element)
        return kOK;
    kCheck(kXml_Child32s(xml, element, "Step", &stream->step));
    return kXml_Child32s(xml, element, "Id", &stream->id);
}

kStatus WriteStream(kXml xml, kXmlItem item, RoDataStream stream)
{
    kXmlItem element = kNULL;
    kCheck(kXml_AddItem(xml, item, "Stream", &element));
    kCheck(kXml_SetChild32s(xml, element, "Step", stream.step));
    return kXml_SetChild32s(xml, element, "Id", stream.id);
}

kStatus ReadStreamAndSource(RoTool tool, kXml xml, kXmlItem item, kArrayList streamOptions, RoDataStream* stream,
                            RoDataSource* source, kArrayList sourceOptions)
{
    // The base part is read first, then each option list and value in turn. Stream may be missing,
    // but Source may not: ReadOptions fails without it.
    kCheck(RoTool_VRead(tool, xml, item));
    kCheck(RoToolUtil_ParseStreamOptions(tool, xml, item, streamOptions));
    kCheck(ReadStream(xml, item, stream));
    kCheck(kXml_Child32s(xml, item, "Source", source));
    return ReadOptions(xml, item, "Source", sourceOptions);
}

kStatus WriteStreamAndSource(kXml xml, kXmlItem item, RoDataStream stream, RoDataSource source)
{
    // Only the chosen values are written, Stream before Source; the option lists that
    // ReadStreamAndSource fills are not.
    kCheck(WriteStream(xml, item, stream));
    return kXml_SetChild32s(xml, item, "Source", source);
}

kStatus AddMeasurementSynced(RoTool tool, kType type, RoMeasurement* measurement)
{
    RoModelHold held(tool);
    RoSensor sensor = RoTool_Sensor(tool);
    RoMeasurement added = kNULL;
    kSize index = 0;

    // Cleared before the first check, so that every failure leaves the caller with null and not an
    // old handle.
    if (measurement)
        *measurement = kNULL;
    if (!RoSensor_IsConfigurable(sensor))
        return kERROR_STATE;
    // The configuration is cached before the measurement is added, so the tool is not changed if
    // caching fails.
    kCheck(held.Status(RoSensor_CacheConfig(sensor)));
    kCheck(RoTool_AddMeasurement(tool, type, kTRUE, &added));

    // Held across the synchronisation, so that an object the read-back builds at a freed one's address is
    // never taken for it.
    RoModelHold addedHeld(added);
    // The change must be marked before the synchronisation, which is skipped if the marking fails;
    // both failures end in the removal below.
    kStatus status = RoSensor_SetConfigModified(sensor);
    if (kSuccess(status))
        status = held.Status(RoSensor_SyncConfig(sensor));

    // On failure the added measurement is taken out again, at the index the second look-up gives.
    // On success the handle is passed on only if the tool still lists it; if the read-back
    // replaced it, the caller gets kOK with a null measurement.
    if (!kSuccess(status))
    {
        // Only from a tool still in the collection: cached first (the removal would cache too, and a re-read
        // could move it), then looked for again.
        if (held.Kept() && Lists(tool, added, &index) && RoSensor_IsConfigurable(sensor) &&
            kSuccess(RoSensor_CacheConfig(sensor)) && held.Kept() && Lists(tool, added, &index))
            RoTool_RemoveMeasurement(tool, index);
    }
    else if (measurement && Lists(tool, added, &index))
        *measurement = added;
    // This is the status of the marking or the synchronisation; whether the removal worked does
    // not show in it.
    return status;
}
} // namespace RoToolBase
