// The Digital Surf reader on files built byte by byte from the format's table: heights, spacing and offset as
// stored, the zones it skips, agreement with gwyddion's reading, and headers it refuses.
#include <TbxTopoGeomLib/TbxElementSurf.h>

#include <RoFixtures/DigitalSurf.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace RoFixtures;

namespace
{
class TbxElementSurfTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/TbxElementSurfTest.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        ASSERT_EQ(TbxElementSurf_Construct(&element, kNULL), kOK);
    }

    void TearDown() override
    {
        kObject_Dispose(element);
        std::filesystem::remove_all(folder);
    }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = folder + "/" + name;
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }

    std::vector<k16s> Heights() const
    {
        kArray2 map = TbxElementSurf_Heightmap(element, 1);
        const k16s* first = (const k16s*)kArray2_Data(map);
        return std::vector<k16s>(first, first + kArray2_Count(map));
    }

    std::string folder;
    TbxElementSurf element = kNULL;
};

// 5 columns, 3 rows; invalid heights at two places, extremes of the 16-bit range elsewhere.
SurSpec Sample()
{
    SurSpec spec;
    spec.columns = 5;
    spec.rows = 3;
    spec.heights = {-500, -32768, 0, 1, 32767, -32767, 7, 8, 9, 10, 11, -32768, 13, 14, 15};
    spec.scale[0] = 0.1;
    spec.scale[1] = 0.2;
    spec.scale[2] = 0.001;
    spec.offset[0] = 5;
    spec.offset[1] = 6.3;
    spec.offset[2] = -7.1;
    return spec;
}
} // namespace

TEST_F(TbxElementSurfTest, LoadsTheHeightsAsStoredWithSpacingAndOffsetAsThirtyTwoBitFloats)
{
    const SurSpec spec = Sample();
    ASSERT_EQ(TbxElementSurf_Load(element, Write("part.sur", DigitalSurfBytes(spec)).c_str(), 0), kOK);

    kArray2 map = TbxElementSurf_Heightmap(element, 1);
    ASSERT_NE(map, kNULL);
    EXPECT_EQ(kArray2_ItemType(map), kTypeOf(k16s));
    EXPECT_EQ(kArray2_Length(map, 0), 3u);
    EXPECT_EQ(kArray2_Length(map, 1), 5u);
    EXPECT_EQ(Heights(), spec.heights);

    const kPoint3d64f scale = TbxElementSurf_Scale(element), offset = TbxElementSurf_OffsetUnmoved(element);
    EXPECT_EQ(scale.x, (double)0.1f);
    EXPECT_EQ(scale.y, (double)0.2f);
    EXPECT_EQ(scale.z, (double)0.001f);
    EXPECT_EQ(offset.x, 5.0);
    EXPECT_EQ(offset.y, (double)6.3f);
    EXPECT_EQ(offset.z, (double)-7.1f);
    EXPECT_EQ(TbxElementSurf_Heightmap(element, 2), kNULL);
}

TEST_F(TbxElementSurfTest, SkipsTheCommentAndPrivateZonesTheHeaderAnnounces)
{
    const SurSpec spec = Sample();
    std::vector<uint8_t> bytes = DigitalSurfHeader(spec);
    PutU16(bytes, 334, 5);
    PutU16(bytes, 336, 3);
    bytes.insert(bytes.end(), {'n', 'o', 't', 'e', '!', 0xAA, 0xBB, 0xCC});
    const std::vector<uint8_t> all = DigitalSurfBytes(spec);
    bytes.insert(bytes.end(), all.begin() + 512, all.end());

    ASSERT_EQ(TbxElementSurf_Load(element, Write("zones.sur", bytes).c_str(), 0), kOK);
    EXPECT_EQ(Heights(), spec.heights);
}

