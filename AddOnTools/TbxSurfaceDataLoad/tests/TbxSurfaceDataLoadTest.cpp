// The load plug-in through the host on a drive root of the test's own: what it replays from a folder, in
// which order, with which "Sync" and "Status", how it reads the files of both forms, files the save plug-in
// wrote, and the malformed files and vanished files it meets.
#include <Basis/Data/kArray2.h>
#include <Basis/Io/kDat6Serializer.h>
#include <Cadence/kDataTree.h>
#include <RoFixtures/DigitalSurf.h>
#include <SurfaceSession.h>
#include <TestDrive.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>

using namespace TbxHost;
namespace fs = std::filesystem;

namespace
{
const std::string folder = "C:/Replay";

struct SrfSpec
{
    SurfaceData surface;
    k32s version = 2;
    k32u intensityFlag = 1; // version 2, a surface with intensity: the flag written; the intensity follows unless 0
};

template <typename T>
void Put(std::vector<uint8_t>& bytes, T value)
{
    uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

// A surface file of the stream form as its table lays it out.
std::vector<uint8_t> SrfBytes(const SrfSpec& spec)
{
    const SurfaceData& s = spec.surface;
    std::vector<uint8_t> bytes;

    Put<int32_t>(bytes, spec.version);
    Put<int32_t>(bytes, (int32_t)s.columns);
    Put<int32_t>(bytes, (int32_t)s.rows);
    for (double value : {s.scale.x, s.scale.y, s.scale.z, s.offset.x, s.offset.y, s.offset.z})
        Put<double>(bytes, value);
    for (k16s height : s.heights)
        Put<int16_t>(bytes, height);
    if (spec.version == 2)
    {
        const k32u flag = s.intensity.empty() ? 0 : spec.intensityFlag;
        Put<uint32_t>(bytes, flag);
        if (flag != 0)
            bytes.insert(bytes.end(), s.intensity.begin(), s.intensity.end());
    }
    return bytes;
}

SurfaceData Surface(kSize columns, kSize rows, bool intensity, k16s base = 0)
{
    SurfaceData surface;

    surface.columns = columns;
    surface.rows = rows;
    surface.scale = {0.1, 0.2, 0.001};
    surface.offset = {5, 6, 7};
    for (kSize i = 0; i < columns * rows; ++i)
    {
        surface.heights.push_back(i % 5 == 2 ? (k16s)-32768 : (k16s)(base + (k16s)(i * 3)));
        if (intensity)
            surface.intensity.push_back((k8u)(i * 7 + base));
    }
    return surface;
}

Frame SensorFrame()
{
    Frame frame;
    frame.sources[0].type = TBX_DATA_TYPE_SURFACE;
    frame.sources[0].surface = Surface(4, 3, false);
    return frame;
}

class LoadSession : public SurfaceTest::SurfaceSession
{
protected:
    void SetUp() override
    {
        Open(TBX_SURFACE_DATA_LOAD_PLUGIN, SensorFrame());
        Set("FolderPath", folder);
    }

    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        fs::create_directories(drive.Native(folder));
        ASSERT_TRUE(RoFixtures::WriteFileBytes((drive.Native(folder) / name).string(), bytes)) << name;
    }

    // A configuration update, so that "File" lists what the folder holds now.
    void Refresh()
    {
        Set("FolderPath", folder);
    }

    FrameRecord Frame()
    {
        FrameRecord record;
        EXPECT_EQ(session->Process(SensorFrame(), record), kOK);
        EXPECT_EQ(record.leakedBlocks, 0);
        return record;
    }

    // One frame by name of the listed file at the position, between a start and a stop.
    FrameRecord RunFile(kSize position)
    {
        Set("File", std::to_string(position));
        EXPECT_EQ(session->Start(), kOK);
        const FrameRecord record = Frame();
        EXPECT_EQ(session->Stop(), kOK);
        return record;
    }

    static k64f StatusOf(const FrameRecord& record)
    {
        return Output(record, "Status").value;
    }

    static const DataRecord& SurfaceOf(const FrameRecord& record)
    {
        return Output(record, "Surface").data;
    }

    // The "Sync" x of the frame, or NAN when the frame sent no point.
    static k64f SyncOf(const FrameRecord& record)
    {
        const OutputRecord& sync = Output(record, "Sync Number");
        return sync.written ? sync.feature.frame.origin.x : NAN;
    }

    static void ExpectSurface(const DataRecord& data, const SurfaceData& surface, bool intensity)
    {
        EXPECT_EQ(data.width, surface.columns);
        EXPECT_EQ(data.length, surface.rows);
        EXPECT_EQ(data.heights, surface.heights);
        EXPECT_EQ(data.intensity, intensity ? surface.intensity : std::vector<k8u>{});
        EXPECT_EQ(data.scale.x, surface.scale.x);
        EXPECT_EQ(data.scale.y, surface.scale.y);
        EXPECT_EQ(data.scale.z, surface.scale.z);
        EXPECT_EQ(data.offset.x, surface.offset.x);
        EXPECT_EQ(data.offset.y, surface.offset.y);
        EXPECT_EQ(data.offset.z, surface.offset.z);
    }

    std::vector<std::string> Numbers(const FrameRecord& record)
    {
        std::vector<std::string> numbers;
        const std::string prefix = "Current file number using autoincrement: ";
        for (const std::string& line : record.platformLog)
            if (line.rfind(prefix, 0) == 0)
                numbers.push_back(line.substr(prefix.size()));
        return numbers;
    }

    TestDrive drive;
};
} // namespace

