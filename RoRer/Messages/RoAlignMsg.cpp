// The alignment message: a block of two fields.
#include <RoRer/Messages/RoAlignMsg.h>
#include <RoRer/Messages/RoMsgPattern.h>

namespace
{
using Record = RoAlignMsgClass;
using namespace RoMsgLayout;

constexpr RoMsgPattern::Own own = RoMsgPattern::OwnOfFields<RoDataMsgClass, Record>();
// The order here is the order on the wire, and the body operations and the attribute reader share
// this table, so a change of order changes the format for both.
constexpr Field block[] = {RO_MSG_FIELD(Word, Record, opId), RO_MSG_FIELD(Word, Record, status)};
constexpr Body body = {{}, block, {}};
} // namespace

kStatus RoAlignMsg_VInit(RoAlignMsg msg, kType type, kAlloc alloc)
{
    kCheck(RoDataMsg_Init(msg, type, RO_DATA_MESSAGE_TYPE_ALIGNMENT, alloc));
    // Clearing zeroes the own fields, opId among them. The status has to be set after it, or the
    // clear would overwrite it.
    RoMsgPattern::Clear(msg, own);
    xRoAlignMsg_CastRaw(msg)->status = RO_ALIGNMENT_STATUS_OK;
    return kOK;
}

RO_OWNING_MSG_OBJECT(RoAlignMsg, own)
RO_FIELD_MSG_BODY(RoAlignMsg, V11, body)
RO_FIELD_MSG_ATTR(RoAlignMsg, ReadV11Attr, body)
RO_DATA_MSG_REGISTER(RoAlignMsg, 11, V11)
