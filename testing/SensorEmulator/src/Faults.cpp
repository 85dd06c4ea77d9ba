/*
 * Keeps injected faults in a first-in, first-out queue per key under one mutex, and fills buffers
 * with repeatable pseudo-random bytes.
 */
#include <SensorEmulator/Faults.h>

namespace SensorEmulator
{
void FaultBook::Add(uint32_t key, const Fault& fault)
{
    if (fault.times == 0)
        return;
    std::lock_guard lock(mutex);
    faults[key].push_back(fault);
}

std::optional<Fault> FaultBook::Take(uint32_t key)
{
    std::lock_guard lock(mutex);
    auto entry = faults.find(key);
    if (entry == faults.end() || entry->second.empty())
        return std::nullopt;
    Fault& front = entry->second.front();
    Fault taken = front;
    // A count below zero skips the decrement, so that fault stays at the front until Clear and
    // later ones for its key never surface.
    if (front.times > 0 && --front.times == 0)
        entry->second.pop_front();
    return taken;
}

void FaultBook::Clear()
{
    std::lock_guard lock(mutex);
    faults.clear();
}

void FillGarbage(uint8_t* bytes, size_t count, uint32_t seed)
{
    // Xorshift cannot leave zero, so the low bit is forced on; seeds 4 and 5 therefore give the
    // same bytes.
    uint32_t state = seed | 1u;
    for (size_t i = 0; i < count; ++i)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        bytes[i] = static_cast<uint8_t>(state);
    }
}
} // namespace SensorEmulator
