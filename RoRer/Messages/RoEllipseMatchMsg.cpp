// The ellipse match message: a fixed list of fields, the minor pair before the major pair.
#include <RoRer/Messages/RoEllipseMatchMsg.h>
#include <RoRer/Messages/RoMsgPattern.h>

namespace
{
using Record = RoEllipseMatchMsgClass;
using namespace RoMsgLayout;

constexpr RoMsgPattern::Own own = RoMsgPattern::OwnOfFields<RoDataMsgClass, Record>();
constexpr Field fields[] = {
    RO_MSG_FIELD(Byte, Record, decision),    RO_MSG_FIELD(Milli, Record, xOffset),
    RO_MSG_FIELD(Milli, Record, yOffset),    RO_MSG_FIELD(Milli, Record, zAngle),
    RO_MSG_FIELD(Milli, Record, minorValue), RO_MSG_FIELD(Byte, Record, minorDecision),
    RO_MSG_FIELD(Milli, Record, majorValue), RO_MSG_FIELD(Byte, Record, majorDecision),
};
constexpr Body body = {fields, {}, {}};
} // namespace

RO_OWNING_MSG_OPERATIONS(RoEllipseMatchMsg, RO_DATA_MESSAGE_TYPE_ELLIPSE_MATCH, own)
RO_FIELD_MSG_BODY(RoEllipseMatchMsg, V18, body)
RO_DATA_MSG_REGISTER(RoEllipseMatchMsg, 18, V18)
