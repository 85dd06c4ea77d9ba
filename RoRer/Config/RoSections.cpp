// The surface sections: glue, reconciliation by position, and the list operations.
#include <RoRer/Config/RoSections.h>

#include <RoRer/Config/RoConfigRows.h>

#include <vector>

// Keeps the list of surface sections in step with the sensor's configuration and offers add,
// remove and clear on it. Reading matches XML children to sections by position, so existing
// section objects survive a re-read. A list operation first caches the configuration, then changes
// the list, then commits, which marks the configuration modified and syncs it. That sync can read
// the list back, so a section handle taken before it may be gone afterwards.
kType xxRoSections_type = kNULL;

namespace
{
typedef RoSectionsClass Record;

// The children by position: an existing section is kept and re-read; a new one joins the list once it read.
kStatus ReadSections(kObject object, kXml xml, kXmlItem item)
{
    RoSectionsClass* obj = (RoSectionsClass*)object;
    kSize position = 0;

    for (kXmlItem child = kXml_FirstChild(xml, item); child; child = kXml_NextSibling(xml, child), ++position)
    {
        if (position < kArrayList_Count(obj->sections))
        {
            // Reading into the existing object keeps handles that callers already hold usable. A
            // failure returns at once, with earlier sections already updated and the surplus not
            // yet removed.
            kCheck(RoSection_Read(*kArrayList_AtT(obj->sections, position, RoSection), xml, child));
            continue;
        }

        k16s id = 0;
        RoSection section = kNULL;
        // The constructor needs an id, so the attribute is read here first; RoSection_Read reads
        // it again with the other fields.
        kCheck(kXml_Attr16s(xml, child, "id", &id));
        kCheck(RoSection_Construct(&section, obj->sensor, id, kObject_Alloc(obj)));

        kStatus status = RoSection_Read(section, xml, child);
        if (kSuccess(status))
            status = kArrayList_AddT(obj->sections, &section);
        // Until the add succeeds the list does not own the new section, so a failed read or add
        // has to destroy it here.
        if (!kSuccess(status))
        {
            kObject_Destroy(section);
            return status;
        }
    }
    // A list of three read against two children leaves position at 2, so the section at index 2
    // goes. With no children the list is emptied. Taking from the end moves no other section.
    while (kArrayList_Count(obj->sections) > position)
    {
        RoSection surplus = kNULL;

        // Removed before it is destroyed, so the list never holds a dead handle.
        kCheck(kArrayList_RemoveT(obj->sections, kArrayList_Count(obj->sections) - 1, &surplus));
        kCheck(kObject_Destroy(surplus));
    }
    return kOK;
}

const RoRow readRows[] = {
    RO_ROW_ATTR(F64, kNULL, "xMin", Required, Record, xMin), RO_ROW_ATTR(F64, kNULL, "xMax", Required, Record, xMax),
    RO_ROW_ATTR(F64, kNULL, "yMin", Required, Record, yMin), RO_ROW_ATTR(F64, kNULL, "yMax", Required, Record, yMax),
    RO_ROW_HOOK(ReadSections),
};

// Marks the changed list and writes it to the sensor.
kStatus Commit(RoSectionsClass* obj)
{
    kCheck(RoSensor_SetConfigModified(obj->sensor));
    return RoSensor_SyncConfig(obj->sensor);
}

// A list operation that needs the ready state and a list read from the sensor.
kStatus PrepareChange(RoSectionsClass* obj)
{
    // Tested before the cache and before any change, so a refused operation leaves the list alone.
    if (!RoSensor_IsConfigurable(obj->sensor))
        return kERROR_STATE;
    return RoSensor_CacheConfig(obj->sensor);
}

// Brings a sum back into the k16s range without relying on an overflowing cast: 32767 + 1 = 32768
// becomes (65536 & 0xFFFF) - 32768 = -32768, while 5 stays 5.
k16s Wrap16(k32s value)
{
    return (k16s)(((value + 32768) & 0xFFFF) - 32768);
}
} // namespace

kStatus xxRoSections_Register(kAssembly assembly, const kChar* name)
{
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoSections_VRelease, "VRelease"}};

    return xRoClass_Register(assembly, &xxRoSections_type, name, xxRoSections_Base(), xxRoSections_BaseName(),
                             sizeof(RoSectionsClass), kNULL, 0, methods, kCountOf(methods));
}

kStatus RoSections_Construct(RoSections* sections, kObject sensor, kAlloc allocator)
{
    return xRoClass_Construct(sections, kTypeOf(RoSections), allocator, RoSections_Init, sensor);
}

