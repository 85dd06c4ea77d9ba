// Whole files, file lists, the log, user storage and jobs on the sensor's file store.
#include <RoRer/Internal/RoControl.h>
#include <RoRer/Internal/RoControlExchange.h>

using namespace RoControlExchange;

namespace
{
// Empties the caller's list as a list of kText64 names, then fills it from a reply of u32 count and count
// 64-character fields. Each name is read before it is appended, so a list cut short keeps the names read.
template <class Write>
kStatus ReadNames(RoControl control, const Command& command, kArrayList list, Write&& write)
{
    kCheck(CheckCompatible(control, command));
    if (!list)
        return kERROR_PARAMETER;
    kCheck(kArrayList_Allocate(list, kTypeOf(kText64), 0));

    return Run(control, command, write, [&](kSerializer s) {
        k32u count = 0;

        kCheck(kSerializer_Read32u(s, &count));
        for (k32u i = 0; i < count; ++i)
        {
            kText64 name;

            kCheck(kSerializer_ReadCharArray(s, name, sizeof(name)));
            name[sizeof(name) - 1] = 0; // a field without a terminator stays within its item
            kCheck(kArrayList_Add(list, name));
        }
        return kOK;
    });
}

// Reads a 64-character job name into the caller's buffer; a copy that does not fit fails.
kStatus ReadJobName(kSerializer serializer, kChar* fileName, kSize capacity)
{
    ReceivedText name;

    kCheck(ReadText(serializer, name));
    return kStrCopy(fileName, capacity, name);
}
} // namespace

kStatus RoControl_ReadFile(RoControl control, const kChar* fileName, kByte** data, kSize* size, kAlloc allocator)
{
    return ReadBuffer(
        control, ReadFile, [&](kSerializer s) { return WriteText(s, fileName, TextField); }, data, size, allocator);
}

kStatus RoControl_WriteFile(RoControl control, const kChar* fileName, const void* data, kSize size)
{
    if (!data && size > 0)
        return kERROR_PARAMETER;

    return Run(
        control, WriteFile,
        [&](kSerializer s) {
            kCheck(WriteText(s, fileName, TextField));
            return WriteSizedBytes(s, data, size);
        },
        NoResults);
}

kStatus RoControl_DeleteFile(RoControl control, const kChar* fileName)
{
    return Run(
        control, DeleteFile, [&](kSerializer s) { return WriteText(s, fileName, TextField); }, NoResults);
}

kStatus RoControl_CopyFile(RoControl control, const kChar* source, const kChar* destination)
{
    return Run(
        control, CopyFile,
        [&](kSerializer s) {
            kCheck(WriteText(s, source, TextField));
            return WriteText(s, destination, TextField);
        },
        NoResults);
}

kStatus RoControl_ReadFileList(RoControl control, kArrayList files, const kChar* extensionFilter)
{
    return ReadNames(control, ReadFileList, files,
                     [&](kSerializer s) { return WriteText(s, extensionFilter, TextField); });
}

kStatus RoControl_ListDirectory(RoControl control, const kChar* extension, const kChar* root, kBool isRecursive,
                                kArrayList fileList)
{
    return ReadNames(control, ListDirectory, fileList, [&](kSerializer s) {
        kCheck(WriteText(s, extension, TextField));
        kCheck(WriteText(s, root, TextField));
        return kSerializer_Write8u(s, (k8u)isRecursive);
    });
}

kStatus RoControl_ClearLog(RoControl control)
{
    return Send(control, ClearLog, NoArguments);
}

kStatus RoControl_GetUserStorageUsed(RoControl control, k64u* spaceUsed)
{
    return ReadOne(control, GetUserStorageUsed, spaceUsed, kSerializer_Read64u);
}

kStatus RoControl_GetUserStorageFree(RoControl control, k64u* spaceAvailable)
{
    return ReadOne(control, GetUserStorageFree, spaceAvailable, kSerializer_Read64u);
}

kStatus RoControl_GetDefaultJob(RoControl control, kChar* fileName, kSize capacity)
{
    if (!fileName)
        return kERROR_PARAMETER;
    return Run(control, GetDefaultJob, NoArguments,
               [&](kSerializer s) { return ReadJobName(s, fileName, capacity); });
}

kStatus RoControl_SetDefaultJob(RoControl control, const kChar* fileName)
{
    return Run(
        control, SetDefaultJob, [&](kSerializer s) { return WriteText(s, fileName, TextField); }, NoResults);
}

kStatus RoControl_GetLoadedJob(RoControl control, kChar* fileName, kSize capacity, kBool* isModified)
{
    k8u modified = 0;

    if (!fileName || !isModified)
        return kERROR_PARAMETER;
    kCheck(Run(control, GetLoadedJob, NoArguments, [&](kSerializer s) {
        kCheck(ReadJobName(s, fileName, capacity));
        return kSerializer_Read8u(s, &modified);
    }));
    *isModified = modified;
    return kOK;
}
