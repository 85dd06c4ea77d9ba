/* Dynamic libraries: load a shared library and find its functions. */
#ifndef BASIS_K_DYNAMIC_LIB_H
#define BASIS_K_DYNAMIC_LIB_H

#include <Basis/BasisRecords.h>

kBeginHeader()

typedef kObject kDynamicLib;

extern kExportData(kType) xxkDynamicLib_type;

/* Loads the library (resolving all its symbols now); kERROR_NOT_FOUND when it cannot be loaded. The
   library stays loaded until the object is destroyed. */
kExportFx(kStatus) kDynamicLib_Construct(kDynamicLib* library, const kChar* path, kAlloc allocator);
/* kERROR_NOT_FOUND when the library exports no such symbol; the function is then null. */
kExportFx(kStatus) kDynamicLib_FindFunction(kDynamicLib library, const kChar* name, kFunction* function);

kEndHeader()

#endif
