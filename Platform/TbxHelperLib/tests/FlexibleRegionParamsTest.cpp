// The records of the flexible-region customisation are laid out identically in the tools and in the
// helper: their fields keep the binding order, the derived record's own fields after its base's.
#include <TbxHelperLib/ThlFlexibleRegionParams.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using Fields = std::vector<std::pair<std::string, size_t>>; // name, offset in the record

// Measures the offset on a live object, as the distance in bytes between the record and its field.
// offsetof is not guaranteed for the derived record, which has data members in both its base and
// itself and so is not of standard layout. The field must belong to the very object passed as
// record.
template <class Record, class Field>
std::pair<std::string, size_t> At(const Record& record, const Field& field, const char* name)
{
    return {name, (size_t)((const char*)&field - (const char*)&record)};
}

// Uses the field's name for access and, through #NAME, as the text in failure messages, so the two
// cannot drift apart.
#define xFIELD(RECORD, NAME) At(RECORD, RECORD.NAME, #NAME)

// Each field lies after the one listed before it.
void ExpectInOrder(const char* record, const Fields& fields)
{
    // Comparing neighbours is enough to order the whole list. The comparison is strict, so fields
    // at the same offset fail, but gaps pass: a field left out of the list goes unnoticed, and a
    // new one has to be added at its place.
    for (size_t i = 1; i < fields.size(); ++i)
        EXPECT_LT(fields[i - 1].second, fields[i].second)
            << record << ": " << fields[i - 1].first << " before " << fields[i].first;
}
} // namespace

// The order of the names in these lists is the binding order itself. Moving a field in a header
// makes a neighbouring pair fail here, which is the sign that records built by tools and read by
// the helper would no longer agree.
TEST(FlexibleRegionRecords, FieldsKeepTheirBindingOrder)
{
    const ThlFlexibleRegionParam param;
    const ThlFlexibleRegionSpecDropDownOption option(0, "");
    const ThlFlexibleRegionSpecParam spec;
    const ThlFlexibleRegionUniformSurfaceCustomizedParams p;

    ExpectInOrder("ThlFlexibleRegionParam", {xFIELD(param, name), xFIELD(param, label)});
    ExpectInOrder("ThlFlexibleRegionSpecDropDownOption", {xFIELD(option, value), xFIELD(option, label)});
    ExpectInOrder("ThlFlexibleRegionSpecParam",
                  {xFIELD(spec, param), xFIELD(spec, kind), xFIELD(spec, defaultFloat), xFIELD(spec, minFloat),
                   xFIELD(spec, maxFloat), xFIELD(spec, defaultInt), xFIELD(spec, minInt), xFIELD(spec, maxInt),
                   xFIELD(spec, defaultBool), xFIELD(spec, options), xFIELD(spec, units), xFIELD(spec, extraFlag)});
    ExpectInOrder("ThlFlexibleRegionUniformSurfaceCustomizedParams",
                  {xFIELD(p, singleRegion),     xFIELD(p, setting1),         xFIELD(p, namePrefix),
                   xFIELD(p, setting2),         xFIELD(p, setting3),         xFIELD(p, settingCount),
                   xFIELD(p, setting4),         xFIELD(p, setting5),         xFIELD(p, maxRegionCount),
                   xFIELD(p, useRegion),        xFIELD(p, regionCount),      xFIELD(p, regionType),
                   xFIELD(p, circleRegion),     xFIELD(p, ellipseRegion),    xFIELD(p, polygonRegion),
                   xFIELD(p, rectangleRegion),  xFIELD(p, vertexCount),      xFIELD(p, innerDiameter),
                   xFIELD(p, innerMajorAxis),   xFIELD(p, innerMinorAxis),   xFIELD(p, sectorStartAngle),
                   xFIELD(p, sectorAngleRange), xFIELD(p, specificParams),   xFIELD(p, uniformSetting),
                   xFIELD(p, maskSource),       xFIELD(p, highThreshold),    xFIELD(p, lowThreshold)});

    // The base part comes first, whole.
    EXPECT_EQ((const void*)static_cast<const ThlFlexibleRegionCustomizedParams*>(&p), (const void*)&p);
    // uniformSetting is the first field of the derived record itself. As it starts at or after the
    // base's full size, the order checked above puts the fields listed after it beyond the base as
    // well.
    EXPECT_GE(xFIELD(p, uniformSetting).second, sizeof(ThlFlexibleRegionCustomizedParams));
}
