// Profiling probes. This platform measures nothing: the operations do nothing and the probe handles stay
// null, so code that brackets a step with Start and Stop costs no more than the calls.
#ifndef RO_API_PROFILE_H
#define RO_API_PROFILE_H

#include <RoApi/RoApiDef.h>

// One probe handle per measured step of the configuration tree and its XML reader.
#define RO_PROFILE_PROBES(X)                                                                                 \
    X(DynamicContainerBase_Register)                                                                         \
    X(DynamicContainerBase_Register_FindId)                                                                  \
    X(DynamicContainerBase_Register_FindId_Any)                                                              \
    X(DynamicContainerBase_Register_FindId_Specific)                                                         \
    X(DynamicContainer_Create_Add)                                                                           \
    X(DynamicContainer_Create_FindFactory)                                                                   \
    X(DynamicContainer_Create_UseFactory)                                                                    \
    X(xmlSerializer_create)                                                                                  \
    X(xmlSerializer_deserialize)                                                                             \
    X(xmlSerializer_readChildren)

namespace Ro::Profile
{
RoApiExport void InitProbes(void* probes);
RoApiExport void FreeProbes();
RoApiExport void ResetProbes(void* probes);
RoApiExport void Start(void* probe);
RoApiExport void Stop(void* probe);

extern RoApiExport bool ProbesInitialized;

#define RO_DECLARE_PROBE(NAME) extern RoApiExport void* NAME;
RO_PROFILE_PROBES(RO_DECLARE_PROBE)
#undef RO_DECLARE_PROBE

// Brackets a step with a probe: started on construction, stopped when the scope ends, also by an exception.
class ProbeScope
{
public:
    explicit ProbeScope(void* probe) : probe(probe)
    {
        Start(probe);
    }

    ~ProbeScope()
    {
        Stop(probe);
    }

    ProbeScope(const ProbeScope&) = delete;
    ProbeScope& operator=(const ProbeScope&) = delete;

private:
    void* probe;
};
} // namespace Ro::Profile

#endif
