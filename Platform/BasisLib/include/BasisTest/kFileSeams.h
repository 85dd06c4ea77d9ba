/* Test seams of the file layer. */
#ifndef BASIS_TEST_K_FILE_SEAMS_H
#define BASIS_TEST_K_FILE_SEAMS_H

#include <Basis/BasisDef.h>

kBeginHeader()

/* Makes kDirectory_Application report this folder (null: the running program's folder again). */
kExportFx(kStatus) BasisTest_SetApplicationDirectory(const kChar* directory);

kEndHeader()

#endif
