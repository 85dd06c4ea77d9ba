// Writes the seeds of the accelerator event corpus into the folder given, in the target's record form (a head
// byte with the length and the sender, then the datagram): every event code of the process interface and an
// unknown one for each accelerated sensor and for an unknown sensor, the stop from the manager's own endpoint and
// from a process, and datagrams of 0, 7, 9, 16 and 63 bytes.
#include "RoSeedFile.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

constexpr uint8_t fromOwnEndpoint = 0x80;
constexpr uint8_t fromSecondProcess = 0x40;

void Datagram(Bytes& input, uint8_t sender, const Bytes& bytes)
{
    input.push_back((uint8_t)(sender | bytes.size()));
    input.insert(input.end(), bytes.begin(), bytes.end());
}

Bytes Event(uint32_t sensorId, uint16_t code)
{
    return {(uint8_t)sensorId, (uint8_t)(sensorId >> 8), (uint8_t)(sensorId >> 16), (uint8_t)(sensorId >> 24),
            (uint8_t)code,     (uint8_t)(code >> 8),     0,                           0};
}

bool Write(const std::string& path, const Bytes& bytes)
{
    return RoFuzz::WriteSeed(path, bytes.data(), bytes.size());
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: RoAcceleratorEventSeeds FOLDER\n");
        return 1;
    }
    const std::string folder = argv[1];
    bool written = true;

    // One input per sensor: its whole life of status events from one process, with every other code between.
    for (uint32_t sensorId : {1u, 2u, 10001u, 77u})
    {
        Bytes input;
        for (uint16_t code = 0x1000; code <= 0x100a; ++code)
            Datagram(input, sensorId == 2 ? fromSecondProcess : 0, Event(sensorId, code));
        written = written && Write(folder + "/sensor-" + std::to_string(sensorId), input);
    }

    Bytes stops;
    Datagram(stops, fromOwnEndpoint, Event(0, 0x1000));
    Datagram(stops, 0, Event(0, 0x1000));
    Datagram(stops, fromOwnEndpoint, Event(1, 0x1000));
    written = written && Write(folder + "/stops", stops);

    Bytes lengths;
    for (size_t length : {0, 7, 9, 16, 63})
        Datagram(lengths, 0, Bytes(length, 0x10));
    Datagram(lengths, 0, Event(10001, 0x1002));
    written = written && Write(folder + "/lengths", lengths);

    if (!written)
        fprintf(stderr, "RoAcceleratorEventSeeds: cannot write into %s\n", argv[1]);
    return written ? 0 : 1;
}
