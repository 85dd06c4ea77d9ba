// Atomic operations behind the inline forms of the header layer.
#include <Basis/Threads/kAtomic.h>

// Gives 32-bit counters and flags sequentially consistent operations through the compiler's
// __atomic built-ins. Increment and decrement return the new value, whereas exchange returns the
// one it replaced.
k32s xkAtomic32s_IncrementImpl(kAtomic32s* atomic)
{
    return __atomic_add_fetch(atomic, 1, __ATOMIC_SEQ_CST);
}

k32s xkAtomic32s_DecrementImpl(kAtomic32s* atomic)
{
    return __atomic_sub_fetch(atomic, 1, __ATOMIC_SEQ_CST);
}

k32s xkAtomic32s_ExchangeImpl(kAtomic32s* atomic, k32s value)
{
    k32s current = __atomic_load_n(atomic, __ATOMIC_SEQ_CST);

    // A failed attempt stores the value it found in current, so the loop retries with fresh data
    // and ends holding exactly the value it replaced.
    while (!__atomic_compare_exchange_n(atomic, &current, value, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST))
    {
    }
    return current;
}

kBool xkAtomic32s_CompareExchangeImpl(kAtomic32s* atomic, k32s expected, k32s value)
{
    // expected is a local copy: on failure the built-in writes the found value there, and the
    // caller learns only that the exchange failed.
    return __atomic_compare_exchange_n(atomic, &expected, value, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST) ? kTRUE
                                                                                                             : kFALSE;
}

k32s xkAtomic32s_GetImpl(kAtomic32s* atomic)
{
    k32s current = __atomic_load_n(atomic, __ATOMIC_SEQ_CST);

    // Stores the value just read back over itself, so the memory must be writable even for a plain
    // read.
    while (!__atomic_compare_exchange_n(atomic, &current, current, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST))
    {
    }
    return current;
}
