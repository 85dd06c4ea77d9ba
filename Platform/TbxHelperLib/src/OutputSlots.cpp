// The kit's public calls write results but do not read them back. The helper is built with the kit and
// reads the frame's result slots from the kit's output record.
#include "OutputSlots.h"

#include <TbxKit/Model.h>

namespace Thl
{
bool MeasurementWritten(TbxToolOutput output, kSize index)
{
    const TbxKit::ToolOutputModel* model = TBX_MODEL(ToolOutputModel, output);
    return model && index < model->results.size() && model->results[index].written;
}
} // namespace Thl
