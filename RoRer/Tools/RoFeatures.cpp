// The feature name map, filled from the class table once the assembly is completed.
#include <RoRer/Tools/RoFeatures.h>
#include <RoRer/Tools/RoExtFeature.h>
#include <RoRer/Tools/RoFeatureClasses.h>
#include <RoRer/Tools/RoNameTypeMap.h>

// Translates between XML element names and feature classes through one list kept in the static
// data of RoFeatures. The static initialiser constructs the list, then adds the extensible rows
// and the class table's rows; the static release destroys it. Parsing goes from a joined tool and
// feature name to a type, formatting from a type back to the feature's element name. The feature
// classes must be registered before the list is filled, because their type variables are copied
// into the rows at that moment.
kType xxRoFeatures_type = kNULL;

namespace
{
using Map = RoNameTypeMap<RoFeaturesNameTypeMapping, &RoFeaturesNameTypeMapping::featureName,
                          &RoFeaturesNameTypeMapping::featureType>;

RoFeaturesStatic* Static()
{
    return (RoFeaturesStatic*)kType_Static(xxRoFeatures_type);
}

// Gives kNULL instead of dereferencing when the type has no static data.
kArrayList List()
{
    return Static() ? Static()->nameTypeMapList : kNULL;
}
} // namespace

kStatus xxRoFeatures_Register(kAssembly assembly, const kChar*)
{
    // The size tells the registration how large the static block is; the two hooks build and
    // destroy what it holds.
    const xRoStatic statics = {sizeof(RoFeaturesStatic), xRoFeatures_InitStatic, xRoFeatures_ReleaseStatic};
    return xRoClass_Register(assembly, &xxRoFeatures_type, "RoFeatures", xxRoFeatures_Base(), xxRoFeatures_BaseName(),
                             sizeof(RoFeaturesClass), kNULL, 0, kNULL, 0, &statics);
}

kStatus xRoFeatures_InitStatic(void)
{
    // The list must exist before the map is created, since each added row goes through List().
    // Static() is used without a null test, so the static block has to be in place when this hook
    // runs.
    kCheck(kArrayList_Construct(&Static()->nameTypeMapList, kTypeOf(RoFeaturesNameTypeMapping), 0, kNULL));
    return RoFeatures_CreateNameTypeMap();
}

// Counterpart of xRoFeatures_InitStatic; the list is the single member of the static block, so
// nothing else needs releasing.
kStatus xRoFeatures_ReleaseStatic(void)
{
    return kDestroyRef(&Static()->nameTypeMapList);
}

kStatus RoFeatures_CreateNameTypeMap(void)
{
    kCheck(RoFeatures_NameTypeMapInit());
    // An empty map counts as a failure even when the filling reported success.
    return RoFeatures_NameTypeMapEntryCount() > 0 ? kOK : kERROR;
}

kStatus RoFeatures_NameTypeMapInit(void)
{
    // Starts as kOK so that the first guarded row runs; after a failing row the guards skip the
    // rest, and the rows already added stay in the list.
    kStatus status = kOK;
#define xRO_EXTENSIBLE_ROW(LOOKUP_NAME, ELEMENT)                                                            \
    if (kSuccess(status))                                                                                 \
        status = RoFeatures_NameTypeMapAdd(LOOKUP_NAME, ELEMENT, xxRoExtFeature_type);
    // The four extensible rows go in ahead of the 34 class rows, all four with the same type.
    // Since formatting answers with a type's first row, RoExtFeature formats as "Custom", from
    // "CustomCustom"; reordering these rows would change that name.
    RO_FEATURE_EXTENSIBLE_ROWS(xRO_EXTENSIBLE_ROW)
#undef xRO_EXTENSIBLE_ROW
#define xRO_MAP_ROW(CLASS, TOOL_ELEMENT, ELEMENT, TYPE_ID, DATA_TYPE, OPS)                                  \
    if (kSuccess(status))                                                                                 \
        status = RoFeatures_NameTypeMapAdd(TOOL_ELEMENT ELEMENT, ELEMENT, xx##CLASS##_type);
    RO_FEATURE_CLASSES(xRO_MAP_ROW)
#undef xRO_MAP_ROW
    if (!kSuccess(status))
        xkCheckIn(__FILE__, kFALSE);
    return status;
}

// The name is the full lookup key and featureName the element part alone: the RoProfileLineLine
// row passes "ProfileLineLine" and "Line". Parsing searches by the first, formatting returns the
// second.
kStatus RoFeatures_NameTypeMapAdd(const kChar* name, const kChar* featureName, kType featureType)
{
    return Map::Add(List(), name, featureName, featureType);
}

kSize RoFeatures_NameTypeMapEntryCount(void)
{
    // A missing list counts as zero rows, which RoFeatures_CreateNameTypeMap then turns into
    // kERROR.
    return List() ? kArrayList_Count(List()) : 0;
}

kStatus RoFeatures_ParseTypeHelper(const kChar* name, kType* type)
{
    return Map::Parse(List(), name, type, kERROR_NOT_FOUND);
}

kStatus RoFeatures_FormatTypeHelper(kType feature, const kChar** output)
{
    return Map::Format(List(), feature, output);
}

// Tool "ProfileLine" with feature "ErrorMinPoint" matches the key "ProfileLineErrorMinPoint" and
// gives RoProfileLineMinErrorPoint, so callers need not build the joined name themselves.
kStatus RoFeatures_ParseType(const kChar* toolName, const kChar* featureName, kType* type)
{
    return Map::ParseJoined(List(), toolName, featureName, type, kERROR_NOT_FOUND);
}

kStatus RoFeatures_FormatType(kType feature, kChar* featureTypeName, kSize capacity)
{
    const kChar* name = kNULL;
    // Leaves before the copy when the lookup fails, so the caller's buffer is written only for a
    // class that has a name.
    kCheck(RoFeatures_FormatTypeHelper(feature, &name));
    return kStrCopy(featureTypeName, capacity, name);
}

kStatus RoFeatures_FormatTypeExtToolFormat(kType feature, kBool internalTool, kChar* featureTypeName, kSize capacity)
{
    // The feature type is not looked up on this path, so even a class without a map row gets
    // "Feature".
    if (internalTool)
        return kStrCopy(featureTypeName, capacity, "Feature");
    return RoFeatures_FormatType(feature, featureTypeName, capacity);
}
