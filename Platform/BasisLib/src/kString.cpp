// kString: a growable terminated text, its edits, splitting, and text equality for map keys.
#include "Containers.h"
#include "Serializers.h"

#include <Basis/Data/kString.h>

#include <cstdio>
#include <cstring>
#include <string>

using namespace BasisLib;

// Keeps a counted, terminated text in a buffer that grows on demand, and supplies the hash and
// equality that maps need for strings and fixed-size text values. Edits that lengthen the text
// pass through Append, AppendFormatted or kString_SetLength, each of which calls Reserve before it
// writes. An empty string needs no buffer: chars then points at nullStr inside the record, so it
// can be read and terminated without a null check. Shortening keeps the buffer for reuse, and only
// release or growth frees it.
kType xxkString_type = kNULL;

namespace
{
kStringClass* StringOf(kString string)
{
    return kCast(kString, string);
}

kStatus FreeChars(kStringClass* obj)
{
    // nullStr is part of the record, so it must not be passed to kObject_FreeMem.
    kStatus status = (obj->chars != &obj->nullStr) ? kObject_FreeMem(obj, obj->chars) : kOK;

    obj->nullStr = 0;
    obj->chars = &obj->nullStr;
    obj->allocSize = obj->length = obj->capacity = 0;
    return status;
}

// Room for capacity characters and the terminator; the text is kept.
kStatus Reserve(kStringClass* obj, kSize capacity)
{
    if (capacity <= obj->capacity)
        return kOK;
    // The limit is half of the largest kSize; larger requests are refused before an allocation is
    // tried, and the string stays as it was.
    if (capacity >= (kSize)-1 / 2)
        return kERROR_PARAMETER;

    // Doubling keeps repeated small appends cheap. From a capacity of 10, a request for 11 gives
    // 20 and a request for 50 gives 50; the first request on an empty string gets its exact size.
    kSize grown = capacity < 2 * obj->capacity ? 2 * obj->capacity : capacity;
    kChar* chars = kNULL;

    // The old buffer is freed only after the copy, so a failed allocation loses nothing. The copy
    // takes length + 1 characters to bring the terminator along.
    kCheck(kObject_GetMemZero(obj, grown + 1, &chars));
    kMemCopy(chars, obj->chars, obj->length + 1);

    if (obj->chars != &obj->nullStr)
        kObject_FreeMem(obj, obj->chars);

    obj->chars = chars;
    obj->allocSize = grown + 1;
    obj->capacity = grown;
    return kOK;
}

kStatus Append(kStringClass* obj, const kChar* text, kSize count)
{
    kSize length = 0;

    // A wrapped sum would look like a small length, and Reserve would then provide too little
    // room.
    if (__builtin_add_overflow(obj->length, count, &length))
        return kERROR_PARAMETER;

    // The text may be a part of this string: reserve before copying, and keep the offset.
    bool inside = text >= obj->chars && text < obj->chars + obj->length + 1;
    kSize offset = inside ? (kSize)(text - obj->chars) : 0;

    // Reserve may free the buffer that text points into, so from here on an inside source is found
    // by its offset. Appending "ab" to itself has offset 0 and copies two characters to index 2,
    // giving "abab".
    kCheck(Reserve(obj, length));
    kMemMove(obj->chars + obj->length, inside ? obj->chars + offset : text, count);
    obj->length = length;
    obj->chars[length] = 0;
    return kOK;
}

kStatus AppendFormatted(kStringClass* obj, const kChar* format, va_list args)
{
    va_list measure;

    // Measuring uses up an argument list, so it works on a copy and leaves args for the real
    // formatting.
    va_copy(measure, args);
    int count = vsnprintf(kNULL, 0, format, measure);
    va_end(measure);

    if (count < 0)
        return kERROR_FORMAT;

    kSize length = obj->length;
    kCheck(Reserve(obj, length + (kSize)count));
    // vsnprintf counts without the terminator but needs room for it in its size argument. It
    // writes the terminator itself, so only length remains to be updated.
    vsnprintf(obj->chars + length, (kSize)count + 1, format, args);
    obj->length = length + (kSize)count;
    return kOK;
}

// Initialises fresh object memory as an empty string.
void InitString(kStringClass* obj, kAlloc alloc)
{
    // Clearing comes first, because it would otherwise wipe the header that kObject_Init sets up.
    kMemSet(obj, 0, sizeof(kStringClass));
    kObject_Init(obj, xxkString_type, alloc);
    obj->chars = &obj->nullStr;
}

kStatus StringVRelease(kString string)
{
    // The characters go first, while the object they are freed through still exists. The base
    // release runs even if that fails, and the first error is the one returned.
    kStatus status = FreeChars(StringOf(string));
    kStatus released = kObject_VRelease(string);

    return kSuccess(status) ? released : status;
}

kStatus StringVInitClone(kString string, kString source, kAlloc)
{
    kStringClass* obj = (kStringClass*)string;
    kStringClass* src = StringOf(source);

    obj->nullStr = 0;
    // A clone starts on its own nullStr, never on the source's, and then copies the text into its
    // own buffer.
    obj->chars = &obj->nullStr;
    return Append(obj, src->chars, src->length);
}

kSize StringVHashCode(kString string)
{
    kStringClass* obj = StringOf(string);

    // Hashes exactly the length characters that StringVEquals compares, so equal strings get equal
    // hashes, as map keys require.
    return std::hash<std::string_view>{}(std::string_view(obj->chars, obj->length));
}

kBool StringVEquals(kString string, kObject other)
{
    kStringClass* obj = StringOf(string);

    if (!kObject_Is(other, xxkString_type))
        return kFALSE;

    kStringClass* that = (kStringClass*)other;
    return (obj->length == that->length && kMemEquals(obj->chars, that->chars, obj->length)) ? kTRUE : kFALSE;
}

// kdat6 body: length (u64) and the characters, no terminator.
kStatus StringWriteDat6(kString string, kSerializer serializer)
{
    kStringClass* obj = StringOf(string);

    kCheck(kSerializer_Write64u(serializer, obj->length));
    return kSerializer_WriteCharArray(serializer, obj->chars, obj->length);
}

kStatus StringReadDat6(kString string, kSerializer serializer, kAlloc allocator)
{
    kStringClass* obj = (kStringClass*)string;
    k64u length = 0;

    kCheck(kSerializer_Read64u(serializer, &length));
    // The length comes from the stream, so it is checked before it sizes a buffer. Until
    // InitString has run there is nothing to release, and a plain return is enough.
    kCheck(CheckItemCount(serializer, xxkChar_type, length));
    InitString(obj, allocator);

    // Setting the length first provides the buffer and its terminator; the read then overwrites
    // the zero characters in place.
    kStatus status = kString_SetLength(string, (kSize)length);
    if (kSuccess(status))
        status = kSerializer_ReadCharArray(serializer, obj->chars, obj->length);
    if (!kSuccess(status))
        StringVRelease(string);
    return status;
}

kSize StringVSize(kString string)
{
    return sizeof(kStringClass) + StringOf(string)->allocSize;
}

// Text value types (kText16 ... kText256) compare and hash as the text before the terminator.
kSize TextLength(kType type, const void* text)
{
    // The type's size bounds the search, so a text that fills its value without a terminator
    // counts in full.
    return strnlen((const kChar*)text, kType_Size(type));
}

kBool TextVEquals(kType type, const void* a, const void* b)
{
    kSize length = TextLength(type, a);

    return (length == TextLength(type, b) && kMemEquals(a, b, length)) ? kTRUE : kFALSE;
}

kSize TextVHashCode(kType type, const void* text)
{
    return std::hash<std::string_view>{}(std::string_view((const kChar*)text, TextLength(type, text)));
}
} // namespace

