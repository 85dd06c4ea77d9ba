// The archive file: its byte layout, loading of damaged files, and the atomic replacement on save.
#include <Cadence/kArchive.h>

#include <BasisTest/kFaultInjection.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
using Bytes = std::vector<kByte>;

// Checks archive files byte by byte against an image built by hand, so that an error made alike in
// saving and loading still shows. The fixture gives each test an empty archive and its own
// temporary folder, and removes both afterwards. Tests damage or cut the image and expect a load
// to fail without touching the entries in memory. Others make a save fail or kill it midway and
// then look at what is left on disk.
Bytes ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Opening the stream truncates an existing file, so tests can write one path again and again.
void WriteBytes(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

void Append(Bytes& bytes, std::initializer_list<int> values)
{
    for (int value : values)
        bytes.push_back((kByte)value);
}

void AppendText(Bytes& bytes, const std::string& text)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
}

// The file of an archive holding "a" = "hi" and "bc" = no bytes, written out by hand.
Bytes HandWrittenArchive()
{
    Bytes bytes;

    // Header of 12 bytes: the magic, version 1 and two reserved bytes, then the entry count 2.
    // Numbers are stored with the low byte first.
    AppendText(bytes, "KARC");
    Append(bytes, {1, 0, 0, 0, 2, 0, 0, 0});
    // First entry: name length at offset 12, name at 14, 64-bit data size at 15, CRC at 23 and
    // data at 27. The tests that damage single bytes rely on these offsets.
    Append(bytes, {1, 0});
    AppendText(bytes, "a");
    Append(bytes, {2, 0, 0, 0, 0, 0, 0, 0});
    Append(bytes, {0xAC, 0x2A, 0x93, 0xD8}); // CRC-32 of "hi": 0xD8932AAC
    AppendText(bytes, "hi");
    Append(bytes, {2, 0});
    AppendText(bytes, "bc");
    Append(bytes, {0, 0, 0, 0, 0, 0, 0, 0});
    Append(bytes, {0, 0, 0, 0}); // CRC-32 of no bytes
    return bytes;
}

// Turns each entry into "name=data" so that order and content compare in one step. The size is
// passed explicitly, which keeps zero bytes in the data.
std::vector<std::string> Describe(kArchive archive)
{
    std::vector<std::string> entries;

    for (kSize i = 0; i < kArchive_FileCount(archive); ++i)
        entries.push_back(std::string(kArchive_FileName(archive, i)) + "=" +
                          std::string((const char*)kArchive_FileData(archive, i), kArchive_FileSize(archive, i)));
    return entries;
}

struct ArchiveFileTest : testing::Test
{
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and is copied to folder only afterwards.
        char pattern[] = "/tmp/kArchiveFileTest.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        ASSERT_EQ(kArchive_Construct(&archive, kNULL), kOK);
    }

    void TearDown() override
    {
        // Faults are cleared first so that one left by a test can reach neither the destroy below
        // nor the next test.
        BasisTest_ClearFaults();
        EXPECT_EQ(kObject_Destroy(archive), kOK);
        fs::remove_all(folder);
    }

    std::vector<std::string> FolderContent() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder;
    kArchive archive = kNULL;
};
} // namespace

TEST_F(ArchiveFileTest, SaveWritesTheDocumentedLayout)
{
    ASSERT_EQ(kArchive_AddData(archive, "hi", 2, "a", 0), kOK);
    ASSERT_EQ(kArchive_AddData(archive, kNULL, 0, "bc", 0), kOK);

    ASSERT_EQ(kArchive_Save(archive, (folder / "p.dat").c_str()), kOK);

    EXPECT_EQ(ReadBytes(folder / "p.dat"), HandWrittenArchive());
}

TEST_F(ArchiveFileTest, LoadReadsAHandWrittenFile)
{
    WriteBytes(folder / "p.dat", HandWrittenArchive());

    ASSERT_EQ(kArchive_Load(archive, (folder / "p.dat").c_str()), kOK);

    EXPECT_EQ(Describe(archive), (std::vector<std::string>{"a=hi", "bc="}));
}

