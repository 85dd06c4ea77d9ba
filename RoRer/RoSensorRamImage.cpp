// Writing an image into the sensor's RAM image, with the active area optionally fitted to the image first.
#include <RoRer/RoSensor.h>

#include <Basis/Data/kImage.h>
#include <Basis/Io/kFile.h>

namespace
{
const k64f fitStep = 0.05; // active-area units the fitting takes off per pass

// Fits the role's active area so that the front camera window the sensor derives from it is no larger than
// width x height pixels. Every getter synchronises the configuration, so each read after a change writes it
// and reads back the window the sensor made of it.
kStatus FitActiveArea(RoSensor sensor, RoRole role, kSize width, kSize height)
{
    RoSetup setup = RoSensor_Setup(sensor);

    k64f xRes = RoSetup_FrontCameraWidth(setup, role) / RoSetup_ActiveAreaWidth(setup, role);
    k64f yRes = RoSetup_FrontCameraHeight(setup, role) / RoSetup_ActiveAreaHeight(setup, role);
    kCheck(RoSetup_SetActiveAreaHeight(setup, role, (k64f)height / yRes));
    kCheck(RoSetup_SetActiveAreaWidth(setup, role, (k64f)width / xRes));
    kCheck(RoSensor_Flush(sensor));

    // The setters refuse a value below the element's minimum, which ends both loops.
    while (RoSetup_FrontCameraWidth(setup, role) > width)
        kCheck(RoSetup_SetActiveAreaWidth(setup, role, RoSetup_ActiveAreaWidth(setup, role) - fitStep));
    while (RoSetup_FrontCameraHeight(setup, role) > height)
        kCheck(RoSetup_SetActiveAreaHeight(setup, role, RoSetup_ActiveAreaHeight(setup, role) - fitStep));
    kCheck(RoSetup_SetActiveAreaZ(setup, role, RoSetup_ActiveAreaZLimitMin(setup, role)));

    kCheck(RoSensor_Start(sensor));
    return RoSensor_Stop(sensor);
}
} // namespace

kStatus RoSensor_WriteRamImage(RoSensor sensor, RoRole role, kBool resizeActiveArea, kSize cameraIndex,
                               kSize stateIndex, kSize frameIndex, const kChar* imagePath)
{
    kImage image = kNULL;

    if (!RoSensor_IsConfigurable(sensor) || !kFile_Exists(imagePath))
        return kERROR_STATE;
    kCheck(kImage_Import(&image, imagePath, kObject_Alloc(sensor)));

    kStatus status = resizeActiveArea
                         ? FitActiveArea(sensor, role, kImage_Width(image), kImage_Height(image))
                         : kOK;
    if (kSuccess(status))
        status = RoControl_WriteRamImage(kCast(RoSensor, sensor)->control, role, cameraIndex, stateIndex,
                                         frameIndex, image);
    kObject_Destroy(image);
    return status;
}
