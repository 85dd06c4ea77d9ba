#include "RoControlTestAssembly.h"
#include "RoTestAssembly.h"

#include <RoRer/Internal/RoControl.h>

#define RO_CONTROL_TEST_TYPES(X) X(RoControl)

namespace
{
kAssembly assemblyStatic = kNULL;
}

namespace RoControlTestAssembly
{
kStatus Construct(kAssembly* assembly)
{
    kAssembly created = kNULL;

    if (assemblyStatic)
    {
        kCheck(kObject_Share(assemblyStatic));
        *assembly = assemblyStatic;
        return kOK;
    }

    kCheck(xkAssembly_ConstructInternal(&created, &assemblyStatic, "RoRerControlTest", kVersion_Create(1, 0, 0, 0),
                                        kVersion_Create(6, 3, 10, 10)));

    kStatus status = xkAssembly_AddDependency(created, RoTestAssembly::Construct);
#define xADD_TYPE(NAME)                                                                                          \
    if (kSuccess(status))                                                                                        \
        status = xkAssembly_AddType(created, xx##NAME##_Register, #NAME);
    RO_CONTROL_TEST_TYPES(xADD_TYPE)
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
} // namespace RoControlTestAssembly
