// The range intensity message: its block as a field list and the content operations it shares.
#include <RoRer/Messages/RoContentMsg.h>
#include <RoRer/Messages/RoRangeIntensityMsg.h>

namespace
{
using Record = RoRangeIntensityMsgClass;
using namespace RoMsgLayout;

constexpr Field block[] = {
    Rows, RO_MSG_FIELD(Byte, Record, source), RO_MSG_FIELD(Word, Record, exposure), Reserved(3), Layer, StepPair,
    Layer, ArrayedPair,
};

constexpr RoContentMsg::Class info = RoContentMsg::ArrayClass<Record>(
    &xxRoRangeIntensityMsg_type, RO_DATA_MESSAGE_TYPE_RANGE_INTENSITY, &xxk8u_type, 1, block);
} // namespace

RO_CONTENT_MSG_DEFINE(RoRangeIntensityMsg, info, V4)
RO_CONTENT_MSG_ARRAY(RoRangeIntensityMsg, info, V4, k8u)
RO_CONTENT_MSG_LAYER(RoRangeIntensityMsg, info, V4, 2)
RO_CONTENT_MSG_LAYER(RoRangeIntensityMsg, info, V4, 3)
RO_DATA_MSG_REGISTER(RoRangeIntensityMsg, 4, V4)
