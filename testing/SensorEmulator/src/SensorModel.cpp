/*
 * Fills the emulated sensor's model with its starting files and payloads. The constructor puts the
 * embedded fixtures and a generated job into the file store, then prepares the CSV, bitmap and
 * backup bytes in the state. Generated contents come from fixed sizes and seeds. Readers take a
 * copy of the state through Snapshot.
 */
#include <SensorEmulator/Faults.h>
#include <SensorEmulator/SensorModel.h>

#include <string>

namespace SensorEmulator
{
namespace
{
constexpr size_t LiveJobSize = 8192;
constexpr uint32_t LiveJobSeed = 0x10B;
constexpr size_t ReplayRows = 150;
constexpr size_t BitmapSize = 3000;
constexpr uint32_t BitmapSeed = 0xB17;
constexpr size_t BackupSize = 4096;
constexpr uint32_t BackupSeed = 0xBAC;

// A CSV export of the recorded frames: a header and one row per frame.
Bytes ReplayCsvBytes()
{
    std::string text = "Frame,Time,Encoder\n";
    // Frame 2 becomes the row "2,2000,200".
    for (size_t frame = 0; frame < ReplayRows; ++frame)
        text += std::to_string(frame) + "," + std::to_string(frame * 1000) + "," + std::to_string(frame * 100) + "\n";
    return Bytes(text.begin(), text.end());
}

Bytes Generated(size_t size, uint32_t seed)
{
    Bytes bytes(size);
    FillGarbage(bytes.data(), bytes.size(), seed);
    return bytes;
}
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
    // The loop keeps the returned vector alive, so each fixture's data can be moved out instead of
    // copied.
    for (FixtureFile& fixture : FixtureFiles())
        files.Put(fixture.name, std::move(fixture.data));
    // The loaded job gets the same size and seed as _live.job.
    files.Put(state.loadedJob, LiveJobBytes());
    state.replayCsv = ReplayCsvBytes();
    state.replayBitmap = Generated(BitmapSize, BitmapSeed);
    state.backupPackage = Generated(BackupSize, BackupSeed);
}

SensorState SensorModel::Snapshot() const
{
    // The copy is made before the lock is released, so a snapshot can't mix two updates.
    std::lock_guard lock(mutex);
    return state;
}

std::chrono::microseconds SensorModel::Uptime() const
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
}
} // namespace SensorEmulator
