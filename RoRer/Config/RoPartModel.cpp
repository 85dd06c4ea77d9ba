// The part model: glue, reading and writing its file's document, and its accessors.
#include <RoRer/Config/RoPartModel.h>

#include <RoRer/Config/RoConfigRows.h>

// Keeps a part model in memory, loaded from a document of its own, with its edges and its data
// region as child objects. Read takes over the document, updates the edges by position, then reads
// the region and the plain values, and finally marks the model unmodified and valid. Write sends
// edges and values out and merges the kept document in. Getters built on Synced let the sensor
// synchronise its models first, which may reread or even release this one. Setters store at once
// and only mark the model modified.
kType xxRoPartModel_type = kNULL;

namespace
{
typedef RoPartModelClass Record;

constexpr kChar imageType[] = "ImageType";

// The list holds handles, so the element's address is followed once. The index is not checked
// here; callers keep it below the list's count. The edge still belongs to the list.
RoPartModelEdge EdgeAt(Record* obj, kSize index)
{
    return *kArrayList_AtT(obj->edges, index, RoPartModelEdge);
}

// A new edge of the model, appended to its list; destroyed when the append fails.
kStatus AppendEdge(RoPartModel model, Record* obj, RoPartModelEdge* edge)
{
    // The edge uses the model's allocator and sensor, and gets the model itself as its owner
    // argument.
    kCheck(RoPartModelEdge_Construct(edge, model, obj->sensor, kObject_Alloc(model)));

    kStatus status = kArrayList_AddT(obj->edges, edge);
    // The reference is cleared along with the edge, so the caller is not left with a dead handle.
    if (!kSuccess(status))
        kDestroyRef(edge);
    return status;
}

// Destroys the edges from position count on.
kStatus ShortenEdges(Record* obj, kSize count)
{
    // Works from the back, so the remaining edges keep their positions: with 5 held and a count of
    // 3, position 4 goes first, then 3.
    while (kArrayList_Count(obj->edges) > count)
    {
        RoPartModelEdge surplus = kNULL;

        // Taken out of the list before it is destroyed, so the list does not hold a dead edge if
        // the destruction fails.
        kCheck(kArrayList_RemoveT(obj->edges, kArrayList_Count(obj->edges) - 1, &surplus));
        kCheck(kObject_Destroy(surplus));
    }
    return kOK;
}

// Each "Edges" child into the edge at its position (held or new, appended before the name is checked);
// then the list holds exactly the edges read.
kStatus ReadEdges(kObject model, kXml xml, kXmlItem item)
{
    Record* obj = xRoPartModel_CastRaw(model);
    const kXmlItem edges = kXml_Child(xml, item, "Edges");
    kSize count = 0;

    // Without an "Edges" element the loop does not run and count stays 0, so the model ends up
    // with no edges; that is not an error.
    for (kXmlItem child = edges ? kXml_FirstChild(xml, edges) : kNULL; child; child = kXml_NextSibling(xml, child))
    {
        RoPartModelEdge edge = kNULL;

        // With 2 edges held and 3 children, the first two are reread in place and the third is
        // appended. Reuse keeps the handles callers got for those positions valid.
        if (count < kArrayList_Count(obj->edges))
            edge = EdgeAt(obj, count);
        else
            kCheck(AppendEdge(model, obj, &edge));
        ++count;
        // Returning from here or from a failed edge read skips the shortening, so edges beyond
        // this position remain in the list.
        if (!kStrEquals(kXml_ItemName(xml, child), "Edge"))
            return kERROR_PARAMETER;
        kCheck(RoPartModelEdge_Read(edge, xml, child));
    }
    return ShortenEdges(obj, count);
}

kStatus WriteEdges(kObject model, kXml xml, kXmlItem item)
{
    Record* obj = xRoPartModel_CastRaw(model);
    kXmlItem edges = kNULL;

    // Written even for an empty list; reading it back gives no edges.
    kCheck(kXml_AddItem(xml, item, "Edges", &edges));
    for (kSize i = 0; i < kArrayList_Count(obj->edges); ++i)
    {
        kXmlItem edge = kNULL;

        kCheck(kXml_AddItem(xml, edges, "Edge", &edge));
        // Edges go out in list order, which is what a later read by position depends on.
        kCheck(RoPartModelEdge_Write(EdgeAt(obj, i), xml, edge));
    }
    return kOK;
}

// The offsets are those of RoRegion3dClass, so these rows must run on the region object, while
// their paths start at the model's element.
const RoRow regionRows[] = {
    RO_ROW(F64, "TransformedDataRegion/X", RoRegion3dClass, x),
    RO_ROW(F64, "TransformedDataRegion/Y", RoRegion3dClass, y),
    RO_ROW(F64, "TransformedDataRegion/Z", RoRegion3dClass, z),
    RO_ROW(F64, "TransformedDataRegion/Width", RoRegion3dClass, width),
    RO_ROW(F64, "TransformedDataRegion/Length", RoRegion3dClass, length),
    RO_ROW(F64, "TransformedDataRegion/Height", RoRegion3dClass, height),
};

// The region's own fields, read directly (its z angle is not the model's to read).
kStatus ReadRegion(kObject model, kXml xml, kXmlItem item)
{
    RoRegion3dClass* region = kCast(RoRegion3d, xRoPartModel_CastRaw(model)->transformedDataRegion);

    // The checked cast gives null when the handle is no region, and that is refused before a row
    // could write through it.
    return region ? RoRows_Read(region, xml, item, regionRows) : kERROR_PARAMETER;
}

// Edges and region come first, so a failure in a later row leaves them already updated.
// "ImageType" supplies both the list of options and the selected value, and is demanded once
// before either is read.
const RoRow readRows[] = {
    RO_ROW_HOOK(ReadEdges),
    RO_ROW_HOOK(ReadRegion),
    RO_ROW_HOOK((RoRows_RequireChild<imageType, kERROR_PARAMETER>)),
    RO_ROW_OPTIONS_BOUNDED(Options32u, imageType, Required, Record, imageTypeOptions, 256),
    RO_ROW(I32s, imageType, Record, imageType),
    RO_ROW(F64, "TargetEdgeSensitivity", Record, targetEdgeSensitivity),
    RO_ROW(F64, "EdgeSensitivity", Record, edgeSensitivity),
    RO_ROW(F64, "ZAngle", Record, zAngle),
};

// The data region and the image type options have no row here; the record gives them to no element
// of its own.
const RoRow writeRows[] = {
    RO_ROW_HOOK(WriteEdges),
    RO_ROW(I32s, imageType, Record, imageType),
    RO_ROW(F64, "TargetEdgeSensitivity", Record, targetEdgeSensitivity),
    RO_ROW(F64, "EdgeSensitivity", Record, edgeSensitivity),
    RO_ROW(F64, "ZAngle", Record, zAngle),
};

// The field after a part-model sync; the fallback when the sync let the model go.
template <class T>
T Synced(const Record* obj, const T& field, const T& fallback = T{})
{
    // The hold has to exist before the sync, since it is what tells afterwards whether the model
    // is still there.
    RoModelHold hold(obj);
    RoSensor_SyncPartModels(obj->sensor);
    // The field came in by reference and is looked at only now, so the result is the value after
    // the sync; passed by value it would be the old one. With the model gone, the default fallback
    // is null for a handle and 0 for a number. A failed sync is ignored, giving the value last
    // held.
    return hold.Value(field, fallback);
}
} // namespace

