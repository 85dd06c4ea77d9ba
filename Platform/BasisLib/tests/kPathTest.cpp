// kPath: components of paths written with either separator, canonical forms, capacities, and the
// mapping of drive paths below the drive root.
#include <Basis/Io/kDirectory.h>
#include <Basis/Io/kPath.h>
#include <BasisTest/kFileSeams.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
using PathFx = kStatus (*)(const kChar*, kChar*, kSize);

// Runs one path function on a zeroed buffer and returns the text as a string, so the result
// outlives the buffer. An unexpected status is reported with the path but does not stop the test;
// the caller still compares the text.
std::string Apply(PathFx fx, const char* path, kStatus expected = kOK)
{
    kText256 out = {};
    EXPECT_EQ(fx(path, out, sizeof(out)), expected) << path;
    return out;
}
} // namespace

TEST(kPath, SplitsPathsAtEitherSeparator)
{
    // The directory loses its final separator unless it is a root, as in "/" and "C:/". Only the
    // last dot of the file name starts an extension: a dot in a directory name or at the start of
    // the file name does not count. Backslashes are kept as written.
    const struct
    {
        const char* path;
        const char* directory;
        const char* fileName;
        const char* extension;
        const char* stripped;
    } table[] = {
        {"C:/ViZovar/SurfaceData/part.srf", "C:/ViZovar/SurfaceData", "part.srf", "srf", "C:/ViZovar/SurfaceData/part"},
        {"pkg\\tools\\libTool.so", "pkg\\tools", "libTool.so", "so", "pkg\\tools\\libTool"},
        {"archive.tar.gz", "", "archive.tar.gz", "gz", "archive.tar"},
        {"/file", "/", "file", "", "/file"},
        {"dir.d/noext", "dir.d", "noext", "", "dir.d/noext"},
        {"C:/", "C:/", "", "", "C:/"},
        {".hidden", "", ".hidden", "", ".hidden"},
    };
    for (const auto& row : table)
    {
        EXPECT_EQ(Apply(kPath_Directory, row.path), row.directory) << row.path;
        EXPECT_EQ(Apply(kPath_FileName, row.path), row.fileName) << row.path;
        EXPECT_EQ(Apply(kPath_Extension, row.path), row.extension) << row.path;
        EXPECT_EQ(Apply(kPath_StripExtension, row.path), row.stripped) << row.path;
    }
}

TEST(kPath, CombinesAndCanonicalises)
{
    // A "/" is inserted only if the first part is not empty and does not already end in a
    // separator of either kind. An absolute second part replaces the first one altogether.
    const struct
    {
        const char* a;
        const char* b;
        const char* combined;
    } combine[] = {{"C:/ViZovar", "Settings", "C:/ViZovar/Settings"}, {"dir/", "x", "dir/x"}, {"dir\\", "x", "dir\\x"},
                   {"", "x", "x"},                                  {"dir", "/abs", "/abs"}, {"dir", "D:\\abs", "D:\\abs"}};
    for (const auto& row : combine)
    {
        kText256 out = {};
        EXPECT_EQ(kPath_Combine(row.a, row.b, out, sizeof(out)), kOK);
        EXPECT_STREQ(out, row.combined) << row.a << " + " << row.b;
    }

    // "a/./b/../c" loses the dot, then ".." removes b, leaving "a/c". At the root ".." has nothing
    // to remove and vanishes; at the start of a relative path it must stay, so "../x/.." becomes
    // "..". A path that cancels out to nothing is ".", not empty.
    const struct
    {
        const char* path;
        const char* canonical;
    } canonical[] = {{"a/./b/../c", "a/c"},       {"/../x", "/x"},  {"../x/..", ".."}, {"C:\\A\\..\\B\\", "C:/B"},
                     {"/opt/app/bin/./../../res/tessdata", "/opt/res/tessdata"}, {"./", "."}, {"a//b", "a/b"}};
    for (const auto& row : canonical)
        EXPECT_EQ(Apply(kPath_ToCanonical, row.path), row.canonical) << row.path;

    // A drive needs a letter, so "1:/x" is relative, while "c:" counts as absolute even without a
    // separator.
    const struct
    {
        const char* path;
        kBool absolute;
    } absolute[] = {{"/x", 1}, {"\\x", 1}, {"C:/x", 1}, {"c:", 1}, {"x/y", 0}, {"", 0}, {"1:/x", 0}};
    for (const auto& row : absolute)
        EXPECT_EQ(kPath_IsAbsolute(row.path), row.absolute) << row.path;
}

