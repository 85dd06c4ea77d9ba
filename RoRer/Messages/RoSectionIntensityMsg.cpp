// The section intensity message: its block as a field list and the content operations it shares.
#include <RoRer/Messages/RoContentMsg.h>
#include <RoRer/Messages/RoSectionIntensityMsg.h>

namespace
{
using Record = RoSectionIntensityMsgClass;
using namespace RoMsgLayout;

// Wire order, not struct order: the pose goes out as angle, x, y although the record declares x,
// y, angle. Layer 1 takes 37 bytes and the step pair 8, giving 45.
constexpr Field block[] = {
    Rows,
    Columns,
    RO_MSG_FIELD(Word, Record, xResolution),
    RO_MSG_FIELD(Word, Record, xOffset),
    RO_MSG_FIELD(Byte, Record, source),
    RO_MSG_FIELD(Word, Record, id),
    RO_MSG_FIELD(Word, Record, exposure),
    RO_MSG_FIELD(Word, Record, anglePose),
    RO_MSG_FIELD(Word, Record, xPose),
    RO_MSG_FIELD(Word, Record, yPose),
    Layer,
    StepPair,
};

// One value of one byte per point, so 2 rows of 3 points add 6 bytes after the block.
constexpr RoContentMsg::Class info = RoContentMsg::GridClass<Record>(
    &xxRoSectionIntensityMsg_type, RO_DATA_MESSAGE_TYPE_SECTION_INTENSITY, &xxk8u_type, 1, 1, block, true);
} // namespace

// The single Layer marker in the block pairs with the one layer reader, numbered 2.
RO_CONTENT_MSG_DEFINE(RoSectionIntensityMsg, info, V21)
RO_CONTENT_MSG_GRID(RoSectionIntensityMsg, info, V21, Count, At, k8u)
RO_CONTENT_MSG_LAYER(RoSectionIntensityMsg, info, V21, 2)
RO_DATA_MSG_REGISTER(RoSectionIntensityMsg, 21, V21)