kStatus xxRoPartModel_Register(kAssembly assembly, const kChar* name)
{
    // A release of its own, because the model owns a document, two lists and a region.
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoPartModel_VRelease, "VRelease"}};

    return xRoClass_Register(assembly, &xxRoPartModel_type, name, xxRoPartModel_Base(), xxRoPartModel_BaseName(),
                             sizeof(RoPartModelClass), kNULL, 0, methods, kCountOf(methods));
}

kStatus RoPartModel_Construct(RoPartModel* partModel, kObject sensor, const kChar* name, kAlloc allocator)
{
    return xRoClass_Construct(partModel, kTypeOf(RoPartModel), allocator, RoPartModel_Init, sensor, name);
}

kStatus RoPartModel_Init(RoPartModel partModel, kType type, kObject sensor, const kChar* name, kAlloc alloc)
{
    Record* obj = xRoPartModel_CastRaw(partModel);

    kCheck(kObject_Init(partModel, type, alloc));
    kMemZero((kByte*)obj + sizeof(kObjectClass), sizeof(Record) - sizeof(kObjectClass));
    obj->sensor = sensor;
    obj->imageType = RO_IMAGE_TYPE_HEIGHTMAP;
    // A name that does not fit fails the construction here, before any child object has been made.
    kCheck(kStrCopy(obj->name, sizeof(obj->name), name));

    // When a step in the block fails, RoPartModel_VRelease cleans up. It depends on the clearing
    // above: if the options list cannot be made, edges is set while the options and the region are
    // still null. A kCheck inside leaves only the block, which lets the cleanup run.
    return xRoClass_InitChecked(partModel, RoPartModel_VRelease, [&] {
        kCheck(kArrayList_Construct(&obj->edges, kTypeOf(RoPartModelEdge), 0, alloc));
        kCheck(kArrayList_Construct(&obj->imageTypeOptions, kTypeOf(k32u), 0, alloc));
        return RoRegion3d_Construct(&obj->transformedDataRegion, sensor, alloc);
    });
}

