// The emulator's stream bytes against byte arrays written by hand from the message layouts.
#include "TestSupport.h"

#include <SensorEmulator/Rovdat.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace SensorEmulator;
using namespace EmulatorTest;

namespace
{
// The numbers differ from field to field, so two swapped fields change the bytes. The step shows
// up as 3, 0, 2, 1 behind layer 1, as far as shape lets it be written.
Rovdat::SurfaceInfo Surface(Rovdat::BlockShape shape = {})
{
    Rovdat::SurfaceInfo info{1, 2, 3, -1, -2, -3, 4, 5, {Rovdat::Step::Surface, 0, 2, 1}, shape};
    return info;
}

// The 1 after the exposure 5 is expected in the point cloud and intensity bodies, while the
// uniform profile has 0 in that place. The step's two -1 values become ffffffff each.
Rovdat::ProfileInfo Profile()
{
    return Rovdat::ProfileInfo{1, 3, -1, -3, 2, 5, 1, {Rovdat::Step::Profile, 0, -1, -1}, {}};
}

// Little-endian order makes these 00 80 and 02 01. The lowest int16 has to pass through unchanged.
const int16_t TwoHeights[] = {-32768, 0x0102};
const Rovdat::Point3 OnePoint3[] = {{1, 2, 3}};
const Rovdat::Point2 OnePoint2[] = {{-2, 7}};
const int16_t OneHeight[] = {7};
const uint8_t OneValue[] = {0xAB};

// Layer-1 fields of the uniform surface of Surface(): length 1, width 2, resolutions, offsets, source,
// exposure, seven reserved bytes.
const char* const SurfaceLayer1 = "01000000 02000000 01000000 02000000 03000000 ffffffff feffffff fdffffff"
                                  "04 05000000 00000000 000000";

// One message with the id and body it must have. The body excludes the item size and control word,
// which EncodeSet adds.
struct BodyCase
{
    // Also becomes the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    Rovdat::Message message;
    uint16_t id;
    Bytes body;
};

// GoogleTest finds this by argument lookup and prints the name. Without it a failure would show
// the raw bytes of the struct.
void PrintTo(const BodyCase& c, std::ostream* os)
{
    *os << c.name;
}

class MessageBodies : public testing::TestWithParam<BodyCase>
{
};

TEST_P(MessageBodies, MatchTheLayout)
{
    const BodyCase& c = GetParam();
    EXPECT_EQ(c.message.id, c.id);
    EXPECT_EQ(c.message.body, c.body);
}

Rovdat::Stamp SampleStamp()
{
    // 0x0102 reveals the byte order and -1 the sign extension to eight bytes. The last value, 7,
    // is the one missing from the 56-byte record.
    return Rovdat::Stamp{1, 0x0102, -1, 2, 3, 4, 5, 6, 7};
}

const Rovdat::Indicator StateIndicator[] = {{20000, 0, 1}};
const Rovdat::Stamp Stamps[] = {SampleStamp()};
// The last two numbers of a record share one byte, the first in bit 0 and the second above it: 1
// and 2 give 1 + 2 * 2 = 05, while 0 and 1 in the next record give 02.
const Rovdat::MeasurementRecord PassRecord[] = {{12345, 1, 2}};
const Rovdat::MeasurementRecord InvalidRecord[] = {{Rovdat::InvalidMeasurement, 0, 1}};

// The first 56 bytes of a stamp record: five 8-byte fields and 16 bytes more. With the value 7
// behind it the record is 64 bytes, 0x40.
const char* const StampRecordHead = "01000000 00000000 02010000 00000000 ffffffff ffffffff 02000000 00000000"
                                    "03000000 00000000 04000000 05000000 06000000 00000000";

// The leading u16 of the surface, profile and arrayed bodies counts the bytes between itself and
// the payload. For the uniform surface, layer 1 alone is 44 bytes (2c00), the next layer's 8 bytes
// make 52 (3400), the arrayed pair makes 60 (3c00), and 10 extra zero bytes make 70 (4600). A
// stamp record is treated likewise: its size field says 56, 64 or 72, and bytes beyond the known
// 64 are zero.
INSTANTIATE_TEST_SUITE_P(
    Rovdat, MessageBodies,
    testing::Values(
        BodyCase{"Health", Rovdat::Health(0, StateIndicator), 0,
                 Hex("01000000 00 000000 204e0000 00000000 01000000 00000000")},
        BodyCase{"Stamp", Rovdat::StampMsg(3, Stamps), 1,
                 Join({Hex("01000000 4000 03 00"), Hex(StampRecordHead), Hex("07000000 00000000")})},
        BodyCase{"StampWithoutPtpTime", Rovdat::StampMsg(3, Stamps, 56), 1,
                 Join({Hex("01000000 3800 03 00"), Hex(StampRecordHead)})},
        BodyCase{"StampOfAnotherSize", Rovdat::StampMsg(3, Stamps, 72), 1,
                 Join({Hex("01000000 4800 03 00"), Hex(StampRecordHead), Hex("07000000 00000000"), Bytes(8, 0)})},
        BodyCase{"UniformSurface", Rovdat::UniformSurface(Surface(), 1, 2, TwoHeights), 8,
                 Join({Hex("3c00"), Hex(SurfaceLayer1), Hex("03000000 00000000 02000000 01000000 0080 0201")})},
        BodyCase{"UniformSurfaceOfLayerOne", Rovdat::UniformSurface(Surface({false, false, 0}), 1, 2, TwoHeights), 8,
                 Join({Hex("2c00"), Hex(SurfaceLayer1), Hex("0080 0201")})},
        BodyCase{"UniformSurfaceWithoutArrayedPair", Rovdat::UniformSurface(Surface({true, false, 0}), 1, 2, TwoHeights),
                 8, Join({Hex("3400"), Hex(SurfaceLayer1), Hex("03000000 00000000 0080 0201")})},
        BodyCase{"UniformSurfaceOfANewerSensor", Rovdat::UniformSurface(Surface({true, true, 10}), 1, 2, TwoHeights), 8,
                 Join({Hex("4600"), Hex(SurfaceLayer1), Hex("03000000 00000000 02000000 01000000"), Bytes(10, 0),
                       Hex("0080 0201")})},
        BodyCase{"SurfaceIntensity", Rovdat::SurfaceIntensity(Surface(), 1, 1, OneValue), 9,
                 Hex("3000 01000000 01000000 01000000 02000000 ffffffff feffffff 04 05000000 000000"
                     "03000000 00000000 02000000 01000000 ab")},
        BodyCase{"SurfacePointCloud", Rovdat::SurfacePointCloud(Surface(), 1, 1, true, OnePoint3), 28,
                 Hex("3600 01000000 01000000 01000000 02000000 03000000 ffffffff feffffff fdffffff"
                     "04 05000000 01 03000000 00000000 02000000 01000000 0100 0200 0300")},
        BodyCase{"SurfacePointCloudWithoutArrayedPair",
                 Rovdat::SurfacePointCloud(Surface({true, false, 0}), 1, 1, false, OnePoint3), 28,
                 Hex("2e00 01000000 01000000 01000000 02000000 03000000 ffffffff feffffff fdffffff"
                     "04 05000000 00 03000000 00000000 0100 0200 0300")},
        BodyCase{"ProfilePointCloud", Rovdat::ProfilePointCloud(Profile(), 1, 1, OnePoint2), 5,
                 Hex("3000 01000000 01000000 01000000 03000000 ffffffff fdffffff 02 05000000 01 0000"
                     "02000000 00000000 ffffffff ffffffff feff 0700")},
        BodyCase{"UniformProfile", Rovdat::UniformProfile(Profile(), 1, 1, OneHeight), 6,
                 Hex("3000 01000000 01000000 01000000 03000000 ffffffff fdffffff 02 05000000 00 0000"
                     "02000000 00000000 ffffffff ffffffff 0700")},
        BodyCase{"ProfileIntensity", Rovdat::ProfileIntensity(Profile(), 1, 1, OneValue), 7,
                 Hex("2800 01000000 01000000 01000000 ffffffff 02 05000000 01 0000"
                     "02000000 00000000 ffffffff ffffffff ab")},
        BodyCase{"Measurement", Rovdat::Measurement(7, PassRecord), 10, Hex("01000000 0000 0700 39300000 05 000000")},
        BodyCase{"MeasurementWithoutRecords", Rovdat::Measurement(7, {}), 10, Hex("00000000 0000 0700")},
        BodyCase{"ArrayedMeasurement", Rovdat::ArrayedMeasurement(7, 3, 1, InvalidRecord), 31,
                 Hex("1000 01000000 0000 0700 03000000 01000000 00000080 02 000000")},
        BodyCase{"ArrayedMeasurementOfANewerSensor", Rovdat::ArrayedMeasurement(7, 3, 1, PassRecord, 4), 31,
                 Hex("1400 01000000 0000 0700 03000000 01000000 00000000 39300000 05 000000")}),
    [](const testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.name); });

