// The edge-match message: a fixed list of fields.
#include <RoRer/Messages/RoEdgeMatchMsg.h>
#include <RoRer/Messages/RoMsgPattern.h>

namespace
{
using Record = RoEdgeMatchMsgClass;
using namespace RoMsgLayout;

constexpr RoMsgPattern::Own own = RoMsgPattern::OwnOfFields<RoDataMsgClass, Record>();
// The array order is the order on the wire. The sizes add up to the body's 20 bytes: 1 for the
// decision, 4 × 4 for the thousandths, 1 for the quality decision and 2 reserved.
constexpr Field fields[] = {
    RO_MSG_FIELD(Byte, Record, decision),     RO_MSG_FIELD(Milli, Record, xOffset),
    RO_MSG_FIELD(Milli, Record, yOffset),     RO_MSG_FIELD(Milli, Record, zAngle),
    RO_MSG_FIELD(Milli, Record, qualityValue), RO_MSG_FIELD(Byte, Record, qualityDecision),
    Reserved(2),
};
// With the block part left empty, no size word precedes the fields.
constexpr Body body = {fields, {}, {}};
} // namespace

RO_OWNING_MSG_OPERATIONS(RoEdgeMatchMsg, RO_DATA_MESSAGE_TYPE_EDGE_MATCH, own)
RO_FIELD_MSG_BODY(RoEdgeMatchMsg, V16, body)
RO_DATA_MSG_REGISTER(RoEdgeMatchMsg, 16, V16)
