// The sensor's geometric calibration, fetched from its file "GeoCal.xml".
#include <RoRer/RoSensor.h>

namespace
{
const kChar* const geoCalFile = "GeoCal.xml";
}

kStatus RoSensor_GeoCal(RoSensor sensor, RoGeoCal* geoCal)
{
    kAlloc alloc = kObject_Alloc(sensor);
    kByte* data = kNULL;
    kSize size = 0;
    kXml xml = kNULL;

    *geoCal = kNULL;
    // A sensor without a readable calibration file has no calibration: not an error.
    if (!kSuccess(RoControl_ReadFile(kCast(RoSensor, sensor)->control, geoCalFile, &data, &size, alloc)))
        return kOK;

    kStatus status = kXml_LoadBytes(&xml, data, size, kNULL);
    if (kSuccess(status))
        status = RoGeoCal_Construct(geoCal, xml, kNULL);
    kAlloc_Free(alloc, data);
    kObject_Destroy(xml);
    return status;
}
