// Faults that a test injects into what the emulator sends: per control command id, per stream, per
// discovery request id. Each fault applies to the next `times` exchanges of its key, in the order added.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>

namespace SensorEmulator
{
enum class FaultKind
{
    Delay,         // answer late by `delay`
    NoReply,       // send nothing (a stream drops the set)
    WrongId,       // another command / reply id (`value`, or a default), or an unknown message id on a stream
    FailingStatus, // the status `status` in place of success, no results
    Truncated,     // results (control), datagram (discovery) or last item (stream) cut by `value` bytes
    Garbage,       // `value` pseudo-random bytes in place of the answer
    CloseMidway,   // send the first `value` bytes of the answer, then close the connection
    StallMidway,   // control: send the first `value` bytes of the answer, wait `delay`, then the rest
    ShortItemSize, // stream: the first item declares the size `value`, below its 6-byte header
    BadSignature,  // discovery: a signature other than the protocol's
    OtherDevice,   // discovery: the reply names another device id
    WrongSourcePort, // discovery: the reply leaves from another port than the responder's
    Duplicate,     // discovery: the reply is sent twice
    Oversize,      // discovery: the reply padded to `value` bytes, its size field counting them
};

struct Fault
{
    FaultKind kind = FaultKind::Delay;
    std::chrono::milliseconds delay{0};
    int32_t status = 0;
    uint32_t value = 0; // 0 picks the kind's default amount
    int times = 1;      // number of exchanges it applies to; -1 for every one

    static Fault Make(FaultKind kind, int times = 1) { return Fault{kind, {}, 0, 0, times}; }
    static Fault Late(std::chrono::milliseconds delay, int times = 1)
    {
        return Fault{FaultKind::Delay, delay, 0, 0, times};
    }
    static Fault Failing(int32_t status, int times = 1) { return Fault{FaultKind::FailingStatus, {}, status, 0, times}; }
    static Fault Amount(FaultKind kind, uint32_t value, int times = 1) { return Fault{kind, {}, 0, value, times}; }
};

// Faults queued per key; thread-safe.
class FaultBook
{
public:
    void Add(uint32_t key, const Fault& fault);

    // The fault that applies to the next exchange of the key, if any; counts it down.
    std::optional<Fault> Take(uint32_t key);

    void Clear();

private:
    std::mutex mutex;
    std::map<uint32_t, std::deque<Fault>> faults;
};

// Deterministic filler for garbage faults; the seed is the command id on the control channel, the request
// id in discovery, and 0 on a stream.
void FillGarbage(uint8_t* bytes, size_t count, uint32_t seed);
} // namespace SensorEmulator
