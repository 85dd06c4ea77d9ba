/*
 * The configuration objects a connected sensor owns are the model's: the setup ("Setup", with its layout,
 * devices and sub-elements), the part models ("_live.job/<name>.mdl/config.xml"), the transform ("_live.tfm"),
 * the replay settings ("Replay") (Config/), the outputs ("Output", Outputs/) and the tool collection ("Tools",
 * Tools/). This header gathers them for the sensor.
 */
#ifndef RO_RER_RO_CONFIG_OBJECTS_H
#define RO_RER_RO_CONFIG_OBJECTS_H

#include <RoRer/Config/RoModelTypes.h>
#include <RoRer/Config/RoPartModel.h>
#include <RoRer/Config/RoReplay.h>
#include <RoRer/Config/RoSetup.h>
#include <RoRer/Config/RoTransform.h>
#include <RoRer/Outputs/RoOutput.h>
#include <RoRer/Tools/ViZovar.h>

/* The types an assembly holding the configuration objects registers: the model's. */
#define RO_CONFIG_OBJECT_TYPES(X) RO_CONFIG_MODEL_TYPES(X)

#endif
