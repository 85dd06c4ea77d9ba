// The surface tools' region and feature-selection elements.
#include <RoRer/Tools/RoSurfaceElements.h>

// Gives five region and feature elements their starting values, their release and their XML form.
// Four are driven by row tables, one for reading and one for writing; the point set walks its
// children by hand because their number varies. The feature owns a box and the point set owns a
// list: each is built last in its init and destroyed before the base release. Changes go through
// RoAccess, which runs a check before the store.
RO_TOOL_ELEMENT_DEFINE(RoCylinderRegion, kFALSE)
RO_TOOL_ELEMENT_DEFINE(RoSurfaceRegion2d, kFALSE)
RO_TOOL_ELEMENT_DEFINE(RoRegion3d, kFALSE)
RO_TOOL_ELEMENT_DEFINE(RoSurfaceFeature, kTRUE)
RO_TOOL_ELEMENT_DEFINE(RoPointSetRegion, kTRUE)

namespace
{
// Serves for both reading and writing, since no child of the cylinder is treated differently in
// the two directions.
const RoRow cylinderRows[] = {
    RO_ROW(F64, "X", RoCylinderRegionClass, x),           RO_ROW(F64, "Y", RoCylinderRegionClass, y),
    RO_ROW(F64, "Z", RoCylinderRegionClass, z),           RO_ROW(F64, "Radius", RoCylinderRegionClass, radius),
    RO_ROW(F64, "Height", RoCylinderRegionClass, height),
};

// The rows that reading and writing share; only the row for "ZAngle" differs between the two
// tables below.
#define xRO_REGION_2D_ROWS                                                                                       \
    RO_ROW(F64, "X", RoSurfaceRegion2dClass, x), RO_ROW(F64, "Y", RoSurfaceRegion2dClass, y),                    \
        RO_ROW(F64, "Width", RoSurfaceRegion2dClass, width), RO_ROW(F64, "Length", RoSurfaceRegion2dClass, length)

// "ZAngle" may be missing when read, but the write table has it as an ordinary row.
const RoRow region2dReadRows[] = {xRO_REGION_2D_ROWS, RO_ROW_OPTIONAL(F64, "ZAngle", RoSurfaceRegion2dClass, zAngle)};
const RoRow region2dWriteRows[] = {xRO_REGION_2D_ROWS, RO_ROW(F64, "ZAngle", RoSurfaceRegion2dClass, zAngle)};

// "ZAngle" counts only when its "used" reads true; a "used" that is not a boolean fails the read.
kStatus ReadRegion3dZAngle(kObject object, kXml xml, kXmlItem item)
{
    const kXmlItem element = kXml_Child(xml, item, "ZAngle");
    kBool used = kFALSE;

    // Without the element or its "used" attribute the read succeeds and zAngle keeps its earlier
    // value: a box that held 30 still holds 30, not 0.
    if (!element || !kXml_AttrExists(xml, element, "used"))
        return kOK;
    kCheck(kXml_AttrBool(xml, element, "used", &used));
    // A "used" of false also leaves zAngle alone, and the element's text is not even parsed, so an
    // unreadable number there does no harm.
    return used ? kXml_Item64f(xml, element, &xRoRegion3d_CastRaw(object)->zAngle) : kOK;
}

#define xRO_REGION_3D_ROWS                                                                                       \
    RO_ROW(F64, "X", RoRegion3dClass, x), RO_ROW(F64, "Y", RoRegion3dClass, y),                                  \
        RO_ROW(F64, "Z", RoRegion3dClass, z), RO_ROW(F64, "Width", RoRegion3dClass, width),                      \
        RO_ROW(F64, "Length", RoRegion3dClass, length), RO_ROW(F64, "Height", RoRegion3dClass, height)

// The angle needs a hook here because a plain row cannot look at the "used" attribute first.
const RoRow region3dReadRows[] = {xRO_REGION_3D_ROWS, RO_ROW_HOOK(ReadRegion3dZAngle)};
const RoRow region3dWriteRows[] = {xRO_REGION_3D_ROWS, RO_ROW(F64, "ZAngle", RoRegion3dClass, zAngle)};

// Produces the two hooks that the feature tables below name, ReadRoSurfaceFeatureRegion and
// WriteRoSurfaceFeatureRegion, so it has to stand before them. The region is an object with its
// own read and write, not a plain field.
RO_TOOL_ELEMENT_REGION_HOOKS(RoSurfaceFeature, region, RoRegion3d)

const RoRow featureReadRows[] = {
    RO_ROW(I32s, "Type", RoSurfaceFeatureClass, type),
    RO_ROW(Bool, "RegionEnabled", RoSurfaceFeatureClass, regionEnabled),
    RO_ROW_HOOK(ReadRoSurfaceFeatureRegion),
};
const RoRow featureWriteRows[] = {
    RO_ROW(I32s, "Type", RoSurfaceFeatureClass, type),
    RO_ROW(Bool, "RegionEnabled", RoSurfaceFeatureClass, regionEnabled),
    RO_ROW_HOOK(WriteRoSurfaceFeatureRegion),
};

// The stored point at index; past the count the assertion hook, then null.
kPoint3d64f* PointAt(RoPointSetRegionClass* obj, kSize index)
{
    // The index is unsigned, so one comparison covers the whole range: with 3 points, 2 is the
    // last valid index and 3 ends here.
    if (index >= kArrayList_Count(obj->points))
    {
        // The hook may return, so the null below is still needed.
        xkCheckIn(__FILE__, kFALSE);
        return kNULL;
    }
    // Points into the list's own storage; clearing or growing the list makes the pointer invalid.
    return kArrayList_AtT(obj->points, index, kPoint3d64f);
}
} // namespace

