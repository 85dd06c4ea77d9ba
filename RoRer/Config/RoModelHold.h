/*
 * The model's lifetime rule. A re-read of the sensor's configuration may let go of an object the model
 * holds: a tool whose position now names another class, a measurement, feature output, parameter or data
 * output the tool's element no longer has at its place, a surplus section, a part model whose file went,
 * and with any of them every element object it owns. Such a re-read runs inside the synchronisation or
 * the cache step of whatever operation was given the object.
 *
 * So every operation that synchronises, caches or reads (itself or through a call) holds the object it was
 * given while it runs: one reference of its own, so that an owner letting the object go only drops the
 * owner's reference and the object stays whole, never read or written once freed. Before it stores, and
 * before it answers, the operation asks whether the object is still owned (its reference count fell below
 * what the hold saw when it began): a setter whose object was let go stores nothing and answers
 * kERROR_STATE, a getter answers as for a handle of another class (0, null). Dropping the hold frees an
 * object whose owner let go. Only holds share the model's objects, so the count tells.
 */
#ifndef RO_RER_CONFIG_RO_MODEL_HOLD_H
#define RO_RER_CONFIG_RO_MODEL_HOLD_H

#include <Basis/kObject.h>

class RoModelHold
{
public:
    explicit RoModelHold(const void* object) : object_((kObject)object)
    {
        kObject_Share(object_);
        held_ = References();
    }
    ~RoModelHold() { kObject_Destroy(object_); }
    RoModelHold(const RoModelHold&) = delete;
    RoModelHold& operator=(const RoModelHold&) = delete;

    // Whether the object's owner still holds it.
    kBool Kept() const { return References() >= held_; }

    // The status, or kERROR_STATE once the object was let go.
    kStatus Status(kStatus status) const { return Kept() ? status : kERROR_STATE; }

    // The answer, or the fallback once the object was let go.
    template <class T>
    T Value(const T& value, const T& fallback = T{}) const
    {
        return Kept() ? value : fallback;
    }

private:
    k32s References() const { return kAtomic32s_Get(&xkObject_CastRaw(object_)->refCount); }

    kObject object_;
    k32s held_ = 0;
};

#endif
