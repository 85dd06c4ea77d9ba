// The sensor's file list and directory listing caches against the emulated sensor's file store.
#include "RoSensorTestSupport.h"

using namespace RoSensorTest;
using namespace SensorEmulator;

namespace
{
using RoSensorFiles = SensorFixture;

// Asks for the count and then for each name with the same arguments, so a listing of any length
// should cost a single request. Call it on a connected sensor only: otherwise the count is an
// error code cast to kSize, and the loop would run up to it.
std::vector<std::string> DirectoryNames(RoSensor sensor, const char* filter, const char* path, kBool recursive)
{
    std::vector<std::string> names;
    kSize count = RoSensor_DirectoryFileCount(sensor, filter, path, recursive);
    for (kSize i = 0; i < count; ++i)
    {
        kChar name[64] = {};
        EXPECT_EQ(RoSensor_DirectoryFileNameAt(sensor, filter, path, recursive, i, name, sizeof(name)), kOK);
        names.emplace_back(name);
    }
    return names;
}

TEST_F(RoSensorFiles, ReadTheFileListOnceAndBoundItsIndexes)
{
    EXPECT_EQ(RoSensor_FileCount(sensor), 0u); // not readable
    ASSERT_EQ(Connect(), kOK);
    kSize count = RoSensor_FileCount(sensor);
    EXPECT_EQ(count, model->Files().Files("").size());
    EXPECT_EQ(RoSensor_FileCount(sensor), count);
    EXPECT_EQ(Received(Command::ReadFileList), 1u);

    kChar name[64] = {};
    EXPECT_EQ(RoSensor_FileNameAt(sensor, 0, name, sizeof(name)), kOK);
    EXPECT_EQ(std::string(name), model->Files().Files("").at(0));
    // The valid indexes are 0 to count - 1, so count itself is the first one refused.
    EXPECT_EQ(RoSensor_FileNameAt(sensor, count, name, sizeof(name)), kERROR_PARAMETER);

    // Invalidating drops the list, so the next count has to ask again and the requests go from 1
    // to 2.
    ASSERT_EQ(RoSensor_Invalidate(sensor), kOK);
    EXPECT_EQ(RoSensor_FileCount(sensor), count);
    EXPECT_EQ(Received(Command::ReadFileList), 2u);
}

TEST_F(RoSensorFiles, KeepOneListingPerArgumentsSoNoneAnswersForAnother)
{
    ASSERT_EQ(Connect(), kOK);
    EXPECT_EQ(DirectoryNames(sensor, "mdl", "_live.job", kTRUE), std::vector<std::string>{"Sample.mdl"});
    EXPECT_EQ(DirectoryNames(sensor, "mdl", "_live.job", kTRUE).size(), 1u);
    EXPECT_EQ(Received(Command::ListDirectory), 1u); // the same arguments: cached

    std::vector<std::string> all = DirectoryNames(sensor, "", "", kFALSE);
    EXPECT_NE(std::find(all.begin(), all.end(), "_live.cfg"), all.end());
    EXPECT_EQ(Received(Command::ListDirectory), 2u);
    // These are the arguments of the first call, yet a third request is sent: only the latest
    // listing is kept, and the unfiltered one had replaced it.
    EXPECT_EQ(DirectoryNames(sensor, "mdl", "_live.job", kTRUE), std::vector<std::string>{"Sample.mdl"});
    EXPECT_EQ(Received(Command::ListDirectory), 3u);

    kChar name[64] = {};
    EXPECT_EQ(RoSensor_DirectoryFileNameAt(sensor, "mdl", "_live.job", kTRUE, 1, name, sizeof(name)),
              kERROR_PARAMETER);
    ASSERT_EQ(RoSensor_Disconnect(sensor), kOK);
    EXPECT_EQ(RoSensor_DirectoryFileCount(sensor, "mdl", "_live.job", kTRUE), (kSize)kERROR_STATE);
}
} // namespace
