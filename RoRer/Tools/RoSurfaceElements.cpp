// The surface tools' region and feature-selection elements.
#include <RoRer/Tools/RoSurfaceElements.h>

#include <RoRer/Config/RoConfigRows.h>
#include <RoRer/Tools/RoRegionXml.h>

kType xxRoCylinderRegion_type = kNULL;
kType xxRoSurfaceRegion2d_type = kNULL;
kType xxRoRegion3d_type = kNULL;
kType xxRoSurfaceFeature_type = kNULL;
kType xxRoPointSetRegion_type = kNULL;

namespace
{
const RoRow cylinderRows[] = {
    RO_ROW(F64, "X", RoCylinderRegionClass, x),           RO_ROW(F64, "Y", RoCylinderRegionClass, y),
    RO_ROW(F64, "Z", RoCylinderRegionClass, z),           RO_ROW(F64, "Radius", RoCylinderRegionClass, radius),
    RO_ROW(F64, "Height", RoCylinderRegionClass, height),
};

#define xRO_REGION_2D_ROWS                                                                                             \
    RO_ROW(F64, "X", RoSurfaceRegion2dClass, x), RO_ROW(F64, "Y", RoSurfaceRegion2dClass, y),                          \
        RO_ROW(F64, "Width", RoSurfaceRegion2dClass, width), RO_ROW(F64, "Length", RoSurfaceRegion2dClass, length)

const RoRow region2dReadRows[] = {xRO_REGION_2D_ROWS, RO_ROW_OPTIONAL(F64, "ZAngle", RoSurfaceRegion2dClass, zAngle)};
const RoRow region2dWriteRows[] = {xRO_REGION_2D_ROWS, RO_ROW(F64, "ZAngle", RoSurfaceRegion2dClass, zAngle)};

// "ZAngle" counts only when its "used" reads true; a "used" that is not a boolean fails the read.
kStatus ReadRegion3dZAngle(kObject object, kXml xml, kXmlItem item)
{
    const kXmlItem element = kXml_Child(xml, item, "ZAngle");
    kBool used = kFALSE;

    if (!element || !kXml_AttrExists(xml, element, "used"))
        return kOK;
    kCheck(kXml_AttrBool(xml, element, "used", &used));
    return used ? kXml_Item64f(xml, element, &xRoRegion3d_CastRaw(object)->zAngle) : kOK;
}

#define xRO_REGION_3D_ROWS                                                                                             \
    RO_ROW(F64, "X", RoRegion3dClass, x), RO_ROW(F64, "Y", RoRegion3dClass, y), RO_ROW(F64, "Z", RoRegion3dClass, z),  \
        RO_ROW(F64, "Width", RoRegion3dClass, width), RO_ROW(F64, "Length", RoRegion3dClass, length),                  \
        RO_ROW(F64, "Height", RoRegion3dClass, height)

const RoRow region3dReadRows[] = {xRO_REGION_3D_ROWS, RO_ROW_HOOK(ReadRegion3dZAngle)};
const RoRow region3dWriteRows[] = {xRO_REGION_3D_ROWS, RO_ROW(F64, "ZAngle", RoRegion3dClass, zAngle)};

kStatus ReadFeatureRegion(kObject object, kXml xml, kXmlItem item)
{
    return RoRegionXml_ReadChild(xRoSurfaceFeature_CastRaw(object)->region, RoRegion3d_Read, xml, item, "Region");
}

kStatus WriteFeatureRegion(kObject object, kXml xml, kXmlItem item)
{
    return RoRegionXml_WriteChild(xRoSurfaceFeature_CastRaw(object)->region, RoRegion3d_Write, xml, item, "Region");
}

const RoRow featureReadRows[] = {
    RO_ROW(I32s, "Type", RoSurfaceFeatureClass, type),
    RO_ROW(Bool, "RegionEnabled", RoSurfaceFeatureClass, regionEnabled),
    RO_ROW_HOOK(ReadFeatureRegion),
};
const RoRow featureWriteRows[] = {
    RO_ROW(I32s, "Type", RoSurfaceFeatureClass, type),
    RO_ROW(Bool, "RegionEnabled", RoSurfaceFeatureClass, regionEnabled),
    RO_ROW_HOOK(WriteFeatureRegion),
};

template <class Record> void InitHeader(Record* obj, kObject sensor)
{
    obj->sensor = sensor;
    obj->xml = kNULL;
    obj->xmlItem = kNULL;
}

// The stored point at index; past the count the assertion hook, then null.
kPoint3d64f* PointAt(RoPointSetRegionClass* obj, kSize index)
{
    if (index >= kArrayList_Count(obj->points))
    {
        xkCheckIn(__FILE__, kFALSE);
        return kNULL;
    }
    return kArrayList_AtT(obj->points, index, kPoint3d64f);
}
} // namespace