TEST_F(LoadSession, DescribesItsParametersAndOutputs)
{
    const TbxKit::ToolInfoModel& info = session->Description();
    const ConfigRecord config = session->Config();

    EXPECT_EQ(info.label, "Surface Data Load");
    EXPECT_EQ(info.typeName, "SurfaceDataLoad");
    EXPECT_TRUE(info.internal);
    EXPECT_FALSE(info.autoVersion);
    EXPECT_EQ(info.sourceTypes, (std::vector<TbxDataType>{5, 3, 4, 6}));
    EXPECT_EQ(info.sourceOptions, std::vector<k32s>{0});
    ASSERT_EQ(config.params.size(), 3u);
    EXPECT_EQ(config.params[0].name, "FolderPath");
    EXPECT_EQ(config.params[1].name, "Mode");
    EXPECT_EQ(config.params[1].label, "Loading Mode");
    EXPECT_EQ(config.params[2].name, "File");
    ASSERT_EQ(config.outputs.size(), 3u);
    EXPECT_EQ(config.outputs[0].name, "Status");
    EXPECT_EQ(config.outputs[1].name, "Sync Number");
    EXPECT_EQ(config.outputs[1].dataType, TBX_DATA_TYPE_POINT_FEATURE);
    EXPECT_EQ(config.outputs[2].name, "Surface");
}

// "Sync" is the number of the name's first run of digits, when it ends before the name does and fits 32 bits.
TEST_F(LoadSession, SyncIsTheFirstNumberOfTheFileName)
{
    const std::vector<std::pair<std::string, k64f>> cases = {
        {"scan17_part3.srf", 17},
        {"part.srf", -DBL_MAX},
        {"a0042b.srf", 42},
        {"x2147483647.srf", 2147483647},
        {"x2147483648.srf", -DBL_MAX},
        {"p123456789012345678901234567890.srf", -DBL_MAX},
    };

    Set("Mode", "Continuously");
    for (const auto& [name, sync] : cases)
    {
        SCOPED_TRACE(name);
        fs::remove_all(drive.Native(folder));
        WriteFile(name, SrfBytes({Surface(3, 2, true)}));
        ASSERT_EQ(session->Start(), kOK);
        const FrameRecord record = Frame();
        ASSERT_EQ(session->Stop(), kOK);
        EXPECT_EQ(StatusOf(record), 1);
        EXPECT_EQ(SyncOf(record), sync);
    }
}

