// The fields of a message body as data: a class lists the fields of its body (or of its attribute
// block) in wire order, each with where it lives in the message's record, and one reader and one
// writer serve every list. Optional layers of a block are marked in the list; a layer is read only
// while the block holds unread bytes and, once started, in full.
#ifndef RO_RER_MESSAGES_RO_MSG_LAYOUT_H
#define RO_RER_MESSAGES_RO_MSG_LAYOUT_H

#include <Basis/Io/kSerializer.h>

#include <cstddef>
#include <span>

namespace RoMsgLayout
{
enum class Kind : k8u
{
    Rows,        // u32: the payload's rows, or its item count; handed to the caller, not stored
    Columns,     // u32: the payload's columns; handed to the caller, not stored
    Word,        // u32 or s32: a 4-byte field of the record
    Half,        // u16: a 2-byte field of the record
    Byte,        // u8: a field of 1, 4 or 8 bytes, zero-extended when read; its low byte is written
    Flag,        // u8: a kBool, read as 1 when the byte is not 0, written as 0 or 1
    Milli,       // s32 thousandths: a k64f field, read as n / 1000.0, written truncated (saturating, NaN as
                 // -2147483648)
    Reserved,    // `width` bytes written as 0, skipped when read
    StepPair,    // the message's stream step and step id, two s32
    ArrayedPair, // the message's arrayed count and index, two s32
    Layer,       // the start of an optional layer
};

struct Field
{
    Kind kind;
    k8u width;   // bytes of the record field (Reserved: bytes on the wire)
    k16u offset; // of the record field
};

// A field of the record at offset, of width bytes; a kind that does not suit the width stops the
// compilation of a constant table.
constexpr Field Member(Kind kind, kSize width, kSize offset)
{
    bool fits = (kind == Kind::Word && width == 4) || (kind == Kind::Half && width == 2) ||
                (kind == Kind::Byte && (width == 1 || width == 4 || width == 8)) || (kind == Kind::Flag && width == 4) ||
                (kind == Kind::Milli && width == 8);
    if (!fits)
        throw "a field kind that does not suit its member";
    return {kind, (k8u)width, (k16u)offset};
}

constexpr Field Rows{Kind::Rows, 0, 0};
constexpr Field Columns{Kind::Columns, 0, 0};
constexpr Field StepPair{Kind::StepPair, 0, 0};
constexpr Field ArrayedPair{Kind::ArrayedPair, 0, 0};
constexpr Field Layer{Kind::Layer, 0, 0};

constexpr Field Reserved(kSize bytes)
{
    return {Kind::Reserved, (k8u)bytes, 0};
}

using Fields = std::span<const Field>;

// The payload dimensions a list carries (Rows, Columns); 0 when it carries none.
struct Dimensions
{
    k64u rows;
    k64u columns;
};

// Reads the fields in order into the message and dims. At a layer mark the rest is read only while the
// innermost read section (the block) holds unread bytes. The first failure is returned.
kStatus ReadFields(kObject msg, kSerializer serializer, Fields fields, Dimensions* dims);
// Writes the fields in order (layer marks write nothing); dimensions above the u32 range fail with
// kERROR_PARAMETER.
kStatus WriteFields(kObject msg, kSerializer serializer, Fields fields, const Dimensions& dims);

// Layer `layer` of the list alone (0: the fields before the first mark; a later layer only while the
// block holds unread bytes).
kStatus ReadLayer(kObject msg, kSerializer serializer, Fields fields, kSize layer, Dimensions* dims);

// An attribute block: a section led by a u16 size that does not count itself. The reader runs fill
// inside it and always ends it, so bytes a newer sender appended are skipped; fill's failure is
// returned, else the end's status.
template <typename Fill>
kStatus ReadBlock(kSerializer serializer, Fill fill)
{
    kCheck(kSerializer_BeginRead(serializer, kTypeOf(k16u), kFALSE));

    kStatus status = fill();
    kStatus ended = kSerializer_EndRead(serializer);

    return kSuccess(status) ? ended : status;
}

template <typename Fill>
kStatus WriteBlock(kSerializer serializer, Fill fill)
{
    kCheck(kSerializer_BeginWrite(serializer, kTypeOf(k16u), kFALSE));
    kCheck(fill());
    return kSerializer_EndWrite(serializer);
}

// A block holding the fields of the list.
kStatus ReadFieldBlock(kObject msg, kSerializer serializer, Fields fields, Dimensions* dims);
kStatus WriteFieldBlock(kObject msg, kSerializer serializer, Fields fields, const Dimensions& dims);

// A body of fields: those before the attribute block, the block's (no block when empty) and those after
// it.
struct Body
{
    Fields head;
    Fields block;
    Fields tail;
};

kStatus ReadBody(kObject msg, kSerializer serializer, const Body& body, Dimensions* dims);
kStatus WriteBody(kObject msg, kSerializer serializer, const Body& body, const Dimensions& dims);
} // namespace RoMsgLayout

// A field of a record type in a constant table: RO_MSG_FIELD(Word, RoRangeMsgClass, zResolution).
#define RO_MSG_FIELD(KIND, RECORD, MEMBER)                                                                      \
    RoMsgLayout::Member(RoMsgLayout::Kind::KIND, sizeof(RECORD::MEMBER), offsetof(RECORD, MEMBER))

#endif
