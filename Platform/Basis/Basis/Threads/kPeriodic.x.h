/* Short form of the periodic-timer constructor. */
#ifndef BASIS_K_PERIODIC_X_H
#define BASIS_K_PERIODIC_X_H

kBeginHeader()

kInlineFx(kStatus) kPeriodic_Construct(kPeriodic* timer, kAlloc allocator)
{
    return xkPeriodic_Construct(timer, "kPeriodic.Legacy", 0, 0, allocator);
}

kEndHeader()

#endif
