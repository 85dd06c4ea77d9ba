// Option lists: parsing, formatting and checks; data stream identifiers; fuzzy equality of doubles.
#include <RoRer/RoOptionList.h>

#include <Basis/Utils/kParse.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>

namespace
{
// What the generic list code needs of an element type: its platform type and its number parser.
template <class T>
struct Element;

template <>
struct Element<k32s>
{
    static kType Type() { return kTypeOf(k32s); }
    static kStatus Parse(k32s* value, const kChar* text) { return k32s_Parse(value, text); }
};

template <>
struct Element<k32u>
{
    static kType Type() { return kTypeOf(k32u); }
    static kStatus Parse(k32u* value, const kChar* text) { return k32u_Parse(value, text); }
};

template <>
struct Element<k64f>
{
    static kType Type() { return kTypeOf(k64f); }
    static kStatus Parse(k64f* value, const kChar* text) { return k64f_Parse(value, text); }
};

template <class T>
kStatus ParseHelper(const kChar* text, kSize length, T* value)
{
    if (length == 0)
        return kERROR_PARAMETER;

    return Element<T>::Parse(value, text);
}

// A piece of plain decimal digits, short enough for no integer type of a list to overflow, is read as its end
// is looked for, without the platform's parser (which gives the same value): option lists of thousands of ids
// are read at every re-read.
constexpr kSize plainDigitsMax = 9;

// The end of the piece that starts at `piece` (the next comma or the end of the text); a piece of plain digits
// is read into `value`, and `plain` tells whether it was.
template <class T>
const kChar* PieceEnd(const kChar* piece, const kChar* end, T* value, bool* plain)
{
    k32u number = 0;
    const kChar* at = piece;

    for (; at != end && *at >= '0' && *at <= '9'; ++at)
        number = number * 10 + (k32u)(*at - '0');
    *plain = !std::is_floating_point_v<T> && at != piece && (kSize)(at - piece) <= plainDigitsMax &&
             (at == end || *at == ',');
    if (*plain)
    {
        *value = (T)number;
        return at;
    }
    return std::find(at, end, ',');
}

// The pieces between commas that read as numbers, in order; the others are left out. The list gets room for
// every piece at once.
template <class T>
kStatus ParseList(const kChar* text, kArrayList list)
{
    const kChar* const end = text ? text + strlen(text) : text;

    kCheck(kArrayList_Purge(list));
    kCheck(kArrayList_Allocate(list, Element<T>::Type(), text ? (kSize)std::count(text, end, ',') + 1 : 0));
    if (!text)
        return kOK;

    T* values = kArrayList_DataT(list, T);
    kSize count = 0;
    for (const kChar* position = text;;)
    {
        bool plain = false;
        const kChar* comma = PieceEnd(position, end, &values[count], &plain);

        if (plain || kSuccess(ParseHelper(position, (kSize)(comma - position), &values[count])))
            ++count;
        if (comma == end)
            break;
        position = comma + 1;
    }
    return kArrayList_AddCount(list, count);
}

template <class T>
kStatus ParseArray(const kChar* text, T* optionList, kSize capacity, kSize* count)
{
    kArrayList list = kNULL;
    kStatus status = kArrayList_Construct(&list, Element<T>::Type(), capacity, kNULL);

    if (kSuccess(status))
        status = ParseList<T>(text, list);

    if (kSuccess(status))
    {
        const kSize copied = (kArrayList_Count(list) < capacity) ? kArrayList_Count(list) : capacity;

        status = kMemCopy(optionList, kArrayList_DataT(list, T), copied * sizeof(T));
        if (kSuccess(status))
            *count = copied;
    }

    kDestroyRef(&list);
    return status;
}

// Joins the pieces that formatPiece(buffer, prefix, item) writes: "" before the first item, "," before
// the others. A piece that does not fit its 64-character buffer would be a cut number, so it fails
// like a piece that does not fit the text.
template <class T, class FormatPiece>
kStatus Format(const T* optionList, kSize count, kChar* text, kSize capacity, FormatPiece formatPiece)
{
    kSize total = 0;

    if (capacity == 0)
        return kERROR_PARAMETER;

    text[0] = '\0';

    for (kSize i = 0; i < count; ++i)
    {
        kText64 piece;

        if (!kSuccess(formatPiece(piece, (i == 0) ? "" : ",", optionList[i])))
            return kERROR_PARAMETER;

        const kSize length = kStrLength(piece);

        if (total + length >= capacity)
            return kERROR_PARAMETER;

        kCheck(kMemCopy(&text[total], piece, length + 1));
        total += length;
    }
    return kOK;
}

template <class T, class Equal>
kBool Contains(const T* optionList, kSize count, Equal equal)
{
    for (kSize i = 0; i < count; ++i)
    {
        if (equal(optionList[i]))
            return kTRUE;
    }
    return kFALSE;
}

// Reads a signed number from a terminated piece; an empty piece is not read.
bool ReadNumber(const kChar* piece, k32s* number)
{
    return piece[0] != '\0' && kSuccess(k32s_Parse(number, piece));
}
} // namespace

kStatus RoOptionList_ParseHelper32s(const kChar* text, kSize length, k32s* value)
{
    return ParseHelper(text, length, value);
}

kStatus RoOptionList_ParseHelper32u(const kChar* text, kSize length, k32u* value)
{
    return ParseHelper(text, length, value);
}

kStatus RoOptionList_ParseHelper64f(const kChar* text, kSize length, k64f* value)
{
    return ParseHelper(text, length, value);
}

