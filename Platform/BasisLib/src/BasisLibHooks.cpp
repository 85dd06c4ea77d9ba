// The assertion hook and the cast-failure handler.
#include <Basis/Basis.h>

#include <atomic>

// Holds two process-wide callbacks, each swapped atomically so that its setter returns the one
// replaced. A failed cast is reported to the observer, then logged, and yields null.
BasisAssertFx xBasisLib_assertFx = kNULL;

namespace
{
std::atomic<BasisCastFailFx> castFailObserver{kNULL};
}

BasisAssertFx BasisLib_SetAssertHandler(BasisAssertFx handler)
{
    return __atomic_exchange_n(&xBasisLib_assertFx, handler, __ATOMIC_SEQ_CST);
}

BasisCastFailFx BasisLib_SetCastFailObserver(BasisCastFailFx observer)
{
    return castFailObserver.exchange(observer);
}

kPointer xBasisLib_CastFailHandler(const kChar* file, k32s line)
{
    // Loaded once, so a concurrent reset cannot fall between test and call.
    BasisCastFailFx observer = castFailObserver.load();

    if (observer)
        observer(file, line);

    xkLogf(0x2, "xBasisLib_CastFailHandler", "Cast failed at %s(%d)", file ? file : "", line);
    return kNULL;
}
