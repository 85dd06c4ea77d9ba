/*
 * RoDataMsg: the base class of the messages of the data stream. It holds the message type and the four
 * stream fields (the processing step and stream that produced the message, and its place in an arrayed
 * group); each is -1 while the stream did not carry it.
 *
 * Every message class RoZMsg derives from it the same way (RoMsgPattern.h has the shared operations):
 *   - its record RoZMsgClass begins with RoDataMsgClass; RO_DECLARE_CLASS(RoZMsg, RoDataMsg) gives the
 *     handle, the registration function and the cast family;
 *   - RoZMsg_Construct(msg, allocator) gets object memory and runs RoZMsg_VInit(msg, type, alloc), which
 *     calls RoDataMsg_Init with the class's message type and sets its own fields 0;
 *   - RoZMsg_VInitClone, RoZMsg_VRelease and RoZMsg_VSize clone, release and measure the message with
 *     the one container it owns;
 *   - RoZMsg_WriteVn(msg, serializer) and RoZMsg_ReadVn(msg, serializer, alloc) write and read its body;
 *     the reader is called on fresh, uninitialised object memory: it initialises the message first and
 *     releases it again when it fails later;
 *   - xxRoZMsg_Register registers the class through xRoDataMsg_RegisterClass with its message ids.
 */
#ifndef RO_RER_MESSAGES_RO_DATA_MSG_H
#define RO_RER_MESSAGES_RO_DATA_MSG_H

#include <Basis/Io/kSerializer.h>
#include <RoRer/RoClass.h>
#include <RoRer/RoDef.h>

kBeginHeader()

typedef kObject RoDataMsg;

typedef struct RoDataMsgClass
{
    kObjectClass base;
    RoDataMessageType typeId;
    RoDataStep streamStep;
    k32s streamStepId;
    k32s arrayedCount;
    k32s arrayedIndex;
} RoDataMsgClass;

/* The object's operations, then VInit. */
typedef struct RoDataMsgVTable
{
    kObjectVTable base;
    kStatus (*VInit)(RoDataMsg msg, kType type, kAlloc alloc);
} RoDataMsgVTable;

#define RO_SLOT_INIT ((kSize)(sizeof(kObjectVTable) / sizeof(kFunction)))

RO_DECLARE_CLASS(RoDataMsg, kObject)

/* The operations a message class binds: CLASS_VInit, then those of RO_OBJECT_METHODS. */
#define RO_DATA_MSG_METHODS(CLASS) {RO_SLOT_INIT, (kFunction)CLASS##_VInit, "VInit"}, RO_OBJECT_METHODS(CLASS)

/* A bare message of type RO_DATA_MESSAGE_TYPE_UNKNOWN (-1); a null allocator means the application's. */
kStatus RoDataMsg_Construct(RoDataMsg* msg, kAlloc allocator);
/* Writes the object header, stores typeId and sets the four stream fields to -1. */
kStatus RoDataMsg_Init(RoDataMsg msg, kType type, RoDataMessageType typeId, kAlloc alloc);
/* The base is not constructed through its table: kERROR_UNIMPLEMENTED. */
kStatus RoDataMsg_VInit(RoDataMsg msg, kType type, kAlloc alloc);
/* Initialises msg with the source's type and message type, and copies its four stream fields. */
kStatus RoDataMsg_VInitClone(RoDataMsg msg, RoDataMsg source, kAlloc alloc);
kStatus RoDataMsg_VRelease(RoDataMsg msg);

RoDataMessageType RoDataMsg_Type(RoDataMsg msg);
RoDataStep RoDataMsg_StreamStep(RoDataMsg msg);
k32s RoDataMsg_StreamStepId(RoDataMsg msg);
k32s RoDataMsg_ArrayedCount(RoDataMsg msg);
k32s RoDataMsg_ArrayedIndex(RoDataMsg msg);
/* The setters store the value as it is and return kOK. */
kStatus RoDataMsg_SetStreamStep(RoDataMsg msg, RoDataStep streamStep);
kStatus RoDataMsg_SetStreamStepId(RoDataMsg msg, k32s streamStepId);
kStatus RoDataMsg_SetArrayedCount(RoDataMsg msg, k32s arrayedCount);
kStatus RoDataMsg_SetArrayedIndex(RoDataMsg msg, k32s arrayedIndex);

