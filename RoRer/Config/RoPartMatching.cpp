// The part matching element: glue, read and write tables, accessors.
#include <RoRer/Config/RoPartMatching.h>
#include <RoRer/RoText.h>

#include <RoRer/Config/RoConfigRows.h>

// Loads and stores the part matching settings through two row tables. The read demands the
// elements of edge, bounding box and ellipse alike, whichever algorithm is selected, and the write
// gives all of them back. Read remembers its element first and Write merges that element in last.
// The plain values get their accessors from the header's list, while the edge's model name has a
// handwritten pair, because a text has to be checked for length and copied.
kType xxRoPartMatching_type = kNULL;

namespace
{
typedef RoPartMatchingClass Record;

// These paths are arrays because they serve as template arguments of RoRows_RequireChild. A slash
// leads one level down, starting from the "PartMatching" element.
constexpr kChar edge[] = "Edge";
constexpr kChar quality[] = "Edge/Acceptance/Quality";
constexpr kChar box[] = "BoundingBox";
constexpr kChar boxAcceptance[] = "BoundingBox/Acceptance";
constexpr kChar boxWidth[] = "BoundingBox/Acceptance/Width";
constexpr kChar boxLength[] = "BoundingBox/Acceptance/Length";
constexpr kChar ellipse[] = "Ellipse";
constexpr kChar ellipseAcceptance[] = "Ellipse/Acceptance";
constexpr kChar ellipseMajor[] = "Ellipse/Acceptance/Major";
constexpr kChar ellipseMinor[] = "Ellipse/Acceptance/Minor";

// A container the element must hold: kERROR_PARAMETER without it.
#define xRO_CONTAINER(NAME) RO_ROW_HOOK((RoRows_RequireChild<NAME, kERROR_PARAMETER>))

// Containers are demanded from the outside in, each before the values below it, so a missing one
// ends the read with kERROR_PARAMETER at its own level. "Edge/Acceptance" has no check of its own,
// but without it the path to "Quality" cannot be found either. The angles and asymmetry types are
// optional and keep their held value, 0 in a new object.
const RoRow readRows[] = {
    RO_ROW(Bool, "Enabled", Record, enabled),
    RO_ROW_ATTR(Bool, "Enabled", "used", IfPresent, Record, enabledUsed),
    RO_ROW(I32s, "MatchAlgo", Record, algorithm),
    xRO_CONTAINER(edge),
    RO_ROW(Text, "Edge/ModelName", Record, edge.modelName),
    xRO_CONTAINER(quality),
    RO_ROW(F64, "Edge/Acceptance/Quality/Min", Record, edge.qualityDecisionMin),
    xRO_CONTAINER(box),
    xRO_CONTAINER(boxAcceptance),
    xRO_CONTAINER(boxWidth),
    RO_ROW(F64, "BoundingBox/Acceptance/Width/Max", Record, boundingBox.widthMax),
    RO_ROW(F64, "BoundingBox/Acceptance/Width/Min", Record, boundingBox.widthMin),
    xRO_CONTAINER(boxLength),
    RO_ROW(F64, "BoundingBox/Acceptance/Length/Max", Record, boundingBox.lengthMax),
    RO_ROW(F64, "BoundingBox/Acceptance/Length/Min", Record, boundingBox.lengthMin),
    RO_ROW_OPTIONAL(F64, "BoundingBox/ZAngle", Record, boundingBox.zAngle),
    RO_ROW_OPTIONAL(I32s, "BoundingBox/AsymmetryDetectionType", Record, boundingBox.asymDetectType),
    xRO_CONTAINER(ellipse),
    xRO_CONTAINER(ellipseAcceptance),
    xRO_CONTAINER(ellipseMajor),
    RO_ROW(F64, "Ellipse/Acceptance/Major/Max", Record, ellipse.majorMax),
    RO_ROW(F64, "Ellipse/Acceptance/Major/Min", Record, ellipse.majorMin),
    xRO_CONTAINER(ellipseMinor),
    RO_ROW(F64, "Ellipse/Acceptance/Minor/Max", Record, ellipse.minorMax),
    RO_ROW(F64, "Ellipse/Acceptance/Minor/Min", Record, ellipse.minorMin),
    RO_ROW_OPTIONAL(F64, "Ellipse/ZAngle", Record, ellipse.zAngle),
    RO_ROW_OPTIONAL(I32s, "Ellipse/AsymmetryDetectionType", Record, ellipse.asymDetectType),
};
#undef xRO_CONTAINER

// The order here is the order in which the elements are written, and it differs from readRows,
// which finds its elements by path. The optional angles and asymmetry types are written even if
// the setup read had none.
const RoRow writeRows[] = {
    RO_ROW(Bool, "Enabled", Record, enabled),
    RO_ROW(I32s, "MatchAlgo", Record, algorithm),
    RO_ROW(Text, "Edge/ModelName", Record, edge.modelName),
    RO_ROW(F64, "Edge/Acceptance/Quality/Min", Record, edge.qualityDecisionMin),
    RO_ROW(F64, "BoundingBox/ZAngle", Record, boundingBox.zAngle),
    RO_ROW(F64, "BoundingBox/Acceptance/Width/Min", Record, boundingBox.widthMin),
    RO_ROW(F64, "BoundingBox/Acceptance/Width/Max", Record, boundingBox.widthMax),
    RO_ROW(F64, "BoundingBox/Acceptance/Length/Min", Record, boundingBox.lengthMin),
    RO_ROW(F64, "BoundingBox/Acceptance/Length/Max", Record, boundingBox.lengthMax),
    RO_ROW(I32s, "BoundingBox/AsymmetryDetectionType", Record, boundingBox.asymDetectType),
    RO_ROW(F64, "Ellipse/ZAngle", Record, ellipse.zAngle),
    RO_ROW(F64, "Ellipse/Acceptance/Major/Min", Record, ellipse.majorMin),
    RO_ROW(F64, "Ellipse/Acceptance/Major/Max", Record, ellipse.majorMax),
    RO_ROW(F64, "Ellipse/Acceptance/Minor/Min", Record, ellipse.minorMin),
    RO_ROW(F64, "Ellipse/Acceptance/Minor/Max", Record, ellipse.minorMax),
    RO_ROW(I32s, "Ellipse/AsymmetryDetectionType", Record, ellipse.asymDetectType),
};
} // namespace

