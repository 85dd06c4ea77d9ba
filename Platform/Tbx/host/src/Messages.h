// The data messages of frames: those the host attaches to input items, and what it reads from the
// messages a tool writes.
#ifndef TBX_HOST_MESSAGES_H
#define TBX_HOST_MESSAGES_H

#include <TbxHost/Frames.h>

#include <TbxKit/Model.h>

namespace TbxHost
{
// Gives the input item the data message of its source.
kStatus AttachInputMessage(const SourceData& source, TbxKit::InputItemModel& item);

// The value and decision of a measurement written through its message.
void ReadMeasurementMessage(kObject message, k64f& value, k8u& decision);
} // namespace TbxHost

#endif
