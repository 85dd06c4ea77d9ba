/* Numeric helpers. */
#ifndef BASIS_K_MATH_H
#define BASIS_K_MATH_H

#include <Basis/BasisDef.h>

kBeginHeader()

#define k64F_EPSILON (2.220446049250313e-16)

kInlineFx(k64f) xkMath_Abs64f(k64f value)
{
    return (value >= 0) ? value : -value;
}

/* 1 when the two doubles differ by at most one epsilon relative to the larger magnitude. */
kInlineFx(kBool) kMath_NearlyEquals64f(k64f a, k64f b)
{
    k64f absA = xkMath_Abs64f(a);
    k64f absB = xkMath_Abs64f(b);
    k64f largest = (absA > absB) ? absA : absB;

    return (xkMath_Abs64f(a - b) <= k64F_EPSILON * largest) ? kTRUE : kFALSE;
}

/* The larger and the smaller of two values, given by address. */
kInlineFx(k32s) kMath_Max32s(const k32s* a, const k32s* b)
{
    return (*a > *b) ? *a : *b;
}

kInlineFx(k32s) kMath_Min32s(const k32s* a, const k32s* b)
{
    return (*a < *b) ? *a : *b;
}

kEndHeader()

#endif
