// Changes of a configuration tree as the delta serializer reads them.
#ifndef RO_API_CONFIGURATION_CHANGESET_H
#define RO_API_CONFIGURATION_CHANGESET_H

#include <RoApi/Configuration/Path.h>

#include <string>
#include <vector>

namespace Ro::Configuration
{
// One change: set a value (operation 0; a path ending in "@name" sets that attribute of the node before it),
// add a child (1) or remove a child (2) of the dynamic container at the path.
struct RoApiExport Change
{
    static constexpr int Set = 0;
    static constexpr int AddChild = 1;
    static constexpr int RemoveChild = 2;

    Path path;
    int operation;
    std::string value; // the value text, or the child's name
    int id;            // the child's id, Key::NoId when none
};

class RoApiExport Changeset
{
public:
    void Add(const Change& change);
    void Clear();
    size_t Count() const;
    Change& operator[](size_t index);
    Change operator[](size_t index) const;

private:
    std::vector<Change> changes;
};
} // namespace Ro::Configuration

#endif
