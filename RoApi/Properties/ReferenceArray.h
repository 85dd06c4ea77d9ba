// An array of a property tree that points at structures owned elsewhere. It is written like an array and
// never read.
#ifndef RO_API_PROPERTIES_REFERENCE_ARRAY_H
#define RO_API_PROPERTIES_REFERENCE_ARRAY_H

#include <RoApi/Properties/Structure.h>

#include <cstddef>
#include <vector>

namespace Ro::Properties::Internal
{
class RoApiExport ReferenceArray : public Node
{
public:
    ReferenceArray();
    ReferenceArray(ReferenceArray&& other) noexcept;
    ~ReferenceArray() override;

    // Does nothing: the structures belong to someone else.
    void CopyValues(const Node& other) override;
    void Accept(INodeVisitorConst& visitor) const override;
    void Accept(INodeVisitor& visitor) override;

    // Appends, then calls the listeners.
    void Add(Structure* structure);
    // Inserts before index, then calls the listeners; kERROR_NOT_FOUND when index is not below Count (so the
    // end is Add's).
    void Insert(Structure* structure, size_t index);
    // Calls the listeners, then removes; kERROR_NOT_FOUND when index is not below Count.
    void Remove(size_t index);
    // Removes the last element, if any, without calling the listeners.
    void Pop();
    // Removes every element without calling the listeners.
    void Clear();

    // kERROR_NOT_FOUND when index is not below Count.
    Structure* At(size_t index);
    const Structure* At(size_t index) const;
    size_t Count() const;

private:
    void CheckIndex(size_t index, const char* function) const;

    std::vector<Structure*> elements;
};
} // namespace Ro::Properties::Internal

#endif