TEST_F(TbxElementSurfTest, AgreesWithGwyddionOnEveryValidHeight)
{
    SurSpec wide = Sample();
    wide.columns = 40;
    wide.rows = 25;
    wide.heights.clear();
    for (uint32_t i = 0; i < 1000; ++i)
        wide.heights.push_back(i % 97 == 0 ? -32768 : (int16_t)(i * 37 % 20000 - 10000));

    for (const SurSpec& spec : {Sample(), wide})
    {
        const std::string sur = Write("g" + std::to_string(spec.columns) + ".sur", DigitalSurfBytes(spec));
        const std::string gwy = sur + ".gwy";
        std::string error;
        GwyField field;
        ASSERT_TRUE(ConvertWithGwyddion(sur, gwy, error)) << error;
        ASSERT_TRUE(ReadGwyField(gwy, field, error)) << error;
        ASSERT_EQ(TbxElementSurf_Load(element, sur.c_str(), 0), kOK);

        const kPoint3d64f scale = TbxElementSurf_Scale(element), offset = TbxElementSurf_OffsetUnmoved(element);
        const std::vector<k16s> heights = Heights();
        ASSERT_EQ(field.xres, (int32_t)spec.columns);
        ASSERT_EQ(field.yres, (int32_t)spec.rows);
        ASSERT_EQ(field.data.size(), heights.size());
        EXPECT_NEAR(field.xreal, spec.columns * scale.x / 1000, 1e-12);
        EXPECT_NEAR(field.yreal, spec.rows * scale.y / 1000, 1e-12);
        for (size_t i = 0; i < heights.size(); ++i)
        {
            if (heights[i] != -32768) // gwyddion reads it as a height
            {
                EXPECT_NEAR(field.data[i], (heights[i] * scale.z + offset.z) / 1000, 1e-9) << "point " << i;
            }
        }
    }
}

TEST_F(TbxElementSurfTest, RefusesMalformedFilesAndKeepsWhatItHeld)
{
    struct Case
    {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    const Case cases[] = {
        {"signature", [](std::vector<uint8_t>& b) { b[0] = 'd'; }},
        {"big-endian", [](std::vector<uint8_t>& b) { PutU16(b, 12, 0x0101); }},
        {"two objects", [](std::vector<uint8_t>& b) { PutU16(b, 14, 2); }},
        {"8 bits", [](std::vector<uint8_t>& b) { PutU16(b, 98, 8); }},
        {"32 bits", [](std::vector<uint8_t>& b) { PutU16(b, 98, 32); }},
        {"total", [](std::vector<uint8_t>& b) { PutU32(b, 116, 14); }},
        {"no points", [](std::vector<uint8_t>& b) { PutU32(b, 108, 0), PutU32(b, 116, 0); }},
        {"counts overflow 32 bits", [](std::vector<uint8_t>& b) { PutU32(b, 108, 0x10000), PutU32(b, 112, 0x10000), PutU32(b, 116, 0); }},
        {"lines beyond the file", [](std::vector<uint8_t>& b) { PutU32(b, 112, 4), PutU32(b, 116, 20); }},
        {"one byte short", [](std::vector<uint8_t>& b) { b.pop_back(); }},
        {"zones beyond the file", [](std::vector<uint8_t>& b) { PutU16(b, 334, 2); }},
        {"header only", [](std::vector<uint8_t>& b) { b.resize(512); }},
        {"short header", [](std::vector<uint8_t>& b) { b.resize(200); }},
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
    };
    const SurSpec spec = Sample();
    ASSERT_EQ(TbxElementSurf_Load(element, Write("good.sur", DigitalSurfBytes(spec)).c_str(), 0), kOK);
    kArray2 held = TbxElementSurf_Heightmap(element, 1);

    for (const Case& test : cases)
    {
        std::vector<uint8_t> bytes = DigitalSurfBytes(spec);
        test.spoil(bytes);
        EXPECT_EQ(TbxElementSurf_Load(element, Write("bad.sur", bytes).c_str(), 0), kERROR_FORMAT) << test.name;
        EXPECT_EQ(TbxElementSurf_Heightmap(element, 1), held) << test.name;
        EXPECT_EQ(Heights(), spec.heights) << test.name;
    }
}

TEST_F(TbxElementSurfTest, AMissingFileOrAnUnknownFlagIsRefused)
{
    TbxElementSurf fresh = kNULL;
    ASSERT_EQ(TbxElementSurf_Construct(&fresh, kNULL), kOK);

    EXPECT_EQ(TbxElementSurf_Load(fresh, (folder + "/none.sur").c_str(), 0), kERROR_NOT_FOUND);
    EXPECT_EQ(TbxElementSurf_Load(fresh, Write("ok.sur", DigitalSurfBytes(Sample())).c_str(), 1), kERROR_PARAMETER);
    EXPECT_EQ(TbxElementSurf_Heightmap(fresh, 1), kNULL);
    EXPECT_EQ(TbxElementSurf_Scale(fresh).x, 0);
    kObject_Dispose(fresh);
}
