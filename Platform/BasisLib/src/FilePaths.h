// Internal helpers of the file layer: native paths and the status of a failed system call.
#ifndef BASIS_LIB_FILE_PATHS_H
#define BASIS_LIB_FILE_PATHS_H

#include <Basis/Basis.h>

#include <string>

namespace BasisLib
{
// The file-system path of a platform path (drive letters mapped, "\" as "/").
std::string NativePath(const kChar* path);
// The status for an errno value.
kStatus StatusOfErrno(int error);
// Copies text into a buffer of the capacity; kERROR_INCOMPLETE (text cut) when it does not fit.
kStatus CopyOut(const std::string& text, kChar* buffer, kSize capacity);
} // namespace BasisLib

#endif