kStatus RoPartModel_VRelease(RoPartModel partModel)
{
    RO_OBJ_OR(RoPartModel, partModel, kERROR_PARAMETER);

    // The edges are disposed, which destroys the list together with the objects in it; the options
    // list holds plain numbers, so destroying the list is enough.
    kCheck(xRoClass_ReleaseOwned({RO_DESTROY(xml), RO_DESTROY(transformedDataRegion), RO_DESTROY(imageTypeOptions),
                                  RO_DISPOSE(edges)}));
    // The base goes last, as the fields must still be readable while the children are released.
    return kObject_VRelease(partModel);
}

kStatus RoPartModel_Read(RoPartModel model, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoPartModel, model, kERROR_PARAMETER);

    // The edges' elements lie in the document about to be replaced: none is merged from it again.
    for (kSize i = 0; i < kArrayList_Count(obj->edges); ++i)
    {
        RoPartModelEdgeClass* edge = xRoPartModelEdge_CastRaw(EdgeAt(obj, i));
        edge->xml = kNULL;
        edge->xmlItem = kNULL;
    }
    // Reading again from the document already held must not destroy it; a different one replaces
    // and destroys it.
    if (obj->xml != xml)
        kCheck(kDestroyRef(&obj->xml));
    // From here the model owns the document, even if the rows below fail, so the caller must not
    // destroy it after that.
    obj->xml = xml;
    obj->xmlItem = item;

    kCheck(RoRows_Read(model, xml, item, readRows));
    // Reached only after a complete read. A first read that fails leaves isValid false, and a
    // failed reread leaves both flags as they were.
    obj->isModified = kFALSE;
    obj->isValid = kTRUE;
    return kOK;
}

// The edges are taken from the list directly: a write runs while the sensor writes its modified models, and a
// synchronisation from here could read this model again under its own write.
kStatus RoPartModel_Write(RoPartModel partModel, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoPartModel, partModel, kERROR_PARAMETER);

    kCheck(RoRows_Write(partModel, xml, item, writeRows));
    // Runs after the rows, on the element they have filled. The modified mark is not cleared here;
    // only a read does that.
    return RoUtils_XmlMerge(obj->xml, obj->xmlItem, xml, item);
}

// No sync is needed: the name is set at construction and no row reads it. The pointer leads into
// the record.
const kChar* RoPartModel_Name(RoPartModel model)
{
    RO_OBJ_OR(RoPartModel, model, kNULL);
    return obj->name;
}

kSize RoPartModel_EdgeCount(RoPartModel model)
{
    RO_OBJ_OR(RoPartModel, model, 0);
    // The list comes back null when the sync released the model, so obj is not touched again after
    // this line.
    kArrayList edges = Synced(obj, obj->edges);
    return edges ? kArrayList_Count(edges) : 0;
}

