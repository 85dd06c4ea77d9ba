/* The SDK's version, the version of the sensor protocol it speaks, and the release of SDK objects. */
#ifndef RO_RER_RO_RER_H
#define RO_RER_RO_RER_H

#include <Basis/Basis.h>

kBeginHeader()

/* The SDK version, 6.3.10.10. */
kVersion RoRer_Version(void);

/* The protocol version 101.21.0.0, parsed from its text on every call; 0 if the text does not parse. */
kVersion RoRer_ProtocolVersion(void);

/* Releases an SDK object as kObject_Destroy does: kOK for null, else the status of the release. */
kStatus RoDestroy(kObject object);

kEndHeader()

#endif
