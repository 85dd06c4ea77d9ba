// The folder's replay list as the tool helper library gives it, and what the tool reads of a listed name.
#ifndef TBX_SURFACE_DATA_LOAD_FILE_LIST_H
#define TBX_SURFACE_DATA_LOAD_FILE_LIST_H

#include <Basis/Basis.h>
#include <RoApi/Object.h>

namespace SurfaceDataLoad
{
// The extensions replayed, in the order listed.
extern const kChar* const extensions[3];

class FileList
{
public:
    // Lists the folder's files; Count() is 0 when the list cannot be made.
    explicit FileList(const kChar* folder);

    k32s Count() const;
    // The name at the position, or "" outside the list.
    const kChar* At(k32s index) const;

private:
    Ro::Object<kArrayList> names;
};

// The number of the name's first run of digits, when a non-digit ends that run and it fits 32 bits.
bool SyncNumber(const kChar* name, k32s* number);
} // namespace SurfaceDataLoad

#endif
