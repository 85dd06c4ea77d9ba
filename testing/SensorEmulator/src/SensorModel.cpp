#include <SensorEmulator/Faults.h>
#include <SensorEmulator/SensorModel.h>

namespace SensorEmulator
{
namespace
{
constexpr size_t LiveJobSize = 8192;
constexpr uint32_t LiveJobSeed = 0x10B;
} // namespace

std::vector<FixtureFile> EmbeddedFixtures(); // generated from the fixtures folder

Bytes LiveJobBytes()
{
    Bytes job(LiveJobSize);
    FillGarbage(job.data(), job.size(), LiveJobSeed);
    return job;
}

std::vector<FixtureFile> FixtureFiles()
{
    std::vector<FixtureFile> fixtures = EmbeddedFixtures();
    fixtures.push_back({"_live.job", LiveJobBytes()});
    return fixtures;
}

SensorModel::SensorModel() : started(std::chrono::steady_clock::now())
{
    for (FixtureFile& fixture : FixtureFiles())
        files.Put(fixture.name, std::move(fixture.data));
    files.Put(state.loadedJob, LiveJobBytes());
}

SensorState SensorModel::Snapshot() const
{
    std::lock_guard lock(mutex);
    return state;
}

std::chrono::microseconds SensorModel::Uptime() const
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
}
} // namespace SensorEmulator
