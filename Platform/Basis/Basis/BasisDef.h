/*
 * Scalar types, statuses, versions and pointer helpers of the object-model header layer.
 * Everything here is inline code over the Basis platform library; it keeps no state of its own.
 */
#ifndef BASIS_DEF_H
#define BASIS_DEF_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <sys/types.h>

#ifdef __cplusplus
#define kBeginHeader() extern "C" {
#define kEndHeader() }
#else
#define kBeginHeader()
#define kEndHeader()
#endif

/* Header-layer functions: inline, internal linkage, one copy per compile unit. */
#define kInlineFx(TYPE) static inline TYPE
/* Functions and data of the platform library. */
#define kFx(TYPE) TYPE
#define kExportFx(TYPE) __attribute__((visibility("default"))) TYPE
#define kExportData(TYPE) __attribute__((visibility("default"))) TYPE
/* Branch hints of the inline fast paths: the common case falls through, the rare one jumps away. */
#define xkLikely(CONDITION) __builtin_expect(!!(CONDITION), 1)
#define xkUnlikely(CONDITION) __builtin_expect(!!(CONDITION), 0)

kBeginHeader()

typedef uint8_t k8u;
typedef uint16_t k16u;
typedef uint32_t k32u;
typedef uint64_t k64u;
typedef int8_t k8s;
typedef int16_t k16s;
typedef int32_t k32s;
typedef int64_t k64s;
typedef float k32f;
typedef double k64f;
typedef k32s kBool;
typedef size_t kSize;
typedef ssize_t kSSize;
typedef char kChar;
typedef unsigned char kByte;
typedef void* kPointer;
typedef void (*kFunction)(void);

#define kTRUE ((kBool)1)
#define kFALSE ((kBool)0)
#ifdef __cplusplus
#define kNULL nullptr
#else
#define kNULL ((void*)0)
#endif

typedef kChar kText16[16];
typedef kChar kText32[32];
typedef kChar kText64[64];
typedef kChar kText128[128];
typedef kChar kText256[256];

typedef k32s kStatus;

#define kOK ((kStatus)1)
#define kERROR ((kStatus)0)
#define kERROR_STATE ((kStatus)-1000)
#define kERROR_NOT_FOUND ((kStatus)-999)
#define kERROR_COMMAND ((kStatus)-998)
#define kERROR_PARAMETER ((kStatus)-997)
#define kERROR_UNIMPLEMENTED ((kStatus)-996)
#define kERROR_MEMORY ((kStatus)-994)
#define kERROR_TIMEOUT ((kStatus)-993)
#define kERROR_INCOMPLETE ((kStatus)-992)
#define kERROR_VERSION ((kStatus)-989)
#define kERROR_ABORT ((kStatus)-988)
#define kERROR_ALREADY_EXISTS ((kStatus)-987)
#define kERROR_NETWORK ((kStatus)-986)
#define kERROR_FORMAT ((kStatus)-984)
#define kERROR_UNSUPPORTED ((kStatus)-982)
#define kERROR_BUSY ((kStatus)-981)
#define kERROR_MALFORMED ((kStatus)-980)
#define kERROR_FULL ((kStatus)-977)

/* Returns the name of a status ("kOK", "kERROR_TIMEOUT" ...), or "kERROR_UNKNOWN" for other values. */
kExportFx(const kChar*) kStatus_Name(kStatus status);

kInlineFx(kBool) kIsError(kStatus status)
{
    return (status != kOK) ? kTRUE : kFALSE;
}

kInlineFx(kBool) kSuccess(kStatus status)
{
    return (status == kOK) ? kTRUE : kFALSE;
}

/* Returns the status of EXPR from the enclosing function when it is not kOK. */
#define kCheck(EXPR)                                                                              \
    do                                                                                            \
    {                                                                                             \
        kStatus kCheck_status = (EXPR);                                                           \
        if (!kSuccess(kCheck_status))                                                             \
            return kCheck_status;                                                                 \
    } while (0)

/* Versions: major in bits 24-31, minor 16-23, release 8-15, build 0-7. */
typedef k32u kVersion;

kInlineFx(kVersion) kVersion_Create(k32u major, k32u minor, k32u release, k32u build)
{
    return ((major & 0xFFu) << 24) | ((minor & 0xFFu) << 16) | ((release & 0xFFu) << 8) | (build & 0xFFu);
}

kInlineFx(k32s) kVersion_Compare(kVersion version1, kVersion version2)
{
    return (k32s)(version1 - version2);
}

kInlineFx(k8u) kVersion_Major(kVersion version)
{
    return (k8u)(version >> 24);
}

/* Parses four dot-separated decimal numbers, each 0-255; kERROR_FORMAT for anything else. */
kExportFx(kStatus) kVersion_Parse(kVersion* version, const kChar* text);

/* Pointers by bytes and by items. */
kInlineFx(kPointer) kPointer_ByteOffset(const void* pointer, kSSize offset)
{
    return (kPointer)((const kByte*)pointer + offset);
}

kInlineFx(kPointer) kPointer_ItemOffset(const void* pointer, kSSize itemIndex, kSize itemSize)
{
    return kPointer_ByteOffset(pointer, itemIndex * (kSSize)itemSize);
}

/* An empty copy touches nothing, so empty buffers may be null. */
kInlineFx(void) kItemCopy(void* dest, const void* src, kSize size)
{
    if (size)
        memcpy(dest, src, size);
}

#define kCountOf(ARRAY) (sizeof(ARRAY) / sizeof((ARRAY)[0]))

/* A time-out or duration of all ones: no limit. */
#define kINFINITE ((k64u)-1)

/* Callback of the platform: (receiver, sender, arguments) -> status. */
typedef kStatus (*kCallbackFx)(kPointer receiver, kPointer sender, kPointer args);

/* A callback function with the receiver it is called with. */
typedef struct kCallback
{
    kCallbackFx function;
    kPointer receiver;
} kCallback;

kEndHeader()

#include <Basis/BasisLib.h>

#endif
