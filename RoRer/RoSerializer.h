/*
 * RoSerializer: the serializer of the sensor's "rovdat" byte stream (the data and health streams). It
 * reads one data set at a time from its stream and writes data sets back in the same form.
 *
 * The stream is a run of sets, with no header; a set is a run of items of which only the last carries
 * the last-item flag; an item is one message:
 *   size (u32, the whole item, these four bytes included),
 *   control word (u16: bit 15 set on the set's last item, bits 0-14 the message id),
 *   body (size - 6 bytes, in the layout of the class version registered for the id).
 * Values are little-endian. The message id chooses the class: every class version of format "rovdat"
 * registered in the assembly xxAxTools_TbxArchive_assembly, whose guid is its id in decimal.
 *
 * Callers use the platform's serializer interface (kSerializer_Construct with xxRoSerializer_type,
 * kSerializer_ReadObject, kSerializer_WriteObject, kObject_Destroy) or RoSerializer_Construct. A
 * serializer is used by one thread at a time.
 */
#ifndef RO_RER_RO_SERIALIZER_H
#define RO_RER_RO_SERIALIZER_H

#include <Basis/Data/kMap.h>
#include <Basis/Io/kSerializer.h>
#include <RoRer/Messages/RoDataSet.h>
#include <RoRer/Messages/RoMsgDef.h>

kBeginHeader()

/*
 * The assembly whose message classes make the id table of every serializer constructed from then on:
 * the archive plug-in's assembly records itself here when it is built; tests set their own.
 */
extern kAssembly xxAxTools_TbxArchive_assembly;

typedef kSerializer RoSerializer;

typedef struct RoSerializerClass
{
    kSerializerClass base;
    kMap typeToInfo; /* kType -> RoSerializerTypeInfo: each class as it is first written */
    kMap idToType;   /* k16u -> RoSerializerTypeInfo: the id table, built at initialisation */
} RoSerializerClass;

RO_DECLARE_CLASS(RoSerializer, kSerializer)

/* A serializer over the stream; a null allocator means the application's. On failure the handle is
   left null. */
kStatus RoSerializer_Construct(RoSerializer* serializer, kStream stream, kAlloc allocator);
/* Format "rovdat", the protocol version as format version, empty type cache, the id table built from
   the assembly (kERROR_STATE when none is recorded). */
kStatus RoSerializer_VInit(RoSerializer serializer, kType type, kStream stream, kAlloc allocator);
kStatus RoSerializer_VRelease(RoSerializer serializer);
/*
 * Writes one data set, one item per message, and flushes. kERROR_PARAMETER, with nothing written, for
 * anything but an object of type RoDataSet itself; a set without messages writes nothing. A failure
 * ends the write at once, with the items before it written.
 */
kStatus RoSerializer_VWriteObject(RoSerializer serializer, kObject object);
/*
 * Reads one data set: items up to the one with the last-item flag, one message each. The caller owns
 * the set. On failure everything read of the set is disposed, the output is left as it was and the
 * stream stands after the failing item when its size could be honoured: an unknown id fails with
 * kERROR_NOT_FOUND, an item too short for its control word or a body that does not fit its item with
 * kERROR_FORMAT, a short stream with the stream's status.
 */
kStatus RoSerializer_VReadObject(RoSerializer serializer, kObject* object, kAlloc allocator);

kEndHeader()

#endif
