// The box around a set of profile points, held as the tool reports it: centre, size and angle in 32-bit
// floats, the angle in degrees from +X towards +Z.
#ifndef TBX_PROFILE_BOUNDING_BOX_PROFILE_BOX_H
#define TBX_PROFILE_BOUNDING_BOX_PROFILE_BOX_H

#include <Basis/Basis.h>

struct ProfileBox
{
    k32f centreX;
    k32f centreZ;
    k32f width;  // the side running in the direction of the angle
    k32f height; // the side at right angles to it
    k32f angle;
};

// The box aligned with the axes (angle 0): the extremes are found in 64 bits and centre and size computed
// in 64 bits before they are stored. count must be at least 1.
ProfileBox AxisAlignedBox(const kPoint64f* points, kSize count);

// The box of smallest area in any orientation, of the points rounded to 32-bit floats. Its angle lies
// from 0 up to but not including 90 and its width is the side that runs in that direction, so an upright
// rectangle gives angle 0 with the width along X. A side of length 0 (all points on one line) lies at right
// angles to the other; a box of size 0 (one distinct point) has angle 0. count must be at least 1;
// kERROR_MEMORY when the points cannot be copied.
kStatus MinimumAreaBox(const kPoint64f* points, kSize count, ProfileBox* box);

#endif
