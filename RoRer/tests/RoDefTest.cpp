// The SDK's value types as the test assembly registers them: which types, their enumerators in order
// with their values, the fields of the structures, sizes and storage, and the two equality operations.
#include "RoTestAssembly.h"

#include <RoRer/Messages/RoMsgDef.h>

#include <BasisTest/kTypeLookup.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace
{
// One row of the expected types. The rows here and in the two structures below are generated from
// the SDK's own table macros, and the tests hold them against what the assembly reports.
struct TypeInfo
{
    std::string name;
    // The address of the global handle, not its value: the table is built once, while the handles
    // are set when an assembly registers its types.
    kType* handle;
    bool enumeration;
    // The size of the C type, so 1 or 2 for the enumerations with narrow storage.
    kSize size;
};

// One enumerator as the table states it. Tests that walk these rows with a running index need the
// rows of one enumeration to be adjacent.
struct EnumeratorEntry
{
    std::string type;
    std::string name;
    k32s value;
};

struct FieldEntry
{
    std::string structure;
    std::string name;
    // For most members this is the declared type; where the table names another one to register,
    // it is that one.
    std::string typeName; // the type the field is registered with
    kSize offset;
};

// Swallows the table entries a pass does not want. The table macros call one macro per kind of
// entry, so each function below passes its own for the kind it collects and this one for the rest.
#define xIGNORE(...)

// Lists the enumerations first and the structures after them, including the three enumerations
// that the assembly leaves out.
const std::vector<TypeInfo>& TableTypes()
{
// For RoState this gives {"RoState", &xxRoState_type, true, sizeof(RoState)}.
#define xENUM(TYPE, STORAGE) {#TYPE, &xx##TYPE##_type, true, sizeof(TYPE)},
#define xSTRUCT(TYPE) {#TYPE, &xx##TYPE##_type, false, sizeof(TYPE)},
    static const std::vector<TypeInfo> types = {RO_ENUMERATIONS(xENUM, xIGNORE, xIGNORE, xIGNORE)
                                                    RO_STRUCTURES(xSTRUCT, xIGNORE, xIGNORE, xIGNORE, xIGNORE)};
#undef xSTRUCT
#undef xENUM
    return types;
}

const std::vector<EnumeratorEntry>& TableEnumerators()
{
// The same macro serves as second and third callback, so entries of both kinds land in one list in
// table order.
#define xITEM(TYPE, NAME, VALUE) {#TYPE, #NAME, VALUE},
    static const std::vector<EnumeratorEntry> items = {RO_ENUMERATIONS(xIGNORE, xITEM, xITEM, xIGNORE)};
#undef xITEM
    return items;
}

const std::vector<FieldEntry>& TableFields()
{
// The declared type is dropped and AS is kept, because a field is checked against the type it is
// registered with. A plain field passes its declared type as AS.
#define xFIELD_AS(TYPE, FIELD_TYPE, NAME, AS) {#TYPE, #NAME, #AS, offsetof(TYPE, NAME)},
#define xFIELD(TYPE, FIELD_TYPE, NAME) xFIELD_AS(TYPE, FIELD_TYPE, NAME, FIELD_TYPE)
    static const std::vector<FieldEntry> fields = {RO_STRUCTURES(xIGNORE, xFIELD, xFIELD_AS, xIGNORE, xIGNORE)};
#undef xFIELD
#undef xFIELD_AS
    return fields;
}

#undef xIGNORE

// These three are in the table but not in the assembly, so Find gives kNULL for them and tests
// have to skip them before using the result.
bool IsLeftOut(const std::string& name)
{
    return name == "RoMeshMsgChannelId" || name == "RoMeshMsgChannelType" || name == "RoMeshMsgChannelState";
}

// Keeps registration order and repeated values, so callers can check the order and count the
// duplicates.
std::vector<k32s> RegisteredValues(kType type)
{
    std::vector<k32s> values;

    for (kSize i = 0; i < BasisTest_EnumeratorCount(type); ++i)
        values.push_back(BasisTest_EnumeratorAt(type, i)->value);
    return values;
}

// Constructs the whole test assembly anew for each test and finds its types by name.
class RoDefAssembly : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(RoTestAssembly::Construct(&assembly), kOK);
    }

    void TearDown() override
    {
        EXPECT_EQ(kObject_Destroy(assembly), kOK);
    }

    // Gives kNULL for a name the assembly does not know. Platform types that fields use, such as
    // k32s, are looked up through it as well.
    kType Find(const std::string& name) const
    {
        return kAssembly_FindType(assembly, name.c_str());
    }

    kAssembly assembly = kNULL;
};
} // namespace

