/*
 * What the bridge knows of its sensor for building recordings: the live job file and the description of
 * the sensor and its buddies. The sensor service publishes a new snapshot whenever it refreshes them; a
 * frame takes the current one once and reads it for the whole frame without any lock, so a refresh never
 * waits for a frame and a frame never sees half of a refresh.
 */
#ifndef RO_BRIDGE_SENSOR_SNAPSHOT_H
#define RO_BRIDGE_SENSOR_SNAPSHOT_H

#include <Basis/Basis.h>

#include <memory>
#include <mutex>
#include <vector>

struct RoBridgeSensorSnapshot
{
    std::vector<kByte> liveJob; // the sensor's "_live.job" file; empty when none was downloaded
    kSize liveJobSize() const { return liveJob.size(); }
    k32u sensorId = 0;
    kVersion sensorVersion = 0;
    kText32 sensorModel = "";
    std::vector<k32u> sensorIds; // buddies' device ids, in buddy order
    k32s sensorsTopRow = 0;      // devices in layout row 0
    k32s sensorTop = -1;         // device index of the first device in row 0, -1 if none
    k32s sensorBot = -1;         // device index of the first device in row 1, -1 if none
};

using RoBridgeSensorSnapshotRef = std::shared_ptr<const RoBridgeSensorSnapshot>;

/* Where the current snapshot is published: replaced whole by the publisher, read by any thread. The mutex
   guards only the exchange of the reference (a few instructions, never a wait for a connect); the old
   snapshot is released after it, outside the lock. */
class RoBridgeSensorSnapshotSlot
{
public:
    RoBridgeSensorSnapshotSlot() : current(std::make_shared<const RoBridgeSensorSnapshot>()) {}

    void Publish(RoBridgeSensorSnapshotRef snapshot)
    {
        std::lock_guard<std::mutex> hold(lock);
        current.swap(snapshot);
    }
    RoBridgeSensorSnapshotRef Current() const
    {
        std::lock_guard<std::mutex> hold(lock);
        return current;
    }

private:
    mutable std::mutex lock;
    RoBridgeSensorSnapshotRef current;
};

#endif
