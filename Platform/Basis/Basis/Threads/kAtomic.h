/* 32-bit atomic integer used for reference counts and flags. */
#ifndef BASIS_K_ATOMIC_H
#define BASIS_K_ATOMIC_H

#include <Basis/BasisDef.h>

/* Declares the exported operations behind the inline forms in kAtomic.x.h, which is included last
   because it needs these declarations. */
kBeginHeader()

typedef k32s kAtomic32s;

kExportFx(k32s) xkAtomic32s_IncrementImpl(kAtomic32s* atomic);
kExportFx(k32s) xkAtomic32s_DecrementImpl(kAtomic32s* atomic);
kExportFx(k32s) xkAtomic32s_ExchangeImpl(kAtomic32s* atomic, k32s value);
/* expected is passed by value, so a caller that retries after a failed swap must read the current
   value again. */
kExportFx(kBool) xkAtomic32s_CompareExchangeImpl(kAtomic32s* atomic, k32s expected, k32s value);
kExportFx(k32s) xkAtomic32s_GetImpl(kAtomic32s* atomic);

kEndHeader()

#include <Basis/Threads/kAtomic.x.h>

#endif