TEST_F(RoDefAssembly, HoldsEveryTypeButTheMeshChannelEnumerations)
{
    const std::vector<TypeInfo>& types = TableTypes();
    kSize enumerations = 0;

    for (const TypeInfo& type : types)
        enumerations += type.enumeration ? 1 : 0;
    EXPECT_EQ(enumerations, 110u);
    EXPECT_EQ(types.size() - enumerations, 23u);

    std::vector<std::string> added = RoTestAssembly::AddedTypeNames();
    // 110 enumerations less the three left out, plus 23 structures, make 130.
    ASSERT_EQ(kAssembly_TypeCount(assembly), 130u);
    ASSERT_EQ(added.size(), 130u);
    // The position counts too: a type must sit at the index at which it was added.
    for (kSize i = 0; i < added.size(); ++i)
        EXPECT_STREQ(kType_Name(kAssembly_TypeAt(assembly, i)), added[i].c_str()) << i;

    for (const TypeInfo& type : types)
    {
        // Both sides are truth values, so this fails for a missing type as well as for a left-out
        // one that turns up.
        EXPECT_EQ(Find(type.name) == kNULL, IsLeftOut(type.name)) << type.name;
        // For the three left out, Find gives kNULL, so their global handles have to be kNULL too.
        EXPECT_EQ(*type.handle, Find(type.name)) << type.name;
    }
    EXPECT_NE(Find("RoMeshMsgChannel"), nullptr);
}

// Every value type of both tables names its base through a pair of its own, the one its registration asks.
TEST(RoValueTypes, EveryTypeNamesKValueAsItsBaseThroughItsOwnPair)
{
    struct BasePair
    {
        const char* type;
        kType (*base)(void);
        const kChar* (*baseName)(void);
    };
// Defined again because the helper of the same name was undefined after the tables above; these
// macros live just for the array.
#define xIGNORE(...)
#define xENUM(TYPE, STORAGE) {#TYPE, xx##TYPE##_Base, xx##TYPE##_BaseName},
#define xSTRUCT(TYPE) {#TYPE, xx##TYPE##_Base, xx##TYPE##_BaseName},
    const BasePair pairs[] = {RO_ENUMERATIONS(xENUM, xIGNORE, xIGNORE, xIGNORE)
                                  RO_STRUCTURES(xSTRUCT, xIGNORE, xIGNORE, xIGNORE, xIGNORE)
                                      RO_MSG_ENUMERATIONS(xENUM, xIGNORE, xIGNORE, xIGNORE)
                                          RO_MSG_STRUCTURES(xSTRUCT, xIGNORE, xIGNORE, xIGNORE, xIGNORE)};
#undef xSTRUCT
#undef xENUM
#undef xIGNORE

    // The message tables add one enumeration and five structures to the 110 and 23, which makes
    // 139 pairs.
    EXPECT_EQ(std::size(pairs), 110u + 23u + 1u + 5u);
    for (const BasePair& pair : pairs)
    {
        EXPECT_EQ(pair.base(), xxkValue_type) << pair.type;
        EXPECT_STREQ(pair.baseName(), "kValue") << pair.type;
        // This compares addresses, not text: the pairs have to return the very same string, which
        // a second literal with equal characters need not satisfy.
        EXPECT_EQ(pair.baseName(), pairs[0].baseName()) << pair.type << ": one literal for all";
    }
}

TEST_F(RoDefAssembly, EveryTypeIsAValueTypeBasedOnKValue)
{
    for (const TypeInfo& type : TableTypes())
    {
        kType found = Find(type.name);
        if (IsLeftOut(type.name))
            continue;

        ASSERT_NE(found, nullptr) << type.name;
        // 0x8C contains 0x04, so both kinds share that flag and enumerations add 0x88 to it.
        EXPECT_EQ(kType_Flags(found), type.enumeration ? 0x8Cu : 0x04u) << type.name;
        EXPECT_EQ(kType_Size(found), type.size) << type.name;
        EXPECT_TRUE(kType_Extends(found, xxkValue_type)) << type.name;
        if (!type.enumeration)
        {
            EXPECT_EQ(BasisTest_EnumeratorCount(found), 0u) << type.name;
        }
    }
}

