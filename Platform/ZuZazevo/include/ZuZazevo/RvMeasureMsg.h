/* Measurement message: one measured value with its decision byte and the positions at which the result
   and its label are shown. */
#ifndef ZUZAZEVO_RV_MEASURE_MSG_H
#define ZUZAZEVO_RV_MEASURE_MSG_H

#include <ZuZazevo/RvDataMsg.h>

kBeginHeader()

typedef RvDataMsg RvMeasureMsg;

extern kExportData(kType) xxRvMeasureMsg_type;

/* A new message holds no result: value and positions the lowest finite double, status 2 (invalid). */
kExportFx(kStatus) RvMeasureMsg_Construct(RvMeasureMsg* msg, kAlloc allocator);

kExportFx(kStatus) RvMeasureMsg_SetValue(RvMeasureMsg msg, k64f value);
kExportFx(k64f) RvMeasureMsg_Value(RvMeasureMsg msg);

/* Decision byte: bit 0 pass (1) or fail (0), decision code above it (0 none, 1 invalid value, 2 invalid
   anchor); 0 marks a valid value and 2 an invalid one. */
kExportFx(kStatus) RvMeasureMsg_SetStatus(RvMeasureMsg msg, k8u status);
kExportFx(k8u) RvMeasureMsg_Status(RvMeasureMsg msg);

kExportFx(kStatus) RvMeasureMsg_SetResultPosition(RvMeasureMsg msg, const kPoint3d64f* position);
kExportFx(kPoint3d64f) RvMeasureMsg_ResultPosition(RvMeasureMsg msg);
kExportFx(kStatus) RvMeasureMsg_SetLabelPosition(RvMeasureMsg msg, k64f x, k64f y, k64f z);
kExportFx(kPoint3d64f) RvMeasureMsg_LabelPosition(RvMeasureMsg msg);

kEndHeader()

#endif
