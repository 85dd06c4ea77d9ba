// The part model's edge: glue, its "Edge" element, and its accessors.
#include <RoRer/Config/RoPartModel.h>

#include <RoRer/Config/RoConfigRows.h>

// Reads an edge's image type, image source and removed points from its "Edge" element, and hands
// them out after a part model sync. A sync may read the model again and drop this edge, so the
// getters go through two helpers that hold the object meanwhile. The setter does not sync: it
// replaces the points and marks the parent model, whose next sync writes them.
kType xxRoPartModelEdge_type = kNULL;

namespace
{
typedef RoPartModelEdgeClass Record;

const RoRow readRows[] = {
    RO_ROW(I32s, "ImageType", Record, imageType),
    RO_ROW(I32s, "ImageSource", Record, imageSource),
    RO_ROW_SELECTION("RemovedPoints", Required, Record, removedPoints, 0),
};

// Only the removed points can be changed here, so they alone are written from the record; the
// image type and source reach the new element through the merge.
const RoRow writeRows[] = {
    RO_ROW_SELECTION("RemovedPoints", Required, Record, removedPoints, 0),
};

// The value after a part-model sync, or the sync's failure in its place (kERROR_STATE when the sync let the
// edge go).
template <class T>
T SyncedOrStatus(const Record* obj, const T& field)
{
    // Taken before the sync, which may destroy this edge: with three edges held and two "Edge"
    // elements read, the third goes.
    RoModelHold hold(obj);
    const kStatus status = hold.Status(RoSensor_SyncPartModels(obj->sensor));
    // The field is a reference, so this is the value after the sync, not the one at the call.
    return kSuccess(status) ? field : (T)status;
}

// The removed points after a part-model sync; null when the sync let the edge go.
kArrayList SyncedPoints(const Record* obj)
{
    RoModelHold hold(obj);
    // The status is dropped on purpose: after a failed sync the points still held are returned.
    RoSensor_SyncPartModels(obj->sensor);
    return hold.Value(obj->removedPoints);
}
} // namespace

kStatus xxRoPartModelEdge_Register(kAssembly assembly, const kChar* name)
{
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoPartModelEdge_VRelease, "VRelease"}};

    return xRoClass_Register(assembly, &xxRoPartModelEdge_type, name, xxRoPartModelEdge_Base(),
                             xxRoPartModelEdge_BaseName(), sizeof(RoPartModelEdgeClass), kNULL, 0, methods,
                             kCountOf(methods));
}

kStatus RoPartModelEdge_Construct(RoPartModelEdge* partModelEdge, kObject parentModel, kObject sensor,
                                  kAlloc allocator)
{
    return xRoClass_Construct(partModelEdge, kTypeOf(RoPartModelEdge), allocator, RoPartModelEdge_Init, parentModel,
                              sensor);
}

kStatus RoPartModelEdge_Init(RoPartModelEdge partModelEdge, kType type, kObject parentModel, kObject sensor,
                             kAlloc alloc)
{
    Record* obj = xRoPartModelEdge_CastRaw(partModelEdge);

    kCheck(kObject_Init(partModelEdge, type, alloc));
    // Clears all that follows the base part, which kObject_Init has just filled. With the document
    // null, an edge never read has nothing to merge.
    kMemZero((kByte*)obj + sizeof(kObjectClass), sizeof(Record) - sizeof(kObjectClass));
    obj->sensor = sensor;
    obj->partModelParent = parentModel;
    obj->imageType = RO_IMAGE_TYPE_HEIGHTMAP;
    obj->imageSource = RO_DATA_SOURCE_TOP;

    return xRoClass_InitChecked(partModelEdge, RoPartModelEdge_VRelease,
                                [&] { return kArrayList_Construct(&obj->removedPoints, kTypeOf(k32u), 0, alloc); });
}

kStatus RoPartModelEdge_VRelease(RoPartModelEdge partModelEdge)
{
    RO_OBJ_OR(RoPartModelEdge, partModelEdge, kERROR_PARAMETER);

    // Only the list is owned; the sensor, the parent model and the document are borrowed and stay
    // untouched.
    kCheck(xRoClass_ReleaseOwned({RO_DISPOSE(removedPoints)}));
    return kObject_VRelease(partModelEdge);
}

kStatus RoPartModelEdge_Read(RoPartModelEdge modelEdge, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoPartModelEdge, modelEdge, kERROR_PARAMETER);

    // Stored before the rows are read, so a failed read still leaves the edge on the document the
    // model now owns, not on the one it destroyed.
    obj->xml = xml;
    obj->xmlItem = item;
    return RoRows_Read(modelEdge, xml, item, readRows);
}

// The removed points, then what the element read held besides (nothing when the model's last read did not
// reach this edge).
kStatus RoPartModelEdge_Write(RoPartModelEdge partModelEdge, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoPartModelEdge, partModelEdge, kERROR_PARAMETER);

    kCheck(RoRows_Write(partModelEdge, xml, item, writeRows));
    return RoUtils_XmlMerge(obj->xml, obj->xmlItem, xml, item);
}

RoImageType RoPartModelEdge_ImageType(RoPartModelEdge edge)
{
    RO_OBJ_OR(RoPartModelEdge, edge, kERROR_PARAMETER);
    return SyncedOrStatus(obj, obj->imageType);
}

RoDataSource RoPartModelEdge_ImageSource(RoPartModelEdge edge)
{
    RO_OBJ_OR(RoPartModelEdge, edge, kERROR_PARAMETER);
    return SyncedOrStatus(obj, obj->imageSource);
}

kStatus RoPartModelEdge_SetRemovedPoints(RoPartModelEdge edge, const k32u* points, kSize length)
{
    RO_OBJ_OR(RoPartModelEdge, edge, kERROR_PARAMETER);

    // With a length of 0 the loop is skipped: the list ends empty and the model is still marked.
    kCheck(kArrayList_Clear(obj->removedPoints));
    for (kSize i = 0; i < length; ++i)
        kCheck(kArrayList_AddT(obj->removedPoints, &points[i]));
    // The edge has no modified flag of its own; without this mark the sync would not write the new
    // points.
    return RoPartModel_SetModified(obj->partModelParent);
}

kStatus RoPartModelEdge_RemovedPoints(RoPartModelEdge edge, const k32u** points, kSize* length)
{
    RO_OBJ_OR(RoPartModelEdge, edge, kERROR_PARAMETER);
    kArrayList removed = SyncedPoints(obj);

    // The edge is gone, and both outputs are left as they were.
    if (!removed)
        return kERROR_PARAMETER;
    *points = kArrayList_DataT(removed, k32u);
    *length = kArrayList_Count(removed);
    return kOK;
}

kSize RoPartModelEdge_RemovedPointsLength(RoPartModelEdge edge)
{
    RO_OBJ_OR(RoPartModelEdge, edge, 0);
    kArrayList removed = SyncedPoints(obj);
    // A result of 0 can mean an empty list or an edge that has gone.
    return removed ? kArrayList_Count(removed) : 0;
}

k32u RoPartModelEdge_RemovedPointAt(RoPartModelEdge edge, kSize index)
{
    RO_OBJ_OR(RoPartModelEdge, edge, 0);
    // Tested before obj is used again, since null means the edge has gone.
    if (!SyncedPoints(obj))
        return 0;
    // Checked after the sync, which may have changed the list: index 4 fits five points but not
    // the three read back.
    if (index >= kArrayList_Count(obj->removedPoints))
    {
        xkCheckIn(__FILE__, kFALSE);
        return 0;
    }
    return *kArrayList_AtT(obj->removedPoints, index, k32u);
}
