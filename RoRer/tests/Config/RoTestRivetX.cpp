#include "RoTestRivetX.h"

kType xxRoTestRivetX_type = kNULL;

// Registered with no operations of its own: it inherits the X measurement's.
kStatus xxRoTestRivetX_Register(kAssembly assembly, const kChar*)
{
    return xRoClass_Register(assembly, &xxRoTestRivetX_type, "RoTestRivetX", xxRoTestRivetX_Base(),
                             xxRoTestRivetX_BaseName(), sizeof(RoTestRivetXClass), kNULL, 0, kNULL, 0);
}
