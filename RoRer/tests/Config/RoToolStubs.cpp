/*
 * Expands one macro over the stub list to define, for each class, its type variable, its init
 * function and its registration. The type starts null and is handed to the registration by
 * address, so a class must be registered before a tool of it is constructed.
 */
#include "RoToolStubs.h"

// For RoProfileLine this defines xxRoProfileLine_type, xxRoProfileLine_Register and
// RoProfileLine_StubInit, which calls RoProfileTool_Init with type id 7.
#define xRO_TOOL_STUB_DEFINE(CLASS, FAMILY, TYPE_ID)                                                      \
    kType xx##CLASS##_type = kNULL;                                                                       \
    static kStatus CLASS##_StubInit(RoTool tool, kType type, RoSensor sensor, kAlloc alloc)               \
    {                                                                                                     \
        return FAMILY##_Init(tool, type, (RoToolType)TYPE_ID, sensor, alloc);                               \
    }                                                                                                     \
    kStatus xx##CLASS##_Register(kAssembly assembly, const kChar*)                                        \
    {                                                                                                     \
        const xRoMethod methods[] = {{RO_TOOL_SLOT_INIT, (kFunction)CLASS##_StubInit, "VInit"}};         \
        return xRoClass_Register(assembly, &xx##CLASS##_type, #CLASS, xx##CLASS##_Base(),                 \
                                 xx##CLASS##_BaseName(), sizeof(CLASS##Class), kNULL, 0, methods,         \
                                 kCountOf(methods));                                                      \
    }
RO_TOOL_STUBS(xRO_TOOL_STUB_DEFINE)
