#include <RoApi/Configuration/NodeBase.h>

namespace Ro::Configuration
{
void NodeBase::SetNotChanged()
{
    changed = false;
}
} // namespace Ro::Configuration