kStatus xxRoPartMatching_Register(kAssembly assembly, const kChar* name)
{
    // The base release suffices: the model name is an array inside the record, so there is no
    // child object to destroy.
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)kObject_VRelease, "VRelease"}};

    return xRoClass_Register(assembly, &xxRoPartMatching_type, name, xxRoPartMatching_Base(),
                             xxRoPartMatching_BaseName(), sizeof(RoPartMatchingClass), kNULL, 0, methods,
                             kCountOf(methods));
}

kStatus RoPartMatching_Construct(RoPartMatching* matching, kObject sensor, kAlloc allocator)
{
    return xRoClass_Construct(matching, kTypeOf(RoPartMatching), allocator, RoPartMatching_Init, sensor);
}

kStatus RoPartMatching_Init(RoPartMatching matching, kType type, kObject sensor, kAlloc alloc)
{
    // Raw because the object has no type before kObject_Init.
    RoPartMatchingClass* obj = xRoPartMatching_CastRaw(matching);

    kCheck(kObject_Init(matching, type, alloc));
    // The base, just initialised, is left out. The model name becomes an empty, terminated text,
    // and the minimum quality starts at 0.
    kMemZero((kByte*)obj + sizeof(kObjectClass), sizeof(RoPartMatchingClass) - sizeof(kObjectClass));
    obj->sensor = sensor;
    return kOK;
}

kStatus RoPartMatching_Read(RoPartMatching matching, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoPartMatching, matching, kERROR_PARAMETER);

    // Done before the rows, so a read that is refused has already replaced the remembered element.
    RoRemembered_Set(&obj->remembered, obj->sensor, xml, item);
    return RoRows_Read(matching, xml, item, readRows);
}

kStatus RoPartMatching_Write(RoPartMatching matching, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoPartMatching, matching, kERROR_PARAMETER);

    // The merge needs the written elements in place, and is not reached when a row fails.
    kCheck(RoRows_Write(matching, xml, item, writeRows));
    return RoRemembered_Merge(&obj->remembered, obj->sensor, xml, item);
}

// Returns a pointer into the record, not a copy: it lives no longer than the object, and a later
// read or set changes the text behind it. A handle of another class gives kNULL.
const kChar* RoPartMatching_EdgeModelName(RoPartMatching matching)
{
    RO_OBJ_OR(RoPartMatching, matching, kNULL);

    // The status is dropped, so after a failed sync the caller gets the name last held.
    RoSensor_SyncConfig(obj->sensor);
    return obj->edge.modelName;
}

// The checked setter's steps; the name is copied through a temporary, so one that does not fit leaves the
// stored name (and the modified flag) as they were.
kStatus RoPartMatching_SetEdgeModelName(RoPartMatching matching, const kChar* name)
{
    RO_OBJ_OR(RoPartMatching, matching, kERROR_PARAMETER);
    // As large as the stored field, so what fits here fits there: 255 characters and the
    // terminator do, 256 characters do not.
    kText256 copy;

    // Tested first, so a sensor that is not ready costs neither a cache nor a sync.
    if (!RoSensor_IsConfigurable(obj->sensor))
        return kERROR_STATE;
    kCheck(RoSensor_CacheConfig(obj->sensor));
    kCheck(RoSensor_SyncConfig(obj->sensor));
    // Comes after the sync, so a state or sync error is reported ahead of a bad name.
    kCheck(RoText_Check(name));
    kCheck(kStrCopy(copy, sizeof(copy), name));
    // The first change to the record. It has to follow the sync, which may read the setup again
    // and would then overwrite a name stored earlier.
    kMemCopy(obj->edge.modelName, copy, sizeof(copy));
    // The name stays stored even when this call fails; its status is what the caller sees.
    return RoSensor_SetConfigModified(obj->sensor);
}

// Generates the remaining accessors; the two model name functions above are not in the list.
RO_PART_MATCHING_ACCESSORS(RO_ACCESSOR_DEFINE)
