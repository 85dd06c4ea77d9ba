/*
 * Number parsers of the platform library: each reads the number at the start of a terminated text and
 * ignores what follows it, so "12,5" reads as 12. Leading spaces and tabs are skipped and a sign may
 * lead ('-' only for signed types); integers are decimal, doubles decimal with an optional exponent,
 * or "inf" and "nan". A text that starts with no number, or a number outside the type's range, gives
 * kERROR_FORMAT; a null text or value kERROR_PARAMETER. On failure the value is not written.
 */
#ifndef BASIS_UTILS_K_PARSE_H
#define BASIS_UTILS_K_PARSE_H

#include <Basis/BasisDef.h>

kBeginHeader()

kExportFx(kStatus) k32s_Parse(k32s* value, const kChar* text);
kExportFx(kStatus) k32u_Parse(k32u* value, const kChar* text);
kExportFx(kStatus) k64f_Parse(k64f* value, const kChar* text);

kEndHeader()

#endif