TEST(RovdatSet, FlagsOnlyTheLastItemAndCountsEachItemWithItsHeader)
{
    Rovdat::Message messages[] = {Rovdat::StampMsg(0, Stamps), Rovdat::SurfaceIntensity(Surface(), 1, 1, OneValue)};
    Rovdat::EncodedSet set = Rovdat::EncodeSet(messages);

    // An item's size includes its 6-byte header: 6 + 72 = 78 is 4e, and 6 + 51 = 57 is 39. The
    // last-item flag is the top bit of the control word, so id 9 becomes 0x8009 while id 1 stays
    // plain.
    Bytes expected = Join({Hex("4e000000 0100"), messages[0].body, Hex("39000000 0980"), messages[1].body});
    EXPECT_EQ(set.bytes, expected);
    EXPECT_EQ(set.itemStarts, (std::vector<size_t>{0, 78}));
    // size | control word | (no block) | next item's size | control word | block size | block | payload
    EXPECT_EQ(set.cuts, (std::vector<size_t>{4, 6, 78, 82, 84, 86, 134}));
}

TEST(RovdatSet, OfOneHealthMessageHasControlWord8000)
{
    Rovdat::Message health = Rovdat::Health(0, StateIndicator);
    Rovdat::EncodedSet set = Rovdat::EncodeSet({&health, 1});
    // Size 30 is the 6-byte header plus a 24-byte body. With id 0 the control word holds the
    // last-item flag and nothing else, and the body has its own case above.
    EXPECT_EQ(Bytes(set.bytes.begin(), set.bytes.begin() + 6), Hex("1e000000 0080"));
}

