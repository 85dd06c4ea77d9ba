// New file names and file lists as the options of a tool's integer parameter, below a test drive root.
#include "KitObjects.h"
#include "TempDrive.h"

#include <TbxHelperLib/ThlFiles.h>

#include <Basis/Data/kString.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Names = std::vector<std::string>;

namespace
{
// Gives each test a tool configuration with one integer parameter, "MasterFile", whose options
// stand for files, and a test drive of its own. The drive is a member, so it exists before SetUp
// and outlasts TearDown.
class FilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(TbxKit::NewToolInfo(&info), kOK);
        // The parameter has to be in the tool's description before the configuration is made from
        // it, as the tests look it up in the configuration.
        ASSERT_EQ(TbxParamsInfo_AddInt(TbxToolInfo_Params(info), "MasterFile", "Master File", 0, kNULL), kOK);
        ASSERT_EQ(TbxKit::NewToolCfg(info, &config), kOK);
        // Taken from the configuration, not constructed here, so TearDown does not destroy it.
        params = TbxToolCfg_Parameters(config);
    }

    void TearDown() override
    {
        // The configuration was made from the description, so it goes first.
        kObject_Destroy(config);
        kObject_Destroy(info);
    }

    TbxParam File()
    {
        return TbxParams_Find(params, "MasterFile");
    }

    // Returns the labels and checks on the way that each option's value is its position. The
    // parameter's integer is thus an index into the file list.
    Names Options()
    {
        Names names;
        TbxParamInfo editable = TbxParam_EditableInfo(File());
        for (kSize i = 0; i < TbxParamInfo_OptionCount(editable); ++i)
        {
            EXPECT_EQ(TbxParamInfo_OptionValueAt(editable, i), (k32s)i);
            names.emplace_back(TbxParamInfo_OptionLabelAt(editable, i));
        }
        return names;
    }

    static Names NamesOf(kArrayList list)
    {
        Names names;
        for (kSize i = 0; i < kArrayList_Count(list); ++i)
            names.emplace_back(kString_Chars(*kArrayList_AtT(list, i, kString)));
        return names;
    }

    TempDrive drive;
    TbxToolInfo info = kNULL;
    TbxToolCfg config = kNULL;
    TbxParams params = kNULL;
};

const char* const folder = "C:/Norvale/SurfaceContourMatching";
} // namespace

// Checks that listing directly and listing through the parameter give the same names in the same
// order, and what happens to a selection the new list does not cover.
TEST_F(FilesTest, SurfaceFilesAreListedAlikeAsOptionsAndAsList)
{
    const char* const extensions[3] = {"srf.user", "srf", "sur"};
    drive.Write("C:/data/b.srf", "");
    drive.Write("C:/data/a.SUR", "");
    drive.Write("C:/data/c.srf.user", "");
    drive.Write("C:/data/d.txt", "");
    drive.Write("C:/more/e.srf", "");

    kArrayList enumerated = ThlEnumerateFiles3("C:/data;C:/more", extensions);
    ASSERT_NE(enumerated, kNULL);
    EXPECT_EQ(NamesOf(enumerated), Names({"a.SUR", "b.srf", "c.srf.user", "e.srf"}));

    // Four files are listed, with values 0 to 3, so 7 is out of range and the update has to move
    // the parameter back to 0.
    ASSERT_EQ(TbxParam_SetInt(File(), 7), kOK);
    kArrayList list = kNULL;
    ASSERT_EQ(ThlUpdateFileList3(params, "MasterFile", "C:/data;C:/more", extensions, &list), kOK);
    EXPECT_EQ(Options(), NamesOf(enumerated));
    EXPECT_EQ(NamesOf(list), NamesOf(enumerated));
    EXPECT_EQ(TbxParam_AsInt(File()), 0); // 7 names no listed file

    // A list given again is refilled; a folder that does not exist lists nothing.
    ASSERT_EQ(ThlUpdateFileList3(params, "MasterFile", "C:/missing", extensions, &list), kOK);
    EXPECT_TRUE(NamesOf(list).empty());
    EXPECT_TRUE(Options().empty());
    // The list is an optional output: kNULL is passed where only the options matter. The parameter
    // name is looked up and has to exist.
    EXPECT_EQ(ThlUpdateFileList3(params, "Missing", "C:/data", extensions, kNULL), kERROR_NOT_FOUND);

    // Both lists belong to the caller, the one returned and the one created through the pointer.
    kObject_Dispose(enumerated);
    kObject_Dispose(list);
}

// Checks that a number already in use on the drive is passed over and that a path too long for the
// buffer is refused.
TEST_F(FilesTest, NewNamesNeverReplaceAFile)
{
    kChar path[256];

    ASSERT_EQ(ThlCreateFilename("C:/ViZovar/SurfaceData", "SurfaceData", "srf", path, sizeof(path)), kOK);
    EXPECT_STREQ(path, "C:/ViZovar/SurfaceData/SurfaceData_000001.srf");
    // Writing the file takes number 1, so the same call then gives number 2. Without this the
    // second name would equal the first.
    drive.Write(path, "");
    ASSERT_EQ(ThlCreateFilename("C:/ViZovar/SurfaceData", "SurfaceData", "srf", path, sizeof(path)), kOK);
    EXPECT_STREQ(path, "C:/ViZovar/SurfaceData/SurfaceData_000002.srf");

    // The name is built as prefix, base name and number, joined by underscores.
    ASSERT_EQ(ThlCreateFilenameWithPrefix(folder, "TbxSurfaceContourMatching", "Master", "kdat", path, sizeof(path)),
              kOK);
    EXPECT_STREQ(path, "C:/Norvale/SurfaceContourMatching/TbxSurfaceContourMatching_Master_000001.kdat");

    // The path is far longer than 16 characters; the buffer's old content is emptied rather than
    // left or partly overwritten.
    kChar small[16] = "x";
    EXPECT_EQ(ThlCreateFilename("C:/ViZovar/SurfaceData", "SurfaceData", "srf", small, sizeof(small)),
              kERROR_INCOMPLETE);
    EXPECT_STREQ(small, "");
}

