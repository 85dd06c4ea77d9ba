// The archive in memory: entries, names, replacement, deletion, and the library's object lifetimes.
#include <Cadence/CadenceLib.h>
#include <Cadence/kArchive.h>

#include <BasisTest/kTestAlloc.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A missing name comes back as "<absent>" while an entry of zero bytes comes back as "", so the
// two cannot be confused in an assertion.
std::string EntryText(kArchive archive, const char* name)
{
    kSize index = 0;

    if (!kSuccess(kArchive_Find(archive, name, &index)))
        return "<absent>";
    // The explicit size keeps bytes that follow an embedded zero; a string built from the pointer
    // alone would end at the first one.
    return std::string((const char*)kArchive_FileData(archive, index), kArchive_FileSize(archive, index));
}

// Collects names by index from 0 up to the count, so comparing the whole vector checks order and
// also catches extra entries.
std::vector<std::string> EntryNames(kArchive archive)
{
    std::vector<std::string> names;

    for (kSize i = 0; i < kArchive_FileCount(archive); ++i)
        names.push_back(kArchive_FileName(archive, i));
    return names;
}

// Gives each test its own empty archive. A failed assertion in SetUp makes gtest skip the test
// body, so tests may use the handle without checking it.
struct ArchiveTest : testing::Test
{
    void SetUp() override { ASSERT_EQ(kArchive_Construct(&archive, kNULL), kOK); }
    void TearDown() override { EXPECT_EQ(kObject_Destroy(archive), kOK); }

    kArchive archive = kNULL;
};
} // namespace

TEST_F(ArchiveTest, KeepsEntriesInInsertionOrderWithTheirBytes)
{
    // Zeros at the start and in the middle: data handled as a C string would come back empty here.
    const kByte binary[] = {0, 1, 0xFF, 0, 7};

    ASSERT_EQ(kArchive_AddData(archive, "<a/>", 4, "script.xml", 0), kOK);
    ASSERT_EQ(kArchive_AddData(archive, binary, sizeof(binary), "data/12345-lib.so", 0), kOK);
    // Null data is accepted because the size is 0; AddRefusesInvalidArguments covers null data
    // with a size of 3, which is refused.
    ASSERT_EQ(kArchive_AddData(archive, kNULL, 0, "empty", 0), kOK);

    EXPECT_EQ(EntryNames(archive), (std::vector<std::string>{"script.xml", "data/12345-lib.so", "empty"}));
    EXPECT_EQ(EntryText(archive, "script.xml"), "<a/>");
    EXPECT_EQ(EntryText(archive, "data/12345-lib.so"), std::string((const char*)binary, sizeof(binary)));
    EXPECT_EQ(EntryText(archive, "empty"), "");
}

TEST_F(ArchiveTest, FindIsExactAndCaseSensitive)
{
    // 99 cannot be an index in an archive of one entry, so reading 0 at the end shows that the
    // successful search wrote it.
    kSize index = 99;

    ASSERT_EQ(kArchive_AddData(archive, "x", 1, "Script.xml", 0), kOK);

    EXPECT_EQ(kArchive_Find(archive, "script.xml", &index), kERROR_NOT_FOUND);
    // One character short, so a search that matched prefixes would fail here.
    EXPECT_EQ(kArchive_Find(archive, "Script.xm", &index), kERROR_NOT_FOUND);
    EXPECT_EQ(kArchive_Find(archive, "Script.xml", &index), kOK);
    EXPECT_EQ(index, 0u);
}