TEST_F(ArchiveFileTest, SaveAndLoadKeepEveryByteAndTheOrder)
{
    std::string binary;
    for (int i = 0; i < 200000; ++i)
        binary.push_back((char)(i * 7));
    // A name of exactly the permitted length, to check that the limit itself is still accepted on
    // adding, saving and loading.
    const std::string longName(kARCHIVE_MAX_NAME_LENGTH, 'z');
    kArchive loaded = kNULL;

    ASSERT_EQ(kArchive_AddData(archive, "<Root/>", 7, "script.xml", 0), kOK);
    ASSERT_EQ(kArchive_AddData(archive, binary.data(), binary.size(), "data/12345-big.so", 0), kOK);
    ASSERT_EQ(kArchive_AddData(archive, "x", 1, longName.c_str(), 0), kOK);
    ASSERT_EQ(kArchive_Save(archive, (folder / "p.dat").c_str()), kOK);

    ASSERT_EQ(kArchive_Construct(&loaded, kNULL), kOK);
    ASSERT_EQ(kArchive_Load(loaded, (folder / "p.dat").c_str()), kOK);
    EXPECT_EQ(Describe(loaded), Describe(archive));
    EXPECT_EQ(kObject_Destroy(loaded), kOK);
}

TEST_F(ArchiveFileTest, LoadRefusesWhatIsNoArchiveAndKeepsTheContent)
{
    const Bytes good = HandWrittenArchive();
    // Returns a copy with one byte replaced, so each case differs from the good file in a single
    // place.
    auto changed = [&](size_t offset, int value)
    {
        Bytes bytes = good;
        bytes[offset] = (kByte)value;
        return bytes;
    };
    Bytes trailing = good;
    trailing.push_back(0);
    Bytes duplicate;
    AppendText(duplicate, "KARC");
    Append(duplicate, {1, 0, 0, 0, 2, 0, 0, 0});
    for (int i = 0; i < 2; ++i)
    {
        Append(duplicate, {1, 0});
        AppendText(duplicate, "a");
        // Eight bytes of size and four of CRC, all zero. The CRC of no bytes is 0, so these
        // entries are valid and only the repeated name can be refused.
        Append(duplicate, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    }
    // Offset 11 is the high byte of the count, which turns 2 into 0x7F000002 entries.
    Bytes hugeCount = changed(11, 0x7F);
    // Offset 20 is the sixth byte of the first data size, which becomes 2 plus 255 times 2 to the
    // 40th.
    Bytes hugeSize = changed(20, 0xFF);

    struct Case
    {
        const char* label;
        Bytes bytes;
    } cases[] = {
        {"empty file", {}},
        {"wrong magic", changed(0, 'k')},
        {"unknown format version", changed(4, 2)},
        {"reserved bits set", changed(6, 1)},
        {"bytes after the last entry", trailing},
        {"damaged data (CRC)", changed(27, 'H')},
        {"zero-length name", changed(12, 0)},
        {"name longer than the limit", changed(13, 0x04)},
        {"name with a zero byte", changed(14, 0)},
        {"duplicate names", duplicate},
        {"count beyond the file", hugeCount},
        {"data size beyond the file", hugeSize},
        {"text file", Bytes{'<', '?', 'x', 'm', 'l', '>'}},
    };

    // This entry has to survive all the failed loads below, which shows that a load replaces the
    // content only when it succeeds.
    ASSERT_EQ(kArchive_AddData(archive, "keep", 4, "kept", 0), kOK);
    for (const Case& c : cases)
    {
        WriteBytes(folder / "bad.dat", c.bytes);
        EXPECT_EQ(kArchive_Load(archive, (folder / "bad.dat").c_str()), kERROR_FORMAT) << c.label;
    }
    // Tries every shorter prefix of the 45-byte file, from 0 to 44 bytes, so a cut inside any
    // field has to be noticed.
    for (size_t length = 0; length < good.size(); ++length)
    {
        WriteBytes(folder / "cut.dat", Bytes(good.begin(), good.begin() + (long)length));
        EXPECT_EQ(kArchive_Load(archive, (folder / "cut.dat").c_str()), kERROR_FORMAT) << "cut at " << length;
    }
    EXPECT_EQ(Describe(archive), (std::vector<std::string>{"kept=keep"}));
}

TEST_F(ArchiveFileTest, LoadTellsAMissingPathFromOneThatIsNoFile)
{
    // Opening a pipe for reading normally waits for a writer, and there is none here; a load that
    // simply opened the path would hang the test.
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);

    EXPECT_EQ(kArchive_Load(archive, (folder / "missing.dat").c_str()), kERROR_NOT_FOUND);
    EXPECT_EQ(kArchive_Load(archive, (folder / "missing" / "p.dat").c_str()), kERROR_NOT_FOUND);
    EXPECT_EQ(kArchive_Load(archive, folder.c_str()), kERROR_FORMAT);
    EXPECT_EQ(kArchive_Load(archive, (folder / "pipe").c_str()), kERROR_FORMAT); // does not block
}