TEST_F(RoDefAssembly, EnumerationsDeclareOneFourByteValueFieldWhateverTheirStorage)
{
    // These checks pin the storage in C at compile time. The signedness traits are true for
    // arithmetic types only, so they also show that the names stand for plain integers, not for
    // C++ enumeration types. The checks further down cover what the registration reports.
    static_assert(sizeof(RoDecision) == 1 && std::is_unsigned_v<RoDecision>);
    static_assert(sizeof(RoDecisionCode) == 1 && std::is_unsigned_v<RoDecisionCode>);
    static_assert(sizeof(RoDiscoveryOpMode) == 1 && std::is_unsigned_v<RoDiscoveryOpMode>);
    static_assert(sizeof(RoVoltageSetting) == 2 && std::is_unsigned_v<RoVoltageSetting>);
    static_assert(sizeof(RoSecurityLevel) == 4 && std::is_unsigned_v<RoSecurityLevel>);
    static_assert(sizeof(RoMeshMsgChannelType) == 4 && std::is_unsigned_v<RoMeshMsgChannelType>);
    static_assert(sizeof(RoState) == 4 && std::is_signed_v<RoState>);
    static_assert(sizeof(RoHdrMode) == 4 && std::is_signed_v<RoHdrMode>);

    const std::pair<const char*, kSize> sizes[] = {
        {"RoDecision", 1}, {"RoDecisionCode", 1}, {"RoDiscoveryOpMode", 1},
        {"RoVoltageSetting", 2}, {"RoSecurityLevel", 4}, {"RoState", 4},
    };
    for (const auto& [name, size] : sizes)
        EXPECT_EQ(kType_Size(Find(name)), size) << name;

    kSize fourByte = 0;
    for (const TypeInfo& type : TableTypes())
    {
        kType found = Find(type.name);
        // The left-out enumerations have no registered type and are passed over, so the total
        // below covers the 107 that were added.
        if (!type.enumeration || !found)
            continue;

        fourByte += (type.size == 4) ? 1 : 0;
        // An ASSERT, because the field fetched next is used without a check.
        ASSERT_EQ(BasisTest_FieldCount(found), 1u) << type.name;
        const kFieldInfo* field = BasisTest_FieldAt(found, 0);
        EXPECT_STREQ(field->name, "value") << type.name;
        // The field is a four-byte k32s even for RoDecision, whose storage is one byte. Code that
        // reads or writes a value must therefore take the width from the enumeration's own size,
        // not from this field.
        EXPECT_EQ(field->type, xxk32s_type) << type.name;
        EXPECT_EQ(kType_Size(field->type), 4u) << type.name;
        EXPECT_EQ(field->offset, 0u) << type.name;
        EXPECT_EQ(field->count, 1u) << type.name;
    }
    EXPECT_EQ(fourByte, 103u); // of the 107 enumerations added, four are narrower
}