TEST_F(LoadSession, ByNameLoadsOnceAndReplaysTheKeptSurface)
{
    const SurfaceData first = Surface(3, 2, true), second = Surface(2, 4, true, 100);
    WriteFile("a1.srf", SrfBytes({first}));
    WriteFile("b2.srf", SrfBytes({second}));
    Refresh();

    ASSERT_EQ(session->Start(), kOK);
    const FrameRecord loading = Frame();
    EXPECT_EQ(SyncOf(loading), 1);
    ExpectSurface(SurfaceOf(loading), first, true);

    fs::remove(drive.Native(folder + "/a1.srf")); // not read again
    const FrameRecord replayed = Frame();
    EXPECT_EQ(StatusOf(replayed), 1);
    EXPECT_EQ(SyncOf(replayed), -DBL_MAX);
    ExpectSurface(SurfaceOf(replayed), first, true);
    ASSERT_EQ(session->Stop(), kOK);

    // Another folder alone keeps the kept surface; another file loads at the next start.
    Set("FolderPath", "C:/Elsewhere");
    ASSERT_EQ(session->Start(), kOK);
    ExpectSurface(SurfaceOf(Frame()), first, true);
    ASSERT_EQ(session->Stop(), kOK);

    Set("FolderPath", folder);
    Set("File", "0"); // the list now holds b2.srf alone
    Set("FolderPath", folder);
    ASSERT_EQ(session->Start(), kOK);
    const FrameRecord kept = Frame();
    ASSERT_EQ(session->Stop(), kOK);
    // "File" stayed 0, so the kept surface stays.
    ExpectSurface(SurfaceOf(kept), first, true);

    WriteFile("c3.srf", SrfBytes({Surface(5, 1, false)}));
    Refresh();
    Set("File", "1");
    ASSERT_EQ(session->Start(), kOK);
    const FrameRecord other = Frame();
    ASSERT_EQ(session->Stop(), kOK);
    EXPECT_EQ(SyncOf(other), 3);
    ExpectSurface(SurfaceOf(other), Surface(5, 1, false), false);
}

TEST_F(LoadSession, ContinuouslyLoadsEveryFileInTurn)
{
    for (const char* name : {"f1.srf", "f2.srf", "f3.srf"})
        WriteFile(name, SrfBytes({Surface(2, 2, false, (k16s)(name[1] * 10))}));
    Set("Mode", "Continuously");

    ASSERT_EQ(session->Start(), kOK);
    std::vector<k64f> syncs;
    std::vector<std::string> numbers;
    for (int frame = 0; frame < 5; ++frame)
    {
        const FrameRecord record = Frame();
        syncs.push_back(SyncOf(record));
        for (const std::string& number : Numbers(record))
            numbers.push_back(number);
    }
    ASSERT_EQ(session->Stop(), kOK);

    EXPECT_EQ(syncs, (std::vector<k64f>{1, 2, 3, 1, 2}));
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "0", "1", "2"}));
}

TEST_F(LoadSession, DigitalSurfFilesAreReadThroughTheEngineAndSurfaceFilesByTheirLastExtension)
{
    RoFixtures::SurSpec sur;
    sur.columns = 4;
    sur.rows = 3;
    sur.heights = {1, 2, 3, -32768, 5, 6, 7, 8, 9, 10, 11, -32767};
    sur.scale[0] = 0.1, sur.scale[1] = 0.2, sur.scale[2] = 0.001;
    sur.offset[0] = 5, sur.offset[1] = 6, sur.offset[2] = 7;
    WriteFile("Part.SUR", RoFixtures::DigitalSurfBytes(sur));
    const SurfaceData user = Surface(3, 3, true);
    WriteFile("part.srf.user", SrfBytes({user}));
    Refresh();

    for (kSize file : {0, 1})
    {
        const FrameRecord record = RunFile(file);
        EXPECT_EQ(StatusOf(record), 1);

        const DataRecord& data = SurfaceOf(record);
        if (file == 0)
        {
            EXPECT_EQ(data.heights, sur.heights);
            EXPECT_TRUE(data.intensity.empty());
            EXPECT_EQ(data.scale.z, (double)0.001f);
            EXPECT_EQ(data.offset.x, 5);
        }
        else
            ExpectSurface(data, user, true);
    }
}

TEST_F(LoadSession, TheOutputRegionCoversTheGridAndTheWholeHeightRange)
{
    SurfaceData surface = Surface(100, 50, false);
    WriteFile("r.srf", SrfBytes({surface}));
    Refresh();

    ASSERT_EQ(session->Start(), kOK);
    const TbxRegion3d64f region = SurfaceOf(Frame()).region;
    ASSERT_EQ(session->Stop(), kOK);

    EXPECT_DOUBLE_EQ(region.x, 5);
    EXPECT_DOUBLE_EQ(region.y, 6);
    EXPECT_NEAR(region.z, -25.767, 1e-12);
    EXPECT_NEAR(region.width, 10, 1e-12);
    EXPECT_NEAR(region.length, 10, 1e-12);
    EXPECT_NEAR(region.height, 65.535, 1e-12);
    EXPECT_EQ(region.zAngle, 0);
}