namespace BasisLib
{
kStatus RegisterStringType(kAssembly assembly)
{
    kCheck(xkAssembly_AddClass(assembly, &xxkString_type, "kString", kNULL, "kObject", sizeof(kStringClass)));
    // The numbers are table slots and have to match the layout callers use. Classes and value
    // types number them differently: VEquals is slot 6 here and slot 0 for the text types below.
    kCheck(xkType_AddVMethod(xxkString_type, 0, (kFunction)StringVRelease, "VRelease"));
    kCheck(xkType_AddVMethod(xxkString_type, 2, (kFunction)StringVInitClone, "VInitClone"));
    kCheck(xkType_AddVMethod(xxkString_type, 5, (kFunction)StringVHashCode, "VHashCode"));
    kCheck(xkType_AddVMethod(xxkString_type, 6, (kFunction)StringVEquals, "VEquals"));
    kCheck(xkType_AddVMethod(xxkString_type, 7, (kFunction)StringVSize, "VSize"));
    kCheck(AddDat6Version(xxkString_type, "kString-0", StringWriteDat6, StringReadDat6));

    for (kType text : {xxkText16_type, xxkText32_type, xxkText64_type, xxkText128_type, xxkText256_type})
    {
        kCheck(xkType_AddVMethod(text, 0, (kFunction)TextVEquals, "VEquals"));
        kCheck(xkType_AddVMethod(text, 1, (kFunction)TextVHashCode, "VHashCode"));
    }
    return kOK;
}
} // namespace BasisLib

