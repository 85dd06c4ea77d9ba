// The profile tools' region and feature-selection elements.
#include <RoRer/Tools/RoProfileElements.h>

#include <cstring>

// Implements four tool elements that hold profile settings and own their nested regions: Init sets
// defaults and constructs the regions, VRelease destroys them before the base. Region, feature and
// edge are read and written through row tables, whose hooks handle the nested region. The line
// fitting region has an array of regions and a count, so its XML code is written by hand. Its
// indexed getters synchronise the configuration first, which can change the element, and only then
// test the index.
RO_TOOL_ELEMENT_DEFINE(RoProfileRegion, kFALSE)
RO_TOOL_ELEMENT_DEFINE(RoProfileFeature, kTRUE)
RO_TOOL_ELEMENT_DEFINE(RoProfileLineFittingRegion, kTRUE)
RO_TOOL_ELEMENT_DEFINE(RoProfileEdge, kTRUE)

namespace
{
// One table serves both reading and writing, since none of these values is optional.
const RoRow regionRows[] = {
    RO_ROW(F64, "X", RoProfileRegionClass, x),
    RO_ROW(F64, "Z", RoProfileRegionClass, z),
    RO_ROW(F64, "Width", RoProfileRegionClass, width),
    RO_ROW(F64, "Height", RoProfileRegionClass, height),
};

// Defines the Read and Write region functions that the feature and edge tables name as hooks, so
// these lines must stand before the tables.
RO_TOOL_ELEMENT_REGION_HOOKS(RoProfileFeature, region, RoProfileRegion)
RO_TOOL_ELEMENT_REGION_HOOKS(RoProfileEdge, region, RoProfileRegion)

const RoRow featureReadRows[] = {
    RO_ROW(I32s, "Type", RoProfileFeatureClass, type),
    RO_ROW_OPTIONAL(Bool, "RegionEnabled", RoProfileFeatureClass, regionEnabled),
    RO_ROW_HOOK(ReadRoProfileFeatureRegion),
};

// Separate from the read table because of the flag alone: a document may lack RegionEnabled, but
// writing puts it in.
const RoRow featureWriteRows[] = {
    RO_ROW(I32s, "Type", RoProfileFeatureClass, type),
    RO_ROW(Bool, "RegionEnabled", RoProfileFeatureClass, regionEnabled),
    RO_ROW_HOOK(WriteRoProfileFeatureRegion),
};

// Shared by both edge tables, so a value added here is read and written alike and in the same
// order.
#define xRO_EDGE_VALUE_ROWS                                                                                      \
    RO_ROW(F64, "MaxVoidWidth", RoProfileEdgeClass, maxVoidWidth),                                               \
        RO_ROW(F64, "MinDepth", RoProfileEdgeClass, minDepth),                                                   \
        RO_ROW(F64, "SurfaceWidth", RoProfileEdgeClass, surfaceWidth),                                           \
        RO_ROW(F64, "SurfaceOffset", RoProfileEdgeClass, surfaceOffset),                                         \
        RO_ROW(F64, "NominalRadius", RoProfileEdgeClass, nominalRadius),                                         \
        RO_ROW(F64, "EdgeAngle", RoProfileEdgeClass, edgeAngle), RO_ROW(I32s, "EdgeType", RoProfileEdgeClass, edgeType)

const RoRow edgeReadRows[] = {
    xRO_EDGE_VALUE_ROWS,
    RO_ROW_OPTIONAL(Bool, "RegionEnabled", RoProfileEdgeClass, regionEnabled),
    RO_ROW_HOOK(ReadRoProfileEdgeRegion),
};

const RoRow edgeWriteRows[] = {
    xRO_EDGE_VALUE_ROWS,
    RO_ROW(Bool, "RegionEnabled", RoProfileEdgeClass, regionEnabled),
    RO_ROW_HOOK(WriteRoProfileEdgeRegion),
};

// Whether index reaches one of the two regions; an index at or past the count, or past the two regions, is
// reported to the assertion hook.
kBool LineRegionIndexReaches(RoProfileLineFittingRegionClass* obj, kSize index)
{
    // The count only triggers the report; the capacity decides the result. With a count of 1,
    // index 1 is reported but still reaches the second region, while index 2 is reported and
    // refused.
    xkCheckIn(__FILE__, index < obj->regionCount && index < RO_PROFILE_LINE_REGION_CAPACITY);
    return index < RO_PROFILE_LINE_REGION_CAPACITY;
}

// One "Region" of "Regions": its flag (optional in the first only), then its values; the count becomes the
// number of regions read.
kStatus ReadLineRegion(RoProfileLineFittingRegionClass* obj, kSize index, kXml xml, kXmlItem element)
{
    // The current flag is handed in as the value to use when the first region has no
    // RegionEnabled.
    if (index == 0)
        kCheck(RoConfig_ReadBoolOptional(xml, element, "RegionEnabled", obj->regionEnabled[0], &obj->regionEnabled[0]));
    else
        kCheck(kXml_ChildBool(xml, element, "RegionEnabled", &obj->regionEnabled[index]));
    kCheck(RoProfileRegion_Read(obj->regions[index], xml, element));
    // Set only after the region's values are read: if the second region then fails, the count
    // stays at 1.
    obj->regionCount = (k32u)(index + 1);
    return kOK;
}

kBool IsRegionElement(kXml xml, kXmlItem element)
{
    // The next sibling can be null or an element of another name; the null test must come before
    // the name is compared.
    return element && strcmp(kXml_ItemName(xml, element), "Region") == 0;
}
} // namespace

