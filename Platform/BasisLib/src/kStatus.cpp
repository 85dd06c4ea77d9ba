// Status names and version parsing.
#include <Basis/Basis.h>

#include <cstdlib>

namespace
{
// Maps status codes to their names by a linear search of a constant table, and separately turns
// dotted text into a version of four numbers. The names are string literals, so callers may keep
// the pointers and must not free them. The parser makes one pass over the text and stores a
// version only once the whole of it has been accepted.
struct StatusName
{
    kStatus status;
    const kChar* name;
};

constexpr StatusName statusNames[] = {
    {kOK, "kOK"},
    {kERROR, "kERROR"},
    {kERROR_STATE, "kERROR_STATE"},
    {kERROR_NOT_FOUND, "kERROR_NOT_FOUND"},
    {kERROR_COMMAND, "kERROR_COMMAND"},
    {kERROR_PARAMETER, "kERROR_PARAMETER"},
    {kERROR_UNIMPLEMENTED, "kERROR_UNIMPLEMENTED"},
    {kERROR_MEMORY, "kERROR_MEMORY"},
    {kERROR_TIMEOUT, "kERROR_TIMEOUT"},
    {kERROR_INCOMPLETE, "kERROR_INCOMPLETE"},
    {kERROR_VERSION, "kERROR_VERSION"},
    {kERROR_ABORT, "kERROR_ABORT"},
    {kERROR_ALREADY_EXISTS, "kERROR_ALREADY_EXISTS"},
    {kERROR_NETWORK, "kERROR_NETWORK"},
    {kERROR_FORMAT, "kERROR_FORMAT"},
    {kERROR_UNSUPPORTED, "kERROR_UNSUPPORTED"},
    {kERROR_BUSY, "kERROR_BUSY"},
    {kERROR_MALFORMED, "kERROR_MALFORMED"},
    {kERROR_FULL, "kERROR_FULL"},
};
} // namespace

const kChar* kStatus_Name(kStatus status)
{
    for (const StatusName& entry : statusNames)
    {
        if (entry.status == status)
            return entry.name;
    }
    return "kERROR_UNKNOWN";
}

kStatus kVersion_Parse(kVersion* version, const kChar* text)
{
    k32u parts[4];
    const kChar* cursor = text;

    if (text == kNULL)
        return kERROR_PARAMETER;

    for (int i = 0; i < 4; ++i)
    {
        // Each part needs at least one digit, so "1..2.3" is refused.
        if (*cursor < '0' || *cursor > '9')
            return kERROR_FORMAT;

        k32u value = 0;
        while (*cursor >= '0' && *cursor <= '9')
        {
            value = value * 10 + (k32u)(*cursor - '0');
            // Checking after each digit keeps value at 2559 or less, so it cannot overflow; "256"
            // fails on its third digit.
            if (value > 255)
                return kERROR_FORMAT;
            ++cursor;
        }
        parts[i] = value;

        // A dot must follow the first three parts, so "1.2.3" fails here at its terminator.
        if (i < 3 && *cursor++ != '.')
            return kERROR_FORMAT;
    }
    // Text after the fourth part, such as "1.2.3.4.5" or a trailing space, is refused.
    if (*cursor != 0)
        return kERROR_FORMAT;

    *version = kVersion_Create(parts[0], parts[1], parts[2], parts[3]);
    return kOK;
}
