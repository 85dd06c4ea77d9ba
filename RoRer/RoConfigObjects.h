/*
 * The configuration objects a connected sensor owns: the part models ("_live.job/<name>.mdl/config.xml"); the
 * setup ("Setup"), the transform ("_live.tfm"), the replay settings ("Replay"), the outputs ("Output") and the
 * tool collection ("Tools") are the model's RoSetup, RoTransform, RoReplay (Config/), RoOutput (Outputs/) and
 * ViZovar (Tools/).
 *
 * A part model keeps the element it last read and writes it back unchanged, so a write reproduces what the
 * sensor sent; it takes over the document it is given.
 *
 * Accessors follow the sensor's change protocol: getters synchronise the configuration first; setters need a
 * configurable sensor (else kERROR_STATE), cache the configuration, store the value and mark the
 * configuration modified. One caller thread at a time, as for the sensor's caches.
 */
#ifndef RO_RER_RO_CONFIG_OBJECTS_H
#define RO_RER_RO_CONFIG_OBJECTS_H

#include <Basis/Data/kXml.h>
#include <RoRer/Config/RoModelTypes.h>
#include <RoRer/Config/RoReplay.h>
#include <RoRer/Config/RoSetup.h>
#include <RoRer/Config/RoTransform.h>
#include <RoRer/Outputs/RoOutput.h>
#include <RoRer/Tools/ViZovar.h>
#include <RoRer/RoClass.h>
#include <RoRer/RoDef.h>

kBeginHeader()

typedef kObject RoPartModel;

/* What every configuration object holds: its owning sensor and the element it last read (null before). */
typedef struct xRoConfigObjectClass
{
    kObjectClass base;
    kObject sensor;
    kXml xml;
    kXmlItem item;
} xRoConfigObjectClass;


typedef struct RoPartModelClass
{
    xRoConfigObjectClass config;
    kText64 name;
    kBool isValid;    /* the object holds the sensor's current content */
    kBool isModified; /* a change waits to be written */
} RoPartModelClass;

RO_DECLARE_CLASS(RoPartModel, kObject)

/* The types an assembly holding the configuration objects registers (the setup, the tool collection, the
   outputs, the transform and the replay's classes are the model's). */
#define RO_CONFIG_OBJECT_TYPES(X)                                                                                \
    RO_CONFIG_MODEL_TYPES(X) X(RoPartModel)

/* Construction with the owning sensor (a RoSensor); a null allocator means the application's. On failure the
   handle stays null. */
kStatus RoPartModel_Construct(RoPartModel* model, kObject sensor, const kChar* name, kAlloc allocator);

/* A part model takes its document over the same way. */
kStatus RoPartModel_Read(RoPartModel model, kXml xml, kXmlItem item);
kStatus RoPartModel_Write(RoPartModel model, kXml xml, kXmlItem item);
const kChar* RoPartModel_Name(RoPartModel model);

kEndHeader()

#endif
