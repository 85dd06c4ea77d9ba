/*
 * Lists of doubles written as one element's text (exposure steps, prefilter coefficients, HDR parameters).
 * Each number is written "%lf", the form the sensor has always been sent, wherever that text reads back (with
 * the platform's parser, as the readers read it) as the same double; otherwise in the shortest form that
 * does, the form the platform's XML writer gives a double: "100.123456789", not "100.123457"; "1e-07", not
 * "0.000000". The text grows with its numbers, so no size of a valid value makes the write fail.
 */
#ifndef RO_RER_CONFIG_RO_NUMBER_TEXT_H
#define RO_RER_CONFIG_RO_NUMBER_TEXT_H

#include <Basis/BasisDef.h>

#include <string>

namespace RoNumberText
{
/* The values joined by ",", each written as above. */
std::string List(const k64f* values, kSize count);
} // namespace RoNumberText

#endif
