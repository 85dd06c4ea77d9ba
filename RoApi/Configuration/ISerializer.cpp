/*
 * Defines the interface's virtual destructor, so serializers can be deleted through it.
 */
#include <RoApi/Configuration/ISerializer.h>

namespace Ro::Configuration
{
ISerializer::~ISerializer() = default;
} // namespace Ro::Configuration