TEST_F(RoDefAssembly, EachEnumerationHasItsNumberOfEnumerators)
{
    // The numbers are written out by hand on purpose of comparison: an enumerator dropped from the
    // table would vanish from the registration as well, and checking one against the other would
    // not show it. A change to the table needs the matching change here.
    const std::pair<std::string, kSize> expected[] = {
        {"RoState", 12}, {"RoDeviceState", 3}, {"RoUser", 3}, {"RoRole", 2}, {"RoFamily", 3},
        {"RoSecurityLevel", 2}, {"RoBrandingType", 3}, {"RoVoltageSetting", 2}, {"RoInputSource", 2},
        {"RoSeekDirection", 2}, {"RoReplayExportSourceType", 2}, {"RoAcceleratorConnectionStatus", 3},
        {"RoDiscoveryOpMode", 4}, {"RoSensorAccelState", 5}, {"RoDecision", 2}, {"RoDecisionCode", 3},
        {"RoDataSource", 5}, {"RoDataStep", 6}, {"RoPixelType", 2}, {"RoEventType", 1}, {"RoDemosaicStyle", 3},
        {"RoBuddyState", 14}, {"RoSensorAccelStatus", 9}, {"RoAlignmentStatus", 12}, {"RoDataMessageType", 24},
        {"RoMeshMsgChannelId", 6}, {"RoMeshMsgChannelType", 7}, {"RoMeshMsgChannelState", 6}, {"RoMode", 5},
        {"RoOrientation", 3}, {"RoExposureMode", 3}, {"RoIntensitySource", 3}, {"RoIntensityMode", 2},
        {"RoPatternSequenceType", 2}, {"RoPreFilterType", 3}, {"RoPreFilterLengthOption", 6},
        {"RoSpacingIntervalType", 3}, {"RoOcclusionReductionAlg", 2}, {"RoTrigger", 4}, {"RoTriggerSource", 4},
        {"RoTriggerUnits", 2}, {"RoEncoderTriggerMode", 3}, {"RoFrameRateMaxSource", 2},
        {"RoEncoderSpacingMinSource", 2}, {"RoAlignmentType", 2}, {"RoAlignmentTarget", 5},
        {"RoAlignmentDegreesOfFreedom", 5}, {"RoAlignmentRef", 2}, {"RoAlignmentState", 2},
        {"RoProfileGenerationType", 4}, {"RoProfileGenerationStartTrigger", 2}, {"RoSurfaceGenerationType", 4},
        {"RoSurfaceGenerationStartTrigger", 3}, {"RoPartFrameOfReference", 3},
        {"RoPartHeightThresholdDirection", 2}, {"RoPartMatchAlgorithm", 3}, {"RoBoxAsymmetryType", 3},
        {"RoEllipseAsymmetryType", 3}, {"RoImageType", 2}, {"RoAdvancedType", 3}, {"RoMaterialType", 2},
        {"RoSpotSelectionType", 4}, {"RoTranslucentThreadingMode", 2}, {"RoGammaType", 4},
        {"RoSurfaceEncoding", 2}, {"RoSurfacePhaseFilter", 3}, {"RoReplayCombineType", 2},
        {"RoReplayConditionType", 3}, {"RoReplayMeasurementResult", 5}, {"RoReplayRangeCountCase", 2},
        {"RoOutputSource", 15}, {"RoOutputDelayDomain", 2}, {"RoDigitalPass", 3}, {"RoDigitalSignal", 2},
        {"RoDigitalEvent", 2}, {"RoAnalogEvent", 2}, {"RoAnalogTrigger", 2}, {"RoEthernetProtocol", 6},
        {"RoImplicitTriggerOverride", 3}, {"RoEndianType", 2}, {"RoAsciiOperation", 2},
        {"RoAsciiStandardFormatMode", 2}, {"RoSerialProtocol", 2}, {"RoSelcomFormat", 4}, {"RoToolType", 28},
        {"RoDataType", 16}, {"RoFeatureType", 2}, {"RoFeatureDataType", 5}, {"RoExtParamType", 12},
        {"RoExtMeasurementType", 7}, {"RoProfileFeatureType", 14}, {"RoProfileGapAxis", 3},
        {"RoProfileEdgeType", 2}, {"RoProfileGrooveShape", 3}, {"RoProfileGrooveSelectType", 3},
        {"RoProfileGrooveLocation", 3}, {"RoProfileStripSelectType", 3}, {"RoProfileStripLocation", 3},
        {"RoProfileStripBaseType", 2}, {"RoProfileStripEdgeType", 4}, {"RoProfileBaseline", 2},
        {"RoProfileAreaType", 2}, {"RoProfilePanelSide", 2}, {"RoProfileRoundCornerDirection", 2},
        {"RoSurfaceLocation", 6}, {"RoSurfaceFeatureType", 9}, {"RoSurfaceCountersunkHoleShape", 2},
        {"RoSurfaceOpeningType", 2}, {"RoSurfaceRivetType", 2}, {"RoMeasurementType", 150},
    };
    ASSERT_EQ(kCountOf(expected), 110u);

    kSize total = 0;
    for (const auto& [name, count] : expected)
    {
        // Counting in the table covers the three left-out enumerations too, which have no
        // registered type to ask.
        kSize inTable = 0;
        for (const EnumeratorEntry& item : TableEnumerators())
            inTable += (item.type == name) ? 1 : 0;
        EXPECT_EQ(inTable, count) << name;
        total += count;

        if (!IsLeftOut(name))
        {
            EXPECT_EQ(BasisTest_EnumeratorCount(Find(name)), count) << name;
        }
    }
    // If the table held enumerators of a type not listed here, its total would be larger than this
    // sum.
    EXPECT_EQ(total, TableEnumerators().size());
}

TEST_F(RoDefAssembly, RegistersEnumeratorsInTableOrderWithTheirValues)
{
    std::string current;
    kSize index = 0;

    for (const EnumeratorEntry& item : TableEnumerators())
    {
        // A new type name starts a new enumeration, so the index goes back to 0. This happens
        // before left-out types are skipped, which keeps the index right for the type that follows
        // them.
        if (item.type != current)
        {
            current = item.type;
            index = 0;
        }
        if (IsLeftOut(item.type))
            continue;

        // The index moves on with each row, so the n-th row of an enumeration is compared with its
        // n-th registered enumerator.
        const kEnumeratorInfo* registered = BasisTest_EnumeratorAt(Find(item.type), index++);
        ASSERT_NE(registered, nullptr) << item.name;
        EXPECT_STREQ(registered->name, item.name.c_str()) << item.type;
        EXPECT_EQ(registered->value, item.value) << item.name;
    }
}