kStatus xxRoCylinderRegion_Register(kAssembly assembly, const kChar* name)
{
    return xRoClass_Register(assembly, &xxRoCylinderRegion_type, name, xxRoCylinderRegion_Base(),
                             xxRoCylinderRegion_BaseName(), sizeof(RoCylinderRegionClass), kNULL, 0, kNULL, 0);
}

kStatus xxRoSurfaceRegion2d_Register(kAssembly assembly, const kChar* name)
{
    return xRoClass_Register(assembly, &xxRoSurfaceRegion2d_type, name, xxRoSurfaceRegion2d_Base(),
                             xxRoSurfaceRegion2d_BaseName(), sizeof(RoSurfaceRegion2dClass), kNULL, 0, kNULL, 0);
}

kStatus xxRoRegion3d_Register(kAssembly assembly, const kChar* name)
{
    return xRoClass_Register(assembly, &xxRoRegion3d_type, name, xxRoRegion3d_Base(), xxRoRegion3d_BaseName(),
                             sizeof(RoRegion3dClass), kNULL, 0, kNULL, 0);
}

#define xRO_REGISTER_OWNER(CLASS)                                                                                      \
    kStatus xx##CLASS##_Register(kAssembly assembly, const kChar* name)                                                \
    {                                                                                                                  \
        const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)CLASS##_VRelease, "VRelease"}};                      \
        return xRoClass_Register(assembly, &xx##CLASS##_type, name, xx##CLASS##_Base(), xx##CLASS##_BaseName(),        \
                                 sizeof(CLASS##Class), kNULL, 0, methods, kCountOf(methods));                          \
    }
xRO_REGISTER_OWNER(RoSurfaceFeature) xRO_REGISTER_OWNER(RoPointSetRegion)

#define xRO_CONSTRUCT(CLASS)                                                                                           \
    kStatus CLASS##_Construct(CLASS* object, kObject sensor, kAlloc allocator)                                         \
    {                                                                                                                  \
        return xRoClass_Construct(object, kTypeOf(CLASS), allocator, CLASS##_Init, sensor);                            \
    }
    RO_SURFACE_ELEMENT_CLASSES(xRO_CONSTRUCT)

// The classes that own nothing release through the base.
#define xRO_BASE_RELEASE(CLASS)                                                                                        \
    kStatus CLASS##_VRelease(CLASS object)                                                                             \
    {                                                                                                                  \
        return kObject_VRelease(object);                                                                               \
    }
        xRO_BASE_RELEASE(RoCylinderRegion) xRO_BASE_RELEASE(RoSurfaceRegion2d) xRO_BASE_RELEASE(RoRegion3d)

            kStatus RoCylinderRegion_Init(RoCylinderRegion region, kType type, kObject sensor, kAlloc alloc)
{
    RoCylinderRegionClass* obj = xRoCylinderRegion_CastRaw(region);

    kCheck(kObject_Init(region, type, alloc));
    InitHeader(obj, sensor);
    obj->x = obj->y = obj->z = 0;
    obj->radius = 0.5;
    obj->height = 1;
    return kOK;
}

kStatus RoCylinderRegion_Read(RoCylinderRegion region, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoCylinderRegion, region, kERROR_PARAMETER);

    return RoRows_Read(obj, xml, item, cylinderRows);
}

kStatus RoCylinderRegion_Write(RoCylinderRegion region, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoCylinderRegion, region, kERROR_PARAMETER);

    return RoRows_Write(obj, xml, item, cylinderRows);
}

