// The id of a node within a dynamic container, embedded in every node.
#ifndef RO_API_CONFIGURATION_ID_ATTRIBUTE_H
#define RO_API_CONFIGURATION_ID_ATTRIBUTE_H

#include <RoApi/Configuration/ValueAttribute.h>

namespace Ro::Configuration
{
// Named "id", value 0 until a container assigns one.
class RoApiExport IdAttribute : public ValueAttribute<int>
{
public:
    IdAttribute() : ValueAttribute<int>("id", 0)
    {
    }
    IdAttribute(IdAttribute&& other) noexcept = default;

    using ValueAttribute<int>::operator=;
};
} // namespace Ro::Configuration

#endif
