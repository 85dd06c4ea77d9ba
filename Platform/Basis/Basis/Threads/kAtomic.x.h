/* Inline forms of the atomic operations: each forwards to the platform implementation. */
#ifndef BASIS_K_ATOMIC_X_H
#define BASIS_K_ATOMIC_X_H

kBeginHeader()

kInlineFx(void) kAtomic32s_Init(kAtomic32s* atomic, k32s value)
{
    *atomic = value;
}

/* Adds 1 and returns the new value. */
kInlineFx(k32s) kAtomic32s_Increment(kAtomic32s* atomic)
{
    return xkAtomic32s_IncrementImpl(atomic);
}

/* Subtracts 1 and returns the new value. */
kInlineFx(k32s) kAtomic32s_Decrement(kAtomic32s* atomic)
{
    return xkAtomic32s_DecrementImpl(atomic);
}

/* Stores value and returns the value replaced. */
kInlineFx(k32s) kAtomic32s_Exchange(kAtomic32s* atomic, k32s value)
{
    return xkAtomic32s_ExchangeImpl(atomic, value);
}

/* One compare-and-swap: 1 when the stored value was expected and is now value. */
kInlineFx(kBool) kAtomic32s_CompareExchange(kAtomic32s* atomic, k32s expected, k32s value)
{
    return xkAtomic32s_CompareExchangeImpl(atomic, expected, value);
}

/* A read with full ordering. */
kInlineFx(k32s) kAtomic32s_Get(kAtomic32s* atomic)
{
    return xkAtomic32s_GetImpl(atomic);
}

kEndHeader()

#endif
