// The range message: its block as a field list and the content operations it shares.
#include <RoRer/Messages/RoContentMsg.h>
#include <RoRer/Messages/RoRangeMsg.h>

namespace
{
using Record = RoRangeMsgClass;
using namespace RoMsgLayout;

constexpr Field block[] = {
    Rows,
    RO_MSG_FIELD(Word, Record, zResolution),
    RO_MSG_FIELD(Word, Record, zOffset),
    RO_MSG_FIELD(Byte, Record, source),
    RO_MSG_FIELD(Word, Record, exposure),
    Reserved(3),
    Layer,
    StepPair,
    Layer,
    ArrayedPair,
};

constexpr RoContentMsg::Class info =
    RoContentMsg::ArrayClass<Record>(&xxRoRangeMsg_type, RO_DATA_MESSAGE_TYPE_RANGE, &xxk16s_type, 2, block);
} // namespace

RO_CONTENT_MSG_DEFINE(RoRangeMsg, info, V3)
RO_CONTENT_MSG_ARRAY(RoRangeMsg, info, V3, k16s)
RO_CONTENT_MSG_LAYER(RoRangeMsg, info, V3, 2)
RO_CONTENT_MSG_LAYER(RoRangeMsg, info, V3, 3)
RO_DATA_MSG_REGISTER(RoRangeMsg, 3, V3)
