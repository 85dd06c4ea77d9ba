// The null message: a block of the error status and the arrayed pair.
#include <RoRer/Messages/RoMsgPattern.h>
#include <RoRer/Messages/RoNullMsg.h>

namespace
{
using Record = RoNullMsgClass;
using namespace RoMsgLayout;

constexpr RoMsgPattern::Own own = RoMsgPattern::OwnOfFields<RoDataMsgClass, Record>();
constexpr Field block[] = {RO_MSG_FIELD(Word, Record, errorStatus), ArrayedPair};
constexpr Body body = {{}, block, {}};
} // namespace

RO_OWNING_MSG_OPERATIONS(RoNullMsg, RO_NULL_MSG_TYPE_ID, own)
RO_FIELD_MSG_BODY(RoNullMsg, , body)
RO_FIELD_MSG_ATTR(RoNullMsg, ReadAttr, body)
RO_DATA_MSG_REGISTER(RoNullMsg, 30, )

kStatus RoNullMsg_Status(RoNullMsg msg)
{
    return kCast(RoNullMsg, msg)->errorStatus;
}
