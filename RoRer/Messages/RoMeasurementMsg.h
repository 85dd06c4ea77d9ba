/*
 * RoMeasurementMsg (message ids 10 and 31, type RO_DATA_MESSAGE_TYPE_MEASUREMENT): the results of one
 * sensor measurement for one frame, its measurement id and its records (RoMeasurementData).
 *
 * Body of id 10, little-endian: count (u32), 2 reserved bytes (written 0, ignored), id (u16), then count
 * records of 8 bytes: the value in thousandths (s32, truncated toward zero; -2147483648 means no
 * result), the decision byte (bit 0 the decision, bits 1-7 the decision code), 3 reserved bytes.
 * Body of id 31: a u16 block size (not counting itself), the block of 16 bytes written: count (u32),
 * 2 reserved bytes, id (u16), arrayed count and arrayed index (s32 each), all read unconditionally;
 * bytes beyond them are skipped; then the records as in id 10. The stream step and step id are never
 * carried and stay -1.
 *
 * The data serializer writes a measurement message as id 10 (the first registered form); its arrayed
 * count and index then do not travel.
 */
#ifndef RO_RER_MESSAGES_RO_MEASUREMENT_MSG_H
#define RO_RER_MESSAGES_RO_MEASUREMENT_MSG_H

#include <Basis/Data/kArray1.h>
#include <RoRer/Messages/RoDataMsg.h>
#include <RoRer/Messages/RoMsgDef.h>

kBeginHeader()

typedef kObject RoMeasurementMsg;

typedef struct RoMeasurementMsgClass
{
    RoDataMsgClass base;
    k16u id;
    kArray1 measurements; /* kArray1 of RoMeasurementData, owned; null until allocated or read */
} RoMeasurementMsgClass;

RO_DECLARE_CLASS(RoMeasurementMsg, RoDataMsg)
RO_DATA_MSG_DECLARE(RoMeasurementMsg)
RO_DATA_MSG_DECLARE_BODY(RoMeasurementMsg, V10)
RO_DATA_MSG_DECLARE_BODY(RoMeasurementMsg, V31)

/* The block of id 31: the id and the arrayed count and index stored, the record count handed out. */
kStatus RoMeasurementMsg_ReadV31Attr(RoMeasurementMsg msg, kSerializer serializer, k32u* count);
/* Replaces the records by count zeroed records. */
kStatus RoMeasurementMsg_Allocate(RoMeasurementMsg msg, kSize count);

RO_MSG_GETTER(RoMeasurementMsg, Id, k16u, id)
/* The number of records; a message without records is reported (cast-failure handler) and answers 0. */
kSize RoMeasurementMsg_Count(RoMeasurementMsg msg);
/* The record at index; a message without records is reported (cast-failure handler), an index at or
   past the count through the assertion hook, and both give null. */
RoMeasurementData* RoMeasurementMsg_At(RoMeasurementMsg msg, kSize index);

kInlineFx(k64f) RoMeasurementData_Value(RoMeasurementData data)
{
    return data.value;
}

kInlineFx(RoDecision) RoMeasurementData_Decision(RoMeasurementData data)
{
    return data.decision;
}

kInlineFx(RoDecisionCode) RoMeasurementData_DecisionCode(RoMeasurementData data)
{
    return data.decisionCode;
}

kEndHeader()

#endif
