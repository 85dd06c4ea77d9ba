/*
 * The configuration objects a connected sensor owns: the setup ("Setup" with its layout); the part models
 * ("_live.job/<name>.mdl/config.xml"), the transform ("_live.tfm"), the replay settings ("Replay"), the outputs
 * ("Output"), the tool collection ("Tools") and the setup's layout ("Setup/Layout") are the model's
 * RoPartModel, RoTransform, RoReplay, RoLayout (Config/), RoOutput (Outputs/) and ViZovar (Tools/).
 *
 * The setup keeps the element it last read and writes it back unchanged, so a write reproduces what the
 * sensor sent: it keeps a copy of its element in a document of its own (the sensor's document may be
 * replaced under it). The setup reads its "Layout" into its RoLayout and writes that in the kept element's
 * place. The setup's values used by the sensor's own operations (camera windows, active area) are read from
 * and stored in the kept element.
 *
 * Accessors follow the sensor's change protocol: getters synchronise the configuration first; setters need a
 * configurable sensor (else kERROR_STATE), cache the configuration, store the value and mark the
 * configuration modified. One caller thread at a time, as for the sensor's caches.
 */
#ifndef RO_RER_RO_CONFIG_OBJECTS_H
#define RO_RER_RO_CONFIG_OBJECTS_H

#include <Basis/Data/kXml.h>
#include <RoRer/Config/RoModelTypes.h>
#include <RoRer/Config/RoPartModel.h>
#include <RoRer/Config/RoReplay.h>
#include <RoRer/Config/RoTransform.h>
#include <RoRer/Outputs/RoOutput.h>
#include <RoRer/Tools/ViZovar.h>
#include <RoRer/RoClass.h>
#include <RoRer/RoDef.h>

kBeginHeader()

typedef kObject RoSetup;

/* What every configuration object holds: its owning sensor and the element it last read (null before). */
typedef struct xRoConfigObjectClass
{
    kObjectClass base;
    kObject sensor;
    kXml xml;
    kXmlItem item;
} xRoConfigObjectClass;

typedef struct RoSetupClass
{
    xRoConfigObjectClass config;
    RoLayout layout;
} RoSetupClass;

RO_DECLARE_CLASS(RoSetup, kObject)

/* The types an assembly holding the configuration objects registers (the tool collection, the outputs, the
   transform, the layout, the part models and the replay's classes are the model's). */
#define RO_CONFIG_OBJECT_TYPES(X)                                                                                \
    X(RoSetup) RO_CONFIG_MODEL_TYPES(X)

/* Construction with the owning sensor (a RoSensor); a null allocator means the application's. On failure the
   handle stays null. */
kStatus RoSetup_Construct(RoSetup* setup, kObject sensor, kAlloc allocator);

/* "Setup": kept whole; written back into the given empty element. */
kStatus RoSetup_ReadConfig(RoSetup setup, kXml xml, kXmlItem item);
kStatus RoSetup_WriteConfig(RoSetup setup, kXml xml, kXmlItem item);

/* The setup's layout, owned by the setup ("Setup/Layout"). */
RoLayout RoSetup_Layout(RoSetup setup);

/* Values of the device node of a role ("Setup/Devices/Device" with that "role"); 0 when absent. */
k32u RoSetup_FrontCameraWidth(RoSetup setup, RoRole role);
k32u RoSetup_FrontCameraHeight(RoSetup setup, RoRole role);
k64f RoSetup_ActiveAreaWidth(RoSetup setup, RoRole role);
k64f RoSetup_ActiveAreaHeight(RoSetup setup, RoRole role);
k64f RoSetup_ActiveAreaZLimitMin(RoSetup setup, RoRole role);
/* No state test and no cache: the limits ("min", "max", read after synchronising) are checked, then the
   value stored and the configuration marked modified. kERROR_PARAMETER for a value outside them (NaN is
   outside), the reader's status when the element or a limit is missing. */
kStatus RoSetup_SetActiveAreaWidth(RoSetup setup, RoRole role, k64f value);
kStatus RoSetup_SetActiveAreaHeight(RoSetup setup, RoRole role, k64f value);
kStatus RoSetup_SetActiveAreaZ(RoSetup setup, RoRole role, k64f value);

kEndHeader()

#endif