TEST_F(ArchiveTest, AddingAnExistingNameReplacesTheEntryInItsPlace)
{
    ASSERT_EQ(kArchive_AddData(archive, "1", 1, "a", 0), kOK);
    ASSERT_EQ(kArchive_AddData(archive, "2", 1, "b", 0), kOK);
    // The new data is longer than the "1" it replaces, so the entry's size has to change while "a"
    // keeps its place ahead of "b".
    ASSERT_EQ(kArchive_AddData(archive, "three", 5, "a", 0), kOK);

    EXPECT_EQ(EntryNames(archive), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(EntryText(archive, "a"), "three");
}

TEST_F(ArchiveTest, AddCopiesTheCallersBytes)
{
    std::string buffer = "before";

    ASSERT_EQ(kArchive_AddData(archive, buffer.data(), buffer.size(), "copy", 0), kOK);
    // Same length as "before", so the text is overwritten in the buffer that was passed in; an
    // entry that kept the caller's pointer would now read "AFTER!".
    buffer.assign("AFTER!");

    EXPECT_EQ(EntryText(archive, "copy"), "before");
}

TEST_F(ArchiveTest, DeleteRemovesTheEntryAndAnAbsentNameIsNoError)
{
    ASSERT_EQ(kArchive_AddData(archive, "1", 1, "a", 0), kOK);
    ASSERT_EQ(kArchive_AddData(archive, "2", 1, "b", 0), kOK);

    EXPECT_EQ(kArchive_DeleteFile(archive, "a"), kOK);
    EXPECT_EQ(kArchive_DeleteFile(archive, "tbxPackages.xml"), kOK);
    // Even the empty name, which AddData refuses, counts as merely absent when deleting.
    EXPECT_EQ(kArchive_DeleteFile(archive, ""), kOK);

    EXPECT_EQ(EntryNames(archive), (std::vector<std::string>{"b"}));
}

TEST_F(ArchiveTest, AddRefusesInvalidArguments)
{
    // The two names sit on either side of the limit: exactly kARCHIVE_MAX_NAME_LENGTH characters
    // are accepted, one more is refused.
    const std::string longest(kARCHIVE_MAX_NAME_LENGTH, 'n');
    const std::string tooLong(kARCHIVE_MAX_NAME_LENGTH + 1, 'n');
    struct Case
    {
        const char* label;
        const void* data;
        kSize size;
        const char* name;
        k32u options;
        kStatus expected;
    } cases[] = {
        {"empty name", "x", 1, "", 0, kERROR_PARAMETER},
        {"name too long", "x", 1, tooLong.c_str(), 0, kERROR_PARAMETER},
        {"longest name", "x", 1, longest.c_str(), 0, kOK},
        {"null name", "x", 1, kNULL, 0, kERROR_PARAMETER},
        {"null data with a size", kNULL, 3, "n", 0, kERROR_PARAMETER},
        {"options", "x", 1, "n", 1, kERROR_PARAMETER},
    };

    for (const Case& c : cases)
        EXPECT_EQ(kArchive_AddData(archive, c.data, c.size, c.name, c.options), c.expected) << c.label;

    // Only the "longest name" row succeeds, so finding that single name also shows that the
    // refused calls added nothing.
    EXPECT_EQ(EntryNames(archive), (std::vector<std::string>{longest}));
}

TEST_F(ArchiveTest, AnIndexPastTheEndHasNoEntry)
{
    ASSERT_EQ(kArchive_AddData(archive, "1", 1, "a", 0), kOK);

    // With one entry, 1 is the first index past the end. These accessors return no status, so they
    // answer with null or 0.
    EXPECT_EQ(kArchive_FileName(archive, 1), nullptr);
    EXPECT_EQ(kArchive_FileData(archive, 1), nullptr);
    EXPECT_EQ(kArchive_FileSize(archive, 1), 0u);
}

// Needs a process in which no other object of the library is alive, because it starts by expecting
// the type handle to be null.
TEST(CadenceLib, TypesLiveWhileAnyObjectOfTheLibraryLives)
{
    CadenceLib library = kNULL;
    kArchive archive = kNULL;

    ASSERT_EQ(kTypeOf(kArchive), nullptr);

    ASSERT_EQ(kArchive_Construct(&archive, kNULL), kOK); // no library object needed
    ASSERT_EQ(CadenceLib_Construct(&library, kNULL), kOK);
    EXPECT_TRUE(kObject_Is(archive, kTypeOf(kArchive)));
    EXPECT_TRUE(kObject_Is(library, kTypeOf(CadenceLib)));

    // The library object goes first on purpose: the archive alone must then keep the types alive.
    ASSERT_EQ(kObject_Destroy(library), kOK);
    EXPECT_TRUE(kObject_Is(archive, kTypeOf(kArchive)));

    ASSERT_EQ(kObject_Destroy(archive), kOK);
    EXPECT_EQ(kTypeOf(kArchive), nullptr);
    EXPECT_EQ(kTypeOf(CadenceLib), nullptr);
    EXPECT_EQ(BasisTest_LiveAllocations(kAlloc_App()), 0);
}

TEST(CadenceLib, ObjectsComeFromTheGivenAllocatorAndItsFailureIsReported)
{
    kAlloc alloc = kNULL;
    CadenceLib library = kNULL;
    kArchive archive = kNULL;

    ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);

    ASSERT_EQ(CadenceLib_Construct(&library, alloc), kOK);
    ASSERT_EQ(kArchive_Construct(&archive, alloc), kOK);
    // One allocation for each of the two objects; nothing else is counted against the given
    // allocator.
    EXPECT_EQ(BasisTest_LiveAllocations(alloc), 2);
    EXPECT_EQ(kObject_Destroy(archive), kOK);
    EXPECT_EQ(kObject_Destroy(library), kOK);
    EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0);

    // The failure is not used up by the first request: both constructors below run into it.
    ASSERT_EQ(kTestAlloc_FailGetAfter(alloc, 0, kERROR_MEMORY), kOK);
    // The handles still hold the addresses of destroyed objects. Clearing them lets the null
    // checks below show that a failed construction hands out no object.
    archive = kNULL;
    library = kNULL;
    EXPECT_EQ(kArchive_Construct(&archive, alloc), kERROR_MEMORY);
    EXPECT_EQ(CadenceLib_Construct(&library, alloc), kERROR_MEMORY);
    EXPECT_EQ(archive, nullptr);
    EXPECT_EQ(library, nullptr);
    EXPECT_EQ(kTypeOf(kArchive), nullptr); // the assembly taken for the failed objects was given back

    EXPECT_EQ(kObject_Destroy(alloc), kOK);
}
