/*
 * Read and write tables of the configuration classes: each row reads or writes one setting of a class's
 * element, and one interpreter runs a table in its order. Read and write tables are separate, since the
 * two orders differ. A row names:
 *   kind      what the field holds (a number type, a configuration element record, an option list, a fixed
 *             text, a string) or a hook, the class's own code for one of its exceptions;
 *   path      the child below the class's element ("Trigger/FrameRate"), or null for the element itself;
 *   attr      the attribute of that child read or written, or null for its text;
 *   presence  what a missing child or attribute means (below);
 *   field     where the value lives in the class record (offset and size; a size that does not match the
 *             kind is a programming error: the assertion hook, then kERROR_PARAMETER).
 *
 * Presence on reading:
 *   Required  the typed reader reads it directly; a missing one ends the read with the reader's status, or
 *             with the row's own status when it names one (RO_ROW_MISSING);
 *   IfPresent an attribute required once its child exists (a missing child leaves the field);
 *   Optional  a missing one leaves the field as it was;
 *   Default   a missing one stores the row's default;
 *   Fallback  an attribute whose child is missing leaves the field; a child without it stores the default.
 * Configuration element records (Range64f, Range32u) read through RoConfig_ReadRangeElement*: a missing
 * child leaves value and limits and unsets the system value, unless Required. Option lists read the
 * child's "options" text into the emptied list; selection lists read the child's own text the same way.
 *
 * Writing: numbers as the child's text (each "/" path segment found or created), attributes on that
 * child, elements with their limits and their system value when set (RoConfig_WriteRangeElement*).
 * Option lists are the sensor's and are not written; a selection list is the child's text, its values joined
 * by "," (a row's capacity bounds the text, terminator included: a longer one is kERROR_PARAMETER). The first
 * failure ends a table and is returned.
 */
#ifndef RO_RER_CONFIG_RO_CONFIG_ROWS_H
#define RO_RER_CONFIG_RO_CONFIG_ROWS_H

#include <RoRer/RoConfig.h>

#include <cstddef>

enum class RoRowKind
{
    I16s,
    I16u,
    I32s,
    I32u,
    I64s,
    I64u,
    F32,
    F64,
    Bool,
    Size,
    Range64f,
    Range32u,
    Options32s,
    Options32u,
    Options64f,
    Selection32u,
    Text,
    String,
    Hook
};

enum class RoRowPresence
{
    Required,
    IfPresent,
    Optional,
    Default,
    Fallback
};

/* A class's own code for one row: reads from or writes into item, the class's element. */
typedef kStatus (*RoRowHookFx)(kObject object, kXml xml, kXmlItem item);

struct RoRow
{
    RoRowKind kind;
    const kChar* path;
    const kChar* attr;
    RoRowPresence presence;
    kSize offset;
    kSize size;
    k64f defaultValue;
    kStatus missing;
    RoRowHookFx hook;
};

#define xRO_ROW_FIELD(RECORD, FIELD) offsetof(RECORD, FIELD), sizeof(((RECORD*)0)->FIELD)

/* The child's text (PATH null: the element's own text). */
#define RO_ROW(KIND, PATH, RECORD, FIELD)                                                                        \
    RoRow{RoRowKind::KIND, PATH, kNULL, RoRowPresence::Required, xRO_ROW_FIELD(RECORD, FIELD), 0, 0, kNULL}
#define RO_ROW_MISSING(KIND, PATH, RECORD, FIELD, STATUS)                                                        \
    RoRow{RoRowKind::KIND, PATH, kNULL, RoRowPresence::Required, xRO_ROW_FIELD(RECORD, FIELD), 0, STATUS, kNULL}
#define RO_ROW_OPTIONAL(KIND, PATH, RECORD, FIELD)                                                               \
    RoRow{RoRowKind::KIND, PATH, kNULL, RoRowPresence::Optional, xRO_ROW_FIELD(RECORD, FIELD), 0, 0, kNULL}
#define RO_ROW_DEFAULT(KIND, PATH, RECORD, FIELD, DEFAULT)                                                       \
    RoRow{RoRowKind::KIND, PATH, kNULL, RoRowPresence::Default, xRO_ROW_FIELD(RECORD, FIELD), (k64f)(DEFAULT), 0, \
          kNULL}
/* An attribute of the child (PATH null: of the element itself). */
#define RO_ROW_ATTR(KIND, PATH, ATTR, PRESENCE, RECORD, FIELD)                                                   \
    RoRow{RoRowKind::KIND, PATH, ATTR, RoRowPresence::PRESENCE, xRO_ROW_FIELD(RECORD, FIELD), 0, 0, kNULL}
