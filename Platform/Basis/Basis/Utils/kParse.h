/*
 * Number parsers of the platform library, and its number formatter (below). Each parser reads the number
 * at the start of a terminated text and ignores what follows it, so "12,5" reads as 12. Leading spaces
 * and tabs are skipped and a sign may lead ('-' only for signed types); integers are decimal, doubles
 * decimal with an optional exponent, or "inf" and "nan". A text that starts with no number, or a number
 * outside the type's range, gives kERROR_FORMAT; a null text or value kERROR_PARAMETER. On failure the
 * value is not written.
 */
#ifndef BASIS_UTILS_K_PARSE_H
#define BASIS_UTILS_K_PARSE_H

#include <Basis/BasisDef.h>

kBeginHeader()

kExportFx(kStatus) k32s_Parse(k32s* value, const kChar* text);
kExportFx(kStatus) k32u_Parse(k32u* value, const kChar* text);
kExportFx(kStatus) k64f_Parse(k64f* value, const kChar* text);

/*
 * Writes a double in the C locale. With `fixed` 0, its general form with `digits` significant digits (as
 * printf's "%.*g": the exponent form when the exponent is below -4 or not below `digits`, trailing zeros
 * and a trailing point dropped; 0 digits count as 1); otherwise fixed notation with `digits` digits after
 * the point (as "%.*f"). Infinities are "inf" and "-inf", not-a-number "nan" ("-nan" with the sign bit
 * set). A text longer than the capacity is cut and gives kERROR_INCOMPLETE; a null text or a zero capacity,
 * and digits outside 0 to 100, kERROR_PARAMETER.
 */
kExportFx(kStatus) xkStrFormat64f(k64f value, kChar* text, kSize capacity, k32s digits, kBool fixed);

/* Writes a k32s as decimal text, '-' before a negative value. A text longer than the capacity is cut and
   gives kERROR_INCOMPLETE; a null text or a zero capacity kERROR_PARAMETER. */
kExportFx(kStatus) k32s_Format(k32s value, kChar* text, kSize capacity);

kEndHeader()

#endif
