// The interpreter of the configuration classes' read and write tables.
#include <RoRer/Config/RoConfigRows.h>

#include <RoRer/Config/RoXmlText.h>
#include <RoRer/RoOptionList.h>

#include <cstring>
#include <string>

namespace
{
// X(KIND, NAME, TYPE): the row kinds read and written by the platform's typed XML functions.
#define RO_ROW_NUMBER_KINDS(X)                                                                                   \
    X(I16s, 16s, k16s)                                                                                           \
    X(I16u, 16u, k16u)                                                                                           \
    X(I32s, 32s, k32s)                                                                                           \
    X(I32u, 32u, k32u)                                                                                           \
    X(I64s, 64s, k64s)                                                                                           \
    X(I64u, 64u, k64u)                                                                                           \
    X(F32, 32f, k32f)                                                                                            \
    X(F64, 64f, k64f)                                                                                            \
    X(Bool, Bool, kBool)                                                                                         \
    X(Size, Size, kSize)

// The exact byte size a field of this kind must have, compared by Field with the size the row
// recorded through sizeof. 0 means that the kind fixes no size.
kSize KindSize(RoRowKind kind)
{
    switch (kind)
    {
// One case per entry of RO_ROW_NUMBER_KINDS. The default, read and write switches expand the same
// list, so a number kind added there reaches all four.
#define xSIZE(KIND, NAME, TYPE)                                                                                  \
    case RoRowKind::KIND:                                                                                        \
        return sizeof(TYPE);
        RO_ROW_NUMBER_KINDS(xSIZE)
#undef xSIZE
    case RoRowKind::Range64f:
        return sizeof(RoElement64f);
    case RoRowKind::Range32u:
        return sizeof(RoElement32u);
    case RoRowKind::Options32s:
    case RoRowKind::Options32u:
    case RoRowKind::Options64f:
    case RoRowKind::Selection32u:
        // The field holds the list's handle, not its items, so the four list kinds share one size.
        return sizeof(kArrayList);
    case RoRowKind::String:
        return sizeof(kString);
    case RoRowKind::Text:
    case RoRowKind::Hook:
        // A text's size is that of its own character array, and a hook row has no field at all.
        return 0;
    }
    return 0;
}

// The row's field, or null when its size does not match its kind (assertion hook).
void* Field(kObject object, const RoRow& row)
{
    const kSize size = KindSize(row.kind);

    // A row declared I32u on an 8-byte field stops here, before the casts further on could read or
    // write the wrong number of bytes. A text has no size to compare, but a size of 0 would leave
    // no room for its terminator.
    if ((size != 0 && size != row.size) || (row.kind == RoRowKind::Text && row.size == 0))
    {
        xkCheckIn(__FILE__, kFALSE);
        return kNULL;
    }
    return (kByte*)object + row.offset;
}

// Defaults of every number type travel in the row as k64f: whole numbers are exact up to 2^53, and
// the cast to an integer type drops a fraction, so 2.7 becomes 2.
template <class T>
void StoreDefault(void* field, k64f value)
{
    *(T*)field = (T)value;
}

kStatus StoreDefault(const RoRow& row, void* field)
{
    switch (row.kind)
    {
#define xDEFAULT(KIND, NAME, TYPE)                                                                               \
    case RoRowKind::KIND:                                                                                        \
        StoreDefault<TYPE>(field, row.defaultValue);                                                             \
        return kOK;
        RO_ROW_NUMBER_KINDS(xDEFAULT)
#undef xDEFAULT
    default:
        // Lists, texts and strings have no default to store and keep what they hold. For a list,
        // defaultValue is the capacity and must not be taken for a value.
        return kOK;
    }
}

// The list text: the attribute (an option list) or the element's text (a selection); a capacity (the row's
// default value) bounds it, terminator included.
kStatus ReadList(RoRowKind kind, kXml xml, kXmlItem element, const kChar* attr, kArrayList list, k64f capacity)
{
    return RoXmlText_Use(xml, element, attr, kObject_Alloc(list), [&](const kChar* text, kSize length) {
        // The terminator counts, so a capacity of 8 accepts 7 characters and refuses 8. A capacity
        // of 0 skips the test.
        if (capacity > 0 && (k64f)length >= capacity)
            return kERROR_INCOMPLETE;
        if (kind == RoRowKind::Options32s)
            return RoOptionList_ParseList32s(text, list);
        if (kind == RoRowKind::Options32u || kind == RoRowKind::Selection32u)
            return RoOptionList_ParseList32u(text, list);
        return RoOptionList_ParseList64f(text, list);
    });
}

// Reads the row's value from element (its child at the row's path, or item itself).
kStatus ReadValue(const RoRow& row, void* field, kXml xml, kXmlItem element)
{
    switch (row.kind)
    {
// The cast to TYPE relies on Field having matched the field's size to the kind.
#define xREAD(KIND, NAME, TYPE)                                                                                  \
    case RoRowKind::KIND:                                                                                        \
        return row.attr ? kXml_Attr##NAME(xml, element, row.attr, (TYPE*)field)                                  \
                        : kXml_Item##NAME(xml, element, (TYPE*)field);
        RO_ROW_NUMBER_KINDS(xREAD)
#undef xREAD
    case RoRowKind::Options32s:
    case RoRowKind::Options32u:
    case RoRowKind::Options64f:
    case RoRowKind::Selection32u:
        // defaultValue goes in as the capacity here, not as a value to fall back on.
        return ReadList(row.kind, xml, element, row.attr, *(kArrayList*)field, row.defaultValue);
    case RoRowKind::Text:
        // row.size is the whole character array in the record, so it bounds the text that is read.
        return row.attr ? kXml_AttrText(xml, element, row.attr, (kChar*)field, row.size)
                        : kXml_ItemText(xml, element, (kChar*)field, row.size);
    case RoRowKind::String:
        return row.attr ? kXml_AttrString(xml, element, row.attr, *(kString*)field)
                        : kXml_ItemString(xml, element, *(kString*)field);
    // Range and hook rows are handled in ReadRow before it gets here.
    default:
        return kERROR_PARAMETER;
    }
}

// Takes the class's element and the path rather than the child already looked up, so a missing
// child can still be handled by the element reader. Any kind but Range64f is taken as Range32u, so
// call it for these two only.
kStatus ReadRange(const RoRow& row, void* field, kXml xml, kXmlItem item)
{
    if (row.kind == RoRowKind::Range64f)
        return RoConfig_ReadRangeElement64f(xml, item, row.path, (RoElement64f*)field);
    return RoConfig_ReadRangeElement32u(xml, item, row.path, (RoElement32u*)field);
}

kStatus ReadRow(kObject object, const RoRow& row, kXml xml, kXmlItem item)
{
    // Must come first: a hook row has no path, offset or size, so the steps below would work on
    // the start of the object.
    if (row.kind == RoRowKind::Hook)
        return row.hook(object, xml, item);

    void* field = Field(object, row);
    if (!field)
        return kERROR_PARAMETER;

    const kXmlItem element = row.path ? kXml_Child(xml, item, row.path) : item;
    const kBool isRange = row.kind == RoRowKind::Range64f || row.kind == RoRowKind::Range32u;

    // Tested before the range branch, so that a required range also fails when its child is
    // missing.
    if (!element && row.presence == RoRowPresence::Required)
        return row.missing ? row.missing : kERROR_NOT_FOUND;
    // Comes before the general test for a missing child, which would return without giving the
    // element reader its chance to unset the system value.
    if (isRange)
        return ReadRange(row, field, xml, item);
    // Optional, IfPresent and Fallback all leave the field alone here; Default alone stores.
    if (!element)
        return (row.presence == RoRowPresence::Default) ? StoreDefault(row, field) : kOK;

    // A row without an attribute counts as having its value once the element exists; what its text
    // holds is left to the typed reader.
    const kBool hasValue = !row.attr || kXml_AttrExists(xml, element, row.attr);
    if (!hasValue)
    {
        if (row.presence == RoRowPresence::Optional)
            return kOK;
        // Default and Fallback differ only when the child is missing; with the child there and the
        // attribute absent, both store.
        if (row.presence == RoRowPresence::Default || row.presence == RoRowPresence::Fallback)
            return StoreDefault(row, field);
        // Required and IfPresent rows without a status of their own fall through, so the typed
        // reader meets the missing attribute and its status is returned.
        if (row.missing)
            return row.missing;
    }
    return ReadValue(row, field, xml, element);
}

// The list's values joined by "," into a text of at most capacity characters, terminator included (0: any
// length).
kStatus WriteSelection(kArrayList list, kSize capacity, kXml xml, kXmlItem element)
{
    const k32u* values = kArrayList_DataT(list, k32u);
    const kSize count = kArrayList_Count(list);

    if (capacity == 0)
    {
        // Failures are carried in status instead of returned at once, so each path reaches the
        // destroy call below.
        kString text = kNULL;
        kStatus status = kString_Construct(&text, kNULL, kObject_Alloc(list));

        if (kSuccess(status))
            status = RoOptionList_Format32uString(values, count, text);
        if (kSuccess(status))
            status = kXml_SetItemText(xml, element, kString_Chars(text));
        kObject_Destroy(text);
        return status;
    }
    // The values 1, 2 and 3 give "1,2,3", five characters, so they need a capacity of at least 6.
    // This buffer frees itself, which lets the next line return early.
    std::string text(capacity, '\0');

    kCheck(RoOptionList_Format32u(values, count, text.data(), capacity));
    return kXml_SetItemText(xml, element, text.c_str());
}

kStatus WriteValue(const RoRow& row, const void* field, kXml xml, kXmlItem element)
{
    switch (row.kind)
    {
#define xWRITE(KIND, NAME, TYPE)                                                                                 \
    case RoRowKind::KIND:                                                                                        \
        return row.attr ? kXml_SetAttr##NAME(xml, element, row.attr, *(const TYPE*)field)                        \
                        : kXml_SetItem##NAME(xml, element, *(const TYPE*)field);
        RO_ROW_NUMBER_KINDS(xWRITE)
#undef xWRITE
    case RoRowKind::Text:
        return row.attr ? kXml_SetAttrText(xml, element, row.attr, (const kChar*)field)
                        : kXml_SetItemText(xml, element, (const kChar*)field);
    case RoRowKind::String:
        return row.attr ? kXml_SetAttrText(xml, element, row.attr, kString_Chars(*(const kString*)field))
                        : kXml_SetItemText(xml, element, kString_Chars(*(const kString*)field));
    // A selection goes to the element's text, and its capacity is again taken from defaultValue.
    case RoRowKind::Selection32u:
        return WriteSelection(*(const kArrayList*)field, (kSize)row.defaultValue, xml, element);
    // Range and option rows never get this far, since WriteRow deals with them first.
    default:
        return kERROR_PARAMETER;
    }
}

// Adds the configuration element record as a new child at the row's path.
kStatus WriteRange(const RoRow& row, const void* field, kXml xml, kXmlItem item)
{
    // Splits at the last slash: "Trigger/FrameRate" gives the parent "Trigger" and the name
    // "FrameRate", while a path without a slash goes straight below item. The path must not be
    // null.
    const kChar* slash = strrchr(row.path, '/');
    kXmlItem parent = item;
    const kChar* name = row.path;

    if (slash)
    {
        // Only the parent is found or created here, because the element writer adds the last
        // segment itself.
        kCheck(RoRows_Element(xml, item, std::string(row.path, (kSize)(slash - row.path)).c_str(), &parent));
        name = slash + 1;
    }
    if (row.kind == RoRowKind::Range64f)
        return RoConfig_WriteRangeElement64f(xml, parent, name, *(const RoElement64f*)field);
    return RoConfig_WriteRangeElement32u(xml, parent, name, *(const RoElement32u*)field);
}

// Presence plays no part in writing: a value is written whether or not it equals its default.
kStatus WriteRow(kObject object, const RoRow& row, kXml xml, kXmlItem item)
{
    if (row.kind == RoRowKind::Hook)
        return row.hook(object, xml, item);

    const void* field = Field(object, row);
    if (!field)
        return kERROR_PARAMETER;

    switch (row.kind)
    {
    // Kept away from RoRows_Element below, which would create the last segment as well, beside the
    // one the element writer adds.
    case RoRowKind::Range64f:
    case RoRowKind::Range32u:
        return WriteRange(row, field, xml, item);
    case RoRowKind::Options32s:
    case RoRowKind::Options32u:
    case RoRowKind::Options64f:
        // Returns before the path is resolved, so no empty child is created for a list that is not
        // written.
        return kOK;
    default:
        break;
    }

    kXmlItem element = item;
    // With a null path this hands back item itself.
    kCheck(RoRows_Element(xml, item, row.path, &element));
    return WriteValue(row, field, xml, element);
}
} // namespace

