// Internal to the model: a table keyed by object address, by open addressing, for the walks of the update
// pass and of the reactive properties, which look an address up for every link they follow. Walks take
// their tables from a pool of the calling thread (ScratchTable), so a walk allocates nothing once tables
// of its size exist.
#ifndef RO_API_MODEL_ADDRESS_TABLE_H
#define RO_API_MODEL_ADDRESS_TABLE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Ro::Model
{
template <typename T>
class AddressTable
{
public:
    // The value recorded for the address, or `value` after recording it; `added` tells which.
    T FindOrAdd(const void* address, T value, bool& added)
    {
        if (2 * (count + 1) > slots.size())
            Grow();

        const size_t mask = slots.size() - 1;
        for (size_t index = SlotOf(address);; index = (index + 1) & mask)
        {
            Slot& slot = slots[index];
            if (slot.generation != generation)
            {
                slot = {address, value, generation};
                ++count;
                added = true;
                return value;
            }
            if (slot.address == address)
            {
                added = false;
                return slot.value;
            }
        }
    }

    // True when the address was not there yet.
    bool Insert(const void* address)
    {
        bool added;
        FindOrAdd(address, T{}, added);
        return added;
    }

    bool Contains(const void* address) const
    {
        if (slots.empty())
            return false;

        const size_t mask = slots.size() - 1;
        for (size_t index = SlotOf(address); slots[index].generation == generation; index = (index + 1) & mask)
        {
            if (slots[index].address == address)
                return true;
        }
        return false;
    }

    // Empties the table, keeping its room: slots of an older generation count as free.
    void Clear()
    {
        count = 0;
        if (++generation == 0)
        {
            slots.assign(slots.size(), Slot());
            generation = 1;
        }
    }

private:
    struct Slot
    {
        const void* address = nullptr;
        T value{};
        uint32_t generation = 0;
    };

    // Fibonacci hashing: the top bits of the address times the golden ratio spread neighbouring objects.
    size_t SlotOf(const void* address) const
    {
        const uint64_t key = reinterpret_cast<uintptr_t>(address);
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift);
    }

    void Grow()
    {
        std::vector<Slot> old(slots.empty() ? 64 : 2 * slots.size());
        old.swap(slots);
        shift = slots.size() == 64 ? 58 : shift - 1;

        const uint32_t oldGeneration = generation;
        generation = 1;
        count = 0;
        for (const Slot& slot : old)
        {
            bool added;
            if (slot.generation == oldGeneration)
                FindOrAdd(slot.address, slot.value, added);
        }
    }

    std::vector<Slot> slots;
    size_t count = 0;
    uint32_t generation = 1;
    unsigned shift = 64; // 64 less the number of bits of a slot index
};

// An empty table of the calling thread's pool, given back when the scope ends; nested scopes get tables of
// their own.
template <typename T>
class ScratchTable
{
public:
    ScratchTable()
    {
        std::vector<std::unique_ptr<AddressTable<T>>>& pool = Pool();
        if (pool.empty())
            table = std::make_unique<AddressTable<T>>();
        else
        {
            table = std::move(pool.back());
            pool.pop_back();
        }
    }

    ~ScratchTable()
    {
        table->Clear();
        std::vector<std::unique_ptr<AddressTable<T>>>& pool = Pool();
        if (pool.size() < pool.capacity())
            pool.push_back(std::move(table));
    }

    ScratchTable(const ScratchTable&) = delete;
    ScratchTable& operator=(const ScratchTable&) = delete;

    AddressTable<T>* operator->()
    {
        return table.get();
    }

private:
    // Room for a few nested walks; a table given back to a full pool is freed.
    static std::vector<std::unique_ptr<AddressTable<T>>>& Pool()
    {
        thread_local std::vector<std::unique_ptr<AddressTable<T>>> pool = [] {
            std::vector<std::unique_ptr<AddressTable<T>>> tables;
            tables.reserve(4);
            return tables;
        }();
        return pool;
    }

    std::unique_ptr<AddressTable<T>> table;
};
} // namespace Ro::Model

#endif
