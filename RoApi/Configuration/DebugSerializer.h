// Lists every node of a configuration tree, with the value of each leaf, in the platform log.
#ifndef RO_API_CONFIGURATION_DEBUG_SERIALIZER_H
#define RO_API_CONFIGURATION_DEBUG_SERIALIZER_H

#include <RoApi/Configuration/ISerializer.h>

namespace Ro::Configuration
{
class RoApiExport DebugSerializer : public ISerializer
{
public:
    // One log line per node in depth-first order: its path ("/" for the root), and " = " and the value for a
    // leaf. Marks every node serialized; returns no bytes.
    std::vector<unsigned char> Serialize(RootContainer& root) override;
    // Reads nothing.
    bool DeSerialize(RootContainer& root, const std::vector<unsigned char>& bytes) override;
};
} // namespace Ro::Configuration

#endif
