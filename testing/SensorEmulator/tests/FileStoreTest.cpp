/*
 * Checks the emulator's in-memory file store and the files a new sensor model puts in it. The
 * store maps whole path names to bytes; directories have no entries of their own and show up only
 * because a stored name contains a slash. The tests therefore fill a store with names and compare
 * what the two listing calls derive from them, top-level files in one and entries relative to a
 * root in the other. The last test looks at the same store through a SensorModel.
 */
#include <SensorEmulator/FileStore.h>
#include <SensorEmulator/SensorModel.h>

#include <gtest/gtest.h>

using namespace SensorEmulator;

namespace
{
using Names = std::vector<std::string>;

void Fill(FileStore& store, const Names& names)
{
    for (const std::string& name : names)
        store.Put(name, Bytes{1});
}

TEST(FileStore, ReadsBackWhatWasWrittenCopiedAndRemoved)
{
    FileStore store;
    store.Put("a.cfg", Bytes{1, 2, 3});
    EXPECT_EQ(store.Get("a.cfg"), (Bytes{1, 2, 3}));
    store.Put("a.cfg", Bytes{4});
    EXPECT_EQ(store.Get("a.cfg"), Bytes{4});

    EXPECT_TRUE(store.Copy("a.cfg", "b.cfg"));
    EXPECT_EQ(store.Get("b.cfg"), Bytes{4});
    // A failed copy must not leave an empty target behind.
    EXPECT_FALSE(store.Copy("missing", "c.cfg"));
    EXPECT_FALSE(store.Contains("c.cfg"));

    EXPECT_TRUE(store.Remove("a.cfg"));
    EXPECT_FALSE(store.Remove("a.cfg"));
    EXPECT_EQ(store.Get("a.cfg"), std::nullopt);
    EXPECT_EQ(store.Get("b.cfg"), Bytes{4});
}

TEST(FileStore, ListsTopLevelFilesByExtension)
{
    FileStore store;
    Fill(store, {"_live.cfg", "_live.job", "Part.JOB", "_live.job/M.mdl/config.xml", "noext"});
    // Order is by character code, so the capital P comes before the underscore. The nested
    // config.xml is left out.
    EXPECT_EQ(store.Files(""), (Names{"Part.JOB", "_live.cfg", "_live.job", "noext"}));
    // Three spellings of one filter; all match regardless of case, as Part.JOB shows.
    for (const char* filter : {"job", ".job", "*.job"})
        EXPECT_EQ(store.Files(filter), (Names{"Part.JOB", "_live.job"})) << filter;
}

TEST(FileStore, ListsADirectoryAsRelativeEntries)
{
    FileStore store;
    // _live.jobs is there to catch a root compared as a bare prefix: it begins with _live.job but
    // is a different directory.
    Fill(store, {"_live.job", "_live.job/A.mdl/config.xml", "_live.job/B.mdl/config.xml",
                             "_live.job/B.mdl/edges/e.mdl", "_live.jobs/C.mdl", "other/D.mdl"});
    // A directory such as B.mdl is listed once however many files lie beneath it, and a slash at
    // the end of the root changes nothing. Without recursion only the first path component below
    // the root counts, so mdl under the empty root finds nothing.
    struct Case
    {
        const char* extension;
        const char* root;
        bool recursive;
        Names entries;
    } cases[] = {
        {"mdl", "_live.job", true, {"A.mdl", "B.mdl", "B.mdl/edges/e.mdl"}},
        {"mdl", "_live.job/", false, {"A.mdl", "B.mdl"}},
        {"", "_live.job", false, {"A.mdl", "B.mdl"}},
        {"xml", "_live.job", true, {"A.mdl/config.xml", "B.mdl/config.xml"}},
        {"mdl", "", false, {}},
        {"mdl", "", true, {"_live.job/A.mdl", "_live.job/B.mdl", "_live.job/B.mdl/edges/e.mdl", "_live.jobs/C.mdl",
                           "other/D.mdl"}},
        {"mdl", "missing", true, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store.ListDirectory(c.extension, c.root, c.recursive), c.entries)
            << c.extension << " under '" << c.root << "' recursive " << c.recursive;
}

TEST(SensorModel, StartsWithTheFixtureFilesAndTheLoadedJob)
{
    SensorModel model;
    for (const char* name : {"_live.cfg", "_live.tfm", "GeoCal.xml", "_live.job/Sample.mdl/config.xml"})
        EXPECT_TRUE(model.Files().Contains(name)) << name;
    EXPECT_EQ(model.Files().Get("_live.job"), LiveJobBytes());
    // The loaded job's name must be usable as a key in the store.
    EXPECT_EQ(model.Files().Get(model.Snapshot().loadedJob), LiveJobBytes());
    EXPECT_EQ(model.Files().ListDirectory("mdl", "_live.job", true), (Names{"Sample.mdl"}));
}
} // namespace
