/* The library object of ZuZazevo: its assembly (message and algorithm classes), built when the library is
   loaded. */
#ifndef ZUZAZEVO_LIB_H
#define ZUZAZEVO_LIB_H

#include <Basis/Basis.h>

kBeginHeader()

/* Shares the library's assembly (one reference for the caller); usable as an assembly dependency. */
kExportFx(kStatus) ZuZazevoLib_Construct(kAssembly* assembly);

kEndHeader()

#endif