TEST_F(RoDefAssembly, KeepsRegistrationOrderWhereItDiffersFromValueOrder)
{
    // The order matters because a lookup by value gives the first enumerator registered with it.
    // RoDataMessageType, for example, has 28 between 8 and 9, and RoPartFrameOfReference has 0
    // twice, once per name.
    const std::pair<const char*, std::vector<k32s>> cases[] = {
        {"RoBuddyState", {0, 3, 2, 1, -100, -99, -98, -97, -96, -95, -94, -93, -92, -91}},
        {"RoAlignmentStatus", {1, 0, -1, -2, -3, -4, -5, -6, -7, -988, -993, -997}},
        {"RoDataMessageType", {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 28, 9, 10, 11, 12, 16, 17, 18, 20, 21, 22, 23, 29, 36}},
        {"RoOutputSource", {0, 1, 2, 3, 4, 9, 5, 6, 7, 10, 8, 11, 12, 13, 14}},
        {"RoToolType", {-1, 0, 1, 2, 21, 24, 3, 4, 5, 6, 7, 8, 9, 10, 23, 11, 20, 25, 12, 13, 14, 15, 16, 22, 17, 18,
                        19, 1000}},
        {"RoDataType", {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 512, INT_MIN, -1, 4, 6, 7}},
        {"RoAlignmentTarget", {0, 2, 1, 3, 5}},
        {"RoAlignmentDegreesOfFreedom", {0, 42, 58, 59, 63}},
        {"RoPartFrameOfReference", {0, 0, 1}},
        {"RoProfileBaseline", {2, 0}},
        {"RoPatternSequenceType", {0, 100}},
        {"RoPreFilterLengthOption", {3, 5, 7, 9, 11, 13}},
        {"RoProfileStripEdgeType", {1, 2, 4, 8}},
        {"RoSensorAccelStatus", {0, -1, -2, -3, -4, -5, -6, -7, -8}},
    };
    for (const auto& [name, values] : cases)
        EXPECT_EQ(RegisteredValues(Find(name)), values) << name;
}

TEST_F(RoDefAssembly, LeavesValuesWithoutEnumeratorUnnamed)
{
    // The values lie in gaps or just outside the named ones. RoDataType goes from 9 to 11, so 10
    // has no name; RoToolType has 25 and then 1000, so 26 has none.
    const std::pair<const char*, k32s> cases[] = {
        {"RoState", 3},       {"RoDataSource", 1},  {"RoEventType", 0},       {"RoDigitalEvent", 0},
        {"RoAnalogEvent", 0}, {"RoAlignmentTarget", 4}, {"RoAdvancedType", 2}, {"RoProfileBaseline", 1},
        {"RoDataType", 0},    {"RoDataType", 10},   {"RoToolType", 26},       {"RoMeasurementType", 124},
        {"RoMeasurementType", 125},
    };
    for (const auto& [name, value] : cases)
        EXPECT_EQ(BasisTest_FindEnumeratorByValue(Find(name), value), nullptr) << name << " " << value;
}

