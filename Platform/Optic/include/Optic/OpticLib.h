/* The library object of Optic: its assembly, built when the library is loaded. */
#ifndef OPTIC_LIB_H
#define OPTIC_LIB_H

#include <Basis/kApi.h>

kBeginHeader()

/* Shares the library's assembly (one reference for the caller); usable as an assembly dependency. */
kExportFx(kStatus) OpticLib_Construct(kAssembly* assembly);

kEndHeader()

#endif