kStatus kString_Construct(kString* string, const kChar* text, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);
    kStringClass* obj = kNULL;

    kCheck(kAlloc_GetObject(alloc, xxkString_type, &obj));
    InitString(obj, alloc);

    kStatus status = text ? Append(obj, text, strlen(text)) : kOK;
    if (!kSuccess(status))
    {
        // Append fails only before a buffer is attached, so the record is all there is to free.
        // The caller's pointer is not written on failure.
        kAlloc_Free(alloc, obj);
        return status;
    }
    *string = obj;
    return kOK;
}

kStatus kString_Set(kString string, const kChar* text)
{
    kStringClass* obj = StringOf(string);

    if (text >= obj->chars && text <= obj->chars + obj->length) // a part of itself: keep the tail
    {
        kSize count = obj->length - (kSize)(text - obj->chars);
        // Going through Append would first cut the text that is being read. With "hello" and a
        // pointer to its third character, three characters move to the front and leave "llo". The
        // ranges can overlap, hence the move.
        kMemMove(obj->chars, text, count);
        obj->length = count;
        obj->chars[count] = 0;
        return kOK;
    }
    obj->length = 0;
    obj->chars[0] = 0;
    // A null text just empties the string and succeeds.
    return text ? Append(obj, text, strlen(text)) : kOK;
}

kStatus kString_Setf(kString string, const kChar* format, ...)
{
    kStringClass* obj = StringOf(string);
    va_list args;

    obj->length = 0;
    obj->chars[0] = 0;
    va_start(args, format);
    kStatus status = AppendFormatted(obj, format, args);
    va_end(args);
    return status;
}

kStatus kString_Add(kString string, const kChar* text)
{
    return Append(StringOf(string), text, strlen(text));
}

kStatus kString_Addf(kString string, const kChar* format, ...)
{
    va_list args;

    va_start(args, format);
    kStatus status = AppendFormatted(StringOf(string), format, args);
    va_end(args);
    return status;
}

kStatus kString_Addvf(kString string, const kChar* format, va_list args)
{
    return AppendFormatted(StringOf(string), format, args);
}

kStatus kString_AddSubstring(kString string, const kChar* text, kSize start, kSize count)
{
    // There is no bounds check: start and count must lie within text.
    return Append(StringOf(string), text + start, count);
}

kStatus kString_Clear(kString string)
{
    kStringClass* obj = StringOf(string);

    obj->length = 0;
    obj->chars[0] = 0;
    return kOK;
}

kStatus kString_Reserve(kString string, kSize capacity)
{
    return Reserve(StringOf(string), capacity);
}

kStatus kString_SetLength(kString string, kSize length)
{
    kStringClass* obj = StringOf(string);

    kCheck(Reserve(obj, length));

    // Needed even though new buffers are zeroed, since shortening leaves old characters behind the
    // terminator. Growing "abc" to 5 adds two zero characters.
    if (length > obj->length)
        kMemSet(obj->chars + obj->length, 0, length - obj->length);

    obj->length = length;
    obj->chars[length] = 0;
    return kOK;
}

kBool kString_Equals(kString string, const kChar* text)
{
    // Compares as terminated text without using length, unlike StringVEquals, which also counts
    // zero characters inside the text.
    return kStrEquals(StringOf(string)->chars, text);
}

kStatus kString_SplitEx(kString string, const kChar* delimiters, kArrayList* tokens, kBool includeEmpty,
                        kAlloc allocator)
{
    kStringClass* obj = StringOf(string);
    kArrayList list = kNULL;
    kSize start = 0;

    kCheck(kArrayList_Construct(&list, xxkString_type, 0, allocator));

    // The loop runs one step past the last character, so that the end closes the final token like
    // a delimiter. "a,,b" split at commas gives "a" and "b", plus an empty token between them with
    // includeEmpty; an empty string then gives one empty token.
    for (kSize i = 0; i <= obj->length; ++i)
    {
        bool atEnd = (i == obj->length);

        // strchr also matches its own terminator, so a zero character inside the text splits as
        // well.
        if (!atEnd && !strchr(delimiters, obj->chars[i]))
            continue;
        if (i > start || includeEmpty)
        {
            kString token = kNULL;
            kStatus status = kString_Construct(&token, kNULL, allocator);

            if (kSuccess(status))
                status = kString_AddSubstring(token, obj->chars, start, i - start);
            if (kSuccess(status))
                status = kArrayList_Add(list, &token);
            if (!kSuccess(status))
            {
                // This token is not in the list yet, so it is destroyed separately, and the list
                // is disposed with the tokens it already holds. The caller's tokens pointer is set
                // only on success.
                kObject_Destroy(token);
                kObject_Dispose(list);
                return status;
            }
        }
        start = i + 1;
    }
    *tokens = list;
    return kOK;
}