TEST_F(LoadSession, AMissingFileIsLoggedAndGivesAnEmptySurfaceWithoutSync)
{
    WriteFile("gone7.srf", SrfBytes({Surface(2, 2, false)}));
    Refresh();
    fs::remove(drive.Native(folder + "/gone7.srf"));

    ASSERT_EQ(session->Start(), kOK);
    const FrameRecord record = Frame();
    ASSERT_EQ(session->Stop(), kOK);

    // The list no longer names the file, so the path is the folder's with no name.
    EXPECT_EQ(record.log, std::vector<std::string>{"SurfaceDataLoad: File not found: " + folder + "/"});
    EXPECT_EQ(StatusOf(record), -999);
    EXPECT_EQ(SurfaceOf(record).width * SurfaceOf(record).length, 0u);
    EXPECT_TRUE(Output(record, "Surface").written);
    EXPECT_TRUE(std::isnan(SyncOf(record)));
}

// The versions of the stream form: what each brings, and a file without intensity read after one with it.
TEST_F(LoadSession, ReadsBothVersionsOfTheStreamForm)
{
    const SurfaceData surface = Surface(6, 2, true);
    struct Case
    {
        std::string name;
        SrfSpec spec;
        bool intensity;
    };
    const std::vector<Case> cases = {
        {"v2-with.srf", {surface, 2, 1}, true},
        {"v1.srf", {surface, 1, 0}, false},
        {"v2-seven.srf", {surface, 2, 7}, true},
        {"v2-without.srf", {surface, 2, 0}, false},
    };
    for (const Case& c : cases)
        WriteFile(c.name, SrfBytes(c.spec));
    Set("Mode", "Continuously");

    // Listed by name: v1, v2-seven, v2-with, v2-without.
    ASSERT_EQ(session->Start(), kOK);
    for (const std::string name : {"v1.srf", "v2-seven.srf", "v2-with.srf", "v2-without.srf"})
    {
        SCOPED_TRACE(name);
        const auto c = std::find_if(cases.begin(), cases.end(), [&](const Case& k) { return k.name == name; });
        const FrameRecord record = Frame();
        EXPECT_EQ(StatusOf(record), 1);
        ExpectSurface(SurfaceOf(record), surface, c->intensity);
    }
    ASSERT_EQ(session->Stop(), kOK);
}

// Malformed files: a clear status, an empty surface and no point.
TEST_F(LoadSession, MalformedFilesGiveTheirStatusAndAnEmptySurface)
{
    const SurfaceData surface = Surface(4, 4, true);
    std::vector<uint8_t> good = SrfBytes({surface});
    auto withSizes = [&](int32_t width, int32_t length) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(&bytes[4], &width, 4);
        std::memcpy(&bytes[8], &length, 4);
        return bytes;
    };
    struct Case
    {
        std::string name;
        std::vector<uint8_t> bytes;
        kStatus status;
    };
    const std::vector<Case> cases = {
        {"a-short-heights.srf", std::vector<uint8_t>(good.begin(), good.begin() + 60 + 20), kERROR_FORMAT},
        {"b-no-flag.srf", std::vector<uint8_t>(good.begin(), good.begin() + 60 + 32), kERROR_FORMAT},
        {"c-short-intensity.srf", std::vector<uint8_t>(good.begin(), good.end() - 1), kERROR_FORMAT},
        {"d-huge.srf", withSizes(0x10000, 0x10001), kERROR_PARAMETER},
        {"e-negative.srf", withSizes(-4, 4), kERROR_FORMAT},
        {"f-empty.srf", {}, kERROR_INCOMPLETE},
        {"g-not-a-tree.srf", std::vector<uint8_t>(100, 0x5a), kERROR_FORMAT},
        {"h-bad.sur", std::vector<uint8_t>(600, 0), kERROR_FORMAT},
    };
    for (const Case& c : cases)
        WriteFile(c.name, c.bytes);
    Refresh();

    // By name, each file in turn (the cases are listed in their order).
    for (kSize i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(cases[i].name);
        const FrameRecord record = RunFile(i);
        EXPECT_EQ(StatusOf(record), cases[i].status);
        EXPECT_EQ(SurfaceOf(record).width * SurfaceOf(record).length, 0u);
        EXPECT_TRUE(std::isnan(SyncOf(record)));
    }
}