kStatus RoSections_Init(RoSections sections, kType type, kObject sensor, kAlloc alloc)
{
    RoSectionsClass* obj = xRoSections_CastRaw(sections);

    kCheck(kObject_Init(sections, type, alloc));
    obj->sensor = sensor;
    RoRemembered_Clear(&obj->remembered);
    obj->xMin = obj->xMax = obj->yMin = obj->yMax = 0;
    // Null before the list is constructed, so that RoSections_VRelease, given as the clean-up for
    // a failure, does not meet an undefined handle.
    obj->sections = kNULL;

    return xRoClass_InitChecked(sections, RoSections_VRelease, [&] {
        return kArrayList_Construct(&obj->sections, kTypeOf(RoSection), 0, alloc);
    });
}

kStatus RoSections_VRelease(RoSections sections)
{
    RoSectionsClass* obj = kCast(RoSections, sections);

    // The owned members go first, while the object that holds them still exists.
    kCheck(xRoClass_ReleaseOwned({RO_DISPOSE(sections)}));
    return kObject_VRelease(sections);
}

kStatus RoSections_Read(RoSections sections, kXml xml, kXmlItem item)
{
    RoSectionsClass* obj = kCast(RoSections, sections);

    RoRemembered_Set(&obj->remembered, obj->sensor, xml, item);
    return RoRows_Read(sections, xml, item, readRows);
}

// Writes a "Section" child for each section in list order, which is the order ReadSections matches
// on. The xMin to yMax bounds are read but not written.
kStatus RoSections_Write(RoSections sections, kXml xml, kXmlItem item)
{
    RoSectionsClass* obj = kCast(RoSections, sections);

    for (kSize i = 0; i < kArrayList_Count(obj->sections); ++i)
    {
        kXmlItem child = kNULL;

        kCheck(kXml_AddItem(xml, item, "Section", &child));
        kCheck(RoSection_Write(*kArrayList_AtT(obj->sections, i, RoSection), xml, child));
    }
    return kOK;
}

RO_SECTIONS_ACCESSORS(RO_ACCESSOR_DEFINE)

k16s RoSections_NewId(const k16s* ids, kSize count)
{
    k16s running = 0;

    for (kSize i = 0; i < count; ++i)
    {
        if (running < ids[i])
            running = ids[i];
        running = Wrap16((k32s)running + 1);
    }
    return running;
}

kStatus RoSections_AddSection(RoSections sections, RoSection* addedSection)
{
    RoSectionsClass* obj = kCast(RoSections, sections);
    std::vector<k16s> ids;
    RoSection section = kNULL;

    RoSensor_ReadInfo(obj->sensor);
    kCheck(RoSensor_CacheConfig(obj->sensor));

    // Collected after the cache call, so the new id is worked out from the list as just read.
    for (kSize i = 0; i < kArrayList_Count(obj->sections); ++i)
        ids.push_back(RoSection_Id(*kArrayList_AtT(obj->sections, i, RoSection)));
    kCheck(RoSection_Construct(&section, obj->sensor, RoSections_NewId(ids.data(), ids.size()), kObject_Alloc(obj)));

    kStatus status = kArrayList_AddT(obj->sections, &section);
    if (!kSuccess(status))
    {
        kObject_Destroy(section);
        return status;
    }
    // Handed back only while the list holds it: the read-back may have let it go.
    RoModelHold held(section);
    // If the commit fails, the function returns here and addedSection is left unset.
    kCheck(Commit(obj));
    if (addedSection)
        *addedSection = held.Value(section);
    return kOK;
}

kStatus RoSections_RemoveSection(RoSections sections, kSize index)
{
    RoSectionsClass* obj = kCast(RoSections, sections);
    RoSection removed = kNULL;

    kCheck(PrepareChange(obj));
    // Checked after PrepareChange, because caching can change the count. With an empty list no
    // index passes.
    if (index >= kArrayList_Count(obj->sections))
        return kERROR_PARAMETER;
    kCheck(kArrayList_RemoveT(obj->sections, index, &removed));
    kCheck(kObject_Destroy(removed));
    return Commit(obj);
}

kStatus RoSections_Clear(RoSections sections)
{
    RoSectionsClass* obj = kCast(RoSections, sections);

    kCheck(PrepareChange(obj));
    kCheck(kArrayList_Purge(obj->sections));
    // An already empty list is committed too, so the configuration is marked modified either way.
    return Commit(obj);
}
