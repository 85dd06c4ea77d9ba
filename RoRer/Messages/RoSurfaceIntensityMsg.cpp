// The surface intensity message: its block as a field list and the content operations it shares.
#include <RoRer/Messages/RoContentMsg.h>
#include <RoRer/Messages/RoSurfaceIntensityMsg.h>

namespace
{
using Record = RoSurfaceIntensityMsgClass;
using namespace RoMsgLayout;

// Each Layer marks where a shorter block may end: 32 bytes stop before the step pair, 40 before
// the arrayed pair, and 48 hold everything. The 3 reserved bytes count towards the first 32.
constexpr Field block[] = {
    Rows,
    Columns,
    RO_MSG_FIELD(Word, Record, xResolution),
    RO_MSG_FIELD(Word, Record, yResolution),
    RO_MSG_FIELD(Word, Record, xOffset),
    RO_MSG_FIELD(Word, Record, yOffset),
    RO_MSG_FIELD(Byte, Record, source),
    RO_MSG_FIELD(Word, Record, exposure),
    Reserved(3),
    Layer,
    StepPair,
    Layer,
    ArrayedPair,
};

// The record has no field for rows or columns; the content array holds those dimensions.
constexpr RoContentMsg::Class info = RoContentMsg::GridClass<Record>(
    &xxRoSurfaceIntensityMsg_type, RO_DATA_MESSAGE_TYPE_SURFACE_INTENSITY, &xxk8u_type, 1, 1, block);
} // namespace

// Two Layer markers need two layer readers, 2 for the step pair and 3 for the arrayed pair.
RO_CONTENT_MSG_DEFINE(RoSurfaceIntensityMsg, info, V9)
RO_CONTENT_MSG_GRID(RoSurfaceIntensityMsg, info, V9, Length, RowAt, k8u)
RO_CONTENT_MSG_LAYER(RoSurfaceIntensityMsg, info, V9, 2)
RO_CONTENT_MSG_LAYER(RoSurfaceIntensityMsg, info, V9, 3)
RO_DATA_MSG_REGISTER(RoSurfaceIntensityMsg, 9, V9)
