// How a configuration tree is turned into bytes and read back.
#ifndef RO_API_CONFIGURATION_I_SERIALIZER_H
#define RO_API_CONFIGURATION_I_SERIALIZER_H

#include <RoApi/Configuration/Container.h>

#include <vector>

namespace Ro::Configuration
{
struct RoApiExport ISerializer
{
    ISerializer() = default;
    ISerializer(const ISerializer&) = default;
    ISerializer& operator=(const ISerializer&) = default;
    virtual ~ISerializer();

    virtual std::vector<unsigned char> Serialize(RootContainer& root) = 0;
    // Reads the bytes into the tree; true, or an exception.
    virtual bool DeSerialize(RootContainer& root, const std::vector<unsigned char>& bytes) = 0;
};
} // namespace Ro::Configuration

#endif
