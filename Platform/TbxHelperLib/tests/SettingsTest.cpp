// The settings file's region limit per tool type, read below a test drive root.
#include "TempDrive.h"

#include <TbxHelperLib/ThlSettings.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The first Tool entry is fixed at 5, so a lookup that ignored the type would return 5 instead of
// the requested count. Both strings go in unescaped and must be valid XML text.
std::string Settings(const std::string& count, const std::string& type = "SurfacePositionAdvanced")
{
    return "<?xml version=\"1.0\"?>\n<TbxToolConfiguration>\n"
           "  <Tool Type=\"SurfaceFlatnessAdvanced\"><MaxRegionCount>5</MaxRegionCount></Tool>\n"
           "  <Tool Type=\"" + type + "\"><MaxRegionCount>" + count + "</MaxRegionCount></Tool>\n"
           "</TbxToolConfiguration>\n";
}

// Nothing empties this list; the exact size checked below relies on one test alone registering
// Capture.
std::vector<std::string> logged;

kStatus Capture(kPointer, const kLogArgs* args)
{
    // Makes a string of its own, so the text outlives the handler call.
    logged.emplace_back(args->message);
    return kOK;
}
} // namespace

TEST(ThlImportMaxRegionCount, ReadsTheCountOfTheToolType)
{
    TempDrive drive;
    drive.Write(THL_SETTINGS_PATH, Settings("24"));

    EXPECT_EQ(ThlImportMaxRegionCount("SurfacePositionAdvanced", THL_SETTINGS_PATH), 24u);
    EXPECT_EQ(ThlImportMaxRegionCount("SurfaceFlatnessAdvanced", THL_SETTINGS_PATH), 5u);
    // A type without an entry gets 0, not another type's count.
    EXPECT_EQ(ThlImportMaxRegionCount("SurfaceHistogram", THL_SETTINGS_PATH), 0u);
}

TEST(ThlImportMaxRegionCount, NoFileGrantsNothing)
{
    TempDrive drive;

    EXPECT_EQ(ThlImportMaxRegionCount("SurfacePositionAdvanced", THL_SETTINGS_PATH), 0u);
    EXPECT_EQ(ThlImportMaxRegionCount(nullptr, THL_SETTINGS_PATH), 0u);
    EXPECT_EQ(ThlImportMaxRegionCount("SurfacePositionAdvanced", nullptr), 0u);
}

TEST(ThlImportMaxRegionCount, MalformedFileGrantsNothingAndIsLogged)
{
    TempDrive drive;
    BasisLib_AddLogHandler(Capture, nullptr);
    // The count is complete, but Tool and the root stay open, so a count read before the parse
    // error must not be used.
    drive.Write(THL_SETTINGS_PATH, "<TbxToolConfiguration><Tool Type=\"SurfacePositionAdvanced\">"
                                   "<MaxRegionCount>24</MaxRegionCount>");

    EXPECT_EQ(ThlImportMaxRegionCount("SurfacePositionAdvanced", THL_SETTINGS_PATH), 0u);
    // Comes before the ASSERT, which leaves the test on failure and would keep the handler
    // registered.
    BasisLib_RemoveLogHandler(Capture, nullptr);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("not valid XML"), std::string::npos);
}

TEST(ThlImportMaxRegionCount, CountsThatAreNoWholeNumberGrantNothing)
{
    struct Case
    {
        const char* text;
        kSize expected;
    };
    // Surrounding blanks are accepted, but "12x" and "1.5" must not pass as 12 and 1. Counts above
    // 64 are capped, even one too long for 64 bits.
    const Case cases[] = {{" 12 ", 12}, {"1", 1},     {"0", 0},  {"-3", 0},   {"abc", 0},  {"12x", 0},
                          {"", 0},      {"1.5", 0},   {"64", 64}, {"65", 64}, {"99999999999999999999999", 64}};
    TempDrive drive;

    for (const Case& c : cases)
    {
        // Each write replaces the file, so the count must be read afresh on every call.
        drive.Write(THL_SETTINGS_PATH, Settings(c.text));
        EXPECT_EQ(ThlImportMaxRegionCount("SurfacePositionAdvanced", THL_SETTINGS_PATH), c.expected) << c.text;
    }
}

TEST(ThlImportMaxRegionCount, OtherRootOrMissingCountGrantsNothing)
{
    TempDrive drive;

    // Only the root's name is wrong here; the entry itself would grant 24.
    drive.Write(THL_SETTINGS_PATH, "<Other><Tool Type=\"SurfacePositionAdvanced\"><MaxRegionCount>24"
                                   "</MaxRegionCount></Tool></Other>");
    EXPECT_EQ(ThlImportMaxRegionCount("SurfacePositionAdvanced", THL_SETTINGS_PATH), 0u);

    drive.Write(THL_SETTINGS_PATH, "<TbxToolConfiguration><Tool Type=\"SurfacePositionAdvanced\"/>"
                                   "</TbxToolConfiguration>");
    EXPECT_EQ(ThlImportMaxRegionCount("SurfacePositionAdvanced", THL_SETTINGS_PATH), 0u);
}
