// The sensor's file list and directory listing caches. The listing cache remembers the filter, path and
// recursion it was read with: a call with other arguments reads anew, so one listing never answers for
// another (a part-model listing would otherwise hide every other file, and a full listing would add
// models that do not exist).
#include <RoRer/RoSensor.h>

namespace
{
RoSensorClass* SensorOf(RoSensor sensor)
{
    return kCast(RoSensor, sensor);
}

// The name at an index of a list of kText64, bounded to the caller's capacity.
kStatus NameAt(kArrayList list, kSize index, kChar* name, kSize capacity)
{
    if (index >= kArrayList_Count(list))
        return kERROR_PARAMETER;
    return kStrCopy(name, capacity, (const kChar*)kArrayList_At(list, index));
}

bool SameText(const kChar* cached, const kChar* asked)
{
    return kStrEquals(cached, asked ? asked : "");
}
} // namespace

kStatus RoSensor_CacheFileList(RoSensor sensor)
{
    RoSensorClass* obj = SensorOf(sensor);

    if (obj->fileListValid)
        return kOK;
    kCheck(RoSensor_ReadFileList(sensor));
    obj->fileListValid = kTRUE;
    return kOK;
}

kStatus RoSensor_ReadFileList(RoSensor sensor)
{
    if (!RoSensor_IsReadable(sensor))
        return kERROR_STATE;
    return RoControl_ReadFileList(SensorOf(sensor)->control, SensorOf(sensor)->fileList, kNULL);
}

kBool RoSensor_FileListValid(RoSensor sensor)
{
    return SensorOf(sensor)->fileListValid;
}

kSize RoSensor_FileCount(RoSensor sensor)
{
    return kSuccess(RoSensor_CacheFileList(sensor)) ? kArrayList_Count(SensorOf(sensor)->fileList) : 0;
}

kStatus RoSensor_FileNameAt(RoSensor sensor, kSize index, kChar* name, kSize capacity)
{
    kCheck(RoSensor_CacheFileList(sensor));
    return NameAt(SensorOf(sensor)->fileList, index, name, capacity);
}

kStatus RoSensor_CacheDirectoryList(RoSensor sensor, const kChar* extensionFilter, const kChar* path,
                                    kBool isRecursive)
{
    RoSensorClass* obj = SensorOf(sensor);

    if (obj->isDirectoryListValid && SameText(obj->directoryListFilter, extensionFilter) &&
        SameText(obj->directoryListPath, path) && obj->directoryListRecursive == isRecursive)
        return kOK;

    obj->isDirectoryListValid = kFALSE;
    kCheck(RoSensor_ListDirectory(sensor, extensionFilter, path, isRecursive, obj->directoryList));
    // Arguments that do not fit their field are never taken for a cached listing's.
    kStatus filter = kStrCopy(obj->directoryListFilter, sizeof(obj->directoryListFilter),
                              extensionFilter ? extensionFilter : "");
    kStatus root = kStrCopy(obj->directoryListPath, sizeof(obj->directoryListPath), path ? path : "");
    obj->directoryListRecursive = isRecursive;
    obj->isDirectoryListValid = (filter == kOK && root == kOK) ? kTRUE : kFALSE;
    return kOK;
}

kStatus RoSensor_ListDirectory(RoSensor sensor, const kChar* extension, const kChar* root, kBool isRecursive,
                               kArrayList list)
{
    if (!RoSensor_IsReadable(sensor))
        return kERROR_STATE;
    return RoControl_ListDirectory(SensorOf(sensor)->control, extension, root, isRecursive, list);
}

kBool RoSensor_DirectoryListValid(RoSensor sensor)
{
    return SensorOf(sensor)->isDirectoryListValid;
}

kSize RoSensor_DirectoryFileCount(RoSensor sensor, const kChar* extensionFilter, const kChar* path, kBool isRecursive)
{
    kStatus status = RoSensor_CacheDirectoryList(sensor, extensionFilter, path, isRecursive);

    return kSuccess(status) ? kArrayList_Count(SensorOf(sensor)->directoryList) : (kSize)status;
}

kStatus RoSensor_DirectoryFileNameAt(RoSensor sensor, const kChar* extensionFilter, const kChar* path,
                                     kBool isRecursive, kSize index, kChar* name, kSize capacity)
{
    kCheck(RoSensor_CacheDirectoryList(sensor, extensionFilter, path, isRecursive));
    return NameAt(SensorOf(sensor)->directoryList, index, name, capacity);
}
