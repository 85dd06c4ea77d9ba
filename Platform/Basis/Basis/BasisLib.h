/*
 * Data and hooks of the Basis platform library that the header layer reads: the assertion hook,
 * the cast-failure handler, the platform log and the library object.
 */
#ifndef BASIS_LIB_H
#define BASIS_LIB_H

#include <stdarg.h>

kBeginHeader()

typedef void* kObject;
typedef kObject kType;
typedef kObject kAlloc;
typedef kObject kAssembly;

/* Assertion hook: called with the header path and line of a failed check; its result is not read. */
typedef kStatus (*BasisAssertFx)(const kChar* file, k32s line);

/* The installed hook, possibly null. */
extern kExportData(BasisAssertFx) xBasisLib_assertFx;

/* Installs the assertion hook (null removes it) and returns the one it replaces. */
kExportFx(BasisAssertFx) BasisLib_SetAssertHandler(BasisAssertFx handler);

/* Called by a verifying cast whose object has the wrong type; returns what the cast then yields. */
kExportFx(kPointer) xBasisLib_CastFailHandler(const kChar* file, k32s line);

/* Observer of cast failures, for tests: called before the handler returns null. */
typedef void (*BasisCastFailFx)(const kChar* file, k32s line);
kExportFx(BasisCastFailFx) BasisLib_SetCastFailObserver(BasisCastFailFx observer);

/* Platform log. */
typedef struct kLogArgs
{
    k64u options;     /* log option bits */
    k64u flags;       /* reserved, 0 */
    k64s dateTime;    /* microseconds since 1970-01-01 UTC */
    const kChar* function;
    const kChar* message; /* formatted text for log handlers; the unformatted format for RoApi's user handler */
} kLogArgs;

typedef kStatus (*kLogFx)(kPointer receiver, const kLogArgs* args);

kExportFx(kStatus) kLogf(const kChar* format, ...) __attribute__((format(printf, 1, 2)));
kExportFx(kStatus) kLogvf(const kChar* format, va_list args);
kExportFx(kStatus) xkLogf(k64u options, const kChar* function, const kChar* format, ...)
    __attribute__((format(printf, 3, 4)));
kExportFx(kStatus) xkLogvf(k64u options, const kChar* function, const kChar* format, va_list args);

kExportFx(kStatus) BasisLib_AddLogHandler(kLogFx handler, kPointer receiver);
kExportFx(kStatus) BasisLib_RemoveLogHandler(kLogFx handler, kPointer receiver);

/* At process exit, logs the application allocations that were never freed. */
kExportFx(kStatus) BasisLib_EnableLeakLogging(kBool enable);

/* The library object: shares the platform's own assembly (used as an assembly dependency). */
kExportFx(kStatus) BasisLib_Construct(kAssembly* assembly);

/* Current date-time, microseconds since 1970-01-01 UTC. */
typedef k64s kDateTime;
kExportFx(kDateTime) kDateTime_Now(void);

kInlineFx(BasisAssertFx) BasisLib_AssertHandler(void)
{
    return xBasisLib_assertFx;
}

/* The non-fatal check of the header layer: a failure calls the hook with the header's path and the
   line of the check, then the caller goes on as if the condition had held. */
kInlineFx(void) xkBasisCheckFailed(const kChar* path, k32s line)
{
    BasisAssertFx hook = BasisLib_AssertHandler();

    if (hook)
        hook(path, line);
}

#define xkCheckIn(PATH, CONDITION)                                                                \
    do                                                                                            \
    {                                                                                             \
        if (!(CONDITION))                                                                         \
            xkBasisCheckFailed(PATH, __LINE__);                                                   \
    } while (0)

kEndHeader()

#endif
