// The two visitors a node dispatches to: one slot per node kind, mutable and read-only.
#ifndef RO_API_PROPERTIES_NODE_VISITOR_H
#define RO_API_PROPERTIES_NODE_VISITOR_H

namespace Ro::Properties
{
class Structure;

namespace Internal
{
class ValueBase;
class ReferenceArray;
class ArrayBase;
} // namespace Internal

// Mutable visitor; used by the deserializers.
class INodeVisitor
{
public:
    virtual void Visit(Internal::ValueBase& value) = 0;
    virtual void Visit(Internal::ReferenceArray& array) = 0;
    virtual void Visit(Internal::ArrayBase& array) = 0;
    virtual void Visit(Structure& structure) = 0;

protected:
    ~INodeVisitor() = default;
};

// Read-only visitor; used by the serializers.
class INodeVisitorConst
{
public:
    virtual void Visit(const Internal::ValueBase& value) = 0;
    virtual void Visit(const Internal::ReferenceArray& array) = 0;
    virtual void Visit(const Internal::ArrayBase& array) = 0;
    virtual void Visit(const Structure& structure) = 0;

protected:
    ~INodeVisitorConst() = default;
};
} // namespace Ro::Properties

#endif