// Follows a master file through its life: named, written, listed, selected and at last deleted.
// "Other_000001.kdat" lies in the same folder to show that files without the prefix are neither
// listed nor deleted.
TEST_F(FilesTest, MasterFilesAreSavedSelectedAndDeleted)
{
    kChar path[256];
    drive.Write(std::string(folder) + "/Other_000001.kdat", "");

    // "Save": a new file is named, written and selected.
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_EQ(
            ThlCreateFilenameWithPrefix(folder, "TbxSurfaceContourMatching", "Master", "kdat", path, sizeof(path)),
            kOK);
        drive.Write(path, "");
        // The options have to be refreshed after the write and before the selection, since the new
        // file becomes selectable only once it is listed.
        ASSERT_EQ(ThlUpdateFileListWithPrefix(params, "MasterFile", folder, "TbxSurfaceContourMatching", "kdat", kNULL),
                  kOK);
        ASSERT_EQ(ThlSelectFileInFileListWithPrefix(params, "MasterFile", folder, "TbxSurfaceContourMatching", "kdat",
                                                    path),
                  kOK);
    }
    const Names saved = {"TbxSurfaceContourMatching_Master_000001.kdat",
                         "TbxSurfaceContourMatching_Master_000002.kdat"};
    EXPECT_EQ(Options(), saved);
    // The second round selected the second file, which has index 1.
    EXPECT_EQ(TbxParam_AsInt(File()), 1);
    // The file exists but lacks the prefix, so it is not in the listing and cannot be selected.
    EXPECT_EQ(ThlSelectFileInFileListWithPrefix(params, "MasterFile", folder, "TbxSurfaceContourMatching", "kdat",
                                                "Other_000001.kdat"),
              kERROR_NOT_FOUND);

    // "Delete" with the base name as prefix removes the selected file only.
    kArrayList list = kNULL;
    // Deletes what the parameter selects, here index 1, saved[1]. The prefix "Master" also matches
    // the names listed under the longer prefix, as it stands after an underscore in them.
    ASSERT_EQ(ThlDeleteFileInFileListWithPrefix(params, "MasterFile", folder, "Master", "kdat"), kOK);
    EXPECT_FALSE(drive.Exists(std::string(folder) + "/" + saved[1]));
    EXPECT_TRUE(drive.Exists(std::string(folder) + "/" + saved[0]));
    EXPECT_TRUE(drive.Exists(std::string(folder) + "/Other_000001.kdat"));
    ASSERT_EQ(ThlUpdateFileListWithPrefix(params, "MasterFile", folder, "TbxSurfaceContourMatching", "kdat", &list),
              kOK);
    EXPECT_EQ(NamesOf(list), Names({saved[0]}));
    // One file is left, so the former index 1 no longer names an option and the update sets 0.
    EXPECT_EQ(TbxParam_AsInt(File()), 0);
    kObject_Dispose(list);
}

// Checks that a label among the options is not enough for a deletion: the name must also be in the
// folder's listing for the given prefix and extension.
TEST_F(FilesTest, DeletionTouchesOnlyFilesOfItsOwnListing)
{
    const std::string other = std::string(folder) + "/Other_000001.kdat";
    drive.Write(other, "");
    drive.Write(std::string(folder) + "/TbxSurfaceContourMatching_Master_000001.kdat", "");

    // The options name a file that the listing for the prefix does not hold.
    TbxParamInfo editable = TbxParam_EditableInfo(File());
    // The parameter still has its default of 0, so this option is the selected one.
    ASSERT_EQ(TbxParamInfo_AddOptionInt(editable, 0, "Other_000001.kdat"), kOK);
    EXPECT_EQ(ThlDeleteFileInFileListWithPrefix(params, "MasterFile", folder, "Master", "kdat"), kERROR_NOT_FOUND);
    EXPECT_TRUE(drive.Exists(other));

    // Removes the earlier option, so that value 0 stands for the new label alone.
    ASSERT_EQ(TbxParamInfo_ClearOptions(editable), kOK);
    ASSERT_EQ(TbxParamInfo_AddOptionInt(editable, 0, "../Other_000001.kdat"), kOK);
    // The prefix now fits the file, but the listing holds bare names, so a label with a folder
    // part equals none of them.
    EXPECT_EQ(ThlDeleteFileInFileListWithPrefix(params, "MasterFile", folder, "Other", "kdat"), kERROR_NOT_FOUND);
    EXPECT_TRUE(drive.Exists(other));

    EXPECT_EQ(ThlDeleteFileInFileListWithPrefix(params, "Missing", folder, "Master", "kdat"), kERROR_NOT_FOUND);
}
