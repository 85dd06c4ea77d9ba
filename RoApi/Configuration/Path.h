// The keys from the level just below a tree's root down to one node.
#ifndef RO_API_CONFIGURATION_PATH_H
#define RO_API_CONFIGURATION_PATH_H

#include <RoApi/Configuration/Key.h>

#include <vector>

namespace Ro::Configuration
{
class RoApiExport Path
{
public:
    using iterator = std::vector<Key>::iterator;
    using const_iterator = std::vector<Key>::const_iterator;

    void PushBack(const Key& key);
    // Removes the last key and returns it. An empty path, like an index past the end, throws
    // std::out_of_range.
    Key PopBack();
    Key& operator[](size_t index);
    Key operator[](size_t index) const;
    size_t Length() const;
    void Clear();

    iterator begin();
    iterator end();
    const_iterator begin() const;
    const_iterator end() const;

    // "/A/B[3]": each key's name after a "/", with its id in brackets when it has one; "/" when empty.
    std::string Format() const;

private:
    std::vector<Key> keys;
};
} // namespace Ro::Configuration

#endif