TEST_F(ArchiveFileTest, AFailedSaveLeavesTheOldFileAndNoTemporaryFile)
{
    const fs::path path = folder / "stock.dat";

    ASSERT_EQ(kArchive_AddData(archive, "old", 3, "a", 0), kOK);
    ASSERT_EQ(kArchive_AddData(archive, "old", 3, "b", 0), kOK);
    ASSERT_EQ(kArchive_Save(archive, path.c_str()), kOK);
    const Bytes before = ReadBytes(path);

    // Replaces the data of "a" in memory only, so the next save would write a file clearly
    // different from the one on disk.
    ASSERT_EQ(kArchive_AddData(archive, std::string(100000, 'n').data(), 100000, "a", 0), kOK);
    ASSERT_EQ(BasisTest_InjectFault("kArchive_Save", 1, kERROR), kOK); // fails after the first entry

    EXPECT_EQ(kArchive_Save(archive, path.c_str()), kERROR);
    EXPECT_EQ(ReadBytes(path), before);
    // The old file must be the only name left, so a temporary file from the failed save would show
    // up here.
    EXPECT_EQ(FolderContent(), (std::vector<std::string>{"stock.dat"}));
}

TEST_F(ArchiveFileTest, SaveIntoAMissingFolderFailsAndCreatesNothing)
{
    EXPECT_EQ(kArchive_Save(archive, (folder / "no" / "p.dat").c_str()), kERROR_NOT_FOUND);
    EXPECT_EQ(kArchive_Save(archive, folder.c_str()), kERROR); // a folder is not replaced
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(FolderContent().empty());
}

TEST_F(ArchiveFileTest, SaveKeepsThePermissionsOfTheFileItReplaces)
{
    const fs::path path = folder / "p.dat";

    WriteBytes(path, {});
    // Set with chmod because the mode given when a file is created is subject to the umask.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);

    ASSERT_EQ(kArchive_Save(archive, path.c_str()), kOK);

    struct stat info = {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type bits from st_mode and leaves the permission bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A process killed while it saves leaves either the old or the new archive, whole. The forked child goes on
// with the library (its memory, files): safe only while this process has no other thread.
TEST_F(ArchiveFileTest, AKillDuringSaveLeavesAWholeArchive)
{
    const fs::path path = folder / "p.dat";
    // 8 MiB, so that a save takes long enough for the kill to have a chance of landing inside it.
    const std::string big(8 << 20, 'b');

    ASSERT_EQ(kArchive_AddData(archive, "old", 3, "content", 0), kOK);
    ASSERT_EQ(kArchive_Save(archive, path.c_str()), kOK);
    // Linux lists one entry per thread in this folder, so a distance of 1 means that only the
    // test's own thread is running.
    ASSERT_EQ(std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator()), 1)
        << "a thread besides the test's own";

    for (int round = 0; round < 5; ++round)
    {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // Changes only the child's copy of the archive. The child then saves until it is
            // killed, so it never returns into the test framework.
            kArchive_AddData(archive, big.data(), big.size(), "content", 0);
            for (;;)
                kArchive_Save(archive, path.c_str());
        }
        // Waits 20, 35, 50, 65 and 80 ms in the five rounds, so that the kill comes at different
        // points of the saving.
        usleep(20000 + round * 15000);
        kill(child, SIGKILL);
        // Waits for the child's end, so that it can no longer write while the file is loaded.
        waitpid(child, kNULL, 0);

        kArchive loaded = kNULL;
        ASSERT_EQ(kArchive_Construct(&loaded, kNULL), kOK);
        ASSERT_EQ(kArchive_Load(loaded, path.c_str()), kOK) << "round " << round;
        // Only the 3 bytes of "old" or the full 8388608 bytes count as whole. From the second
        // round on, the file may already hold the big data.
        EXPECT_TRUE(kArchive_FileSize(loaded, 0) == 3 || kArchive_FileSize(loaded, 0) == big.size());
        EXPECT_EQ(kObject_Destroy(loaded), kOK);
    }
}

TEST_F(ArchiveFileTest, DrivePathsNameTheSameFilesAsThePlatformFileLayer)
{
    // With this root, "C:/Packages/p.dat" stands for C/Packages/p.dat below the test folder. The
    // load uses backslashes to check that both spellings reach the same file.
    ASSERT_EQ(setenv("RO_DRIVE_ROOT", folder.c_str(), 1), 0);
    fs::create_directories(folder / "C" / "Packages");
    ASSERT_EQ(kArchive_AddData(archive, "hi", 2, "a", 0), kOK);

    ASSERT_EQ(kArchive_Save(archive, "C:/Packages/p.dat"), kOK);

    EXPECT_TRUE(fs::is_regular_file(folder / "C" / "Packages" / "p.dat"));
    EXPECT_EQ(kArchive_Load(archive, "C:\\Packages\\p.dat"), kOK);
    EXPECT_EQ(Describe(archive), (std::vector<std::string>{"a=hi"}));
}
