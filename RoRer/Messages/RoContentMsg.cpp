// The operations of the content messages, driven by each class's description.
#include <RoRer/Messages/RoContentMsg.h>

namespace
{
using RoContentMsg::Class;

// Gives the address of the content field, located by its offset in the message, not the container
// itself, so that reading and allocating can store a new container there.
kObject* Content(const Class& cls, kObject msg)
{
    return RoMsgPattern::Container(msg, cls.own.containers[0]);
}

// For example, a surface point of three 2-byte values takes 6 bytes.
kSize WireItemSize(const Class& cls)
{
    return (kSize)cls.valueSize * cls.valuesPerItem;
}

// Reads `count` items of the class given as context: their values in one array call.
kStatus ReadItems(kSerializer serializer, void* items, kSize count, const void* context)
{
    const Class& cls = *(const Class*)context;
    // The array calls count values, not items: 100 profile points of x and z are 200 values. The
    // item type must therefore be exactly its values, packed without padding.
    kSize values = count * cls.valuesPerItem;

    return (cls.valueSize == 1) ? kSerializer_Read8uArray(serializer, (k8u*)items, values)
                                : kSerializer_Read16sArray(serializer, (k16s*)items, values);
}

kStatus WriteItems(const Class& cls, kSerializer serializer, const void* items, kSize count)
{
    kSize values = count * cls.valuesPerItem;

    return (cls.valueSize == 1) ? kSerializer_Write8uArray(serializer, (const k8u*)items, values)
                                : kSerializer_Write16sArray(serializer, (const k16s*)items, values);
}

// The content, or null reported as the missing container a checked cast would report.
kObject Required(const Class& cls, kObject msg)
{
    // Reporting does not stop the caller: null still comes back, and each caller has to cope with
    // it.
    kObject content = *Content(cls, msg);

    if (!content)
        RoMsgPattern::ReportMissing(__FILE__, __LINE__);

    return content;
}

// An array reports its item count as rows and 0 as columns; null content gives 0 by 0, which lets
// a message without content still write its block.
RoMsgLayout::Dimensions DimensionsOf(const Class& cls, kObject content)
{
    if (!content)
        return {0, 0};
    if (cls.grid)
        return {kArray2_Length(content, 0), kArray2_Length(content, 1)};
    return {kArray1_Count(content), 0};
}

// The dimensions must come from the block just read, since they decide how many items are taken
// from the serializer.
kStatus ReadPayload(const Class& cls, kObject msg, kSerializer serializer, const RoMsgLayout::Dimensions& dims,
                    kAlloc alloc)
{
    kType itemType = *cls.itemType;

    if (cls.grid)
        return RoMsgPattern::ReadArray2(serializer, Content(cls, msg), itemType, dims.rows, dims.columns,
                                        WireItemSize(cls), alloc, ReadItems, &cls);

    return RoMsgPattern::ReadArray(serializer, Content(cls, msg), itemType, dims.rows, WireItemSize(cls), alloc,
                                   ReadItems, &cls);
}

// Either pointer may be null when the caller does not want that dimension.
void HandOut(const RoMsgLayout::Dimensions& dims, k32u* rows, k32u* columns)
{
    if (rows)
        *rows = (k32u)dims.rows;
    if (columns)
        *columns = (k32u)dims.columns;
}
} // namespace