// Generates Read and Write from the tables. The line fitting region has no entry here but calls
// the region's pair for each of its regions.
RO_TOOL_ELEMENT_ROWS_XML(RoProfileRegion, regionRows, regionRows)
RO_TOOL_ELEMENT_ROWS_XML(RoProfileFeature, featureReadRows, featureWriteRows)
RO_TOOL_ELEMENT_ROWS_XML(RoProfileEdge, edgeReadRows, edgeWriteRows)

kStatus RoProfileRegion_Init(RoProfileRegion region, kType type, kObject sensor, kAlloc alloc)
{
    RoProfileRegionClass* obj = xRoProfileRegion_CastRaw(region);

    // The base part is set up first; if that fails, no default is stored.
    kCheck(RoToolElement_Init(region, obj, type, sensor, alloc));
    obj->x = 0;
    obj->z = 0;
    obj->width = 1;
    obj->height = 1;
    return kOK;
}

kStatus RoProfileRegion_VRelease(RoProfileRegion region)
{
    return kObject_VRelease(region);
}

kStatus RoProfileFeature_Init(RoProfileFeature feature, kType type, kObject sensor, kAlloc alloc)
{
    RoProfileFeatureClass* obj = xRoProfileFeature_CastRaw(feature);

    kCheck(RoToolElement_Init(feature, obj, type, sensor, alloc));
    obj->type = RO_PROFILE_FEATURE_TYPE_MAX_Z;
    obj->regionEnabled = kFALSE;
    // Null before the construction is tried, because VRelease is the cleanup when it fails and
    // looks at this field.
    obj->region = kNULL;
    return xRoClass_InitChecked(feature, RoProfileFeature_VRelease,
                                [&] { return RoProfileRegion_Construct(&obj->region, sensor, alloc); });
}

kStatus RoProfileFeature_VRelease(RoProfileFeature feature)
{
    RO_OBJ_OR(RoProfileFeature, feature, kERROR_PARAMETER);

    // A failure here is returned at once, and the base release is then not reached.
    kCheck(xRoClass_ReleaseOwned({RO_DESTROY(region)}));
    return kObject_VRelease(feature);
}

kStatus RoProfileLineFittingRegion_Init(RoProfileLineFittingRegion lineRegion, kType type, kObject sensor,
                                        kAlloc alloc)
{
    RoProfileLineFittingRegionClass* obj = xRoProfileLineFittingRegion_CastRaw(lineRegion);

    kCheck(RoToolElement_Init(lineRegion, obj, type, sensor, alloc));
    obj->regionCount = 1;
    // Both slots are nulled before either region is constructed, so when the second construction
    // fails the cleanup finds one region and one null, not an unset pointer.
    for (kSize i = 0; i < RO_PROFILE_LINE_REGION_CAPACITY; ++i)
    {
        obj->regionEnabled[i] = kFALSE;
        obj->regions[i] = kNULL;
    }
    return xRoClass_InitChecked(lineRegion, RoProfileLineFittingRegion_VRelease, [&] {
        for (kSize i = 0; i < RO_PROFILE_LINE_REGION_CAPACITY; ++i)
            kCheck(RoProfileRegion_Construct(&obj->regions[i], sensor, alloc));
        return kOK;
    });
}

kStatus RoProfileLineFittingRegion_VRelease(RoProfileLineFittingRegion lineRegion)
{
    RO_OBJ_OR(RoProfileLineFittingRegion, lineRegion, kERROR_PARAMETER);

    // The two regions are listed by hand, so a larger RO_PROFILE_LINE_REGION_CAPACITY needs
    // further entries here and further steps in the Read function.
    kCheck(xRoClass_ReleaseOwned({RO_DESTROY(regions[0]), RO_DESTROY(regions[1])}));
    return kObject_VRelease(lineRegion);
}

kStatus RoProfileLineFittingRegion_Read(RoProfileLineFittingRegion lineRegion, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoProfileLineFittingRegion, lineRegion, kERROR_PARAMETER);
    const kXmlItem regions = kXml_Child(xml, item, "Regions");
    const kXmlItem first = regions ? kXml_Child(xml, regions, "Region") : kNULL;

    // Both regions must be present even when only one is in use; a missing first or second is
    // kERROR.
    if (!first)
        return kERROR;
    kCheck(ReadLineRegion(obj, 0, xml, first));

    const kXmlItem second = kXml_NextSibling(xml, first);
    if (!IsRegionElement(xml, second))
        return kERROR;
    kCheck(ReadLineRegion(obj, 1, xml, second));

    // Comes last because reading the regions has already set the count to 2. A document with two
    // regions and a RegionCount of 1 ends with 1; without RegionCount it ends with 2.
    if (kXml_ChildExists(xml, item, "RegionCount"))
        kCheck(kXml_Child32u(xml, item, "RegionCount", &obj->regionCount));
    return kOK;
}