// The first table is for reading, the second for writing. RoPointSetRegion is absent because its
// read and write are spelled out below.
RO_TOOL_ELEMENT_ROWS_XML(RoCylinderRegion, cylinderRows, cylinderRows)
RO_TOOL_ELEMENT_ROWS_XML(RoSurfaceRegion2d, region2dReadRows, region2dWriteRows)
RO_TOOL_ELEMENT_ROWS_XML(RoRegion3d, region3dReadRows, region3dWriteRows)
RO_TOOL_ELEMENT_ROWS_XML(RoSurfaceFeature, featureReadRows, featureWriteRows)

// The classes that own nothing release through the base.
kStatus RoCylinderRegion_VRelease(RoCylinderRegion region)
{
    return kObject_VRelease(region);
}

kStatus RoSurfaceRegion2d_VRelease(RoSurfaceRegion2d region)
{
    return kObject_VRelease(region);
}

kStatus RoRegion3d_VRelease(RoRegion3d region)
{
    return kObject_VRelease(region);
}

kStatus RoCylinderRegion_Init(RoCylinderRegion region, kType type, kObject sensor, kAlloc alloc)
{
    RoCylinderRegionClass* obj = xRoCylinderRegion_CastRaw(region);

    kCheck(RoToolElement_Init(region, obj, type, sensor, alloc));
    obj->x = obj->y = obj->z = 0;
    // A radius of 0.5 makes the cylinder 1 across, the same size as the default rectangle and box.
    obj->radius = 0.5;
    obj->height = 1;
    return kOK;
}

kStatus RoSurfaceRegion2d_Init(RoSurfaceRegion2d region, kType type, kObject sensor, kAlloc alloc)
{
    RoSurfaceRegion2dClass* obj = xRoSurfaceRegion2d_CastRaw(region);

    kCheck(RoToolElement_Init(region, obj, type, sensor, alloc));
    // A new rectangle is a unit square at the origin, not turned.
    obj->x = obj->y = obj->zAngle = 0;
    obj->width = obj->length = 1;
    return kOK;
}

kStatus RoRegion3d_Init(RoRegion3d region, kType type, kObject sensor, kAlloc alloc)
{
    RoRegion3dClass* obj = xRoRegion3d_CastRaw(region);

    kCheck(RoToolElement_Init(region, obj, type, sensor, alloc));
    // A new region is a unit cube at the origin, not turned.
    obj->x = obj->y = obj->z = obj->zAngle = 0;
    obj->width = obj->length = obj->height = 1;
    return kOK;
}

