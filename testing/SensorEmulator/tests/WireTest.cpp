/*
 * Pins the exact bytes ByteWriter emits and how ByteReader consumes them, each against hex
 * literals rather than by a round trip, so matching mistakes in both cannot cancel out.
 */
#include "TestSupport.h"

#include <SensorEmulator/Wire.h>

#include <gtest/gtest.h>

using namespace SensorEmulator;
using namespace EmulatorTest;

namespace
{
TEST(ByteWriter, WritesLittleEndianFieldsOfEachWidth)
{
    ByteWriter out;
    out.U8(0x01).U16(0x0203).U32(0x04050607).U64(0x08090A0B0C0D0E0F).S16(-2).S32(-3).S64(-4);
    EXPECT_EQ(out.Data(), Hex("01 0302 07060504 0f0e0d0c0b0a0908 feff fdffffff fcffffffffffffff"));
}

TEST(ByteWriter, CutsAndPadsTextFieldsKeepingATerminator)
{
    struct Case
    {
        const char* text;
        size_t width;
        Bytes field;
    } cases[] = {
        {"", 4, Hex("00000000")},
        {"ab", 4, Hex("61620000")},
        {"abc", 4, Hex("61626300")},
        {"abcd", 4, Hex("61626300")},
    };
    for (const Case& c : cases)
    {
        ByteWriter out;
        out.Text(c.text, c.width);
        EXPECT_EQ(out.Data(), c.field) << c.text;
    }
}

TEST(ByteWriter, SizesABlockWithoutItsSizeField)
{
    ByteWriter out;
    out.U8(9);
    // The size reads 0500 for the 4 + 1 bytes that follow it; the leading 09 is not counted.
    size_t block = out.BeginBlock16();
    out.U32(1).U8(2);
    out.EndBlock16(block);
    EXPECT_EQ(out.Data(), Hex("09 0500 01000000 02"));
}

TEST(ByteReader, ReadsTextUpToItsTerminatorOrTheFieldEnd)
{
    Bytes bytes = Hex("61620063 61626364");
    ByteReader in(bytes);
    // The text stops at 00, yet all four bytes are consumed, so 63 is skipped.
    EXPECT_EQ(in.Text(4), "ab");
    EXPECT_EQ(in.Text(4), "abcd");
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(ByteReader, ThrowsForAFieldPastTheEndAndConsumesNothing)
{
    Bytes bytes = Hex("010203");
    ByteReader in(bytes);
    // A U32 needs four bytes and three exist; the U16 then still starts at 01, leaving one byte,
    // too few for Raw(2).
    EXPECT_THROW(in.U32(), ShortInput);
    EXPECT_EQ(in.U16(), 0x0201);
    EXPECT_THROW(in.Raw(2), ShortInput);
}
} // namespace
