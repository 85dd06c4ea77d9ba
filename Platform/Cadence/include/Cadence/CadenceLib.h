/* The Cadence platform library object and its assembly. */
#ifndef CADENCE_LIB_H
#define CADENCE_LIB_H

#include <Basis/Basis.h>

kBeginHeader()

typedef kObject CadenceLib;

extern kExportData(kType) xxCadenceLib_type;

/* Constructs the library object from the allocator (null: the application allocator). While it lives,
   the library's assembly ("kCadence") and its types stay registered. Destroy it with kObject_Destroy. */
kExportFx(kStatus) CadenceLib_Construct(CadenceLib* library, kAlloc allocator);

kEndHeader()

#endif
