// The bounding-box match message: a fixed list of fields, the width pair before the length pair.
#include <RoRer/Messages/RoBoundingBoxMatchMsg.h>
#include <RoRer/Messages/RoMsgPattern.h>

namespace
{
using Record = RoBoundingBoxMatchMsgClass;
using namespace RoMsgLayout;

constexpr RoMsgPattern::Own own = RoMsgPattern::OwnOfFields<RoDataMsgClass, Record>();
// This is wire order, not record order: the record declares the length pair first. The sizes add
// up to 1 + 3 * 4 + (4 + 1) + (4 + 1) = 23 bytes. As an example of the scaling, an xOffset of
// 12.3456 travels as 12345.
constexpr Field fields[] = {
    RO_MSG_FIELD(Byte, Record, decision),    RO_MSG_FIELD(Milli, Record, xOffset),
    RO_MSG_FIELD(Milli, Record, yOffset),    RO_MSG_FIELD(Milli, Record, zAngle),
    RO_MSG_FIELD(Milli, Record, widthValue), RO_MSG_FIELD(Byte, Record, widthDecision),
    RO_MSG_FIELD(Milli, Record, lengthValue), RO_MSG_FIELD(Byte, Record, lengthDecision),
};
constexpr Body body = {fields, {}, {}};
} // namespace

RO_OWNING_MSG_OPERATIONS(RoBoundingBoxMatchMsg, RO_DATA_MESSAGE_TYPE_BOUNDING_BOX_MATCH, own)
RO_FIELD_MSG_BODY(RoBoundingBoxMatchMsg, V17, body)
RO_DATA_MSG_REGISTER(RoBoundingBoxMatchMsg, 17, V17)
