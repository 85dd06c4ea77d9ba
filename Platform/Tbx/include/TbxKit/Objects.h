// The kit's objects from the inside: each handle of the tool kit is a platform object whose record is
// the object header followed by a C++ model. The kit and the host that drives plug-ins share these
// definitions; tools never see them.
#ifndef TBX_KIT_OBJECTS_H
#define TBX_KIT_OBJECTS_H

#include <Tbx/TbxApi.h>

#include <exception>
#include <new>
#include <utility>

namespace TbxKit
{
// One owned reference of a platform object; destroyed (not disposed) when the holder goes.
class Ref
{
public:
    Ref() = default;
    explicit Ref(kObject object) : handle(object) {}
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    Ref(Ref&& other) noexcept : handle(other.Release()) {}
    Ref& operator=(Ref&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    ~Ref() { Reset(); }

    // A new reference of an object someone else holds.
    static Ref Share(kObject object)
    {
        if (object)
            kObject_Share(object);
        return Ref(object);
    }

    kObject Get() const { return handle; }
    explicit operator bool() const { return handle != kNULL; }

    kObject Release()
    {
        kObject held = handle;
        handle = kNULL;
        return held;
    }

    void Reset(kObject object = kNULL)
    {
        kObject old = handle;
        handle = object;
        if (old)
            kObject_Destroy(old);
    }

private:
    kObject handle = kNULL;
};

// Record of a kit object: the header, then its model.
template <class Model>
struct Box
{
    kObjectClass base;
    Model model;
};

// The type handle and name of each model; specialised in Model.h.
template <class Model>
struct ModelType;

// Release slot of every kit class: the model's destructor frees what it holds.
template <class Model>
kStatus ReleaseBox(kObject object)
{
    reinterpret_cast<Box<Model>*>(object)->model.~Model();
    return kObject_VRelease(object);
}

// The model of a handle known to be of the model's class.
template <class Model>
Model& ModelOf(kObject object)
{
    return reinterpret_cast<Box<Model>*>(object)->model;
}

// The model of a handle, verified: null for a null handle (quietly) and for an object of another
// class (reported through the platform's cast-failure handler with the caller's file and line).
template <class Model>
Model* Find(kObject object, const kChar* file, k32s line)
{
    if (!object)
        return nullptr;

    if (!xkCastClass_ObjectIs(object, ModelType<Model>::Get()))
    {
        xBasisLib_CastFailHandler(file, line);
        return nullptr;
    }
    return &ModelOf<Model>(object);
}

#define TBX_MODEL(MODEL, OBJECT) ::TbxKit::Find<::TbxKit::MODEL>((OBJECT), __FILE__, __LINE__)

// Constructs a kit object of the model with the allocator (null: the application allocator).
template <class Model, class... Args>
kStatus Create(kObject* object, kAlloc alloc, Args&&... args)
{
    kAlloc allocator = kAlloc_Fallback(alloc);
    kType type = ModelType<Model>::Get();
    kObject created = kNULL;

    if (!object)
        return kERROR_PARAMETER;

    kCheck(kAlloc_GetObject(allocator, type, &created));
    try
    {
        new (&reinterpret_cast<Box<Model>*>(created)->model) Model(std::forward<Args>(args)...);
    }
    catch (const std::exception&)
    {
        kAlloc_Free(allocator, created);
        return kERROR_MEMORY;
    }
    kObject_Init(created, type, allocator);
    *object = created;
    return kOK;
}

// Runs a body that may throw (allocation inside the standard containers) and turns what it throws
// into a status: no exception leaves the kit.
template <class Body>
kStatus Guard(Body&& body) noexcept
{
    try
    {
        return body();
    }
    catch (const std::bad_alloc&)
    {
        return kERROR_MEMORY;
    }
    catch (const std::exception&)
    {
        return kERROR;
    }
}
} // namespace TbxKit

#endif
