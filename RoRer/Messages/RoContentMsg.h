// The messages whose body is an attribute block followed by one payload that fills the message's one
// container (range, profile, surface and section messages): one implementation serves them all, each
// class describing its record, its block and its payload.
#ifndef RO_RER_MESSAGES_RO_CONTENT_MSG_H
#define RO_RER_MESSAGES_RO_CONTENT_MSG_H

#include <RoRer/Messages/RoDataMsg.h>
#include <RoRer/Messages/RoMsgLayout.h>
#include <RoRer/Messages/RoMsgPattern.h>

namespace RoContentMsg
{
struct Class
{
    const kType* type; // the class's handle variable
    RoDataMessageType typeId;
    RoMsgPattern::Own own;  // the own fields; the content is the one container
    bool grid;              // content: a kArray2 of rows by columns, else a kArray1 of rows items
    const kType* itemType;  // the content's item type (its handle variable)
    k8u valueSize;          // bytes of one payload value on the wire: 1 (k8u) or 2 (k16s)
    k8u valuesPerItem;      // payload values per item: x and z of a profile point, x, y and z of a surface point
    RoMsgLayout::Fields block;
    bool section;           // initialised with stream step RO_DATA_STEP_SECTION and step id 0
};

// A class whose record Record holds its content in the field `content`: a grid (kArray2) or an array
// (kArray1) of items of the item type, each valuesPerItem values of valueSize bytes on the wire.
template <typename Record>
constexpr Class GridClass(const kType* type, RoDataMessageType typeId, const kType* itemType, k8u valueSize,
                          k8u valuesPerItem, RoMsgLayout::Fields block, bool section = false)
{
    return {type,     typeId,    RoMsgPattern::OwnOf<RoDataMsgClass, Record>(offsetof(Record, content)), true,
            itemType, valueSize, valuesPerItem, block, section};
}

template <typename Record>
constexpr Class ArrayClass(const kType* type, RoDataMessageType typeId, const kType* itemType, k8u valueSize,
                           RoMsgLayout::Fields block)
{
    return {type, typeId, RoMsgPattern::OwnOf<RoDataMsgClass, Record>(offsetof(Record, content)), false, itemType,
            valueSize, 1, block, false};
}

// RoDataMsg_Init with the class's type id, own fields 0, no content (and the section's stream step).
kStatus Init(const Class& cls, kObject msg, kType type, kAlloc alloc);
// The base's clone, the own fields copied and the content cloned; the clone is released on failure.
kStatus InitClone(const Class& cls, kObject msg, kObject source, kAlloc alloc);
kStatus Release(const Class& cls, kObject msg);
kSize Size(const Class& cls, kObject msg);
// Replaces the content by a zeroed one of rows by columns items (rows items for a kArray1).
kStatus Allocate(const Class& cls, kObject msg, kSize rows, kSize columns);

// The block (its dimensions from the content), then the payload in one array call. A message without
// content is reported and writes an empty payload.
kStatus Write(const Class& cls, kObject msg, kSerializer serializer);
// Initialises the message, reads the block and the payload; on failure the message is released. A
// payload that the item cannot hold fails with kERROR_FORMAT before anything is allocated.
kStatus Read(const Class& cls, kObject msg, kSerializer serializer, kAlloc alloc);
// The block: every field stored in the message, the dimensions handed out.
kStatus ReadAttr(const Class& cls, kObject msg, kSerializer serializer, k32u* rows, k32u* columns);
// The block, leaving the 4-byte field at keptOffset (the source) as it was unless the whole block reads.
kStatus ReadAttrKeeping(const Class& cls, kObject msg, kSerializer serializer, k32u* rows, kSize keptOffset);
// One layer of the block (1: the first; a later one only while the block holds unread bytes).
kStatus ReadLayer(const Class& cls, kObject msg, kSerializer serializer, kSize layer, k32u* rows, k32u* columns);

// Rows (items) and columns of the content; a message without content is reported and answers 0.
kSize Rows(const Class& cls, kObject msg);
kSize Columns(const Class& cls, kObject msg);
// The first item of a row (of an item, for a kArray1); a message without content, or a row at or past
// the count, is reported and gives null.
void* RowAt(const Class& cls, kObject msg, kSize index);
} // namespace RoContentMsg

