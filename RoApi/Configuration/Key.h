// The address of a child within its container: its name, its id (NoId for none) and the name of its id
// attribute.
#ifndef RO_API_CONFIGURATION_KEY_H
#define RO_API_CONFIGURATION_KEY_H

#include <RoApi/RoApiDef.h>

#include <string>

namespace Ro::Configuration
{
class RoApiExport Key
{
public:
    static constexpr int NoId = -1;
    // The highest id a dynamic container hands out or accepts.
    static constexpr int MaxId = 1000;

    Key() = default;
    Key(const std::string& name, const int& id, const std::string& idName);

    // Name, id and id name all equal.
    bool operator==(const Key& other) const;
    // By name (byte-wise), then by id; the id name takes no part.
    bool operator<(const Key& other) const;

    std::string name;
    int id = NoId;
    std::string idName = "id";
};
} // namespace Ro::Configuration

#endif
