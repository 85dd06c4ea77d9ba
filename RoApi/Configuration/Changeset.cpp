/*
 * Holds changes in the order added, which is the order the delta serializer applies them in.
 */
#include <RoApi/Configuration/Changeset.h>

namespace Ro::Configuration
{
void Changeset::Add(const Change& change)
{
    changes.push_back(change);
}

void Changeset::Clear()
{
    changes.clear();
}

size_t Changeset::Count() const
{
    return changes.size();
}

Change& Changeset::operator[](size_t index)
{
    // An index past the last change throws std::out_of_range.
    return changes.at(index);
}

Change Changeset::operator[](size_t index) const
{
    return changes.at(index);
}
} // namespace Ro::Configuration
