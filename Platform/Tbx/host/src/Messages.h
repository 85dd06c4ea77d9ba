// The data messages of frames: those the host makes for input items from a source's data, and what it
// reads from the messages a tool writes.
#ifndef TBX_HOST_MESSAGES_H
#define TBX_HOST_MESSAGES_H

#include <TbxHost/Frames.h>
#include <TbxHost/Records.h>

namespace TbxHost
{
// A surface message (surfaces) or a profile message (uniform and raw profiles) holding a copy of the
// source's data, its offset and scale; kERROR_UNSUPPORTED for other data types, kERROR_PARAMETER for
// data whose sizes disagree.
kStatus MakeInputMessage(const SourceData& source, kObject* message);

// The value, decision and positions of a measurement written through its message.
void ReadMeasurementMessage(kObject message, OutputRecord& record);

// What a data output's message holds.
void ReadDataMessage(kObject message, DataRecord& record);

// The chart a diagnostic message carries: a Cadence message holding a plot; none for any other message.
std::optional<ChartRecord> ReadChart(kObject message);
} // namespace TbxHost

#endif
