// The sensor service's synchronous operations on the connected sensor (job, layout and output refresh, file
// reads) and what the connect shares with them: the layout rule, the model look-up, the source selection.
// Each runs under the service lock; whatever it changes of the sensor's description is published whole.
#include <RoBridge/SensorServiceDef.h>
#include <RoBridge/RoBridgeUtils.h>

#include <RoRer/RoConfigObjects.h>
#include <RoRer/RoSensorInfo.h>

#include <algorithm>
#include <vector>

namespace
{
// The layout values of the main sensor and the first `buddies` buddies.
struct Layout
{
    // Number of sensors in grid row 0, the main one included.
    k32s topRow = 0;
    // First sensor found in the top row: 0 for the main sensor, b + 1 for buddy b, -1 for none.
    // The bottom value counts the same way.
    k32s top = -1;
    k32s bot = -1;
    RoOrientation orientation = -1;

    bool operator==(const Layout&) const = default;
};

Layout LayoutOf(RoSensor sensor, kSize buddies)
{
    // Index 0 asks for the main sensor and b + 1 for buddy b. With the main sensor in row 0 and
    // two buddies in rows 1 and 0, the top count goes from 1 to 2, top stays 0 and bottom becomes
    // 1.
    RoSetup setup = RoSensor_Setup(sensor);
    Layout layout;
    k32s row = RoSetup_LayoutGridRow(setup, 0);
    layout.topRow = row == 0 ? 1 : 0;
    layout.top = row == 0 ? 0 : -1;
    // The main sensor counts as bottom in any row but 0, whereas a buddy does so only in row 1; a
    // buddy in another row changes nothing.
    layout.bot = row != 0 ? 0 : -1;
    layout.orientation = RoSetup_LayoutGridUsed(setup, 0) ? -1 : RoLayout_Orientation(RoSetup_Layout(setup));
    for (kSize b = 0; b < buddies; ++b)
    {
        k32s buddyRow = RoSetup_LayoutGridRow(setup, (RoRole)(b + 1));
        if (buddyRow == 0)
        {
            layout.topRow++;
            if (layout.top == -1)
                layout.top = (k32s)(b + 1);
        }
        else if (buddyRow == 1 && layout.bot == -1)
            layout.bot = (k32s)(b + 1);
    }
    return layout;
}

Layout StoredLayout(const SensorService* service)
{
    // The values are matched by position, so their order must follow the fields of Layout.
    return {service->sensorsTopRow, service->sensorTop, service->sensorBot, service->sensorOrientation};
}

k32s IdCount(const SensorService* service)
{
    // For the log lines: -1 tells a missing array from an empty one.
    return service->sensorIds ? (k32s)kArray1_Count(service->sensorIds) : -1;
}

const RoOutputSource recordedKinds[] = {RO_OUTPUT_SOURCE_SURFACE, RO_OUTPUT_SOURCE_PROFILE,
                                        RO_OUTPUT_SOURCE_SURFACE_INTENSITY, RO_OUTPUT_SOURCE_PROFILE_INTENSITY};

void TakeIdentity(SensorService* service, RoSensor sensor)
{
    service->sensorVersion = RoSensor_FirmwareVersion(sensor);
    RoSensor_ModelDisplayName(sensor, service->sensorModel, sizeof(service->sensorModel));
}

// body() runs under the service lock with the connected sensor; without one it is skipped. kOK unless the
// lock fails.
template <typename Body>
kStatus WithConnectedSensor(SensorService* service, Body body)
{
    // A null service is not an error here, unlike in the posting operations.
    if (!service)
        return kOK;
    kCheck(SensorService_SemaphoreWait(service));
    // The body must not call an operation that takes the lock itself, since the lock is not
    // recursive. A return inside the body only leaves the body, so the post below is still
    // reached.
    kStatus status = (service->sensor && service->sensorConnected) ? body() : kOK;
    kStatus posted = SensorService_SemaphorePost(service);
    // A failed post outranks the body's status; otherwise that status is passed on, such as a
    // failed job read.
    return kSuccess(posted) ? status : posted;
}
} // namespace