// Files removed under a running replay: the position past the shortened list starts over at the first file.
TEST_F(LoadSession, AListShrunkUnderAContinuousReplayStartsOver)
{
    for (const char* name : {"s1.srf", "s2.srf", "s3.srf"})
        WriteFile(name, SrfBytes({Surface(2, 2, false)}));
    Set("Mode", "Continuously");

    ASSERT_EQ(session->Start(), kOK);
    EXPECT_EQ(SyncOf(Frame()), 1);
    EXPECT_EQ(SyncOf(Frame()), 2);
    fs::remove(drive.Native(folder + "/s2.srf"));
    fs::remove(drive.Native(folder + "/s3.srf"));
    std::vector<k64f> syncs;
    for (int frame = 0; frame < 3; ++frame)
        syncs.push_back(SyncOf(Frame()));
    ASSERT_EQ(session->Stop(), kOK);
    EXPECT_EQ(syncs, (std::vector<k64f>{1, 1, 1}));
}

// The save tool's files replay as they were saved: a surface file exactly, a Digital Surf file with its
// heights and the 32-bit scale and offset it stores.
TEST_F(LoadSession, TheSaveToolsFilesReplay)
{
    const SurfaceData saved = Surface(7, 5, true, -300);
    for (const std::string format : {"0", "1"})
    {
        std::unique_ptr<Plugin> savePlugin;
        std::unique_ptr<ToolSession> save;
        std::string error;
        FrameRecord record;
        TbxHost::Frame frame;
        frame.sources[0].surface = saved;

        ASSERT_EQ(Plugin::Load(TBX_SURFACE_DATA_SAVE_PLUGIN, savePlugin, error), kOK) << error;
        ASSERT_EQ(ToolSession::Open(*savePlugin, SensorOf(frame), save, error), kOK) << error;
        ASSERT_EQ(save->SetParam("FolderPath", folder, error), kOK);
        ASSERT_EQ(save->SetParam("Format", format, error), kOK);
        ASSERT_EQ(save->SetParam("Operation", "1", error), kOK);
        ASSERT_EQ(save->Start(), kOK);
        ASSERT_EQ(save->Process(frame, record), kOK);
        ASSERT_EQ(save->Stop(), kOK);
    }
    Set("Mode", "Continuously");

    ASSERT_EQ(session->Start(), kOK);
    const FrameRecord srf = Frame(), sur = Frame();
    ASSERT_EQ(session->Stop(), kOK);

    ExpectSurface(SurfaceOf(srf), saved, true);
    const DataRecord& data = SurfaceOf(sur);
    EXPECT_EQ(data.heights, saved.heights);
    EXPECT_TRUE(data.intensity.empty());
    EXPECT_EQ(data.scale.x, (double)(float)saved.scale.x);
    EXPECT_EQ(data.scale.z, (double)(float)saved.scale.z);
    EXPECT_EQ(data.offset.y, (double)(float)saved.offset.y);
}