namespace RoContentMsg
{
kStatus Init(const Class& cls, kObject msg, kType type, kAlloc alloc)
{
    kCheck(RoDataMsg_Init(msg, type, cls.typeId, alloc));
    RoMsgPattern::Clear(msg, cls.own);

    if (cls.section)
    {
        kCheck(RoDataMsg_SetStreamStep(msg, RO_DATA_STEP_SECTION));
        kCheck(RoDataMsg_SetStreamStepId(msg, 0));
    }
    return kOK;
}

// The release handed to Build is the cleanup for a clone that fails part way.
kStatus InitClone(const Class& cls, kObject msg, kObject source, kAlloc alloc)
{
    return RoMsgPattern::Build(
        msg, [&] { return RoDataMsg_VInitClone(msg, source, alloc); },
        [&] { return RoMsgPattern::CopyFrom(msg, source, cls.own, alloc); },
        [&](kObject m) { return Release(cls, m); });
}

kStatus Release(const Class& cls, kObject msg)
{
    // The own containers go before the base release; if destroying them fails, the base is not
    // released.
    kCheck(RoMsgPattern::DestroyContainers(msg, cls.own));
    return RoDataMsg_VRelease(msg);
}

kSize Size(const Class& cls, kObject msg)
{
    return RoMsgPattern::Size(msg, cls.own);
}

kStatus Allocate(const Class& cls, kObject msg, kSize rows, kSize columns)
{
    if (cls.grid)
        return RoMsgPattern::AllocateArray2(msg, Content(cls, msg), *cls.itemType, rows, columns);

    return RoMsgPattern::AllocateArray(msg, Content(cls, msg), *cls.itemType, rows);
}

kStatus Write(const Class& cls, kObject msg, kSerializer serializer)
{
    kObject content = Required(cls, msg);
    // Taken from the container itself, so the written dimensions match the payload that follows.
    RoMsgLayout::Dimensions dims = DimensionsOf(cls, content);

    kCheck(RoMsgLayout::WriteFieldBlock(msg, serializer, cls.block, dims));

    if (!content)
        return kOK;

    // The count covers the whole grid, so 3 rows of 4 columns go out as 12 items in one run from
    // the first item.
    kSize count = cls.grid ? kArray2_Count(content) : kArray1_Count(content);
    const void* items = cls.grid ? kArray2_Data(content) : kArray1_Data(content);
    return WriteItems(cls, serializer, items, count);
}

kStatus Read(const Class& cls, kObject msg, kSerializer serializer, kAlloc alloc)
{
    RoMsgLayout::Dimensions dims = {0, 0};

    return RoMsgPattern::Build(
        msg, [&] { return Init(cls, msg, *cls.type, alloc); },
        [&] {
            // The block must be read first: it fills dims and leaves the serializer at the start
            // of the payload.
            kCheck(RoMsgLayout::ReadFieldBlock(msg, serializer, cls.block, &dims));
            return ReadPayload(cls, msg, serializer, dims, alloc);
        },
        [&](kObject m) { return Release(cls, m); });
}

// Stops after the block, so the payload is still unread in the serializer.
kStatus ReadAttr(const Class& cls, kObject msg, kSerializer serializer, k32u* rows, k32u* columns)
{
    RoMsgLayout::Dimensions dims = {0, 0};

    kCheck(RoMsgLayout::ReadFieldBlock(msg, serializer, cls.block, &dims));
    HandOut(dims, rows, columns);
    return kOK;
}

kStatus ReadAttrKeeping(const Class& cls, kObject msg, kSerializer serializer, k32u* rows, kSize keptOffset)
{
    k32u kept = 0;
    kByte* field = (kByte*)msg + keptOffset;

    // The block reader stores straight into the message, so a failure in a later layer could leave
    // a new source behind. The old value is saved here and put back on failure; other fields
    // already stored are not restored.
    kMemCopy(&kept, field, sizeof(kept));

    kStatus status = ReadAttr(cls, msg, serializer, rows, kNULL);
    if (!kSuccess(status))
        kMemCopy(field, &kept, sizeof(kept));

    return status;
}

kStatus ReadLayer(const Class& cls, kObject msg, kSerializer serializer, kSize layer, k32u* rows, k32u* columns)
{
    RoMsgLayout::Dimensions dims = {0, 0};

    // Layers count from 1 here and from 0 in the layout code: layer 1 becomes index 0. A layer of
    // 0 must not be passed, as the unsigned subtraction would wrap.
    kCheck(RoMsgLayout::ReadLayer(msg, serializer, cls.block, layer - 1, &dims));
    HandOut(dims, rows, columns);
    return kOK;
}

kSize Rows(const Class& cls, kObject msg)
{
    return DimensionsOf(cls, Required(cls, msg)).rows;
}

kSize Columns(const Class& cls, kObject msg)
{
    return DimensionsOf(cls, Required(cls, msg)).columns;
}

void* RowAt(const Class& cls, kObject msg, kSize index)
{
    kObject content = Required(cls, msg);

    if (!content)
        return kNULL;

    // With 5 rows, index 4 is the last accepted. The check comes before the cast to a signed index
    // below.
    if (index >= DimensionsOf(cls, content).rows)
    {
        xkBasisCheckFailed(__FILE__, __LINE__);
        return kNULL;
    }
    // For a grid this points at column 0 of the row, from where the caller can step through
    // Columns items.
    return cls.grid ? kArray2_DataAt(content, (kSSize)index, 0) : kArray1_DataAt(content, (kSSize)index);
}
} // namespace RoContentMsg