kStatus SensorService_ApplyLayout(SensorService* service)
{
    kSize buddies = RoSensor_BuddiesCount(service->sensor);
    Layout layout = LayoutOf(service->sensor, buddies);

    // The old array is released before the handle is overwritten. If the new one cannot be
    // constructed, the function returns with the layout fields unchanged.
    kDestroyRef(&service->sensorIds);
    kCheck(kArray1_Construct(&service->sensorIds, kTypeOf(k32u), buddies, kNULL));
    for (kSize b = 0; b < buddies; ++b)
    {
        // A buddy without info is stored as id 0 rather than skipped, so that index b keeps
        // meaning buddy b.
        RoSensorInfo info = RoSensor_BuddiesAt(service->sensor, (k32u)b);
        *(k32u*)kArray1_At(service->sensorIds, b) = info ? RoSensorInfo_Id(info) : 0;
    }
    service->sensorsTopRow = layout.topRow;
    service->sensorTop = layout.top;
    service->sensorBot = layout.bot;
    service->sensorOrientation = layout.orientation;
    return kOK;
}

void SensorService_LookupModel(SensorService* service)
{
    RoSensor sensor = service->sensor;
    RoSystem lookup = kNULL;

    RoSensor_UpdateDiscoveryInfo(sensor, kNULL);
    if (!kSuccess(RoSystem_Construct(&lookup, kNULL)))
    {
        // Without a look-up system the connected sensor itself is asked, as it is when neither
        // search finds anything.
        TakeIdentity(service, sensor);
        return;
    }

    kChar address[256] = "";
    kIpAddress_Format(service->sensorIp, address, sizeof(address));
    kLogf("FindSensorByIpAddress: %s", address);
    RoSensor found = kNULL;
    // Success alone is not enough: the handle must be set too, or the search by id gets its turn.
    if (kSuccess(RoSystem_FindSensorByIpAddress(lookup, &service->sensorIp, &found)) && found)
    {
        TakeIdentity(service, found);
        kLogf("FindSensorByIpAddress: sensor found: %s Model: %s", address, service->sensorModel);
    }
    else if (kSuccess(RoSystem_FindSensorById(lookup, service->sensorId, &found)) && found)
    {
        TakeIdentity(service, found);
        kLogf("FindSensorById: sensor found: %d Model: %s", (int)service->sensorId, service->sensorModel);
    }
    else
    {
        kLogf("FindSensor: sensor not found: %d-%s", (int)service->sensorId, address);
        TakeIdentity(service, sensor);
    }
    // The version and model were copied into the record before this, and the sensor found is not
    // used afterwards.
    RoDestroy(lookup);
}

kBool SensorService_SelectOfferedSources(RoSensor sensor)
{
    RoEthernet ethernet = RoOutput_Ethernet(RoSensor_Output(sensor));
    kBool added = kFALSE;

    // Ids already selected are not added again: the sensor keeps a selected id as often as it is added.
    for (RoOutputSource kind : recordedKinds)
    {
        // With ids 0 and 1 offered and 0 selected, only 1 is added and the result is true; a
        // second call finds both selected and returns false, which spares its caller a write.
        std::vector<k32u> selected;
        for (kSize i = 0; i < RoEthernet_SourceCount(ethernet, kind); ++i)
            selected.push_back(RoEthernet_SourceAt(ethernet, kind, i));
        for (kSize i = 0; i < RoEthernet_OptionCount(ethernet, kind); ++i)
        {
            k32u id = RoEthernet_OptionAt(ethernet, kind, i);
            if (std::find(selected.begin(), selected.end(), id) != selected.end())
                continue;
            if (kSuccess(RoEthernet_AddSource(ethernet, kind, (k32s)id)))
            {
                // Remembered at once, so an id offered twice is still added only once. A failed
                // add is neither remembered nor reported.
                selected.push_back(id);
                added = kTRUE;
            }
        }
    }
    return added;
}

