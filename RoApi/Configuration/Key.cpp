/*
 * Builds and compares child keys; equality also looks at the id name, which ordering ignores, so
 * two unequal keys can count as one in a std::set.
 */
#include <RoApi/Configuration/Key.h>

namespace Ro::Configuration
{
Key::Key(const std::string& name, const int& id, const std::string& idName) : name(name), id(id), idName(idName)
{
}

bool Key::operator==(const Key& other) const
{
    return name == other.name && id == other.id && idName == other.idName;
}

// std::string compares its characters as unsigned bytes.
bool Key::operator<(const Key& other) const
{
    int order = name.compare(other.name);
    return order != 0 ? order < 0 : id < other.id;
}
} // namespace Ro::Configuration
