/*
 * The value types of the data messages, declared from RoMsgDefTable.h: the health indicator ids
 * (RoHealthIndicatorId and its RO_HEALTH_ constants), the stamp and indicator records and the entry of
 * the data serializer's tables, each with its handle xxT_type and registration xxT_Register
 * (RoDefExpand.h).
 */
#ifndef RO_RER_MESSAGES_RO_MSG_DEF_H
#define RO_RER_MESSAGES_RO_MSG_DEF_H

#include <RoRer/RoDef.h>
#include <RoRer/Messages/RoMsgDefTable.h>

kBeginHeader()

RO_DECLARE_VALUE_TYPES(RO_MSG_ENUMERATIONS, RO_MSG_STRUCTURES)

kEndHeader()

#endif