TEST(RovdatSet, WithoutMessagesHasNoBytes)
{
    EXPECT_TRUE(Rovdat::EncodeSet({}).bytes.empty());
}

TEST(RovdatMeasurementValue, FollowsTheThousandthsEncoding)
{
    // Values are cut toward zero, not rounded: 12.3456 gives 12345 and -0.0004 gives 0. The
    // largest int32 still fits, whereas NaN and anything out of range give INT32_MIN, the same
    // number that marks an invalid measurement. A true -2147483.648 therefore cannot be told from
    // an invalid one.
    struct Case
    {
        double value;
        int32_t encoded;
    } cases[] = {
        {12.3456, 12345},
        {-0.0004, 0},
        {-12.3456, -12345},
        {2147483.647, 2147483647},
        {std::numeric_limits<double>::lowest(), INT32_MIN},
        {-2147483.648, INT32_MIN},
        {std::nan(""), INT32_MIN},
        {3e9, INT32_MIN},
        {-3e9, INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rovdat::MeasurementValue(c.value), c.encoded) << c.value;
}

TEST(RovdatPayload, RefusesACountThatDiffersFromItsDimensions)
{
    // Two by two needs four heights and the array holds two, so the call must throw and not build
    // a body whose counts disagree with its payload.
    EXPECT_THROW(Rovdat::UniformSurface(Surface(), 2, 2, TwoHeights), std::invalid_argument);
}
} // namespace
