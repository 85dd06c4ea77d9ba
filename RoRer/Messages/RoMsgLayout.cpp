// The reader and writer of field lists.
#include <RoRer/Messages/RoDataMsg.h>
#include <RoRer/Messages/RoFixedPoint.h>
#include <RoRer/Messages/RoMsgLayout.h>

namespace
{
using RoMsgLayout::Dimensions;
using RoMsgLayout::Field;
using RoMsgLayout::Kind;

// The offset counts bytes from the start of the object's own record, as offsetof gives it, so the
// field list must belong to the class of msg. The caller picks the pointer type that suits the
// kind. Kinds that name no member carry offset 0 and must not be resolved here.
void* At(kObject msg, const Field& field)
{
    return (kByte*)msg + field.offset;
}

// Goes through a 32-bit local because the wire value is narrower than the target; a failed read
// leaves the dimension as it was.
kStatus ReadDimension(kSerializer serializer, k64u* dimension)
{
    k32u value = 0;

    kCheck(kSerializer_Read32u(serializer, &value));
    *dimension = value;
    return kOK;
}

kStatus WriteDimension(kSerializer serializer, k64u dimension)
{
    // The range test comes before the narrowing cast: 4294967296 would otherwise go out as 0.
    return (dimension > UINT32_MAX) ? kERROR_PARAMETER : kSerializer_Write32u(serializer, (k32u)dimension);
}

// A byte stored zero-extended into a field of its width.
void StoreByte(void* field, k8u width, k8u value)
{
    // Assigning at the full width clears the upper bytes, so no stale bits stay in a 4- or 8-byte
    // field. The default serves width 8, the only other width Member accepts for a Byte.
    switch (width)
    {
    case 1: *(k8u*)field = value; break;
    case 4: *(k32u*)field = value; break;
    default: *(k64u*)field = value; break;
    }
}

// Loads the whole value and then narrows it, so the result doesn't depend on the byte order of the
// machine. Values above 255 lose their upper bits: 300 is written as 44.
k8u LowByte(const void* field, k8u width)
{
    switch (width)
    {
    case 1: return *(const k8u*)field;
    case 4: return (k8u)*(const k32u*)field;
    default: return (k8u)*(const k64u*)field;
    }
}

kStatus ReadField(kObject msg, kSerializer serializer, const Field& field, Dimensions* dims)
{
    // Bytes and thousandths are read into locals first, so the record changes only after the read
    // has succeeded.
    k8u byte = 0;
    k32s thousandths = 0;

    switch (field.kind)
    {
    case Kind::Rows: return ReadDimension(serializer, &dims->rows);
    case Kind::Columns: return ReadDimension(serializer, &dims->columns);
    case Kind::Word: return kSerializer_Read32u(serializer, (k32u*)At(msg, field));
    case Kind::Half: return kSerializer_Read16u(serializer, (k16u*)At(msg, field));
    case Kind::Byte:
        kCheck(kSerializer_Read8u(serializer, &byte));
        StoreByte(At(msg, field), field.width, byte);
        return kOK;
    case Kind::Flag:
        kCheck(kSerializer_Read8u(serializer, &byte));
        *(kBool*)At(msg, field) = (byte != 0) ? kTRUE : kFALSE;
        return kOK;
    case Kind::Milli:
        // For example, -1500 on the wire becomes -1.5.
        kCheck(kSerializer_Read32s(serializer, &thousandths));
        *(k64f*)At(msg, field) = thousandths / 1000.0;
        return kOK;
    case Kind::Reserved: return kSerializer_AdvanceRead(serializer, field.width);
    case Kind::StepPair: return RoDataMsg_ReadStreamStepAndId(msg, serializer);
    case Kind::ArrayedPair: return RoDataMsg_ReadArrayedCountAndIndex(msg, serializer);
    // A mark takes up no bytes; ReadFields has already decided whether to go on.
    case Kind::Layer: return kOK;
    }
    return kERROR_PARAMETER;
}

kStatus WriteField(kObject msg, kSerializer serializer, const Field& field, const Dimensions& dims)
{
    // Width is a k8u, so 255 zeros cover the longest reserved run a field can describe.
    static const k8u reserved[255] = {};

    switch (field.kind)
    {
    case Kind::Rows: return WriteDimension(serializer, dims.rows);
    case Kind::Columns: return WriteDimension(serializer, dims.columns);
    case Kind::Word: return kSerializer_Write32u(serializer, *(const k32u*)At(msg, field));
    case Kind::Half: return kSerializer_Write16u(serializer, *(const k16u*)At(msg, field));
    case Kind::Byte: return kSerializer_Write8u(serializer, LowByte(At(msg, field), field.width));
    case Kind::Flag: return kSerializer_Write8u(serializer, *(const kBool*)At(msg, field) ? 1 : 0);
    case Kind::Milli:
        // Digits past the third decimal are lost: 1.2345 goes out as 1234 and reads back as 1.234.
        return kSerializer_Write32s(serializer, RoFixedPoint::SaturatedThousandths(*(const k64f*)At(msg, field)));
    case Kind::Reserved: return kSerializer_Write8uArray(serializer, reserved, field.width);
    case Kind::StepPair:
        kCheck(kSerializer_Write32s(serializer, RoDataMsg_StreamStep(msg)));
        return kSerializer_Write32s(serializer, RoDataMsg_StreamStepId(msg));
    case Kind::ArrayedPair: return RoDataMsg_WriteArrayedCountAndIndex(msg, serializer);
    case Kind::Layer: return kOK;
    }
    return kERROR_PARAMETER;
}
} // namespace