#define RO_ROW_ATTR_DEFAULT(KIND, PATH, ATTR, RECORD, FIELD, DEFAULT)                                            \
    RoRow{RoRowKind::KIND, PATH, ATTR, RoRowPresence::Default, xRO_ROW_FIELD(RECORD, FIELD), (k64f)(DEFAULT), 0,  \
          kNULL}
/* An attribute of the child whose absence stores DEFAULT while the child is there (a missing child leaves it). */
#define RO_ROW_ATTR_OR(KIND, PATH, ATTR, RECORD, FIELD, DEFAULT)                                                 \
    RoRow{RoRowKind::KIND, PATH, ATTR, RoRowPresence::Fallback, xRO_ROW_FIELD(RECORD, FIELD), (k64f)(DEFAULT), 0, \
          kNULL}
/* The child's "options" list into the list handle FIELD. */
#define RO_ROW_OPTIONS(KIND, PATH, PRESENCE, RECORD, FIELD)                                                      \
    RoRow{RoRowKind::KIND, PATH, "options", RoRowPresence::PRESENCE, xRO_ROW_FIELD(RECORD, FIELD), 0, 0, kNULL}
/* As RO_ROW_OPTIONS, the text read into CAPACITY characters: a longer one fails with kERROR_INCOMPLETE. */
#define RO_ROW_OPTIONS_BOUNDED(KIND, PATH, PRESENCE, RECORD, FIELD, CAPACITY)                                    \
    RoRow{RoRowKind::KIND, PATH, "options", RoRowPresence::PRESENCE, xRO_ROW_FIELD(RECORD, FIELD), (k64f)(CAPACITY), \
          0, kNULL}
/* The child's own text as a list of unsigned numbers into the list handle FIELD, read and written through
   CAPACITY characters (a longer text fails the read with kERROR_INCOMPLETE, a longer list the write with
   kERROR_PARAMETER); a CAPACITY of 0 bounds neither. */
#define RO_ROW_SELECTION(PATH, PRESENCE, RECORD, FIELD, CAPACITY)                                                \
    RoRow{RoRowKind::Selection32u, PATH, kNULL, RoRowPresence::PRESENCE, xRO_ROW_FIELD(RECORD, FIELD),           \
          (k64f)(CAPACITY), 0, kNULL}
#define RO_ROW_HOOK(FX) RoRow{RoRowKind::Hook, kNULL, kNULL, RoRowPresence::Required, 0, 0, 0, 0, (RoRowHookFx)(FX)}

kStatus RoRows_Read(kObject object, kXml xml, kXmlItem item, const RoRow* rows, kSize count);
kStatus RoRows_Write(kObject object, kXml xml, kXmlItem item, const RoRow* rows, kSize count);

template <kSize N>
kStatus RoRows_Read(kObject object, kXml xml, kXmlItem item, const RoRow (&rows)[N])
{
    return RoRows_Read(object, xml, item, rows, N);
}

template <kSize N>
kStatus RoRows_Write(kObject object, kXml xml, kXmlItem item, const RoRow (&rows)[N])
{
    return RoRows_Write(object, xml, item, rows, N);
}

/* A hook running ROWS (paths below the class's element) only when the element has the child NAME: a container
   whose children are required once it is there, absent as a whole otherwise (its fields kept). */
template <const kChar* NAME, const auto& ROWS>
kStatus RoRows_ReadIfChild(kObject object, kXml xml, kXmlItem item)
{
    return kXml_ChildExists(xml, item, NAME) ? RoRows_Read(object, xml, item, ROWS) : kOK;
}

/* A hook requiring the child NAME of the class's element: STATUS without it. */
template <const kChar* NAME, kStatus STATUS = kERROR>
kStatus RoRows_RequireChild(kObject, kXml xml, kXmlItem item)
{
    return kXml_ChildExists(xml, item, NAME) ? kOK : STATUS;
}

/* A hook writing ROWS: a block of rows that several tables share. */
template <const auto& ROWS>
kStatus RoRows_WriteBlock(kObject object, kXml xml, kXmlItem item)
{
    return RoRows_Write(object, xml, item, ROWS);
}

/* The child at path below item, each segment found or created (path null: item itself). */
kStatus RoRows_Element(kXml xml, kXmlItem item, const kChar* path, kXmlItem* element);

#endif
