// What the sensor's configuration, transform and part-model caches share: the XML files read whole into a
// document and written whole from one, the new documents a write starts from, and the re-entry guards.
#ifndef RO_RER_INTERNAL_RO_SENSOR_CACHES_H
#define RO_RER_INTERNAL_RO_SENSOR_CACHES_H

#include <RoRer/RoSensor.h>

namespace RoSensorCaches
{
// Needs a readable sensor (else kERROR_STATE): the file's bytes in a buffer of the sensor's allocator,
// loaded into a new document of the given allocator.
kStatus Load(RoSensor sensor, const kChar* fileName, kXml* xml, kAlloc allocator);

// Needs a configurable sensor (else kERROR_STATE): the document saved to bytes and written as the file
// (SaveWith: by the given file write of the control client).
kStatus Save(RoSensor sensor, const kChar* fileName, kXml xml);
kStatus SaveWith(RoSensor sensor, const kChar* fileName, kXml xml,
                 kStatus (*write)(RoControl control, const kChar* fileName, const void* data, kSize size));

// A new document of the sensor's allocator whose root has the name and the attribute "version".
kStatus Create(RoSensor sensor, const kChar* rootName, k32u version, kXml* xml, kXmlItem* root);

// The root of a document read from the sensor: kERROR when it has none; with a version to check, the
// attribute's reader status when it is missing and kERROR_VERSION when it differs.
kStatus Root(kXml xml, kXmlItem* root, const k32u* version = nullptr);

// Runs the operation with the guard set, clearing it afterwards.
template <class Operation>
kStatus Guarded(kBool& guard, Operation&& operation)
{
    guard = kTRUE;
    kStatus status = operation();
    guard = kFALSE;
    return status;
}
// A cached document's flags: a successful write leaves it neither modified nor valid, so the next cache
// operation reads back what the sensor made of it; a failed write keeps both.
template <class Write>
kStatus Flush(kBool& valid, kBool& modified, Write&& write)
{
    if (!modified)
        return kOK;
    kCheck(write());
    modified = kFALSE;
    valid = kFALSE;
    return kOK;
}

// Reads unless valid; a successful read is valid and not modified.
template <class Read>
kStatus Cache(kBool& valid, kBool& modified, Read&& read)
{
    if (valid)
        return kOK;
    kCheck(read());
    modified = kFALSE;
    valid = kTRUE;
    return kOK;
}
} // namespace RoSensorCaches

#endif