// Walks the path one segment at a time: for "Trigger/FrameRate" it finds or adds "Trigger", then
// "FrameRate" below it. If adding fails, element is not set, and segments added earlier stay in
// the document.
kStatus RoRows_Element(kXml xml, kXmlItem item, const kChar* path, kXmlItem* element)
{
    kXmlItem current = item;
    const kChar* segment = path;

    // A null or empty path skips the loop and yields item. A trailing slash ends it too, so
    // "Trigger/" yields "Trigger".
    while (segment && *segment)
    {
        const kChar* end = strchr(segment, '/');
        // The last segment is named where it stands; an inner one is copied out of the path.
        const std::string inner = end ? std::string(segment, (kSize)(end - segment)) : std::string();
        // name may point into inner, so inner has to live until both the lookup and the add of
        // this round are done.
        const kChar* name = end ? inner.c_str() : segment;
        kXmlItem child = kXml_Child(xml, current, name);

        if (!child)
            kCheck(kXml_AddItem(xml, current, name, &child));
        current = child;
        segment = end ? end + 1 : kNULL;
    }
    *element = current;
    return kOK;
}

// Nothing is rolled back on failure: fields filled by rows before the failing one keep their new
// values, and later rows are not run.
kStatus RoRows_Read(kObject object, kXml xml, kXmlItem item, const RoRow* rows, kSize count)
{
    for (kSize i = 0; i < count; ++i)
        kCheck(ReadRow(object, rows[i], xml, item));
    return kOK;
}

// Children that do not exist yet are added as their rows run, so the order of the table decides
// the order in which they are created. After a failure, what earlier rows wrote remains.
kStatus RoRows_Write(kObject object, kXml xml, kXmlItem item, const RoRow* rows, kSize count)
{
    for (kSize i = 0; i < count; ++i)
        kCheck(WriteRow(object, rows[i], xml, item));
    return kOK;
}
