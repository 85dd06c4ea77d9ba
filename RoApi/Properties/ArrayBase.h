// An array of a property tree that owns its elements, all structures of one element type.
#ifndef RO_API_PROPERTIES_ARRAY_BASE_H
#define RO_API_PROPERTIES_ARRAY_BASE_H

#include <RoApi/Properties/NodeType.h>
#include <RoApi/Properties/Structure.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace Ro::Properties::Internal
{
/*
 * The element-typed subclass makes and destroys the elements (Resize, Add, Remove); the deserializers call
 * only Resize. The schema has "type" = "array".
 */
class RoApiExport ArrayBase : public Node
{
public:
    using Elements = std::vector<std::unique_ptr<Structure>>;

    ArrayBase();
    ArrayBase(ArrayBase&& other) noexcept;
    ~ArrayBase() override;

    void Accept(INodeVisitorConst& visitor) const override;
    void Accept(INodeVisitor& visitor) override;

    // Makes the array hold exactly count elements: new ones at the end, or the last ones destroyed.
    virtual void Resize(size_t count) = 0;
    // Appends one new element and returns it.
    virtual Structure& Add() = 0;
    // Destroys the element at index; kERROR_NOT_FOUND when index is not below Count.
    virtual void Remove(size_t index) = 0;

    // kERROR_NOT_FOUND when index is not below Count.
    Structure* At(size_t index);
    const Structure* At(size_t index) const;
    size_t Count() const;

    Elements::iterator begin();
    Elements::iterator end();
    Elements::const_iterator begin() const;
    Elements::const_iterator end() const;

protected:
    Elements& Items();

private:
    NodeType type;
    Elements elements;
};
} // namespace Ro::Properties::Internal

#endif
