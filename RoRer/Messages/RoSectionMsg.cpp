// The section message: its block as a field list and the content operations it shares.
#include <RoRer/Messages/RoContentMsg.h>
#include <RoRer/Messages/RoSectionMsg.h>

namespace
{
using Record = RoSectionMsgClass;
using namespace RoMsgLayout;

// Entries follow the wire, so moving one changes the format even though the record stays the same.
// Layer 1 adds up to 45 bytes, and the step pair brings the block to 53.
constexpr Field block[] = {
    Rows,
    Columns,
    RO_MSG_FIELD(Word, Record, xResolution),
    RO_MSG_FIELD(Word, Record, zResolution),
    RO_MSG_FIELD(Word, Record, xOffset),
    RO_MSG_FIELD(Word, Record, zOffset),
    RO_MSG_FIELD(Byte, Record, source),
    RO_MSG_FIELD(Word, Record, id),
    RO_MSG_FIELD(Word, Record, exposure),
    RO_MSG_FIELD(Word, Record, anglePose),
    RO_MSG_FIELD(Word, Record, xPose),
    RO_MSG_FIELD(Word, Record, yPose),
    Layer,
    StepPair,
};

// Each height is one 2-byte value: 2 rows of 3 heights take 12 bytes. The surface grids leave out
// the final true.
constexpr RoContentMsg::Class info = RoContentMsg::GridClass<Record>(
    &xxRoSectionMsg_type, RO_DATA_MESSAGE_TYPE_SECTION, &xxk16s_type, 2, 1, block, true);
} // namespace

// Count and At become the names of the row accessors declared in the header.
RO_CONTENT_MSG_DEFINE(RoSectionMsg, info, V20)
RO_CONTENT_MSG_GRID(RoSectionMsg, info, V20, Count, At, k16s)
RO_CONTENT_MSG_LAYER(RoSectionMsg, info, V20, 2)
RO_DATA_MSG_REGISTER(RoSectionMsg, 20, V20)
