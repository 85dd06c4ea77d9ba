/*
 * Hands out and takes back ids using a counter and a set of the free ids below it.
 */
#include <RoApi/Configuration/IdPool.h>
#include <RoApi/Configuration/Key.h>
#include <RoApi/Exceptions/Exception.h>

namespace Ro::Configuration
{
int IdPool::Get()
{
    if (freeIds.empty())
    {
        if (next > Key::MaxId)
            throw Exception(kERROR_PARAMETER);
        return next++;
    }

    int id = *freeIds.begin();
    freeIds.erase(freeIds.begin());
    return id;
}

void IdPool::Recycle(int id)
{
    freeIds.insert(id);
    // With next at 5 and 3 free, recycling 4 lowers next to 4, then to 3, and empties the set.
    while (!freeIds.empty() && *freeIds.rbegin() == next - 1)
    {
        --next;
        freeIds.erase(std::prev(freeIds.end()));
    }
}

void IdPool::Reserve(int id)
{
    if (id > Key::MaxId)
        throw Exception(kERROR_PARAMETER);

    if (id < next)
    {
        if (freeIds.erase(id) == 0)
            throw Exception(kERROR_ALREADY_EXISTS);
        return;
    }
    // On a fresh pool, reserving 4 frees 0 to 3 and sets next to 5.
    for (int skipped = next; skipped < id; ++skipped)
        freeIds.insert(freeIds.end(), skipped);
    next = id + 1;
}

void IdPool::Reset()
{
    next = 0;
    freeIds.clear();
}
} // namespace Ro::Configuration
