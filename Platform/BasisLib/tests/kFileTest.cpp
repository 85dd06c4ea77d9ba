// kFile and kDirectory: whole files, the buffered file stream, folders and listings, on drive paths
// mapped into a temporary folder.
#include <Basis/Io/kDirectory.h>
#include <Basis/Io/kFile.h>

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Exercises file and folder calls against a real temporary folder, which a TempFolder in each test
// provides before any path is used. Whole-file results are read back through Load and listings
// through Names, so that expectations compare plain strings. The stream tests open one file handle
// repeatedly and check that buffering never shows: position, counts and content must be those of
// an unbuffered file. Handles are destroyed before the content is checked by path, so that pending
// writes have reached the file.
std::string Load(const char* path)
{
    kChar* data = kNULL;
    kSize size = 0;

    // Failure becomes a text value, which lets a caller tell a missing file ("<failed>") from an
    // empty one ("") in a single comparison.
    if (kFile_Load(path, &data, &size, kNULL) != kOK)
        return "<failed>";

    std::string text(data, size);
    EXPECT_EQ(data[size], 0); // terminated for the caller's convenience
    // The loaded block belongs to the caller; the string above has its own copy, so the block can
    // go now.
    kMemFree(data);
    return text;
}

// Reads each item as a kText256, so the list must have been filled by a directory listing first.
std::vector<std::string> Names(kArrayList list)
{
    std::vector<std::string> names;
    for (kSize i = 0; i < kArrayList_Count(list); ++i)
        names.push_back(kArrayList_AtT(list, i, kText256)[0]);
    return names;
}
} // namespace

TEST(kFile, SavesLoadsCopiesMovesAndDeletesWholeFiles)
{
    TempFolder folder;
    ASSERT_EQ(kDirectory_Create("C:/Data"), kOK);
    // The check goes through the mapped path on disk, which shows that drive C: lands in drives/C
    // below the temporary folder.
    EXPECT_TRUE(kDirectory_Exists((folder / "drives/C/Data").c_str()));

    ASSERT_EQ(kFile_Save("C:/Data/a.txt", "first version", 13), kOK);
    ASSERT_EQ(kFile_Save("C:\\Data\\a.txt", "second", 6), kOK); // replaces the whole content
    EXPECT_EQ(Load("C:/Data/a.txt"), "second");
    EXPECT_EQ(kFile_Size("C:/Data/a.txt"), 6u);

    ASSERT_EQ(kFile_Copy("C:/Data/a.txt", "C:/Data/b.txt"), kOK);
    ASSERT_EQ(kFile_Move("C:/Data/b.txt", "C:/Data/c.txt"), kOK);
    EXPECT_FALSE(kFile_Exists("C:/Data/b.txt"));
    EXPECT_EQ(Load("C:/Data/c.txt"), "second");

    // Null data is accepted with size 0 and still creates a file, since loading it gives "" and
    // not "<failed>".
    ASSERT_EQ(kFile_Save("C:/Data/empty", kNULL, 0), kOK);
    EXPECT_EQ(Load("C:/Data/empty"), "");

    EXPECT_EQ(kFile_Delete("C:/Data/c.txt"), kOK);
    EXPECT_EQ(kFile_Delete("C:/Data/c.txt"), kERROR_NOT_FOUND);
    EXPECT_EQ(Load("C:/Data/missing"), "<failed>");
    EXPECT_FALSE(kFile_Exists("C:/Data")); // a folder is no file
    // Saving does not create missing parent folders; kDirectory_Create has to come first.
    EXPECT_EQ(kFile_Save("C:/NoFolder/x", "x", 1), kERROR_NOT_FOUND);
}

TEST(kFile, StreamsThroughSmallBuffersInEitherDirection)
{
    TempFolder folder;
    kFile file = kNULL;
    std::string path = folder / "stream.bin";

    ASSERT_EQ(kFile_Construct(&file, path.c_str(), kFILE_MODE_WRITE, kNULL), kOK);
    // Five is no multiple of the four bytes in each value, so values straddle the buffer
    // boundaries and must be split correctly.
    ASSERT_EQ(kFile_SetWriteBuffer(file, 5), kOK);
    for (k32u i = 0; i < 1000; ++i)
        ASSERT_EQ(kStream_Write(file, &i, sizeof(i)), kOK);
    std::vector<kByte> block(10000, 0xAB);
    ASSERT_EQ(kStream_Write(file, block.data(), block.size()), kOK); // larger than the buffer: direct
    // 1000 values of 4 bytes plus the block of 10000 make 14000.
    EXPECT_EQ(kFile_Position(file), 14000u);
    ASSERT_EQ(kFile_Close(file), kOK);
    // Closing leaves the object alive but unusable for writing, so it still has to be destroyed.
    EXPECT_EQ(kStream_Write(file, block.data(), 1), kERROR_STATE);
    kObject_Destroy(file);
    EXPECT_EQ(kFile_Size(path.c_str()), 14000u);

    // The sizes cover no buffer, one smaller than a single value, and one larger than the whole
    // file of 14000 bytes.
    for (kSize bufferSize : {0, 3, 64 * 1024})
    {
        ASSERT_EQ(kFile_Construct(&file, path.c_str(), kFILE_MODE_READ, kNULL), kOK);
        ASSERT_EQ(kFile_SetReadBuffer(file, bufferSize), kOK);
        for (k32u i = 0; i < 1000; ++i)
        {
            k32u value = 0;
            ASSERT_EQ(kStream_Read(file, &value, sizeof(value)), kOK);
            ASSERT_EQ(value, i) << bufferSize;
        }
        // Counts what the caller consumed, even when the largest buffer has already taken in more
        // of the file.
        EXPECT_EQ(kStream_BytesRead(file), 4000u);
        // Of 14000 bytes, 4000 and then 9999 are consumed, which leaves one, so the two-byte read
        // below cannot be met.
        ASSERT_EQ(kStream_Read(file, block.data(), 9999), kOK);
        kByte two[2] = {};
        EXPECT_EQ(kStream_Read(file, two, 2), kERROR_INCOMPLETE);
        kObject_Destroy(file);
    }
}