namespace RoMsgLayout
{
kStatus ReadFields(kObject msg, kSerializer serializer, Fields fields, Dimensions* dims)
{
    for (const Field& field : fields)
    {
        // The end of the data is tested only at marks. A block that stops there is complete, and
        // the fields of the remaining layers keep their present values; one that stops inside a
        // layer goes on to the next read.
        if (field.kind == Kind::Layer && kSerializer_ReadCompleted(serializer))
            return kOK;

        kCheck(ReadField(msg, serializer, field, dims));
    }
    return kOK;
}

kStatus WriteFields(kObject msg, kSerializer serializer, Fields fields, const Dimensions& dims)
{
    for (const Field& field : fields)
        kCheck(WriteField(msg, serializer, field, dims));

    return kOK;
}

kStatus ReadLayer(kObject msg, kSerializer serializer, Fields fields, kSize layer, Dimensions* dims)
{
    kSize begin = 0;
    kSize marks = 0;

    // A later layer begins at its mark, so that it is read only while the block lasts.
    while (begin < fields.size() && marks < layer)
    {
        // With the list A, Layer, B, Layer, C and layer 1, begin stops at index 1 and end at 3, so
        // the mark and B are read. Layer 3 has no mark, so begin runs to the end of the list and
        // nothing is read.
        if (fields[begin].kind == Kind::Layer && ++marks == layer)
            break;
        ++begin;
    }

    // Starts one past begin, since begin may itself be a mark and would end the search at once.
    kSize end = begin + 1;
    while (end < fields.size() && fields[end].kind != Kind::Layer)
        ++end;

    return (begin < fields.size()) ? ReadFields(msg, serializer, fields.subspan(begin, end - begin), dims) : kOK;
}

kStatus ReadFieldBlock(kObject msg, kSerializer serializer, Fields fields, Dimensions* dims)
{
    return ReadBlock(serializer, [&] { return ReadFields(msg, serializer, fields, dims); });
}

kStatus WriteFieldBlock(kObject msg, kSerializer serializer, Fields fields, const Dimensions& dims)
{
    return WriteBlock(serializer, [&] { return WriteFields(msg, serializer, fields, dims); });
}

kStatus ReadBody(kObject msg, kSerializer serializer, const Body& body, Dimensions* dims)
{
    kCheck(ReadFields(msg, serializer, body.head, dims));
    // An empty list means that not even the size prefix is on the wire. WriteBody makes the same
    // test, and the two must agree or the tail would be read from the wrong position.
    if (!body.block.empty())
        kCheck(ReadFieldBlock(msg, serializer, body.block, dims));
    return ReadFields(msg, serializer, body.tail, dims);
}

kStatus WriteBody(kObject msg, kSerializer serializer, const Body& body, const Dimensions& dims)
{
    // All three parts draw on the same dims, so Rows and Columns may stand in whichever part the
    // wire order needs.
    kCheck(WriteFields(msg, serializer, body.head, dims));
    if (!body.block.empty())
        kCheck(WriteFieldBlock(msg, serializer, body.block, dims));
    return WriteFields(msg, serializer, body.tail, dims);
}
} // namespace RoMsgLayout