kStatus RoSurfaceFeature_Init(RoSurfaceFeature feature, kType type, kObject sensor, kAlloc alloc)
{
    RoSurfaceFeatureClass* obj = xRoSurfaceFeature_CastRaw(feature);

    kCheck(RoToolElement_Init(feature, obj, type, sensor, alloc));
    obj->type = RO_SURFACE_FEATURE_TYPE_AVERAGE;
    obj->regionEnabled = kTRUE;
    // Null first, so that RoSurfaceFeature_VRelease has a defined pointer to work on if the box
    // cannot be constructed.
    obj->region = kNULL;
    return xRoClass_InitChecked(feature, RoSurfaceFeature_VRelease,
                                [&] { return RoRegion3d_Construct(&obj->region, sensor, alloc); });
}

kStatus RoSurfaceFeature_VRelease(RoSurfaceFeature feature)
{
    // Declares obj for the handle, or leaves the function with the value given last; the functions
    // below use it in the same way.
    RO_OBJ_OR(RoSurfaceFeature, feature, kERROR_PARAMETER);

    kCheck(xRoClass_ReleaseOwned({RO_DESTROY(region)}));
    return kObject_VRelease(feature);
}

kStatus RoPointSetRegion_Init(RoPointSetRegion region, kType type, kObject sensor, kAlloc alloc)
{
    RoPointSetRegionClass* obj = xRoPointSetRegion_CastRaw(region);

    kCheck(RoToolElement_Init(region, obj, type, sensor, alloc));
    // A new point set has no constant z, so each point is written with its own z.
    obj->constantZ = RO_POINT_SET_NO_CONSTANT_Z;
    obj->points = kNULL;
    return xRoClass_InitChecked(region, RoPointSetRegion_VRelease, [&] {
        // The list starts with no capacity and grows as points are added.
        return kArrayList_Construct(&obj->points, kTypeOf(kPoint3d64f), 0, alloc);
    });
}

kStatus RoPointSetRegion_VRelease(RoPointSetRegion region)
{
    RO_OBJ_OR(RoPointSetRegion, region, kERROR_PARAMETER);

    kCheck(xRoClass_ReleaseOwned({RO_DESTROY(points)}));
    return kObject_VRelease(region);
}

kStatus RoPointSetRegion_Read(RoPointSetRegion region, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoPointSetRegion, region, kERROR_PARAMETER);

    // Cleared first, so that a second read replaces the points instead of appending to them. If a
    // later child fails, the points before it stay: a bad third child leaves two. The constant z
    // is not touched by reading.
    kCheck(kArrayList_Clear(obj->points));
    // Each child element counts as a point whatever its name, and a coordinate that cannot be read
    // ends the read with its error.
    for (kXmlItem child = kXml_FirstChild(xml, item); child; child = kXml_NextSibling(xml, child))
    {
        kPoint3d64f point = {};

        kCheck(kXml_Child64f(xml, child, "X", &point.x));
        kCheck(kXml_Child64f(xml, child, "Y", &point.y));
        kCheck(kXml_Child64f(xml, child, "Z", &point.z));
        kCheck(kArrayList_AddT(obj->points, &point));
    }
    return kOK;
}

