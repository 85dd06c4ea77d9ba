// The configuration write of the SDK with a file transfer bounded by 3 s instead of the SDK's 300 s.
#include <RoBridge/SensorService.h>

#include <RoRer/Internal/RoControlExchange.h>
#include <RoRer/Internal/RoSensorCaches.h>
#include <RoRer/RoSensorConfig.h>

namespace
{
// Reuses the id and checked values of WriteFile and replaces just the time limit, given in
// microseconds: 3000000 is 3 s.
constexpr RoControlExchange::Command WriteFileShort{RoControlExchange::WriteFile.id, 3000000,
                                                    RoControlExchange::WriteFile.checked};
} // namespace

kStatus RoControl_WriteFileEx(RoControl control, const kChar* fileName, const void* data, kSize size)
{
    using namespace RoControlExchange;
    // A refused pointer and size pair returns here, before Run is called.
    kCheck(CheckSizedBytes(data, size));
    return Run(
        control, WriteFileShort,
        [&](kSerializer s) {
            kCheck(WriteText(s, fileName, TextField));
            return WriteSizedBytes(s, data, size);
        },
        NoResults);
}

kStatus RoSensor_SetLiveConfigEx(RoSensor sensor, kXml xml)
{
    return RoSensorCaches::SaveWith(sensor, "_live.cfg", xml, RoControl_WriteFileEx);
}

kStatus RoSensor_WriteConfigEx(RoSensor sensor)
{
    // The writer is handed down as a function: this call passes RoSensor_SetLiveConfigEx, which in
    // turn passes RoControl_WriteFileEx, and that is where the short limit applies.
    return xRoSensor_WriteConfigWith(sensor, RoSensor_SetLiveConfigEx);
}