kStatus RoSurfaceRegion2d_Init(RoSurfaceRegion2d region, kType type, kObject sensor, kAlloc alloc)
{
    RoSurfaceRegion2dClass* obj = xRoSurfaceRegion2d_CastRaw(region);

    kCheck(kObject_Init(region, type, alloc));
    InitHeader(obj, sensor);
    obj->x = obj->y = obj->zAngle = 0;
    obj->width = obj->length = 1;
    return kOK;
}

kStatus RoSurfaceRegion2d_Read(RoSurfaceRegion2d region, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoSurfaceRegion2d, region, kERROR_PARAMETER);

    return RoRows_Read(obj, xml, item, region2dReadRows);
}

kStatus RoSurfaceRegion2d_Write(RoSurfaceRegion2d region, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoSurfaceRegion2d, region, kERROR_PARAMETER);

    return RoRows_Write(obj, xml, item, region2dWriteRows);
}

kStatus RoRegion3d_Init(RoRegion3d region, kType type, kObject sensor, kAlloc alloc)
{
    RoRegion3dClass* obj = xRoRegion3d_CastRaw(region);

    kCheck(kObject_Init(region, type, alloc));
    InitHeader(obj, sensor);
    obj->x = obj->y = obj->z = obj->zAngle = 0;
    obj->width = obj->length = obj->height = 1;
    return kOK;
}

kStatus RoRegion3d_Read(RoRegion3d region, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoRegion3d, region, kERROR_PARAMETER);

    return RoRows_Read(obj, xml, item, region3dReadRows);
}

kStatus RoRegion3d_Write(RoRegion3d region, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoRegion3d, region, kERROR_PARAMETER);

    return RoRows_Write(obj, xml, item, region3dWriteRows);
}

kStatus RoSurfaceFeature_Init(RoSurfaceFeature feature, kType type, kObject sensor, kAlloc alloc)
{
    RoSurfaceFeatureClass* obj = xRoSurfaceFeature_CastRaw(feature);

    kCheck(kObject_Init(feature, type, alloc));
    InitHeader(obj, sensor);
    obj->type = RO_SURFACE_FEATURE_TYPE_AVERAGE;
    obj->regionEnabled = kTRUE;
    obj->region = kNULL;
    return xRoClass_InitChecked(feature, RoSurfaceFeature_VRelease,
                                [&] { return RoRegion3d_Construct(&obj->region, sensor, alloc); });
}

kStatus RoSurfaceFeature_VRelease(RoSurfaceFeature feature)
{
    RO_OBJ_OR(RoSurfaceFeature, feature, kERROR_PARAMETER);

    kCheck(xRoClass_ReleaseOwned({RO_DESTROY(region)}));
    return kObject_VRelease(feature);
}

kStatus RoSurfaceFeature_Read(RoSurfaceFeature feature, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoSurfaceFeature, feature, kERROR_PARAMETER);

    return RoRows_Read(obj, xml, item, featureReadRows);
}

kStatus RoSurfaceFeature_Write(RoSurfaceFeature feature, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoSurfaceFeature, feature, kERROR_PARAMETER);

    return RoRows_Write(obj, xml, item, featureWriteRows);
}

