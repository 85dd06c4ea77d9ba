/*
 * Holds one end of the links between a property and the reactive properties computed from it;
 * `sources` in each dependent is the other end, and move and destruction keep the two matched.
 * PropagateDirty walks the dependents with its own stack instead of recursion and evaluates
 * nothing.
 */
#include <RoApi/Model/AddressTable.h>
#include <RoApi/Model/ReactivePropertyBase.h>
#include <RoApi/Model/RenameEntry.h>

#include <utility>
#include <vector>

namespace Ro::Model
{
// The dependents' source entries are renamed in place, so a move allocates nothing.
PropertyBase::PropertyBase(PropertyBase&& other) noexcept : dependents(std::move(other.dependents))
{
    other.dependents.clear();
    for (ReactivePropertyBase* dependent : dependents)
        RenameEntry(dependent->sources, &other, this);
}

PropertyBase::~PropertyBase()
{
    for (ReactivePropertyBase* dependent : dependents)
        dependent->sources.erase(this);
}

void PropertyBase::PropagateDirty()
{
    if (dependents.empty())
        return;

    std::vector<ReactivePropertyBase*> stack(dependents.begin(), dependents.end());
    ScratchTable<bool> visited;
    for (ReactivePropertyBase* dependent : dependents)
        visited->Insert(dependent);

    while (!stack.empty())
    {
        ReactivePropertyBase* property = stack.back();

        stack.pop_back();
        property->dirty = true;
        for (ReactivePropertyBase* dependent : property->dependents)
        {
            // When B and C both feed D, whichever is taken first pushes D, and the other finds it
            // visited.
            if (visited->Insert(dependent))
                stack.push_back(dependent);
        }
    }
}
} // namespace Ro::Model
