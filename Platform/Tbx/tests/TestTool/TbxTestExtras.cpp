/*
 * Registers two value types derived from kValue, one sized as k32s and one as k64f, and reserves
 * the tool class's static data; each function returns its platform call's status, so a failure
 * reaches the caller.
 */
#include "TbxTestExtras.h"

namespace
{
kType xxTbxTestValueA_type = kNULL;
kType xxTbxTestValueB_type = kNULL;
} // namespace

kStatus xxTbxTestValueA_Register(kAssembly assembly, const kChar*)
{
    return xkAssembly_AddValue(assembly, &xxTbxTestValueA_type, "TbxTestValueA", xxkValue_type, "kValue", sizeof(k32s),
                               kTYPE_FLAGS_VALUE);
}

kStatus xxTbxTestValueB_Register(kAssembly assembly, const kChar*)
{
    return xkAssembly_AddValue(assembly, &xxTbxTestValueB_type, "TbxTestValueB", xxkValue_type, "kValue", sizeof(k64f),
                               kTYPE_FLAGS_VALUE);
}

kStatus TbxTestTool_Setup(kType type)
{
    return xkType_AddStatic(type, 16, kNULL, kNULL);
}
