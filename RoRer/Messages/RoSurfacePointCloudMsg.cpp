// The surface point-cloud message: its block as a field list and the content operations it shares.
#include <RoRer/Messages/RoContentMsg.h>
#include <RoRer/Messages/RoSurfacePointCloudMsg.h>

namespace
{
using Record = RoSurfacePointCloudMsgClass;
using namespace RoMsgLayout;

// No Layer stands before StepPair, so the step pair is part of layer 1, which takes 46 bytes; a
// block ending there leaves out only the arrayed pair. Adding a marker would make the steps
// optional and renumber the layers.
constexpr Field block[] = {
    Rows,
    Columns,
    RO_MSG_FIELD(Word, Record, xResolution),
    RO_MSG_FIELD(Word, Record, yResolution),
    RO_MSG_FIELD(Word, Record, zResolution),
    RO_MSG_FIELD(Word, Record, xOffset),
    RO_MSG_FIELD(Word, Record, yOffset),
    RO_MSG_FIELD(Word, Record, zOffset),
    RO_MSG_FIELD(Byte, Record, source),
    RO_MSG_FIELD(Word, Record, exposure),
    RO_MSG_FIELD(Byte, Record, isAdjacent),
    StepPair,
    Layer,
    ArrayedPair,
};

// A point is three values of 2 bytes, so a row of 10 points takes 60 bytes.
constexpr RoContentMsg::Class info = RoContentMsg::GridClass<Record>(
    &xxRoSurfacePointCloudMsg_type, RO_DATA_MESSAGE_TYPE_SURFACE_POINT_CLOUD, &xxkPoint3d16s_type, 2, 3, block);
} // namespace

// V8 names the body functions, while the message is registered under id 28.
RO_CONTENT_MSG_DEFINE(RoSurfacePointCloudMsg, info, V8)
RO_CONTENT_MSG_GRID(RoSurfacePointCloudMsg, info, V8, Length, RowAt, kPoint3d16s)
RO_CONTENT_MSG_FIRST_LAYER(RoSurfacePointCloudMsg, info, V8)
RO_CONTENT_MSG_LAYER(RoSurfacePointCloudMsg, info, V8, 2)
RO_DATA_MSG_REGISTER(RoSurfacePointCloudMsg, 28, V8)
