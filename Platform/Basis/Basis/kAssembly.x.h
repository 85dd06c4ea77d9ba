/* Internal access to assemblies. */
#ifndef BASIS_K_ASSEMBLY_X_H
#define BASIS_K_ASSEMBLY_X_H

/* Defines the verifying cast through which the assembly accessors reach their class record. */
#define xkASSEMBLY_X_PATH "../../../Platform/Basis/Basis/kAssembly.x"

kBeginHeader()

kDeclareCastFx(kAssembly, kAssemblyClass, xkASSEMBLY_X_PATH)

kEndHeader()

#endif
