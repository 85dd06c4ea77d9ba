/* Types of an assembly that holds more than its tool class, for the skeleton's assembly steps. */
#ifndef TBX_TEST_EXTRAS_H
#define TBX_TEST_EXTRAS_H

#include <Basis/Basis.h>

kBeginHeader()

kStatus xxTbxTestValueA_Register(kAssembly assembly, const kChar* name);
kStatus xxTbxTestValueB_Register(kAssembly assembly, const kChar* name);
/* Gives the tool class 16 bytes of static data before its overrides are bound. */
kStatus TbxTestTool_Setup(kType type);

kEndHeader()

#define TBX_TEST_EXTRA_TYPES(X) X(TbxTestValueA) X(TbxTestValueB)

#endif