kStatus SensorService_ReadSensorFile(SensorService* service, const kChar* fileName, kByte** data, kSize* size)
{
    if (!service || !data || !size)
        return kERROR;
    RoSensor sensor = service->sensor;
    // Returns before the outputs are written: DownloadJob passes in its current buffer and
    // compares the pointer afterwards to see whether it was replaced.
    if (!sensor || !RoSensor_IsNormal(sensor) || !RoSensor_IsReadable(sensor))
        return kERROR_STATE;
    if (!kSuccess(RoControl_ReadFile(RoSensor_Control(sensor), fileName, data, size, kObject_Alloc(sensor))))
    {
        *data = kNULL;
        *size = 0;
        return kERROR;
    }
    return kOK;
}

kStatus SensorService_ReadSensorJob(SensorService* service)
{
    return WithConnectedSensor(service, [&] {
        kByte* job = kNULL;
        kSize size = 0;
        kStatus status = SensorService_ReadSensorFile(service, "_live.job", &job, &size);
        if (kSuccess(status))
            kLogf("Job file retrieved.");
        else
        {
            RoBridgeLog("RoSensor_ReadFile failed:%d\n", status);
            kLogf("Failed to download _live.job file");
        }
        // The size decides, not the status: a failed or empty read keeps the previous job, and
        // only a read with content replaces and publishes it.
        if (size != 0)
        {
            kAlloc_Free(kAlloc_App(), service->liveJob);
            service->liveJob = job;
            service->liveJobSize = size;
            SensorService_PublishSnapshot(service);
        }
        else
            kAlloc_Free(kAlloc_App(), job);
        return status;
    });
}

kStatus SensorService_GetLayout(SensorService* service)
{
    return WithConnectedSensor(service, [&] {
        // Refreshed first, so the buddies and grid rows read below are the sensor's present ones.
        RoSensor_Refresh(service->sensor);
        kLogf("GetLayout: Start: sid: %d, arr: %d, toprow: %d, top: %d, bot: %d", (int)service->sensorId,
              (int)IdCount(service), (int)service->sensorsTopRow, (int)service->sensorTop, (int)service->sensorBot);

        kSize previous = service->sensorIds ? kArray1_Count(service->sensorIds) : 0;
        kSize count = RoSensor_BuddiesCount(service->sensor);
        kBool refill = count != previous;
        // The comparison matters only when the counts are equal, since a differing count has
        // already asked for the refill. It catches buddies that changed rows while their number
        // stayed the same.
        if (count > 0 && !(LayoutOf(service->sensor, previous) == StoredLayout(service)))
            refill = kTRUE;
        kLogf("GetLayout: Refill2: %d, count: %d", (int)refill, (int)count);

        if (refill)
        {
            // Needed for a count of 0, when ApplyLayout, which would drop the old ids itself, is
            // not called.
            kDestroyRef(&service->sensorIds);
            if (count > 0)
                SensorService_ApplyLayout(service);
            SensorService_PublishSnapshot(service);
            kLogf("GetLayout: End: sid: %d, arr: %d, toprow: %d, top: %d, bot: %d", (int)service->sensorId,
                  (int)IdCount(service), (int)service->sensorsTopRow, (int)service->sensorTop,
                  (int)service->sensorBot);
        }
        return kOK;
    });
}

kStatus SensorService_EnableOutputs(SensorService* service)
{
    return WithConnectedSensor(service, [&] {
        RoSensor sensor = service->sensor;
        // The selection is compared with the configuration read here, and it is written back only
        // when a source was added.
        RoSensor_ReadConfig(sensor);
        RoSensor_SyncConfig(sensor);
        if (SensorService_SelectOfferedSources(sensor))
        {
            RoSensor_SetConfigModified(sensor);
            RoSensor_WriteConfig(sensor);
        }
        // An empty model name marks a model not yet known, so the look-up is tried again here and
        // the result published for the frames.
        if (service->sensorModel[0] == 0)
        {
            SensorService_LookupModel(service);
            SensorService_PublishSnapshot(service);
        }
        return kOK;
    });
}

kStatus onHealth(kPointer, kObject, RoDataSet health)
{
    // The handler has to release each set it receives, or the sets would pile up with every health
    // message.
    kObject_Destroy(health);
    return kOK;
}
