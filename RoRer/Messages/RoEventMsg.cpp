// The event message: a block of the event type and a reserved word.
#include <RoRer/Messages/RoEventMsg.h>
#include <RoRer/Messages/RoMsgPattern.h>

namespace
{
using Record = RoEventMsgClass;
using namespace RoMsgLayout;

constexpr RoMsgPattern::Own own = RoMsgPattern::OwnOfFields<RoDataMsgClass, Record>();
// A 4-byte word and 4 reserved bytes make the 8-byte block.
constexpr Field block[] = {RO_MSG_FIELD(Word, Record, type), Reserved(4)};
constexpr Body body = {{}, block, {}};
} // namespace

kStatus RoEventMsg_VInit(RoEventMsg msg, kType type, kAlloc alloc)
{
    kCheck(RoDataMsg_Init(msg, type, RO_DATA_MESSAGE_TYPE_EVENT, alloc));
    // The type is the record's sole field beyond the base, so setting it here completes the
    // initialisation without a separate clearing step.
    xRoEventMsg_CastRaw(msg)->type = RO_EVENT_TYPE_EXPOSURE_END;
    return kOK;
}

// The object form fits here because RoEventMsg_VInit is written by hand above.
RO_OWNING_MSG_OBJECT(RoEventMsg, own)
RO_FIELD_MSG_BODY(RoEventMsg, V22, body)
RO_FIELD_MSG_ATTR(RoEventMsg, ReadV22Attr, body)
RO_DATA_MSG_REGISTER(RoEventMsg, 22, V22)
