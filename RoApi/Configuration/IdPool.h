// The ids in use in one dynamic container.
#ifndef RO_API_CONFIGURATION_ID_POOL_H
#define RO_API_CONFIGURATION_ID_POOL_H

#include <RoApi/RoApiDef.h>

#include <set>

namespace Ro::Configuration
{
/*
 * Ids below `next` are in use unless listed free; `next` is the lowest id never handed out. Ids run from 0 to
 * Key::MaxId both ways: Reserve refuses any above it (ids come from documents), and Get hands none out above
 * it, so every id in use can be written and read back.
 */
class RoApiExport IdPool
{
public:
    // The smallest free id, else `next` (which then grows by one). Throws Ro::Exception(kERROR_PARAMETER),
    // the pool unchanged, when every id up to Key::MaxId is in use.
    int Get();
    // Frees the id, then lowers `next` past every free id just below it.
    void Recycle(int id);
    // Takes this id: throws Ro::Exception(kERROR_ALREADY_EXISTS) when it is in use, and
    // Ro::Exception(kERROR_PARAMETER) above Key::MaxId; either leaves the pool as it was. Ids skipped on the
    // way up become free.
    void Reserve(int id);
    void Reset();

private:
    int next = 0;
    std::set<int> freeIds;
};
} // namespace Ro::Configuration

#endif