TEST_F(RoDefAssembly, MeasurementTypesShareEightValuesAndTheFirstNameWins)
{
    kType type = Find("RoMeasurementType");
    std::vector<k32s> values = RegisteredValues(type);

    ASSERT_EQ(values.size(), 150u);
    // Of 150 enumerators, eight repeat a value that another one has, which leaves 142 different
    // values.
    EXPECT_EQ(std::set<k32s>(values.begin(), values.end()).size(), 142u);

    // The columns are the value, the name registered first and the name registered later.
    const std::tuple<k32s, const char*, const char*> shared[] = {
        {87, "RO_MEASUREMENT_PROFILE_X_LINE_Z", "RO_MEASUREMENT_EXTENSIBLE"},
        {88, "RO_MEASUREMENT_PROFILE_X_LINE_VALIDITY", "RO_MEASUREMENT_SURFACE_RIVET_X"},
        {130, "RO_MEASUREMENT_PROFILE_LINE_OFFSET", "RO_MEASUREMENT_SURFACE_EDGE_X"},
        {131, "RO_MEASUREMENT_PROFILE_LINE_ANGLE", "RO_MEASUREMENT_SURFACE_EDGE_Y"},
        {132, "RO_MEASUREMENT_PROFILE_LINE_ERROR_MIN_X", "RO_MEASUREMENT_SURFACE_EDGE_Z"},
        {133, "RO_MEASUREMENT_PROFILE_LINE_ERROR_MIN_Z", "RO_MEASUREMENT_SURFACE_INTERSECT_X"},
        {134, "RO_MEASUREMENT_PROFILE_LINE_ERROR_MAX_X", "RO_MEASUREMENT_SURFACE_INTERSECT_Y"},
        {135, "RO_MEASUREMENT_PROFILE_LINE_ERROR_MAX_Z", "RO_MEASUREMENT_SURFACE_INTERSECT_Z"},
    };
    for (const auto& [value, first, second] : shared)
    {
        // By value the first name is found; by name, both lead to the same value. Swapping two
        // such rows in the table would change the name shown for the value.
        EXPECT_STREQ(BasisTest_FindEnumeratorByValue(type, value)->name, first) << value;
        EXPECT_EQ(BasisTest_FindEnumeratorByName(type, first)->value, value) << first;
        EXPECT_EQ(BasisTest_FindEnumeratorByName(type, second)->value, value) << second;
    }

    // These twelve values have no name. The range from -1 to 154 has 156 values; less these
    // twelve, and less 124 and 125 from the test above, that gives exactly the 142 counted.
    for (k32s value = 136; value <= 147; ++value)
        EXPECT_EQ(BasisTest_FindEnumeratorByValue(type, value), nullptr) << value;
    EXPECT_EQ(values.front(), -1); // RO_MEASUREMENT_UNKNOWN, the only negative value
    EXPECT_EQ(std::count_if(values.begin(), values.end(), [](k32s v) { return v < 0; }), 1);
    EXPECT_EQ(*std::max_element(values.begin(), values.end()), 154);

    const kEnumeratorInfo* radius = BasisTest_FindEnumeratorByName(type, "RO_MEASUREMENT_PROFILE_CIRCLE_RADIUS");
    EXPECT_EQ(radius->value, 7);
    // The step to the next entry relies on enumerators lying next to each other in registration
    // order. The value jumps from 7 to 148 here, so the two are neighbours by registration and not
    // by value.
    EXPECT_STREQ((radius + 1)->name, "RO_MEASUREMENT_PROFILE_CIRCLE_STDDEV");
    EXPECT_EQ((radius + 1)->value, 148);
}

TEST_F(RoDefAssembly, NamesSharedWithinOrAcrossEnumerationsResolveToTheirValues)
{
    kType frame = Find("RoPartFrameOfReference");
    // Two names of one enumeration stand for 0, and the lookup by value gives the one registered
    // first.
    EXPECT_EQ(BasisTest_FindEnumeratorByName(frame, "RO_PART_FRAME_OF_REFERENCE_TYPE_SENSOR")->value, 0);
    EXPECT_EQ(BasisTest_FindEnumeratorByName(frame, "RO_PART_FRAME_OF_REFERENCE_TYPE_SCAN")->value, 0);
    EXPECT_STREQ(BasisTest_FindEnumeratorByValue(frame, 0)->name, "RO_PART_FRAME_OF_REFERENCE_TYPE_SENSOR");

    kType dataType = Find("RoDataType");
    std::vector<k32s> values = RegisteredValues(dataType);
    EXPECT_EQ(values.size(), 16u);
    // Sixteen enumerators but thirteen values, because 4, 6 and 7 are each registered twice.
    EXPECT_EQ(std::set<k32s>(values.begin(), values.end()).size(), 13u);
    EXPECT_STREQ(BasisTest_FindEnumeratorByValue(dataType, 4)->name, "RO_DATA_TYPE_PROFILE_POINT_CLOUD");
    EXPECT_EQ(BasisTest_FindEnumeratorByName(dataType, "RO_DATA_TYPE_UNMERGED_RAW_PROFILE")->value, 7);
    EXPECT_EQ(BasisTest_FindEnumeratorByName(dataType, "RO_DATA_TYPE_GENERIC_BASE")->value, INT_MIN);
    EXPECT_EQ(RO_DATA_TYPE_GENERIC_BASE, INT_MIN);

    // Both enumerations register an enumerator of this same name, so a lookup by name has to be
    // made within one type. In C there is a single constant, checked at the end, and both have its
    // value.
    for (const char* name : {"RoFeatureType", "RoFeatureDataType"})
    {
        EXPECT_EQ(BasisTest_FindEnumeratorByName(Find(name), "RO_FEATURE_UNKNOWN")->value, -1) << name;
        EXPECT_STREQ(BasisTest_EnumeratorAt(Find(name), 0)->name, "RO_FEATURE_UNKNOWN") << name;
    }
    EXPECT_EQ(RO_FEATURE_UNKNOWN, -1);
}