TEST(kFile, UpdatesInPlaceBetweenReadsAndWrites)
{
    TempFolder folder;
    std::string path = folder / "update.bin";
    kFile file = kNULL;
    ASSERT_EQ(kFile_Save(path.c_str(), "0123456789", 10), kOK);

    // Adding the update flag permits writing while keeping the existing content, unlike plain
    // write mode further down.
    ASSERT_EQ(kFile_Construct(&file, path.c_str(), kFILE_MODE_READ | kFILE_MODE_UPDATE, kNULL), kOK);
    // The third byte stays zero and terminates the two characters for the string comparisons.
    char two[3] = {};
    ASSERT_EQ(kStream_Read(file, two, 2), kOK); // fills the read buffer with the whole file
    ASSERT_EQ(kStream_Write(file, "ab", 2), kOK); // lands after the bytes read, not after the buffer
    // The file now reads 01ab456789 with the position at 4, so the next two bytes are "45"; stale
    // buffer content would give something else.
    ASSERT_EQ(kStream_Read(file, two, 2), kOK);
    EXPECT_STREQ(two, "45");
    // One before the end is position 9, so "Z" replaces the "9" and the length stays 10.
    ASSERT_EQ(kStream_Seek(file, -1, kSEEK_ORIGIN_END), kOK);
    ASSERT_EQ(kStream_Write(file, "Z", 1), kOK);
    // Going back to 1 reads the untouched "1" and the "a" written earlier.
    ASSERT_EQ(kStream_Seek(file, 1, kSEEK_ORIGIN_BEGIN), kOK);
    ASSERT_EQ(kStream_Read(file, two, 2), kOK);
    EXPECT_STREQ(two, "1a");
    EXPECT_EQ(kFile_Length(file), 10u);
    kObject_Destroy(file);
    EXPECT_EQ(Load(path.c_str()), "01ab45678Z");

    ASSERT_EQ(kFile_Construct(&file, path.c_str(), kFILE_MODE_WRITE, kNULL), kOK); // write mode empties it
    kObject_Destroy(file);
    EXPECT_EQ(kFile_Size(path.c_str()), 0u);
    EXPECT_EQ(kFile_Construct(&file, (folder / "missing").c_str(), kFILE_MODE_READ, kNULL), kERROR_NOT_FOUND);
    // A folder exists but cannot be opened as a file, hence a different status from the missing
    // path above.
    EXPECT_EQ(kFile_Construct(&file, folder.path.c_str(), kFILE_MODE_READ, kNULL), kERROR_PARAMETER);
}

TEST(kDirectory, CreatesListsAndDeletesFolders)
{
    TempFolder folder;
    // Creates all missing levels in one call.
    ASSERT_EQ(kDirectory_Create("C:/Pkg/tools/deep"), kOK);
    ASSERT_EQ(kDirectory_Create("C:/Pkg/tools/deep"), kOK); // already there
    ASSERT_EQ(kDirectory_Create("C:/Pkg/alpha"), kOK);
    for (const char* name : {"C:/Pkg/z.xml", "C:/Pkg/b.so", "C:/Pkg/a.so"})
        ASSERT_EQ(kFile_Save(name, "x", 1), kOK);
    EXPECT_EQ(kDirectory_Create("C:/Pkg/a.so"), kERROR_ALREADY_EXISTS);

    kArrayList list = kNULL;
    // The item type given here does not matter: the listing calls replace it with their own text
    // type, as Names relies on.
    ASSERT_EQ(kArrayList_Construct(&list, kTypeOf(k32s), 0, kNULL), kOK);
    ASSERT_EQ(kDirectory_ListFiles("C:/Pkg", list), kOK);
    // Files were saved as z, b, a and come back sorted, as bare names and without the subfolders.
    // The second listing into the same list replaces these entries instead of appending.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a.so", "b.so", "z.xml"}));
    ASSERT_EQ(kDirectory_ListDirectories("C:\\Pkg", list), kOK);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"alpha", "tools"}));
    EXPECT_EQ(kDirectory_ListFiles("C:/Nothing", list), kERROR_NOT_FOUND);
    kObject_Destroy(list);

    // Deletes the folder together with the files and subfolders still in it.
    EXPECT_EQ(kDirectory_Delete("C:/Pkg"), kOK);
    EXPECT_FALSE(kDirectory_Exists("C:/Pkg"));
    EXPECT_EQ(kDirectory_Delete("C:/Pkg"), kERROR_NOT_FOUND);
}
