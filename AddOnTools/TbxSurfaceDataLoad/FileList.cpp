/*
 * Lists the replayable files of a folder and reads the number out of a file name, as in
 * "scan_012.srf", which gives 12.
 */
#include "FileList.h"

#include <Basis/Data/kString.h>
#include <TbxHelperLib/ThlFiles.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace SurfaceDataLoad
{
const kChar* const extensions[3] = {"srf.user", "srf", "sur"};

FileList::FileList(const kChar* folder) : names(ThlEnumerateFiles3(folder, extensions))
{
}

k32s FileList::Count() const
{
    return names.Get() ? (k32s)kArrayList_Count(names.Get()) : 0;
}

const kChar* FileList::At(k32s index) const
{
    if (index < 0 || index >= Count())
        return "";
    return kString_Chars(kArrayList_AsT(names.Get(), (kSize)index, kString));
}

bool SyncNumber(const kChar* name, k32s* number)
{
    const kChar* first = name;
    while (*first && !isdigit((unsigned char)*first))
        ++first;

    const kChar* end = first;
    while (isdigit((unsigned char)*end))
        ++end;
    // "scan12" is refused, because its digits run to the end of the name.
    if (first == end || *end == '\0')
        return false;

    // strtol sets errno on overflow but does not clear it; the INT_MAX test covers platforms with
    // a 64-bit long.
    errno = 0;
    const long value = strtol(first, nullptr, 10);
    if (errno == ERANGE || value > INT_MAX)
        return false;
    *number = (k32s)value;
    return true;
}
} // namespace SurfaceDataLoad
