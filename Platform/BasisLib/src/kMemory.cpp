// Memory and text functions.
#include <Basis/Basis.h>

#include <cctype>
#include <cstdio>
#include <cstring>

// Wraps the C library's memory and string functions behind status codes and adds bounds to the
// text writers. The fill, copy, move and compare functions skip the library call for a size of 0,
// so null pointers are fine then. The allocation functions all go through the application
// allocator, so memory from one of them must be released by its counterpart here. Text writers
// given a non-zero capacity end the text inside it and report text that was cut short as
// kERROR_INCOMPLETE.
kStatus kMemSet(void* dest, kByte fill, kSize size)
{
    if (size)
        memset(dest, fill, size);
    return kOK;
}

kStatus kMemCopy(void* dest, const void* src, kSize size)
{
    if (size)
        memcpy(dest, src, size);
    return kOK;
}

kStatus kMemMove(void* dest, const void* src, kSize size)
{
    if (size)
        memmove(dest, src, size);
    return kOK;
}

kStatus kMemReverse(void* dest, kSize size)
{
    kByte* bytes = (kByte*)dest;

    // j is one past the upper byte, so a size of 0 needs no special case. For five bytes, 0 and 4
    // then 1 and 3 are swapped, and the middle one stays.
    for (kSize i = 0, j = size; i + 1 < j; ++i, --j)
    {
        kByte held = bytes[i];
        bytes[i] = bytes[j - 1];
        bytes[j - 1] = held;
    }
    return kOK;
}

// The ranges must not overlap, as the loop would read bytes it had already overwritten.
kStatus kMemReverseCopy(void* dest, const void* src, kSize size)
{
    kByte* out = (kByte*)dest;
    const kByte* in = (const kByte*)src;

    for (kSize i = 0; i < size; ++i)
        out[i] = in[size - 1 - i];
    return kOK;
}

kBool kMemEquals(const void* a, const void* b, kSize size)
{
    return (size == 0 || memcmp(a, b, size) == 0) ? kTRUE : kFALSE;
}

kStatus kMemAlloc(kSize size, void* mem)
{
    return kAlloc_Get(kAlloc_App(), size, mem);
}

kStatus kMemAllocZero(kSize size, void* mem)
{
    return kAlloc_GetZero(kAlloc_App(), size, mem);
}

kStatus kMemFree(void* mem)
{
    return kAlloc_Free(kAlloc_App(), mem);
}

kStatus kMemFreeRef(void* mem)
{
    return kAlloc_FreeRef(kAlloc_App(), mem);
}

kStatus kStrCopy(kChar* dest, kSize capacity, const kChar* src)
{
    if (!dest || !src)
    {
        // A missing source still leaves dest as an empty string.
        if (dest && capacity > 0)
            dest[0] = 0;
        return kERROR;
    }
    if (capacity == 0)
        return kERROR_INCOMPLETE;

    kSize length = strlen(src);

    // Equal length is already too long, because the terminator needs a byte: "hello" into 4 bytes
    // gives "hel".
    if (length >= capacity)
    {
        memcpy(dest, src, capacity - 1);
        dest[capacity - 1] = 0;
        return kERROR_INCOMPLETE;
    }
    memcpy(dest, src, length + 1);
    return kOK;
}

kStatus kStrCat(kChar* dest, kSize capacity, const kChar* src)
{
    kSize used = strnlen(dest, capacity);

    // No terminator within capacity means there is no end to append to.
    if (used == capacity)
        return kERROR_INCOMPLETE;

    return kStrCopy(dest + used, capacity - used, src);
}

kStatus kStrPrintvf(kChar* dest, kSize capacity, const kChar* format, va_list args)
{
    if (capacity == 0)
        return kERROR_INCOMPLETE;

    int written = vsnprintf(dest, capacity, format, args);

    if (written < 0)
    {
        dest[0] = 0;
        return kERROR_FORMAT;
    }
    // vsnprintf returns the length of the full text without its terminator, so a result equal to
    // capacity was also cut.
    return ((kSize)written >= capacity) ? kERROR_INCOMPLETE : kOK;
}

kStatus kStrPrintf(kChar* dest, kSize capacity, const kChar* format, ...)
{
    va_list args;

    va_start(args, format);
    kStatus status = kStrPrintvf(dest, capacity, format, args);
    va_end(args);
    return status;
}

kSize kStrLength(const kChar* text)
{
    return strlen(text);
}

kBool kStrEquals(const kChar* a, const kChar* b)
{
    return (strcmp(a, b) == 0) ? kTRUE : kFALSE;
}

k32s kStrCompare(const kChar* a, const kChar* b)
{
    return strcmp(a, b);
}

k32s kStrCompareLower(const kChar* a, const kChar* b)
{
    return strcasecmp(a, b);
}

k32s kStrCompareN(const kChar* a, const kChar* b, kSize count)
{
    return strncmp(a, b, count);
}

const kChar* kStrFindFirst(const kChar* text, const kChar* part)
{
    return strstr(text, part);
}

const kChar* kStrFindLast(const kChar* text, const kChar* part)
{
    const kChar* last = kNULL;

    // Stepping on by one character also finds overlapping matches: "aa" in "aaa" is found at 1.
    for (const kChar* found = strstr(text, part); found; found = strstr(found + 1, part))
    {
        last = found;
        // An empty part matches at the terminator too; going on from there would read past the
        // text.
        if (*found == 0)
            break;
    }
    return last;
}

kStatus kStrToLower(kChar* text)
{
    // The cast matters because tolower is undefined for negative values other than EOF, which a
    // signed char could give.
    for (; *text; ++text)
        *text = (kChar)tolower((unsigned char)*text);
    return kOK;
}

kStatus kStrToUpper(kChar* text)
{
    for (; *text; ++text)
        *text = (kChar)toupper((unsigned char)*text);
    return kOK;
}
