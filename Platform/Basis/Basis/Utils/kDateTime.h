/* Date-time values as text. */
#ifndef BASIS_K_DATE_TIME_H
#define BASIS_K_DATE_TIME_H

#include <Basis/BasisDef.h>

kBeginHeader()

/*
 * Writes a date-time (microseconds since 1970-01-01 UTC, as kDateTime_Now gives it) as text.
 * Format code 2, the log form: "YYYY-MM-DD hh:mm:ss.mmm" in UTC (23 characters), e.g.
 * "2024-05-01 13:45:07.123". Format code 1: the same without the milliseconds, "YYYY-MM-DD hh:mm:ss"
 * (19 characters). kERROR_UNIMPLEMENTED for other codes, kERROR_PARAMETER for a null text or a
 * date outside the years 1 to 9999, kERROR_INCOMPLETE when the text was cut to the capacity.
 */
kExportFx(kStatus) kDateTime_Format(kDateTime dateTime, k32s format, kChar* text, kSize capacity);

kEndHeader()

#endif