TEST_F(RoDefAssembly, StructuresRegisterTheirMembersWithOffsetsAndTypes)
{
    // Written out by hand like the enumerator counts, so that a member lost from the table is
    // noticed although table and registration would still agree.
    const std::pair<std::string, kSize> fieldCounts[] = {
        {"RoOutputCompositeSource", 2}, {"RoDataStream", 2},          {"RoDataStreamId", 3},
        {"RoFeatureOption", 5},         {"RoToolDataOutputOption", 5}, {"RoMeasurementOption", 3},
        {"RoStates", 16},               {"RoAddressInfo", 4},          {"RoPortInfo", 5},
        {"RoBuddyInfo", 2},             {"RoElement64f", 5},           {"RoElement32u", 5},
        {"RoElementBool", 3},           {"RoFilter", 2},               {"RoActiveAreaConfig", 6},
        {"RoTransformation", 6},        {"RoTransformedDataRegion", 6}, {"RoPolygonCornerParameters", 2},
        {"RoFacet32u", 3},              {"Ro3dTransform64f", 12},      {"RoMeshMsgChannel", 8},
        {"RoMeasurementsNameTypeMapping", 3}, {"RoFeaturesNameTypeMapping", 3},
    };
    ASSERT_EQ(kCountOf(fieldCounts), 23u);
    for (const auto& [name, count] : fieldCounts)
        EXPECT_EQ(BasisTest_FieldCount(Find(name)), count) << name;

    std::string current;
    kSize index = 0;
    // The index restarts with each structure, so members are compared position by position and the
    // rows of one structure have to be adjacent.
    for (const FieldEntry& expected : TableFields())
    {
        if (expected.structure != current)
        {
            current = expected.structure;
            index = 0;
        }
        const kFieldInfo* field = BasisTest_FieldAt(Find(expected.structure), index++);
        ASSERT_NE(field, nullptr) << expected.structure << "." << expected.name;
        EXPECT_STREQ(field->name, expected.name.c_str()) << expected.structure;
        EXPECT_EQ(field->offset, expected.offset) << expected.structure << "." << expected.name;
        EXPECT_EQ(field->count, 1u) << expected.structure << "." << expected.name;
        // The name is read from the type next, so a field left without a type has to stop the test
        // here.
        ASSERT_NE(field->type, nullptr) << expected.structure << "." << expected.name;
        EXPECT_STREQ(kType_Name(field->type), expected.typeName.c_str()) << expected.structure << "." << expected.name;
        // The name alone could match a different type with the same name, so the handle is
        // compared as well.
        EXPECT_EQ(field->type, Find(expected.typeName)) << expected.structure << "." << expected.name;
    }
}

TEST_F(RoDefAssembly, StatesRecordLeavesOutSecurityAndRegistersSensorStateAsRoState)
{
    kType states = Find("RoStates");

    EXPECT_EQ(BasisTest_FieldCount(states), 16u);
    // The structure in C has this member, but it is not registered, so code that goes by the
    // registered fields does not see it.
    EXPECT_EQ(BasisTest_FindField(states, "security"), nullptr);
    EXPECT_STREQ(BasisTest_FieldAt(states, 0)->name, "sensorState");
    EXPECT_EQ(BasisTest_FieldAt(states, 0)->type, xxRoState_type);
    EXPECT_STREQ(BasisTest_FieldAt(states, 14)->name, "quickEditEnabled");
    EXPECT_STREQ(BasisTest_FieldAt(states, 15)->name, "brandingType");
    EXPECT_EQ(BasisTest_FieldAt(states, 15)->offset, offsetof(RoStates, brandingType));
    // brandingType is field 15, right after field 14, yet it lies behind security in memory.
    // Offsets therefore have to come from the structure itself and cannot be added up from the
    // registered fields.
    EXPECT_GT(offsetof(RoStates, brandingType), offsetof(RoStates, security));
    EXPECT_EQ(kType_Size(states), sizeof(RoStates));
}

TEST_F(RoDefAssembly, FieldsGetTheirTypesWhenTheTypeIsAddedAfterTheStructure)
{
    std::vector<std::string> order = RoTestAssembly::AddedTypeNames();
    auto position = [&](const char* name) { return std::find(order.begin(), order.end(), name) - order.begin(); };

    // These three checks guard the test's premise: each structure is added before the types of its
    // fields. If the order of the assembly changed, the checks below would pass without showing
    // anything about late types.
    ASSERT_LT(position("RoActiveAreaConfig"), position("RoElement64f"));
    ASSERT_LT(position("RoStates"), position("RoUser"));
    ASSERT_LT(position("RoStates"), position("RoVoltageSetting"));

    kType area = Find("RoActiveAreaConfig");
    ASSERT_EQ(BasisTest_FieldCount(area), 6u);
    // Six fields, all of the type that was added later; a field whose type had been looked up just
    // once, when it was added, would have missed it.
    for (kSize i = 0; i < 6; ++i)
        EXPECT_EQ(BasisTest_FieldAt(area, i)->type, xxRoElement64f_type) << i;
    EXPECT_EQ(BasisTest_FindField(Find("RoStates"), "loginType")->type, xxRoUser_type);
    EXPECT_EQ(BasisTest_FindField(Find("RoStates"), "voltage")->type, xxRoVoltageSetting_type);
}