// The edge returned still belongs to the model, and a later read that finds fewer edges can
// destroy it.
RoPartModelEdge RoPartModel_EdgeAt(RoPartModel model, kSize index)
{
    RO_OBJ_OR(RoPartModel, model, kNULL);
    // Ends the call when the model is gone. The count is tested only afterwards, because the sync
    // may have changed the list.
    if (!Synced(obj, obj->edges))
        return kNULL;
    if (index >= kArrayList_Count(obj->edges))
    {
        xkCheckIn(__FILE__, kFALSE);
        return kNULL;
    }
    return EdgeAt(obj, index);
}

kSize RoPartModel_ImageTypeOptionCount(RoPartModel partModel)
{
    RO_OBJ_OR(RoPartModel, partModel, 0);
    kArrayList options = Synced(obj, obj->imageTypeOptions);
    return options ? kArrayList_Count(options) : 0;
}

// Looks at the options as held, without the sync that the count does. With 2 options, index 2 is
// already past the end, and the caller then gets kERROR_PARAMETER in place of an image type.
RoImageType RoPartModel_ImageTypeOptionAt(RoPartModel partModel, kSize index)
{
    RO_OBJ_OR(RoPartModel, partModel, kERROR_PARAMETER);

    if (index >= kArrayList_Count(obj->imageTypeOptions))
        return kERROR_PARAMETER;
    return (RoImageType)*kArrayList_AtT(obj->imageTypeOptions, index, k32u);
}

k64f RoPartModel_EdgeSensitivity(RoPartModel partModel)
{
    RO_OBJ_OR(RoPartModel, partModel, 0);
    return Synced(obj, obj->edgeSensitivity);
}

// Sets the mark and nothing else; the sensor is not contacted.
kStatus RoPartModel_SetModified(RoPartModel partModel)
{
    RO_OBJ_OR(RoPartModel, partModel, kERROR_PARAMETER);

    obj->isModified = kTRUE;
    return kOK;
}

kBool RoPartModel_IsModified(RoPartModel partModel)
{
    RO_OBJ_OR(RoPartModel, partModel, kFALSE);
    return obj->isModified;
}

// True once a read has completed; nothing in the model's own functions sets it back.
kBool RoPartModel_IsValid(RoPartModel partModel)
{
    RO_OBJ_OR(RoPartModel, partModel, kFALSE);
    return obj->isValid;
}

// The getter synchronises first, while the setter stores without a sync or range check and returns
// the status of RoPartModel_SetModified.
#define xRO_PART_MODEL_DEFINE_VALUE(TYPE, FIELD, GETTER, SETTER)                                                 \
    TYPE GETTER(RoPartModel partModel)                                                                           \
    {                                                                                                            \
        RO_OBJ_OR(RoPartModel, partModel, TYPE{});                                                               \
        return Synced(obj, obj->FIELD);                                                                          \
    }                                                                                                            \
    kStatus SETTER(RoPartModel partModel, TYPE value)                                                            \
    {                                                                                                            \
        RO_OBJ_OR(RoPartModel, partModel, kERROR_PARAMETER);                                                     \
        obj->FIELD = value;                                                                                      \
        return RoPartModel_SetModified(partModel);                                                               \
    }
// The header's list supplies type, field and both names, so a new plain value needs an entry there
// and a row in each table.
RO_PART_MODEL_VALUES(xRO_PART_MODEL_DEFINE_VALUE)
#undef xRO_PART_MODEL_DEFINE_VALUE

#define xRO_PART_MODEL_DEFINE_REGION(GETTER, REGION_GETTER)                                                      \
    k64f GETTER(RoPartModel partModel)                                                                           \
    {                                                                                                            \
        RO_OBJ_OR(RoPartModel, partModel, 0);                                                                    \
        RoRegion3d region = Synced(obj, obj->transformedDataRegion);                                             \
        return region ? REGION_GETTER(region) : 0;                                                               \
    }
RO_PART_MODEL_REGION_VALUES(xRO_PART_MODEL_DEFINE_REGION)
#undef xRO_PART_MODEL_DEFINE_REGION
