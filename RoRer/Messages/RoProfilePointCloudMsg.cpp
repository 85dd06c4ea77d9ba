// The profile point-cloud message: its block as a field list and the content operations it shares.
#include <RoRer/Messages/RoContentMsg.h>
#include <RoRer/Messages/RoProfilePointCloudMsg.h>

namespace
{
using Record = RoProfilePointCloudMsgClass;
using namespace RoMsgLayout;

// Moving an entry changes the wire format, while the record's fields may be ordered freely. Layer
// 1 sums to 32 bytes (six words, then 1 + 4 + 1 + 2), and the two pairs add 8 each, giving 48.
constexpr Field block[] = {
    Rows,
    Columns,
    RO_MSG_FIELD(Word, Record, xResolution),
    RO_MSG_FIELD(Word, Record, zResolution),
    RO_MSG_FIELD(Word, Record, xOffset),
    RO_MSG_FIELD(Word, Record, zOffset),
    RO_MSG_FIELD(Byte, Record, source),
    RO_MSG_FIELD(Word, Record, exposure),
    RO_MSG_FIELD(Byte, Record, cameraIndex),
    Reserved(2),
    Layer,
    StepPair,
    Layer,
    ArrayedPair,
};

// A point is two 16-bit values, so 2 profiles of 3 points carry 24 payload bytes after the block.
constexpr RoContentMsg::Class info = RoContentMsg::GridClass<Record>(
    &xxRoProfilePointCloudMsg_type, RO_DATA_MESSAGE_TYPE_PROFILE, &xxkPoint16s_type, 2, 2, block);
} // namespace

// The V5 suffix must match the names declared in the header.
RO_CONTENT_MSG_DEFINE(RoProfilePointCloudMsg, info, V5)
RO_CONTENT_MSG_GRID(RoProfilePointCloudMsg, info, V5, Count, At, kPoint16s)
RO_CONTENT_MSG_LAYER(RoProfilePointCloudMsg, info, V5, 2)
RO_CONTENT_MSG_LAYER(RoProfilePointCloudMsg, info, V5, 3)
RO_DATA_MSG_REGISTER(RoProfilePointCloudMsg, 5, V5)