namespace
{
enum class TreeFile
{
    Surface,
    NoRoot,
    RowsOtherThanHeight,
    DataOf32BitItems,
    NoWidth,
    NotATree,
    NullData
};

// Makes the last child of a saved tree, the number "Data", a data child holding the null object (which the
// tree's own calls refuse to add): its kind byte becomes 3 (object) and its four value bytes the null object's
// tag 0, so the tree's section, whose size follows the stored object's tag, class name and version guid (each
// name a length byte and its characters), is 3 bytes shorter.
void MakeDataNull(const std::string& path)
{
    std::vector<uint8_t> bytes = RoFixtures::ReadFileBytes(path);
    ASSERT_GT(bytes.size(), 8u);
    ASSERT_EQ(bytes[bytes.size() - 5], 1) << "a 32-bit number last";
    const size_t sizeAt = 3 + (size_t)bytes[1] + (size_t)bytes[2 + bytes[1]];
    uint32_t section = 0;
    ASSERT_LE(sizeAt + 4, bytes.size());
    std::memcpy(&section, &bytes[sizeAt], 4);
    section -= 3;
    std::memcpy(&bytes[sizeAt], &section, 4);
    bytes.resize(bytes.size() - 3);
    bytes[bytes.size() - 2] = 3;
    bytes[bytes.size() - 1] = 0;
    ASSERT_TRUE(RoFixtures::WriteFileBytes(path, bytes));
}

// A data-tree surface file saved as the platform saves objects, or one spoiled as the kind says.
void SaveTreeFile(const std::string& path, const SurfaceData& surface, TreeFile kind)
{
    kDataTree tree = kNULL;
    kDataTreeItem root = kNULL;
    kArray2 data = kNULL;
    const kSize rows = kind == TreeFile::RowsOtherThanHeight ? surface.rows + 1 : surface.rows;
    const kType item = kind == TreeFile::DataOf32BitItems ? kTypeOf(k32s) : kTypeOf(k16s);

    if (kind == TreeFile::NotATree)
    {
        ASSERT_EQ(kArray2_Construct(&data, kTypeOf(k16s), surface.rows, surface.columns, kNULL), kOK);
        ASSERT_EQ(kDat6Serializer_SaveCompressed(data, path.c_str(), 1, -3), kOK);
        kObject_Destroy(data);
        return;
    }
    ASSERT_EQ(kDataTree_Construct(&tree, kNULL), kOK);
    if (kind != TreeFile::NoRoot)
    {
        ASSERT_EQ(kDataTree_AddRoot(tree, "Heightmap", &root), kOK);
        if (kind != TreeFile::NoWidth)
        {
            ASSERT_EQ(kDataTree_AddChild32u(root, "Width", (k32u)surface.columns), kOK);
        }
        ASSERT_EQ(kDataTree_AddChild32u(root, "Height", (k32u)surface.rows), kOK);
        const std::vector<std::pair<const char*, k64f>> values = {
            {"Scale\\x", surface.scale.x},   {"Scale\\y", surface.scale.y},   {"Scale\\z", surface.scale.z},
            {"Offset\\x", surface.offset.x}, {"Offset\\y", surface.offset.y}, {"Offset\\z", surface.offset.z}};
        for (const auto& [name, value] : values)
            ASSERT_EQ(kDataTree_AddChild64f(root, name, value), kOK);

        if (kind == TreeFile::NullData)
        {
            ASSERT_EQ(kDataTree_AddChild32u(root, "Data", 0), kOK);
        }
        else
        {
            ASSERT_EQ(kArray2_Construct(&data, item, rows, surface.columns, kNULL), kOK);
            for (kSize r = 0; r < surface.rows && item == kTypeOf(k16s); ++r)
                std::memcpy(kArray2_At(data, r, 0), &surface.heights[r * surface.columns], surface.columns * 2);
            ASSERT_EQ(kDataTree_AddChildData(root, "Data", data), kOK);
        }
    }
    ASSERT_EQ(kDat6Serializer_SaveCompressed(tree, path.c_str(), 1, -3), kOK);
    kObject_Destroy(tree);
    if (kind == TreeFile::NullData)
        MakeDataNull(path);
}
} // namespace

// The stored data-tree form: a surface without intensity, and what the reader says of trees that hold none.
TEST_F(LoadSession, ReadsTheDataTreeFormAndRefusesTreesOfNoSurface)
{
    const SurfaceData surface = Surface(5, 3, false, 40);
    struct Case
    {
        std::string name;
        TreeFile kind;
        kStatus status;
    };
    const std::vector<Case> cases = {
        {"a-tree.srf", TreeFile::Surface, kOK},
        {"b-no-root.srf", TreeFile::NoRoot, kERROR},
        {"c-rows.srf", TreeFile::RowsOtherThanHeight, kERROR_FORMAT},
        {"d-items.srf", TreeFile::DataOf32BitItems, kERROR_FORMAT},
        {"e-no-width.srf", TreeFile::NoWidth, kERROR_NOT_FOUND},
        {"f-array.srf", TreeFile::NotATree, kERROR_FORMAT},
        {"g-null-data.srf", TreeFile::NullData, kERROR_FORMAT},
    };
    fs::create_directories(drive.Native(folder));
    for (const Case& c : cases)
        SaveTreeFile((drive.Native(folder) / c.name).string(), surface, c.kind);
    Refresh();

    for (kSize i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(cases[i].name);
        const FrameRecord record = RunFile(i);
        EXPECT_EQ(StatusOf(record), cases[i].status == kOK ? 1 : cases[i].status);
        if (cases[i].status == kOK)
            ExpectSurface(SurfaceOf(record), surface, false);
        else
            EXPECT_EQ(SurfaceOf(record).width * SurfaceOf(record).length, 0u);
    }
}
