// Object files: one stored object of the kdat6 form in a file.
#include <Basis/Io/kDat6Serializer.h>
#include <Basis/Io/kFile.h>

namespace
{
// Runs the operation with a kdat6 serializer on the opened file, then closes both; the first failure counts.
template <typename Operation>
kStatus WithSerializer(const kChar* path, kFileMode mode, Operation operation)
{
    kFile file = kNULL;
    kSerializer serializer = kNULL;

    kCheck(kFile_Construct(&file, path, mode, kNULL));
    kStatus status = kDat6Serializer_Construct(&serializer, file, kNULL);
    if (kSuccess(status))
        status = operation(serializer);

    kStatus disposed = serializer ? kObject_Destroy(serializer) : kOK;
    kStatus closed = kObject_Destroy(file);
    if (!kSuccess(status))
        return status;
    return kSuccess(disposed) ? closed : disposed;
}
} // namespace

kStatus kDat6Serializer_SaveCompressed(kObject object, const kChar* path, k32s, k32s)
{
    if (!object)
        return kERROR_PARAMETER;

    return WithSerializer(path, kFILE_MODE_WRITE, [&](kSerializer serializer) {
        kCheck(kSerializer_WriteObject(serializer, object));
        return kSerializer_Flush(serializer);
    });
}

kStatus kLoad6(kObject* object, const kChar* path, kAlloc allocator)
{
    kObject loaded = kNULL;

    if (!object)
        return kERROR_PARAMETER;

    kStatus status = WithSerializer(path, kFILE_MODE_READ,
                                    [&](kSerializer serializer) { return kSerializer_ReadObject(serializer, &loaded, allocator); });
    if (!kSuccess(status))
    {
        kDisposeRef(&loaded);
        return status;
    }
    *object = loaded;
    return kOK;
}
