/* The library object of Optic: its assembly, built when the library is loaded. */
#ifndef OPTIC_LIB_H
#define OPTIC_LIB_H

#include <Basis/Basis.h>

kBeginHeader()

/* Shares the library's assembly (one reference for the caller); usable as an assembly dependency. */
kExportFx(kStatus) OpticLib_Construct(kAssembly* assembly);

/* Builds a library's assembly at load time: constructs the assembly (version 1.0.0.0, platform 6.3.10.10)
   into *assembly, adds the dependency and the one registration function, and finalises it. On failure the
   half-built assembly is released and the status returned. The vision libraries build theirs with it. */
kExportFx(kStatus) xOpticLib_BuildAssembly(kAssembly* assembly, const kChar* name, kAssemblyConstructFx dependency,
                                           kAssemblyRegisterFx registerTypes);

kEndHeader()

#endif
