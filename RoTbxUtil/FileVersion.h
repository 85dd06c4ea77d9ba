// The fixed file version of a Windows executable or library (its version resource), read from the file.
#ifndef RO_TBX_UTIL_FILE_VERSION_H
#define RO_TBX_UTIL_FILE_VERSION_H

#include <optional>
#include <string>

namespace RoTbxUtil
{
// "a.b.c.d" from the file version of the resource; nothing when the file cannot be read, is no
// PE file or carries no version resource.
std::optional<std::string> FileVersion(const std::string& path);
} // namespace RoTbxUtil

#endif
