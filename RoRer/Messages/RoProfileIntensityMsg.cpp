// The profile intensity message: its block as a field list and the content operations it shares.
#include <RoRer/Messages/RoContentMsg.h>
#include <RoRer/Messages/RoProfileIntensityMsg.h>

namespace
{
using Record = RoProfileIntensityMsgClass;
using namespace RoMsgLayout;

// Entries stand in wire order, which differs from the record's, where source comes first. Layer 1
// takes 24 bytes and each pair after a Layer 8, giving the 40 written.
constexpr Field block[] = {
    Rows,
    Columns,
    RO_MSG_FIELD(Word, Record, xResolution),
    RO_MSG_FIELD(Word, Record, xOffset),
    RO_MSG_FIELD(Byte, Record, source),
    RO_MSG_FIELD(Word, Record, exposure),
    RO_MSG_FIELD(Byte, Record, cameraIndex),
    Reserved(2),
    Layer,
    StepPair,
    Layer,
    ArrayedPair,
};

// The type id given here is 6, distinct from the message id 7 used at registration.
constexpr RoContentMsg::Class info = RoContentMsg::GridClass<Record>(
    &xxRoProfileIntensityMsg_type, RO_DATA_MESSAGE_TYPE_PROFILE_INTENSITY, &xxk8u_type, 1, 1, block);
} // namespace

// Layers 2 and 3 are those the two Layer entries of block open.
RO_CONTENT_MSG_DEFINE(RoProfileIntensityMsg, info, V7)
RO_CONTENT_MSG_GRID(RoProfileIntensityMsg, info, V7, Count, At, k8u)
RO_CONTENT_MSG_LAYER(RoProfileIntensityMsg, info, V7, 2)
RO_CONTENT_MSG_LAYER(RoProfileIntensityMsg, info, V7, 3)
RO_DATA_MSG_REGISTER(RoProfileIntensityMsg, 7, V7)
