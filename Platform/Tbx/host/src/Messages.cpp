// Data messages of frames. The vision-message library is not part of the kit yet: input items carry
// their data without a message, and measurement messages are not handed out.
#include "Messages.h"

namespace TbxHost
{
kStatus AttachInputMessage(const SourceData&, TbxKit::InputItemModel&)
{
    return kOK;
}

void ReadMeasurementMessage(kObject, k64f&, k8u&)
{
}
} // namespace TbxHost