kStatus RoOptionList_ParseList32s(const kChar* text, kArrayList list)
{
    return ParseList<k32s>(text, list);
}

kStatus RoOptionList_ParseList32u(const kChar* text, kArrayList list)
{
    return ParseList<k32u>(text, list);
}

kStatus RoOptionList_ParseList64f(const kChar* text, kArrayList list)
{
    return ParseList<k64f>(text, list);
}

kStatus RoOptionList_Parse32s(const kChar* text, k32s* optionList, kSize capacity, kSize* count)
{
    return ParseArray(text, optionList, capacity, count);
}

kStatus RoOptionList_Parse32u(const kChar* text, k32u* optionList, kSize capacity, kSize* count)
{
    return ParseArray(text, optionList, capacity, count);
}

kStatus RoOptionList_Parse64f(const kChar* text, k64f* optionList, kSize capacity, kSize* count)
{
    return ParseArray(text, optionList, capacity, count);
}

kStatus RoOptionList_Format32s(const k32s* optionList, kSize count, kChar* text, kSize capacity)
{
    return Format(optionList, count, text, capacity, [](kChar* piece, const kChar* prefix, k32s value) {
        return kStrPrintf(piece, sizeof(kText64), "%s%d", prefix, value);
    });
}

kStatus RoOptionList_Format32u(const k32u* optionList, kSize count, kChar* text, kSize capacity)
{
    return Format(optionList, count, text, capacity, [](kChar* piece, const kChar* prefix, k32u value) {
        return kStrPrintf(piece, sizeof(kText64), "%s%u", prefix, value);
    });
}

kStatus RoOptionList_Format64f(const k64f* optionList, kSize count, kChar* text, kSize capacity)
{
    return Format(optionList, count, text, capacity, [](kChar* piece, const kChar* prefix, k64f value) {
        return kStrPrintf(piece, sizeof(kText64), "%s%lf", prefix, value);
    });
}

kStatus RoOptionList_FormatOutputCompositeSource(const RoOutputCompositeSource* optionList, kSize count,
                                                 kChar* text, kSize capacity)
{
    return Format(optionList, count, text, capacity,
                  [](kChar* piece, const kChar* prefix, const RoOutputCompositeSource& source) {
                      return kStrPrintf(piece, sizeof(kText64), "%s%u-%u", prefix, (k32u)source.id,
                                        (k32u)source.dataSource);
                  });
}

kStatus RoOptionList_Format32uString(const k32u* optionList, kSize count, kString str)
{
    kCheck(kString_Clear(str));

    for (kSize i = 0; i < count; ++i)
        kCheck(kString_Addf(str, "%s%u", (i == 0) ? "" : ",", optionList[i]));

    return kOK;
}

kBool RoOptionList_Check32u(const k32u* optionList, kSize count, k32u value)
{
    return Contains(optionList, count, [value](k32u option) { return option == value; });
}

kBool RoOptionList_Check32s(const k32s* optionList, kSize count, k32s value)
{
    return Contains(optionList, count, [value](k32s option) { return option == value; });
}

kBool RoOptionList_CheckSize(const k32u* optionList, kSize count, kSize value)
{
    return Contains(optionList, count, [value](k32u option) { return (kSize)option == value; });
}

kBool RoOptionList_Check64f(const k64f* optionList, kSize count, k64f value)
{
    return Contains(optionList, count, [value](k64f option) { return option == value; });
}

kBool RoOptionList_CheckDataStream(const RoDataStream* optionList, kSize count, RoDataStream value)
{
    return Contains(optionList, count, [value](const RoDataStream& option) {
        return option.step == value.step && option.id == value.id;
    });
}

kStatus RoUtils_ParseHelperDataStreamId(const kChar* text, kSize length, RoDataStreamId* value)
{
    k32s numbers[3] = {0, 0, 0};
    kSize found = 0;
    kSize position = 0;
    const kChar* dash = kNULL;

    if (length == 0)
        return kERROR_PARAMETER;

    // The piece is read from a copy of exactly its own characters, so that neither a search nor a number
    // reaches into the text that follows it; numbers may be padded to any length.
    std::string copy;
    try
    {
        copy.assign(text, strnlen(text, length));
    }
    catch (const std::bad_alloc&)
    {
        return kERROR_MEMORY;
    }
    kChar* piece = copy.data();

    if (length == 2)
    {
        if (!ReadNumber(piece, &numbers[0]) || numbers[0] != -1)
            return kERROR_MALFORMED;

        value->step = value->id = value->source = -1;
        return kOK;
    }

    // Numbers before the first two separators; a piece that does not read adds nothing.
    while ((dash = kStrFindFirst(&piece[position], "-")) != kNULL && found < 2)
    {
        const kSize end = (kSize)(dash - piece);

        piece[end] = '\0';
        if (ReadNumber(&piece[position], &numbers[found]))
            ++found;
        position = end + 1;
    }

    // The rest is read for its leading number, unless a separator stands right at its start.
    if (dash != &piece[position] && ReadNumber(&piece[position], &numbers[found]))
        ++found;

    if (found != 3)
        return kERROR_MALFORMED;

    value->step = numbers[0];
    value->id = numbers[1];
    value->source = numbers[2];
    return kOK;
}

kBool RoUtils_FuzzyEquivalence(k64f first, k64f second, k8u decimalPrecision)
{
    return (std::fabs(first - second) < std::pow(0.1, (k64f)decimalPrecision)) ? kTRUE : kFALSE;
}
