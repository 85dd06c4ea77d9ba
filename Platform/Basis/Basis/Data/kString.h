/* kString: a growable, always terminated text. */
#ifndef BASIS_K_STRING_H
#define BASIS_K_STRING_H

#define xkSTRING_PATH "../../../Platform/Basis/Basis/Data/kString"

#include <Basis/Basis.h>
#include <Basis/Data/kArrayList.h>
#include <Basis/Data/kString.x.h>

kBeginHeader()

/* A string holding a copy of text (empty when null); a null allocator means the application allocator. */
kExportFx(kStatus) kString_Construct(kString* string, const kChar* text, kAlloc allocator);
kExportFx(kStatus) kString_Set(kString string, const kChar* text);
kExportFx(kStatus) kString_Setf(kString string, const kChar* format, ...) __attribute__((format(printf, 2, 3)));
kExportFx(kStatus) kString_Add(kString string, const kChar* text);
kExportFx(kStatus) kString_Addf(kString string, const kChar* format, ...) __attribute__((format(printf, 2, 3)));
kExportFx(kStatus) kString_Addvf(kString string, const kChar* format, va_list args);
/* Appends count characters of text from start (both within the text). */
kExportFx(kStatus) kString_AddSubstring(kString string, const kChar* text, kSize start, kSize count);
kExportFx(kStatus) kString_Clear(kString string);
/* Room for capacity characters plus the terminator. */
kExportFx(kStatus) kString_Reserve(kString string, kSize capacity);
/* Sets the length; added characters are zeroes, so the caller can fill them in. */
kExportFx(kStatus) kString_SetLength(kString string, kSize length);
kExportFx(kBool) kString_Equals(kString string, const kChar* text);
/* A new list of kString objects: the pieces between any of the delimiter characters, empty pieces
   kept only when includeEmpty. */
kExportFx(kStatus) kString_SplitEx(kString string, const kChar* delimiters, kArrayList* tokens, kBool includeEmpty,
                                   kAlloc allocator);

kInlineFx(kChar*) kString_Chars(kString string)
{
    return xkCastIn(xkSTRING_PATH, kString, string)->chars;
}

kInlineFx(kSize) kString_Length(kString string)
{
    return xkCastIn(xkSTRING_PATH, kString, string)->length;
}

kInlineFx(kSize) kString_Capacity(kString string)
{
    return xkCastIn(xkSTRING_PATH, kString, string)->capacity;
}

kInlineFx(kStatus) kString_Split(kString string, const kChar* delimiters, kArrayList* tokens, kAlloc allocator)
{
    return kString_SplitEx(string, delimiters, tokens, kFALSE, allocator);
}

kEndHeader()

#endif
