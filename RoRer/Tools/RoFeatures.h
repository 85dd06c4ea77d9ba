/*
 * RoFeatures: the feature name map, a class that is never instantiated; its static data holds the rows
 * (RoFeaturesNameTypeMapping), built from the class table in map order when the assembly is completed.
 * The data-type texts of features (RoFeatures_ParseDataType, RoFeatures_FormatDataType) are in RoFeature.h.
 */
#ifndef RO_RER_TOOLS_RO_FEATURES_H
#define RO_RER_TOOLS_RO_FEATURES_H

#include <RoRer/RoClass.h>
#include <RoRer/RoDef.h>
#include <Basis/Data/kArrayList.h>

kBeginHeader()

typedef kObject RoFeatures;
typedef struct RoFeaturesClass
{
    kObjectClass base;
} RoFeaturesClass;

RO_DECLARE_CLASS(RoFeatures, kObject)

typedef struct RoFeaturesStatic
{
    kArrayList nameTypeMapList;
} RoFeaturesStatic;

/* The class of a feature element of a tool element; kERROR_NOT_FOUND (type unchanged) when no row matches. */
kStatus RoFeatures_ParseType(const kChar* toolName, const kChar* featureName, kType* type);
/* The element name of a class (its first row); kERROR_NOT_FOUND and nothing copied for a class without one. */
kStatus RoFeatures_FormatType(kType feature, kChar* featureTypeName, kSize capacity);
/* "Feature" for a tool of the development kit, else as RoFeatures_FormatType. */
kStatus RoFeatures_FormatTypeExtToolFormat(kType feature, kBool internalTool, kChar* featureTypeName, kSize capacity);

kSize RoFeatures_NameTypeMapEntryCount(void);
kStatus RoFeatures_NameTypeMapAdd(const kChar* name, const kChar* featureName, kType featureType);
kStatus RoFeatures_NameTypeMapInit(void);
kStatus RoFeatures_CreateNameTypeMap(void);
kStatus RoFeatures_ParseTypeHelper(const kChar* name, kType* type);
kStatus RoFeatures_FormatTypeHelper(kType feature, const kChar** output);
kStatus xRoFeatures_InitStatic(void);
kStatus xRoFeatures_ReleaseStatic(void);

kEndHeader()

#endif