kStatus RoPointSetRegion_Init(RoPointSetRegion region, kType type, kObject sensor, kAlloc alloc)
{
    RoPointSetRegionClass* obj = xRoPointSetRegion_CastRaw(region);

    kCheck(kObject_Init(region, type, alloc));
    InitHeader(obj, sensor);
    obj->constantZ = RO_POINT_SET_NO_CONSTANT_Z;
    obj->points = kNULL;
    return xRoClass_InitChecked(region, RoPointSetRegion_VRelease,
                                [&] { return kArrayList_Construct(&obj->points, kTypeOf(kPoint3d64f), 0, alloc); });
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

    kCheck(kArrayList_Clear(obj->points));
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
    const kBool constant = obj->constantZ != RO_POINT_SET_NO_CONSTANT_Z;

    for (kSize i = 0; i < kArrayList_Count(obj->points); ++i)
    {
        const kPoint3d64f* point = kArrayList_AtT(obj->points, i, kPoint3d64f);
        kXmlItem element = kNULL;

        kCheck(kXml_AddItem(xml, item, "Point", &element));
        kCheck(RoPointSetRegion_WriteCoord(xml, element, "X", point->x, kFALSE));
        kCheck(RoPointSetRegion_WriteCoord(xml, element, "Y", point->y, kFALSE));
        kCheck(RoPointSetRegion_WriteCoord(xml, element, "Z", constant ? obj->constantZ : point->z, constant));
    }
    return kOK;
}

kStatus RoPointSetRegion_WriteCoord(kXml xml, kXmlItem item, const kChar* name, k64f value, kBool readOnly)
{
    kXmlItem element = kNULL;

    kCheck(kXml_AddItem(xml, item, name, &element));
    kCheck(kXml_SetItem64f(xml, element, value));
    kCheck(kXml_SetAttr64f(xml, element, "value", value));
    return kXml_SetAttrBool(xml, element, "readonly", readOnly);
}

kSize RoPointSetRegion_PointCount(RoPointSetRegion region)
{
    RO_OBJ_OR(RoPointSetRegion, region, 0);

    RoSensor_SyncConfig(obj->sensor);
    return kArrayList_Count(obj->points);
}

const kPoint3d64f* RoPointSetRegion_PointAt(RoPointSetRegion region, kSize index)
{
    RO_OBJ_OR(RoPointSetRegion, region, kNULL);

    RoSensor_SyncConfig(obj->sensor);
    return PointAt(obj, index);
}

kStatus RoPointSetRegion_SetPointAt(RoPointSetRegion region, kSize index, const kPoint3d64f* point)
{
    RO_OBJ_OR(RoPointSetRegion, region, kERROR_PARAMETER);

    if (!RoSensor_IsConfigurable(obj->sensor))
        return kERROR_STATE;
    kCheck(RoSensor_CacheConfig(obj->sensor));

    kPoint3d64f* stored = PointAt(obj, index);
    if (!stored)
        return kERROR_PARAMETER;
    *stored = *point;
    return RoSensor_SetConfigModified(obj->sensor);
}

kStatus RoPointSetRegion_DisableConstantZ(RoPointSetRegion region)
{
    RO_OBJ_OR(RoPointSetRegion, region, kERROR_PARAMETER);

    return RoAccess::SetChecked<k64f>(obj->sensor, obj->constantZ, RO_POINT_SET_NO_CONSTANT_Z,
                                      []() -> kStatus { return kOK; });
}

RO_SURFACE_ELEMENT_ACCESSORS(RO_ACCESSOR_DEFINE)

#define xRO_SURFACE_DOUBLE_DEFINE(CLASS, NAME, FIELD)                                                                  \
    RO_ACCESSOR_DEFINE(CLASS, GET, CLASS##_##NAME, k64f, FIELD)                                                        \
    RO_ACCESSOR_DEFINE(CLASS, SET, CLASS##_Set##NAME, k64f, FIELD, kOK)
RO_SURFACE_ELEMENT_DOUBLES(xRO_SURFACE_DOUBLE_DEFINE)