TEST_F(RoDefAssembly, MeshChannelRegistersItsEnumerationMembersAsK32s)
{
    kType channel = Find("RoMeshMsgChannel");

    // The enumerations of these members are not in the assembly, so they could not be found by
    // name here. k32s has the same four bytes.
    for (const char* name : {"id", "type", "state"})
        EXPECT_EQ(BasisTest_FindField(channel, name)->type, xxk32s_type) << name;
    EXPECT_EQ(BasisTest_FindField(channel, "dataType")->type, xxkType_type);
    EXPECT_EQ(BasisTest_FindField(channel, "buffer")->type, xxkArray1_type);
    EXPECT_EQ(BasisTest_FindField(Find("RoPolygonCornerParameters"), "deviceIdxs")->type, xxkArrayList_type);
}

TEST_F(RoDefAssembly, AddressInfoEqualityComparesDhcpAndAddressBytesOnly)
{
    RoAddressInfo base = {};
    base.useDhcp = kTRUE;
    for (kIpAddress* address : {&base.address, &base.mask, &base.gateway})
    {
        address->version = 4;
        // The bytes run 1, 8, 15 and so on up to 106, so they fit a byte, are not zero and differ
        // from each other.
        for (kSize i = 0; i < 16; ++i)
            address->address[i] = (kByte)(i * 7 + 1);
    }
    kType type = Find("RoAddressInfo");

    RoAddressInfo same = base;
    EXPECT_TRUE(BasisTest_ValueEquals(type, &base, &same));
    // The three versions are changed to different values and the records still count as equal, so
    // the version takes no part in the comparison.
    same.mask.version = 6;
    same.address.version = 0;
    same.gateway.version = -1;
    EXPECT_TRUE(BasisTest_ValueEquals(type, &base, &same));

    RoAddressInfo dhcp = base;
    dhcp.useDhcp = kFALSE;
    EXPECT_FALSE(BasisTest_ValueEquals(type, &base, &dhcp));

    // Together the loops change one byte at a time in 3 addresses of 16 bytes, 48 cases. All 16
    // bytes count, even though the version is 4.
    for (kIpAddress RoAddressInfo::*member : {&RoAddressInfo::address, &RoAddressInfo::mask, &RoAddressInfo::gateway})
    {
        for (kSize i = 0; i < 16; ++i)
        {
            // Starting from a fresh copy keeps the difference to a single bit; 0x80 flips the top
            // one.
            RoAddressInfo other = base;
            (other.*member).address[i] ^= 0x80;
            EXPECT_FALSE(BasisTest_ValueEquals(type, &base, &other)) << i;
        }
    }
}

TEST_F(RoDefAssembly, CompositeSourceEqualityComparesIdAndDataSource)
{
    kType type = Find("RoOutputCompositeSource");
    const RoOutputCompositeSource a = {3, 1};

    // After the equal pair, the rows change one member at a time, so a comparison that looked at
    // just one of the two would fail.
    const std::pair<RoOutputCompositeSource, bool> cases[] = {
        {{3, 1}, true}, {{3, 2}, false}, {{4, 1}, false}, {{3, RO_DATA_SOURCE_NONE}, false},
    };
    for (const auto& [b, equal] : cases)
        EXPECT_EQ(BasisTest_ValueEquals(type, &a, &b), equal ? kTRUE : kFALSE) << b.id << "-" << b.dataSource;
}

TEST_F(RoDefAssembly, PortInfoUsesThePlatformsValueEquality)
{
    kType type = Find("RoPortInfo");
    const RoPortInfo a = {3190, 3192, 80, 3196, 3194};
    // b is a full copy, so the first check sees five equal ports; then one port alone is changed
    // and has to make the records unequal.
    RoPortInfo b = a;

    EXPECT_TRUE(BasisTest_ValueEquals(type, &a, &b));
    b.healthPort = 0xFFFF;
    EXPECT_FALSE(BasisTest_ValueEquals(type, &a, &b));
}