// The construction, virtual operations and body functions CLASS_WriteVN and CLASS_ReadVN of a content
// message class described by INFO.
#define RO_CONTENT_MSG_DEFINE(CLASS, INFO, VN)                                                                   \
    kStatus CLASS##_Construct(CLASS* msg, kAlloc allocator)                                                      \
    {                                                                                                            \
        return RoMsgPattern::Construct(msg, kTypeOf(CLASS), CLASS##_VInit, allocator);                           \
    }                                                                                                            \
    kStatus CLASS##_VInit(CLASS msg, kType type, kAlloc alloc)                                                   \
    {                                                                                                            \
        return RoContentMsg::Init(INFO, msg, type, alloc);                                                       \
    }                                                                                                            \
    kStatus CLASS##_VInitClone(CLASS msg, CLASS source, kAlloc alloc)                                            \
    {                                                                                                            \
        return RoContentMsg::InitClone(INFO, msg, kCast(CLASS, source), alloc);                                  \
    }                                                                                                            \
    kStatus CLASS##_VRelease(CLASS msg)                                                                          \
    {                                                                                                            \
        return RoContentMsg::Release(INFO, kCast(CLASS, msg));                                                   \
    }                                                                                                            \
    kSize CLASS##_VSize(CLASS msg)                                                                               \
    {                                                                                                            \
        return RoContentMsg::Size(INFO, kCast(CLASS, msg));                                                      \
    }                                                                                                            \
    kStatus CLASS##_Write##VN(CLASS msg, kSerializer serializer)                                                 \
    {                                                                                                            \
        return RoContentMsg::Write(INFO, kCast(CLASS, msg), serializer);                                         \
    }                                                                                                            \
    kStatus CLASS##_Read##VN(CLASS msg, kSerializer serializer, kAlloc alloc)                                    \
    {                                                                                                            \
        return RoContentMsg::Read(INFO, msg, serializer, alloc);                                                 \
    }

// For a class whose content is a grid: Allocate(msg, rows, columns), the block reader CLASS_ReadVNAttr,
// the row and column counts CLASS_ROWS and CLASS_Width, and the row accessor CLASS_ROW_AT giving ITEM*.
#define RO_CONTENT_MSG_GRID(CLASS, INFO, VN, ROWS, ROW_AT, ITEM)                                                 \
    kStatus CLASS##_Allocate(CLASS msg, kSize rows, kSize columns)                                               \
    {                                                                                                            \
        return RoContentMsg::Allocate(INFO, kCast(CLASS, msg), rows, columns);                                   \
    }                                                                                                            \
    kStatus CLASS##_Read##VN##Attr(CLASS msg, kSerializer serializer, k32u* rows, k32u* columns)                 \
    {                                                                                                            \
        return RoContentMsg::ReadAttr(INFO, msg, serializer, rows, columns);                                     \
    }                                                                                                            \
    kSize CLASS##_##ROWS(CLASS msg)                                                                              \
    {                                                                                                            \
        return RoContentMsg::Rows(INFO, msg);                                                                    \
    }                                                                                                            \
    kSize CLASS##_Width(CLASS msg)                                                                               \
    {                                                                                                            \
        return RoContentMsg::Columns(INFO, msg);                                                                 \
    }                                                                                                            \
    ITEM* CLASS##_##ROW_AT(CLASS msg, kSize index)                                                               \
    {                                                                                                            \
        return (ITEM*)RoContentMsg::RowAt(INFO, msg, index);                                                     \
    }

// For a class whose content is an array: Allocate(msg, count), the block reader CLASS_ReadVNAttr (which
// stores the source only once every layer has been read), the count CLASS_Count and CLASS_At giving ITEM*.
#define RO_CONTENT_MSG_ARRAY(CLASS, INFO, VN, ITEM)                                                              \
    kStatus CLASS##_Allocate(CLASS msg, kSize count)                                                             \
    {                                                                                                            \
        return RoContentMsg::Allocate(INFO, kCast(CLASS, msg), count, 0);                                        \
    }                                                                                                            \
    kStatus CLASS##_Read##VN##Attr(CLASS msg, kSerializer serializer, k32u* count)                               \
    {                                                                                                            \
        return RoContentMsg::ReadAttrKeeping(INFO, msg, serializer, count, offsetof(CLASS##Class, source));      \
    }                                                                                                            \
    kSize CLASS##_Count(CLASS msg)                                                                               \
    {                                                                                                            \
        return RoContentMsg::Rows(INFO, msg);                                                                    \
    }                                                                                                            \
    ITEM* CLASS##_At(CLASS msg, kSize index)                                                                     \
    {                                                                                                            \
        return (ITEM*)RoContentMsg::RowAt(INFO, msg, index);                                                     \
    }

// The layer readers CLASS_ReadVNAttrProtoVer1(msg, serializer, rows, columns) and, for N from 2,
// CLASS_ReadVNAttrProtoVerN(msg, serializer).
#define RO_CONTENT_MSG_FIRST_LAYER(CLASS, INFO, VN)                                                              \
    kStatus CLASS##_Read##VN##AttrProtoVer1(CLASS msg, kSerializer serializer, k32u* rows, k32u* columns)        \
    {                                                                                                            \
        return RoContentMsg::ReadLayer(INFO, msg, serializer, 1, rows, columns);                                 \
    }
#define RO_CONTENT_MSG_LAYER(CLASS, INFO, VN, N)                                                                 \
    kStatus CLASS##_Read##VN##AttrProtoVer##N(CLASS msg, kSerializer serializer)                                 \
    {                                                                                                            \
        return RoContentMsg::ReadLayer(INFO, msg, serializer, N, kNULL, kNULL);                                  \
    }

#endif
