/*
 * Expands the shared probe list into null handle definitions, matching the header's declarations,
 * beside empty probe operations.
 */
#include <RoApi/Logging/Profile.h>

namespace Ro::Profile
{
void InitProbes(void*)
{
}

void FreeProbes()
{
}

void ResetProbes(void*)
{
}

void Start(void*)
{
}

void Stop(void*)
{
}

bool ProbesInitialized = false;

#define RO_DEFINE_PROBE(NAME) void* NAME = nullptr;
RO_PROFILE_PROBES(RO_DEFINE_PROBE)
#undef RO_DEFINE_PROBE
} // namespace Ro::Profile
