// The uniform profile message: its block as a field list and the content operations it shares.
#include <RoRer/Messages/RoContentMsg.h>
#include <RoRer/Messages/RoUniformProfileMsg.h>

namespace
{
using Record = RoUniformProfileMsgClass;
using namespace RoMsgLayout;

// Entry order is byte order for the block. The first layer takes 8 + 16 + 1 + 4 + 3 = 32 bytes and
// each pair 8 more, 48 in all.
constexpr Field block[] = {
    Rows,
    Columns,
    RO_MSG_FIELD(Word, Record, xResolution),
    RO_MSG_FIELD(Word, Record, zResolution),
    RO_MSG_FIELD(Word, Record, xOffset),
    RO_MSG_FIELD(Word, Record, zOffset),
    RO_MSG_FIELD(Byte, Record, source),
    RO_MSG_FIELD(Word, Record, exposure),
    Reserved(3),
    Layer,
    StepPair,
    Layer,
    ArrayedPair,
};

// Both types are passed by address: the type variables are filled at run time, while this
// description is a compile-time constant. The operations below all take it, so they share one
// block layout.
constexpr RoContentMsg::Class info = RoContentMsg::GridClass<Record>(
    &xxRoUniformProfileMsg_type, RO_DATA_MESSAGE_TYPE_RESAMPLED_PROFILE, &xxk16s_type, 2, 1, block);
} // namespace

RO_CONTENT_MSG_DEFINE(RoUniformProfileMsg, info, V6)
RO_CONTENT_MSG_GRID(RoUniformProfileMsg, info, V6, Count, At, k16s)
RO_CONTENT_MSG_FIRST_LAYER(RoUniformProfileMsg, info, V6)
RO_CONTENT_MSG_LAYER(RoUniformProfileMsg, info, V6, 2)
RO_CONTENT_MSG_LAYER(RoUniformProfileMsg, info, V6, 3)
RO_DATA_MSG_REGISTER(RoUniformProfileMsg, 6, V6)