kStatus RoProfileLineFittingRegion_Write(RoProfileLineFittingRegion lineRegion, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoProfileLineFittingRegion, lineRegion, kERROR_PARAMETER);
    kXmlItem regions = kNULL;

    kCheck(kXml_SetChild32u(xml, item, "RegionCount", obj->regionCount));
    kCheck(kXml_AddItem(xml, item, "Regions", &regions));
    // Runs to the capacity and not to regionCount, since Read refuses a document with fewer than
    // two regions. An unused region therefore keeps its values across a save.
    for (kSize i = 0; i < RO_PROFILE_LINE_REGION_CAPACITY; ++i)
    {
        kXmlItem region = kNULL;

        kCheck(kXml_AddItem(xml, regions, "Region", &region));
        kCheck(kXml_SetChildBool(xml, region, "RegionEnabled", obj->regionEnabled[i]));
        kCheck(RoProfileRegion_Write(obj->regions[i], xml, region));
    }
    return kOK;
}

kStatus RoProfileLineFittingRegion_SetRegionCount(RoProfileLineFittingRegion lineRegion, kSize count)
{
    RO_OBJ_OR(RoProfileLineFittingRegion, lineRegion, kERROR_PARAMETER);

    return RoAccess::SetChecked<k32u>(obj, obj->regionCount, (k32u)count, [&]() -> kStatus {
        // Tests the full kSize and not the narrowed value: where kSize has 64 bits, 4294967297
        // would narrow to 1 but is refused here. Zero is accepted.
        return count > RO_PROFILE_LINE_REGION_CAPACITY ? kERROR_PARAMETER : kOK;
    });
}

RoProfileRegion RoProfileLineFittingRegion_RegionAt(RoProfileLineFittingRegion lineRegion, kSize index)
{
    RO_OBJ_OR(RoProfileLineFittingRegion, lineRegion, kNULL);
    // Taken before the synchronisation, which may re-read the configuration and drop this element.
    // Kept() is tested before obj is used again.
    RoModelHold hold(obj);

    RoSensor_SyncConfig(obj->sensor);
    // The index is tested after the synchronisation because a re-read can change the count. The
    // region returned still belongs to the element, so the caller must not destroy it.
    return (hold.Kept() && LineRegionIndexReaches(obj, index)) ? obj->regions[index] : kNULL;
}

kStatus RoProfileLineFittingRegion_EnableRegionAt(RoProfileLineFittingRegion lineRegion, kSize index, kBool enable)
{
    RO_OBJ_OR(RoProfileLineFittingRegion, lineRegion, kERROR_PARAMETER);

    // The first function vets the index, the second stores the flag, so a refused index changes
    // nothing.
    return RoAccess::Change(
        obj, [&] { return LineRegionIndexReaches(obj, index) ? kOK : kERROR_PARAMETER; },
        [&] {
            obj->regionEnabled[index] = enable;
            return kOK;
        });
}

kBool RoProfileLineFittingRegion_RegionEnabledAt(RoProfileLineFittingRegion lineRegion, kSize index)
{
    RO_OBJ_OR(RoProfileLineFittingRegion, lineRegion, kFALSE);
    RoModelHold hold(obj);

    RoSensor_SyncConfig(obj->sensor);
    // kFALSE stands for a disabled region as well as for an index out of reach, so the caller
    // cannot tell them apart.
    return (hold.Kept() && LineRegionIndexReaches(obj, index)) ? obj->regionEnabled[index] : kFALSE;
}

kStatus RoProfileEdge_Init(RoProfileEdge edge, kType type, kObject sensor, kAlloc alloc)
{
    RoProfileEdgeClass* obj = xRoProfileEdge_CastRaw(edge);

    kCheck(RoToolElement_Init(edge, obj, type, sensor, alloc));
    obj->edgeType = RO_PROFILE_EDGE_TYPE_TANGENT;
    obj->regionEnabled = kFALSE;
    // Nulled for the same reason as in the feature: a failed construction leads to VRelease.
    obj->region = kNULL;
    obj->maxVoidWidth = 0;
    obj->minDepth = 0;
    obj->surfaceWidth = 5;
    obj->surfaceOffset = 2;
    obj->nominalRadius = 2;
    obj->edgeAngle = 90;
    return xRoClass_InitChecked(edge, RoProfileEdge_VRelease,
                                [&] { return RoProfileRegion_Construct(&obj->region, sensor, alloc); });
}

kStatus RoProfileEdge_VRelease(RoProfileEdge edge)
{
    RO_OBJ_OR(RoProfileEdge, edge, kERROR_PARAMETER);

    kCheck(xRoClass_ReleaseOwned({RO_DESTROY(region)}));
    return kObject_VRelease(edge);
}

// Expands the accessor list into function definitions, so an accessor is added or changed in that
// list and not here.
RO_PROFILE_ELEMENT_ACCESSORS(RO_ACCESSOR_DEFINE)
