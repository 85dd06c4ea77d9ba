// The owning handle of one platform object: the object is given back when the holder goes out of scope,
// also while an exception passes. Header code; failures of share and release become Ro::Exception.
#ifndef RO_API_OBJECT_H
#define RO_API_OBJECT_H

#include <Basis/Basis.h>
#include <RoApi/Exceptions/Exception.h>

#include <memory>

namespace Ro
{
/*
 * The holder owns one reference of the object it holds (null when empty). Copying shares the object, moving
 * passes the reference on. The destructor and both assignments give the old object back with dispose (a
 * container's items go with it), Reset with destroy. Every new reference is taken before an old one is given
 * back, so assigning or resetting a holder to its own object never releases it.
 */
template <typename T>
class RoApiExport Object
{
public:
    Object() = default;

    // Takes the caller's reference over; no reference is added.
    explicit Object(T handle) : handle(handle)
    {
    }

    // Shares the other's object. If the share fails, nothing is held and nothing is given back.
    Object(const Object& other)
    {
        if (other.handle != kNULL)
        {
            Test(kObject_Share(other.handle));
            handle = other.handle;
        }
    }

    Object(Object&& other) noexcept : handle(other.handle)
    {
        other.handle = kNULL;
    }

    // Disposes the held object; a failure is ignored.
    ~Object()
    {
        kDisposeRef(&handle);
    }

    // Disposes the held object, then takes the other's. If the dispose fails, this holder is left empty and
    // the other keeps its object.
    Object& operator=(Object&& other)
    {
        if (this != std::addressof(other))
        {
            Test(kDisposeRef(&handle));
            handle = other.handle;
            other.handle = kNULL;
        }
        return *this;
    }

    // Shares the other's object, holds it, then disposes the old one. If the share fails, this holder keeps
    // its old object; if the dispose fails, it already holds the new one.
    Object& operator=(const Object& other)
    {
        Replace(other.handle, true, false);
        return *this;
    }

    // Holds the given handle (sharing it when asked) and destroys the old object. If the share fails, the
    // old object stays held; if the destroy fails, the new one is already held.
    void Reset(T newHandle, bool share = false)
    {
        Replace(newHandle, share, true);
    }

    T Get() const
    {
        return handle;
    }

    // Gives up the object without releasing it: the caller now owns the reference.
    T Release()
    {
        T held = handle;

        handle = kNULL;
        return held;
    }

    // The address of the handle, for a platform constructor to write a new object into an empty holder.
    T* operator&()
    {
        return &handle;
    }

private:
    void Replace(T newHandle, bool share, bool destroy)
    {
        if (share && newHandle != kNULL)
            Test(kObject_Share(newHandle));

        T old = handle;

        handle = newHandle;
        Test(destroy ? kDestroyRef(&old) : kDisposeRef(&old));
    }

    T handle = kNULL;
};

// The library carries the destructor of the one instance the system uses.
extern template Object<kObject>::~Object();
} // namespace Ro

#endif
