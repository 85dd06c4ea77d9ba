// A measurement class of the tests derived from the rivet's X measurement: a rivet counts its measurements by
// exact class, so one of these does not count toward the X maximum.
#ifndef RO_RER_TESTS_CONFIG_RO_TEST_RIVET_X_H
#define RO_RER_TESTS_CONFIG_RO_TEST_RIVET_X_H

#include <RoRer/Tools/RoMeasurementClasses.h>

kBeginHeader()
typedef kObject RoTestRivetX;
typedef RoSurfaceRivetXClass RoTestRivetXClass;
RO_DECLARE_CLASS(RoTestRivetX, RoSurfaceRivetX)
kEndHeader()

#endif