kStatus RoPointSetRegion_Write(RoPointSetRegion region, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoPointSetRegion, region, kERROR_PARAMETER);
    // An exact comparison is enough because the marker is stored, never calculated. Setting the
    // constant to the marker value is therefore the same as disabling it.
    const kBool constant = obj->constantZ != RO_POINT_SET_NO_CONSTANT_Z;

    for (kSize i = 0; i < kArrayList_Count(obj->points); ++i)
    {
        const kPoint3d64f* point = kArrayList_AtT(obj->points, i, kPoint3d64f);
        kXmlItem element = kNULL;

        // Elements are added and none is replaced, so item should not already hold points from an
        // earlier write.
        kCheck(kXml_AddItem(xml, item, "Point", &element));
        kCheck(RoPointSetRegion_WriteCoord(xml, element, "X", point->x, kFALSE));
        kCheck(RoPointSetRegion_WriteCoord(xml, element, "Y", point->y, kFALSE));
        // With a constant of 7, a point whose z is 3 is written as 7 and read-only, while the
        // stored point keeps its 3. Disabling the constant brings the 3 back in the next write,
        // unless a read has replaced the points meanwhile.
        kCheck(RoPointSetRegion_WriteCoord(xml, element, "Z", constant ? obj->constantZ : point->z, constant));
    }
    return kOK;
}

kStatus RoPointSetRegion_WriteCoord(kXml xml, kXmlItem item, const kChar* name, k64f value, kBool readOnly)
{
    kXmlItem element = kNULL;

    kCheck(kXml_AddItem(xml, item, name, &element));
    // The number is stored twice, as text and as attribute; RoPointSetRegion_Read takes the text.
    kCheck(kXml_SetItem64f(xml, element, value));
    kCheck(kXml_SetAttr64f(xml, element, "value", value));
    return kXml_SetAttrBool(xml, element, "readonly", readOnly);
}

kSize RoPointSetRegion_PointCount(RoPointSetRegion region)
{
    RO_OBJ_OR(RoPointSetRegion, region, 0);
    return RoAccess::OptionCount(obj, obj->points);
}

const kPoint3d64f* RoPointSetRegion_PointAt(RoPointSetRegion region, kSize index)
{
    RO_OBJ_OR(RoPointSetRegion, region, kNULL);
    // Taken before synchronising, which may re-read the configuration and drop this region; obj is
    // used afterwards only if the hold says it was kept.
    RoModelHold hold(obj);

    // The result is not passed on: if synchronising fails and the region is kept, the caller gets
    // the point as last stored.
    RoSensor_SyncConfig(obj->sensor);
    return hold.Kept() ? PointAt(obj, index) : kNULL;
}

kStatus RoPointSetRegion_SetPointAt(RoPointSetRegion region, kSize index, const kPoint3d64f* point)
{
    RO_OBJ_OR(RoPointSetRegion, region, kERROR_PARAMETER);
    kPoint3d64f* stored = kNULL;

    // The point is looked up inside the check, which runs after the cache step, because a pointer
    // fetched earlier could refer to a list that was refilled since. The store then uses the same
    // pointer. The caller's point must not be null, as it is copied from directly.
    return RoAccess::Change(
        obj, [&] { return (stored = PointAt(obj, index)) ? kOK : kERROR_PARAMETER; },
        [&] {
            *stored = *point;
            return kOK;
        });
}

kStatus RoPointSetRegion_DisableConstantZ(RoPointSetRegion region)
{
    RO_OBJ_OR(RoPointSetRegion, region, kERROR_PARAMETER);

    // Only the marker is stored; the points and their own z values stay as they are.
    return RoAccess::SetChecked<k64f>(obj, obj->constantZ, RO_POINT_SET_NO_CONSTANT_Z,
                                      []() -> kStatus { return kOK; });
}

// The same tables are expanded in the header with the declaring macros, so a new row there yields
// both declaration and definition. For example, the row for RoRegion3d, Width and width gives
// RoRegion3d_Width and RoRegion3d_SetWidth.
RO_SURFACE_ELEMENT_ACCESSORS(RO_ACCESSOR_DEFINE)

#define xRO_SURFACE_DOUBLE_DEFINE(CLASS, NAME, FIELD)                                                                  \
    RO_ACCESSOR_DEFINE(CLASS, GET, CLASS##_##NAME, k64f, FIELD)                                                        \
    RO_ACCESSOR_DEFINE(CLASS, SET, CLASS##_Set##NAME, k64f, FIELD, kOK)
RO_SURFACE_ELEMENT_DOUBLES(xRO_SURFACE_DOUBLE_DEFINE)