/* Read two s32 into streamStep and streamStepId (or arrayedCount and arrayedIndex). A failing second
   read leaves the first value stored. */
kStatus RoDataMsg_ReadStreamStepAndId(RoDataMsg msg, kSerializer serializer);
kStatus RoDataMsg_ReadArrayedCountAndIndex(RoDataMsg msg, kSerializer serializer);
/* Writes arrayedCount and arrayedIndex as two s32. */
kStatus RoDataMsg_WriteArrayedCountAndIndex(RoDataMsg msg, kSerializer serializer);

/*
 * The optional layers at the end of an attribute block whose first layer was read: the stream step
 * pair, then, when `arrayed`, the arrayed pair, each only while the open read section (the block) holds
 * unread bytes. Fields of layers the block does not hold stay as they are (-1 after initialisation).
 */
kStatus xRoDataMsg_ReadLayers(RoDataMsg msg, kSerializer serializer, kBool arrayed);

/*
 * Declarations every message class CLASS shares (the pattern above): RO_DATA_MSG_DECLARE(CLASS) the
 * construction and the four virtual operations, RO_DATA_MSG_DECLARE_BODY(CLASS, VN) the body writer
 * CLASS_WriteVN(msg, serializer) and reader CLASS_ReadVN(msg, serializer, alloc) of one layout.
 */
#define RO_DATA_MSG_DECLARE(CLASS)                                                                               \
    kStatus CLASS##_Construct(CLASS* msg, kAlloc allocator);                                                     \
    kStatus CLASS##_VInit(CLASS msg, kType type, kAlloc alloc);                                                  \
    kStatus CLASS##_VInitClone(CLASS msg, CLASS source, kAlloc alloc);                                           \
    kStatus CLASS##_VRelease(CLASS msg);                                                                         \
    kSize CLASS##_VSize(CLASS msg);

#define RO_DATA_MSG_DECLARE_BODY(CLASS, VN)                                                                      \
    kStatus CLASS##_Write##VN(CLASS msg, kSerializer serializer);                                                \
    kStatus CLASS##_Read##VN(CLASS msg, kSerializer serializer, kAlloc alloc);

/* An accessor CLASS_NAME(msg) giving the field FIELD of CLASS's record as TYPE, without a type check. */
#define RO_MSG_GETTER(CLASS, NAME, TYPE, FIELD)                                                                  \
    kInlineFx(TYPE) CLASS##_##NAME(CLASS msg)                                                                    \
    {                                                                                                            \
        return (TYPE)x##CLASS##_CastRaw(msg)->FIELD;                                                             \
    }

/* Accessors CLASS_StreamStep and CLASS_StreamStepId that forward to the base's. */
#define RO_MSG_STREAM_STEP_GETTERS(CLASS)                                                                        \
    kInlineFx(RoDataStep) CLASS##_StreamStep(CLASS msg)                                                          \
    {                                                                                                            \
        return RoDataMsg_StreamStep(msg);                                                                        \
    }                                                                                                            \
    kInlineFx(k32s) CLASS##_StreamStepId(CLASS msg)                                                              \
    {                                                                                                            \
        return RoDataMsg_StreamStepId(msg);                                                                      \
    }

/* One message id of a class with the body writer and reader of that layout. */
typedef struct xRoMsgVersion
{
    k16u id;
    kFunction write;
    kFunction read;
} xRoMsgVersion;

/*
 * Registers a message class: the class (and its static record when given), then per id a "rovdat"
 * version "6.0.0.0" whose guid is the id in decimal and a "kdat6" version "4.0.0.0" whose guid is the
 * class name, a hyphen and the id, both with the id's writer and reader, then the virtual operations.
 * The first failure is returned.
 */
kStatus xRoDataMsg_RegisterClass(kAssembly assembly, kType* type, const kChar* name, kType base,
                                 const kChar* baseName, kSize size, const xRoMsgVersion* ids, kSize idCount,
                                 const xRoMethod* methods, kSize methodCount, const xRoStatic* statics = kNULL);

kEndHeader()

#endif
