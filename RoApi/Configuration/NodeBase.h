// What every node and attribute of a configuration tree shares: it is observable and knows whether it
// changed since the last update pass.
#ifndef RO_API_CONFIGURATION_NODE_BASE_H
#define RO_API_CONFIGURATION_NODE_BASE_H

#include <RoApi/Model/ModelObservable.h>

namespace Ro::Configuration
{
class RoApiExport NodeBase : public Model::ModelObservable
{
public:
    NodeBase() = default;
    ~NodeBase() override = default;

    bool HasChanged() const
    {
        return changed;
    }

    virtual void SetNotChanged();

protected:
    bool changed = true;
};
} // namespace Ro::Configuration

#endif
