// The measurement and feature name maps are the same whatever order the model's classes are registered in:
// their rows take the class types when the assembly is completed. Each case builds the model's assembly in an
// order of its own (every test case runs in a process of its own, so the type handles are this order's).
#include "RoTestAssembly.h"

#include <RoRer/Config/RoModelTypes.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace
{
typedef std::vector<std::string> Rows; // "lookupName,element,class"

std::vector<RoTestAssembly::TypeEntry> ModelTypes()
{
#define xENTRY(CLASS, ...) {#CLASS, xx##CLASS##_Register},
    return {RO_CONFIG_MODEL_TYPES(xENTRY)};
#undef xENTRY
}

// The rows the tables give, in map order.
Rows ExpectedMeasurementRows()
{
    Rows rows;
#define xROW(CLASS, TOOL, ELEMENT, ID, SETTINGS) rows.push_back(std::string(TOOL ELEMENT ",") + ELEMENT + "," #CLASS);
    RO_MEASUREMENT_MAPPED_CLASSES(xROW)
#undef xROW
#define xEXT(KEY, ELEMENT) rows.push_back(std::string(KEY ",") + ELEMENT + ",RoExtMeasurement");
    RO_MEASUREMENT_EXTENSIBLE_ROWS(xEXT)
#undef xEXT
    return rows;
}

Rows ExpectedFeatureRows()
{
    Rows rows;
#define xEXT(KEY, ELEMENT) rows.push_back(std::string(KEY ",") + ELEMENT + ",RoExtFeature");
    RO_FEATURE_EXTENSIBLE_ROWS(xEXT)
#undef xEXT
#define xROW(CLASS, TOOL, ELEMENT, ID, DATA, OPS) rows.push_back(std::string(TOOL ELEMENT ",") + ELEMENT + "," #CLASS);
    RO_FEATURE_CLASSES(xROW)
#undef xROW
    return rows;
}

template <class Mapping, kText256 Mapping::*Name, kType Mapping::*Type>
Rows MapRows(kArrayList list)
{
    Rows rows;
    for (kSize i = 0; i < kArrayList_Count(list); ++i)
    {
        const Mapping* row = kArrayList_AtT(list, i, Mapping);
        rows.push_back(std::string(row->lookupName) + "," + (row->*Name) + "," + kType_Name(row->*Type));
    }
    return rows;
}

void ExpectTheMapsIn(std::vector<RoTestAssembly::TypeEntry> types)
{
    kAssembly shared = kNULL;
    kAssembly assembly = kNULL;
    ASSERT_EQ(RoTestAssembly::ConstructShared(&assembly, &shared, "RoRerNameMapsOrder", RoTestAssembly::Construct, types),
              kOK);

    const Rows measurements = MapRows<RoMeasurementsNameTypeMapping, &RoMeasurementsNameTypeMapping::measurementName,
                                      &RoMeasurementsNameTypeMapping::measurementType>(
        ((RoMeasurementsStatic*)kType_Static(xxRoMeasurements_type))->nameTypeMapList);
    const Rows features = MapRows<RoFeaturesNameTypeMapping, &RoFeaturesNameTypeMapping::featureName,
                                  &RoFeaturesNameTypeMapping::featureType>(
        ((RoFeaturesStatic*)kType_Static(xxRoFeatures_type))->nameTypeMapList);
    EXPECT_EQ(measurements.size(), 141u);
    EXPECT_EQ(features.size(), 38u);
    EXPECT_EQ(measurements, ExpectedMeasurementRows());
    EXPECT_EQ(features, ExpectedFeatureRows());
    EXPECT_EQ(kObject_Destroy(assembly), kOK);
}
} // namespace

TEST(RoNameMapsOrder, ReversedRegistration)
{
    std::vector<RoTestAssembly::TypeEntry> types = ModelTypes();
    std::reverse(types.begin(), types.end());
    ExpectTheMapsIn(types);
}

TEST(RoNameMapsOrder, ShuffledRegistration)
{
    std::vector<RoTestAssembly::TypeEntry> types = ModelTypes();
    std::shuffle(types.begin(), types.end(), std::mt19937(20261217));
    ExpectTheMapsIn(types);
}
