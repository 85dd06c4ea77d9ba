/*
 * Reads a recording written by RsReplayBuffer_Write back into plain records, for tests and tools. A file
 * that does not follow the format (truncated, oversized counts, inconsistent sizes, bytes after the end)
 * gives kERROR_FORMAT; nothing is allocated beyond what the rest of the file can hold.
 */
#ifndef RO_SENSOR_LIB_RS_REPLAY_READER_H
#define RO_SENSOR_LIB_RS_REPLAY_READER_H

#include <RoSensorLib/RsReplayInfo.h>
#include <ZuZazevo/RvDataMsg.h>

#include <cstdint>
#include <string>
#include <vector>

namespace RsReplayReader
{
struct DataItem
{
    std::string name;
    std::vector<uint8_t> bytes;
};

struct Descriptor
{
    std::string name;
    uint8_t kind = 0; // 1 replay information, 2 array of 32-bit values
    // Replay information
    uint32_t contentVersion = 0;
    std::vector<RsReplayInfoSensor> sensors;
    std::vector<DataItem> data;
    std::vector<std::string> streams;
    // Array of values
    std::vector<uint32_t> values;
};

struct Message
{
    uint8_t kind = 0; // 1 uniform surface, 2 unresampled surface, 3 uniform profile, 4 point profile
    kStamp stamp{};
    kPoint3d64f offset{};
    kPoint3d64f scale{};
    uint32_t width = 0;
    uint32_t rows = 0;          // surfaces: length; profiles: count
    std::vector<int16_t> values; // row after row (profile after profile), every coordinate of a point
    bool hasIntensity = false;
    std::vector<uint8_t> intensity;
};

struct MessageInfo
{
    uint32_t nodeId = 0, blockId = 0, portId = 0, tag = 0;
    Message message;
};

struct Item
{
    uint8_t kind = 0; // 1 one message information, 2 an array of them
    std::vector<MessageInfo> infos;
};

struct Channel
{
    std::string name;
    std::vector<Item> items;
};

struct Recording
{
    std::vector<Descriptor> descriptors;
    std::vector<Channel> channels;
};

/* Reads the recording held in the bytes. */
kExportFx(kStatus) Read(const void* data, size_t size, Recording* recording);
} // namespace RsReplayReader

#endif