TEST(kPath, FailsWhenTheResultExceedsTheCapacity)
{
    // Seven characters and the terminator, so "1234567" is the longest file name that fits.
    kChar out[8] = {};

    EXPECT_EQ(kPath_FileName("dir/1234567", out, 8), kOK);
    EXPECT_EQ(kPath_FileName("dir/12345678", out, 8), kERROR_INCOMPLETE);
    // "abc/defg" has eight characters and would need nine bytes.
    EXPECT_EQ(kPath_Combine("abc", "defg", out, 8), kERROR_INCOMPLETE);
    EXPECT_STREQ(out, "abc/def"); // cut and terminated
    // "libLong.so" needs eleven bytes; "libR.so" below fills the eight exactly.
    EXPECT_EQ(kPath_LibraryName("Long", out, 8), kERROR_INCOMPLETE);
    EXPECT_EQ(kPath_LibraryName("R", out, 8), kOK);
    EXPECT_STREQ(out, "libR.so");
    EXPECT_EQ(kPath_ToCanonical("a/b/c/d/e", out, 8), kERROR_INCOMPLETE);
}

TEST(kPath, MapsDriveLettersBelowTheDriveRoot)
{
    // The drive root comes from RO_DRIVE_ROOT, else from "ro" below XDG_DATA_HOME, else from
    // ".local/share/ro" below HOME. The drive letter becomes an upper-case directory. Paths
    // without a drive are not moved; they only get forward slashes.
    const struct
    {
        const char* root;
        const char* xdg;
        const char* home;
        const char* path;
        const char* native;
    } table[] = {
        {"/r", kNULL, "/h", "C:/ViZovar/SurfaceData", "/r/C/ViZovar/SurfaceData"},
        {"/r", kNULL, "/h", "c:\\Norvale\\Master.kdat", "/r/C/Norvale/Master.kdat"},
        {"/r", kNULL, "/h", "D:", "/r/D"},
        {"/r", kNULL, "/h", "rel\\dir/file", "rel/dir/file"},
        {"/r", kNULL, "/h", "/abs/file", "/abs/file"},
        {kNULL, "/xdg", "/h", "C:/x", "/xdg/ro/C/x"},
        {kNULL, kNULL, "/h", "C:/x", "/h/.local/share/ro/C/x"},
    };
    for (const auto& row : table)
    {
        // A null entry removes the variable, which differs from setting it to an empty text. All
        // three are set for every row, so none carries over from the row before.
        auto set = [](const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); };
        set("RO_DRIVE_ROOT", row.root);
        set("XDG_DATA_HOME", row.xdg);
        set("HOME", row.home);
        EXPECT_EQ(Apply(xkPath_ToNative, row.path), row.native) << row.path;
    }
}

TEST(kPath, ApplicationFilesLieBesideTheProgram)
{
    kText256 directory = {}, path = {};

    // The real directory has to be checked before the next step puts a made-up one in its place.
    ASSERT_EQ(kDirectory_Application(directory, sizeof(directory)), kOK);
    EXPECT_TRUE(kDirectory_Exists(directory));

    ASSERT_EQ(BasisTest_SetApplicationDirectory("/opt/ro/bin"), kOK);
    ASSERT_EQ(kPath_Application("RoZProcess", path, sizeof(path)), kOK);
    EXPECT_STREQ(path, "/opt/ro/bin/RoZProcess");
    // Comes last because the path above must be built while the replacement is in force.
    ASSERT_EQ(BasisTest_SetApplicationDirectory(kNULL), kOK);
}
