// The kit's own side: what the host calls to build the objects it hands to a tool and to run a tool
// instance. Tools never call these.
#ifndef TBX_KIT_KIT_H
#define TBX_KIT_KIT_H

#include <TbxKit/Model.h>

namespace TbxKit
{
// An empty description, for a tool's VDescribe to fill.
kExportFx(kStatus) NewToolInfo(TbxToolInfo* info);

// A new configuration from a description: every parameter at its default and shown, one enabled
// measurement, feature and data output per described one (named by its label), the first source option.
kExportFx(kStatus) NewToolCfg(TbxToolInfo info, TbxToolCfg* config);

// Sensor information with no data source; sources are appended in data-source order.
kExportFx(kStatus) NewSensorInfo(TbxSensorInfo* info);
kExportFx(kStatus) AddDataSource(TbxSensorInfo info, const DataInfoModel& source);

// A frame input for the configured source; items, anchor and features are filled through the model.
kExportFx(kStatus) NewToolInput(k32s source, TbxToolInput* input);
kExportFx(kStatus) NewInputItem(const DataInfoModel& info, TbxInputItem* item);

// A frame output laid out from the configuration as it is now.
kExportFx(kStatus) NewToolOutput(TbxToolCfg config, TbxToolOutput* output);

// Constructs an instance of a tool class: memory from the allocator, then the class's VInit, during
// which TbxTool_VInit attaches the configuration and the sensor information (both shared). On failure
// the memory is freed and nothing is written.
kExportFx(kStatus) ConstructTool(TbxTool* tool, kType type, TbxToolCfg config, TbxSensorInfo sensor, kAlloc alloc);
// Sets the input of the frame about to be processed (null after it).
kExportFx(kStatus) SetCurrentInput(TbxTool tool, TbxToolInput input);
kExportFx(kStatus) SetDiagnosticsRouted(TbxTool tool, kBool routed);
// Live blocks of the tool's message allocator (-1 when the tool has none).
kExportFx(k64s) MessageAllocLive(TbxTool tool);
} // namespace TbxKit

#endif
