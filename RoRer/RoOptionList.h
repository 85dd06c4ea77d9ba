/*
 * Option lists: the comma-separated values ("0,1,2") that a configuration offers for a setting, read
 * into values, written back as text, and searched. Also the reading of a data stream identifier
 * ("step-id-source" or "-1") and the comparison of two doubles to a number of decimals.
 *
 * Nothing here keeps state or locks. The list parsers allocate only as their list grows, the array
 * parsers a temporary list.
 */
#ifndef RO_RER_RO_OPTION_LIST_H
#define RO_RER_RO_OPTION_LIST_H

#include <RoRer/RoDef.h>
#include <Basis/Data/kArrayList.h>
#include <Basis/Data/kString.h>

kBeginHeader()

/* Reads the number at the start of text; length is the length of the piece the number belongs to.
   kERROR_PARAMETER for an empty piece (value not written), else the number parser's status. The
   text may run on past the piece: the parser takes the leading number and ignores the rest. */
kStatus RoOptionList_ParseHelper32s(const kChar* text, kSize length, k32s* value);
kStatus RoOptionList_ParseHelper32u(const kChar* text, kSize length, k32u* value);
kStatus RoOptionList_ParseHelper64f(const kChar* text, kSize length, k64f* value);

/* Empties the list, gives it the element type and appends every comma-separated piece that reads,
   in text order; a piece that does not read is left out. Fails only when the list cannot be emptied,
   re-typed or grown, with that status. */
kStatus RoOptionList_ParseList32s(const kChar* text, kArrayList list);
kStatus RoOptionList_ParseList32u(const kChar* text, kArrayList list);
kStatus RoOptionList_ParseList64f(const kChar* text, kArrayList list);

/* As the list parsers, into the caller's array: at most capacity values are copied (the rest are
   dropped) and count says how many. On failure neither count nor the array is written. */
kStatus RoOptionList_Parse32s(const kChar* text, k32s* optionList, kSize capacity, kSize* count);
kStatus RoOptionList_Parse32u(const kChar* text, k32u* optionList, kSize capacity, kSize* count);
kStatus RoOptionList_Parse64f(const kChar* text, k64f* optionList, kSize capacity, kSize* count);

/* Writes the values joined by "," ("%d", "%u", "%lf"; composite sources as "%u-%u" of id and data
   source) into text of capacity characters, terminator included. kERROR_PARAMETER when the next
   piece would not fit; text then holds the complete pieces written so far, terminated. A capacity of
   0 gives kERROR_PARAMETER with nothing written. */
kStatus RoOptionList_Format32s(const k32s* optionList, kSize count, kChar* text, kSize capacity);
kStatus RoOptionList_Format32u(const k32u* optionList, kSize count, kChar* text, kSize capacity);
kStatus RoOptionList_Format64f(const k64f* optionList, kSize count, kChar* text, kSize capacity);
kStatus RoOptionList_FormatOutputCompositeSource(const RoOutputCompositeSource* optionList, kSize count,
                                                 kChar* text, kSize capacity);

/* The same text as RoOptionList_Format32u, into a string that grows as needed. */
kStatus RoOptionList_Format32uString(const k32u* optionList, kSize count, kString str);

/* 1 when the value equals one of the first count options, else 0. CheckSize compares the 64-bit value
   with each 32-bit option widened without sign; Check64f uses floating-point equality (NaN never
   matches, 0.0 matches -0.0); CheckDataStream needs step and id equal. */
kBool RoOptionList_Check32u(const k32u* optionList, kSize count, k32u value);
kBool RoOptionList_Check32s(const k32s* optionList, kSize count, k32s value);
kBool RoOptionList_CheckSize(const k32u* optionList, kSize count, kSize value);
kBool RoOptionList_Check64f(const k64f* optionList, kSize count, k64f value);
kBool RoOptionList_CheckDataStream(const RoDataStream* optionList, kSize count, RoDataStream value);

/* Reads the data stream identifier held in the first length characters of text: "-1" gives step, id
   and source -1; otherwise the piece is split at every '-' and exactly three readable numbers (after
   at most two separators, the rest being read as the third number) give step, id and source.
   kERROR_PARAMETER for an empty piece, kERROR_MALFORMED for anything else (value untouched). Nothing
   beyond the piece is read, so a list's next piece never lends its numbers. */
kStatus RoUtils_ParseHelperDataStreamId(const kChar* text, kSize length, RoDataStreamId* value);

/* 1 when |first - second| < 0.1 to the power decimalPrecision; 0 otherwise and for any NaN. */
kBool RoUtils_FuzzyEquivalence(k64f first, k64f second, k8u decimalPrecision);

kEndHeader()

#endif
