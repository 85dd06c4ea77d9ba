// Instance records of the message classes and their verifying casts.
#ifndef ZUZAZEVO_RV_DATA_MSG_X_H
#define ZUZAZEVO_RV_DATA_MSG_X_H

#include <ZuZazevo/RvDataMsg.h>
#include <ZuZazevo/RvGenericMsg.h>
#include <ZuZazevo/RvMeasureMsg.h>

typedef struct RvDataMsgClass
{
    kObjectClass base;
    kStamp stamp;
} RvDataMsgClass;

typedef struct RvMeasureMsgClass
{
    RvDataMsgClass base;
    k64f value;
    k8u status;
    kPoint3d64f resultPosition;
    kPoint3d64f labelPosition;
} RvMeasureMsgClass;

typedef struct RvGenericMsgClass
{
    RvDataMsgClass base;
    kByte* buffer;
    kSize size;
} RvGenericMsgClass;

#define xRV_DATA_MSG_PATH "Platform/ZuZazevo/include/ZuZazevo/RvDataMsg.h"
kDeclareCastFx(RvDataMsg, RvDataMsgClass, xRV_DATA_MSG_PATH)
kDeclareCastFx(RvMeasureMsg, RvMeasureMsgClass, xRV_DATA_MSG_PATH)
kDeclareCastFx(RvGenericMsg, RvGenericMsgClass, xRV_DATA_MSG_PATH)

namespace ZuZazevo
{
// Allocates a zeroed instance of the message type and writes its header; the caller fills the rest.
kStatus ConstructMsg(kType type, kAlloc allocator, void* msg);
// Copies the data-message part (the stamp) of source into msg.
void CopyDataMsg(kObject msg, kObject source);
} // namespace ZuZazevo

#endif
