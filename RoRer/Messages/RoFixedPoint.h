// Values that travel as fixed-point integers: thousandths truncated toward zero (measurement and match
// values), millionths rounded half away from zero (feature values).
#ifndef RO_RER_MESSAGES_RO_FIXED_POINT_H
#define RO_RER_MESSAGES_RO_FIXED_POINT_H

#include <Basis/Basis.h>

namespace RoFixedPoint
{
// The thousandfold of value truncated toward zero. A thousandfold within 1e-6 of a whole number counts
// as that number: a value read as n / 1000.0 is written as n again, whatever the rounding of the
// division. False, with nothing stored, for NaN and values whose thousandfold leaves the k32s range.
bool ToThousandths(k64f value, k32s* thousandths);

// The same, saturating: a thousandfold beyond the k32s range gives the nearer end, NaN -2147483648.
k32s SaturatedThousandths(k64f value);

// The millionfold of value rounded half away from zero, as the exact product rounds (a value read as
// n / 1e6 writes n again below 2^33 units; beyond, the value written reads back as itself); beyond the
// k64s range the nearer end, NaN the lowest k64s.
k64s Millionths(k64f value);
// The value of a count of millionths: the nearest double to millionths / 1e6 up to 2^53 millionths; beyond,
// within a hair of it, so that Millionths gives the count back.
k64f FromMillionths(k64s millionths);
} // namespace RoFixedPoint

#endif
