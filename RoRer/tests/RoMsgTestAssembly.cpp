#include "RoMsgTestAssembly.h"
#include "RoTestAssembly.h"

namespace RoMsgTestAssembly
{
kStatus Construct(kAssembly* assembly)
{
    kAssembly created = kNULL;

    if (xxAxTools_TbxArchive_assembly)
    {
        kCheck(kObject_Share(xxAxTools_TbxArchive_assembly));
        *assembly = xxAxTools_TbxArchive_assembly;
        return kOK;
    }

    kCheck(xkAssembly_ConstructInternal(&created, &xxAxTools_TbxArchive_assembly, "RoRerMsgTest",
                                        kVersion_Create(1, 0, 0, 0), kVersion_Create(6, 3, 10, 10)));

    kStatus status = xkAssembly_AddDependency(created, RoTestAssembly::Construct);
#define xADD_TYPE(NAME)                                                                                          \
    if (kSuccess(status))                                                                                        \
        status = xkAssembly_AddType(created, xx##NAME##_Register, #NAME);
    RO_MESSAGE_TYPES(xADD_TYPE)
    RO_DISCOVERY_TYPES(xADD_TYPE)
#undef xADD_TYPE
    if (kSuccess(status))
        status = xkAssembly_Finalize(created);

    if (!kSuccess(status))
    {
        xkAssembly_VRelease(created);
        return status;
    }
    *assembly = created;
    return kOK;
}
} // namespace RoMsgTestAssembly
