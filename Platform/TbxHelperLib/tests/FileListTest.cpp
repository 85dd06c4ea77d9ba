// Listing and naming the files of the tools' folders.
#include "FileList.h"
#include "TempDrive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Names = std::vector<std::string>;

// A semicolon at the end adds no empty folder, and an empty or null text gives an empty list.
TEST(FileList, FolderTextsSplitAtSemicolons)
{
    EXPECT_EQ(Thl::SplitFolders("C:/a"), Names({"C:/a"}));
    EXPECT_EQ(Thl::SplitFolders("C:/a;D:/b;"), Names({"C:/a", "D:/b"}));
    EXPECT_EQ(Thl::SplitFolders(""), Names());
    EXPECT_EQ(Thl::SplitFolders(nullptr), Names());
}

// The extension is compared without regard to case and needs its dot, so "scansrf" does not match,
// and it must be all that follows: "srf" does not take "part.srf.user". A prefix may also stand
// after an underscore within the name, but has to end at one, which rules out "Masterpiece".
TEST(FileList, ExtensionsAndPrefixesSelectNames)
{
    struct Case
    {
        const char* name;
        const char* extension;
        const char* prefix;
        bool listed;
    };
    const Case cases[] = {
        {"scan.srf", "srf", "", true},
        {"Part.SUR", "sur", "", true},
        {"part.srf.user", "srf.user", "", true},
        {"part.srf.user", "srf", "", false},
        {"srf", "srf", "", false},
        {"scansrf", "srf", "", false},
        {"TbxSurfaceContourMatching_Master_000001.kdat", "kdat", "TbxSurfaceContourMatching", true},
        {"TbxSurfaceContourMatching_Master_000001.kdat", "kdat", "Master", true},
        {"TbxSurfaceContourMatchingX_000001.kdat", "kdat", "TbxSurfaceContourMatching", false},
        {"Masterpiece_000001.kdat", "kdat", "Master", false},
        {"Other_000001.kdat", "kdat", "Master", false},
    };

    for (const Case& c : cases)
        EXPECT_EQ(Thl::HasExtension(c.name, c.extension) && Thl::HasPrefix(c.name, c.prefix), c.listed) << c.name;
}

// Folders keep the order given, so "zeta.srf" of C:/a comes last. Within a folder the names are
// sorted together, not grouped by extension, and a missing folder is no error.
TEST(FileList, ListsFoldersInOrderAndNamesSorted)
{
    TempDrive drive;
    drive.Write("C:/b/scan2.srf", "");
    drive.Write("C:/b/Part.SUR", "");
    drive.Write("C:/b/notes.txt", "");
    drive.Write("C:/b/scan1.srf.user", "");
    drive.Write("C:/a/zeta.srf", "");
    Names names;

    ASSERT_EQ(Thl::ListFiles({"C:/b", "C:/missing", "C:/a"}, {"srf.user", "srf", "sur"}, "", names), kOK);
    EXPECT_EQ(names, Names({"Part.SUR", "scan1.srf.user", "scan2.srf", "zeta.srf"}));
}

// Only names with the same base, the same extension and an all-digit number count. Of 7, 9, 20 and
// "12x" just the 7 qualifies, which gives 8.
TEST(FileList, NewNamesCountOnFromTheHighestNumber)
{
    TempDrive drive;
    std::string path;

    ASSERT_EQ(Thl::NewNumberedPath("C:/data", "SurfaceData", "srf", path), kOK);
    EXPECT_EQ(path, "C:/data/SurfaceData_000001.srf");

    drive.Write("C:/data/SurfaceData_000007.srf", "");
    drive.Write("C:/data/SurfaceData_000009.sur", "");
    drive.Write("C:/data/Other_000020.srf", "");
    drive.Write("C:/data/SurfaceData_12x.srf", "");
    ASSERT_EQ(Thl::NewNumberedPath("C:/data/", "SurfaceData", "srf", path), kOK);
    EXPECT_EQ(path, "C:/data/SurfaceData_000008.srf");

    drive.Write("C:/data/SurfaceData_999999.srf", "");
    ASSERT_EQ(Thl::NewNumberedPath("C:/data", "SurfaceData", "srf", path), kOK);
    // Six digits are a minimum width, not a limit: 999999 is followed by seven digits.
    EXPECT_EQ(path, "C:/data/SurfaceData_1000000.srf");
}

// Seven characters and the terminator just fill the buffer. One more empties it, so a caller never
// gets a shortened path that could name another file.
TEST(FileList, PathsThatDoNotFitAreNotCut)
{
    kChar buffer[8] = "x";

    EXPECT_EQ(Thl::CopyOut("1234567", buffer, sizeof(buffer)), kOK);
    EXPECT_STREQ(buffer, "1234567");
    EXPECT_EQ(Thl::CopyOut("12345678", buffer, sizeof(buffer)), kERROR_INCOMPLETE);
    EXPECT_STREQ(buffer, "");
}
