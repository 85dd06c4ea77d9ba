// The uniform surface message: its block as a field list and the content operations it shares.
#include <RoRer/Messages/RoContentMsg.h>
#include <RoRer/Messages/RoUniformSurfaceMsg.h>

namespace
{
using Record = RoUniformSurfaceMsgClass;
using namespace RoMsgLayout;

// Entry order is byte order for the block: 8 for the counts, 24 for resolutions and offsets, then
// 1 + 4 + 7, is 44 bytes; the two pairs bring it to 60.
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
    Reserved(7),
    Layer,
    StepPair,
    Layer,
    ArrayedPair,
};

// Types go in by address, since their variables are filled at run time and this is a compile-time
// constant. Every content operation below takes this description, so the block layout is stated
// once.
constexpr RoContentMsg::Class info = RoContentMsg::GridClass<Record>(
    &xxRoUniformSurfaceMsg_type, RO_DATA_MESSAGE_TYPE_SURFACE, &xxk16s_type, 2, 1, block);
} // namespace

RO_CONTENT_MSG_DEFINE(RoUniformSurfaceMsg, info, V8)
RO_CONTENT_MSG_GRID(RoUniformSurfaceMsg, info, V8, Length, RowAt, k16s)
RO_CONTENT_MSG_FIRST_LAYER(RoUniformSurfaceMsg, info, V8)
RO_CONTENT_MSG_LAYER(RoUniformSurfaceMsg, info, V8, 2)
RO_CONTENT_MSG_LAYER(RoUniformSurfaceMsg, info, V8, 3)
RO_DATA_MSG_REGISTER(RoUniformSurfaceMsg, 8, V8)
