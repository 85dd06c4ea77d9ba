// The exposure-calibration message: a block of two fields and the exposure after it.
#include <RoRer/Messages/RoExposureCalMsg.h>
#include <RoRer/Messages/RoMsgPattern.h>

#include <cfloat>

namespace
{
using Record = RoExposureCalMsgClass;
using namespace RoMsgLayout;

// As this value is taken, the largest exposure that can be told from none is 0xFFFFFFFE, or
// 4294967.294 once divided.
constexpr k32u noExposure = 0xFFFFFFFF;

constexpr RoMsgPattern::Own own = RoMsgPattern::OwnOfFields<RoDataMsgClass, Record>();
constexpr Field block[] = {RO_MSG_FIELD(Word, Record, opId), RO_MSG_FIELD(Word, Record, status)};
// Kept outside the block, so block bytes beyond the two known fields can be skipped before the
// exposure is read.
constexpr Field tail[] = {RO_MSG_FIELD(Word, Record, exposure)};
constexpr Body body = {{}, block, tail};
} // namespace

kStatus RoExposureCalMsg_VInit(RoExposureCalMsg msg, kType type, kAlloc alloc)
{
    kCheck(RoDataMsg_Init(msg, type, RO_DATA_MESSAGE_TYPE_EXPOSURE_CAL, alloc));
    // Must come before the assignments below, which it would otherwise wipe; it is what gives opId
    // its 0.
    RoMsgPattern::Clear(msg, own);

    RoExposureCalMsgClass* obj = xRoExposureCalMsg_CastRaw(msg);
    obj->status = kOK;
    obj->exposure = noExposure;
    return kOK;
}

k64f RoExposureCalMsg_Exposure(RoExposureCalMsg msg)
{
    k32u exposure = xRoExposureCalMsg_CastRaw(msg)->exposure;
    // The marker is compared as an integer before scaling. A stored 12500 gives 12.5, and 0 is a
    // real exposure of 0.0.
    return (exposure == noExposure) ? -DBL_MAX : exposure / 1000.0;
}

RO_OWNING_MSG_OBJECT(RoExposureCalMsg, own)
RO_FIELD_MSG_BODY(RoExposureCalMsg, V12, body)
RO_FIELD_MSG_ATTR(RoExposureCalMsg, ReadV12Attr, body)
RO_DATA_MSG_REGISTER(RoExposureCalMsg, 12, V12)
