/* Base of the vision data messages: every message carries the stamp of the frame it belongs to. */
#ifndef ZUZAZEVO_RV_DATA_MSG_H
#define ZUZAZEVO_RV_DATA_MSG_H

#include <Basis/Basis.h>

kBeginHeader()

/* Frame stamp: frame index, time stamp (microseconds), encoder position, encoder position at the
   z-trigger, status bits, sensor id and reserved space (zero). */
typedef struct kStamp
{
    k64u frame;
    k64u time;
    k64s encoder;
    k64s encoderSnapshot;
    k64u status;
    k32u id;
    k32u reserved[3];
} kStamp;

typedef kObject RvDataMsg;

extern kExportData(kType) xxkStamp_type;
extern kExportData(kType) xxRvDataMsg_type;

/* The message's stamp (all zero until set); null for an object that is not a data message. */
kExportFx(kStamp*) RvDataMsg_Stamp(RvDataMsg msg);
kExportFx(kStatus) RvDataMsg_SetStamp(RvDataMsg msg, const kStamp* stamp);

kEndHeader()

#endif
