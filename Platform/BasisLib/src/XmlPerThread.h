// State that each thread keeps for the kXml lookups (lists of children, positions, attribute indexes), and the
// epochs that tell whether what it keeps may still be used.
#ifndef BASIS_LIB_XML_PER_THREAD_H
#define BASIS_LIB_XML_PER_THREAD_H

#include <Basis/Basis.h>

#include <atomic>
#include <mutex>
#include <new>
#include <pthread.h>

namespace BasisLib
{
// Moved on by whatever removes, inserts before another, renames or frees elements (appending need not), and by
// whatever removes attributes (appending and changing values need not): what a thread keeps of the nodes of a
// document (never a node that may have been freed, nor a name that may have changed) is used only while the epoch
// it was kept in stands.
inline std::atomic<k64u> childrenEpoch{1};
inline std::atomic<k64u> attributesEpoch{1};

// The epoch of what a thread keeps of elements, and of attributes, which an element's removal frees too (both
// counters only grow, so their sum moves on when either does).
inline k64u ChildrenEpoch()
{
    return childrenEpoch.load(std::memory_order_acquire);
}

inline k64u AttributesEpoch()
{
    return childrenEpoch.load(std::memory_order_acquire) + attributesEpoch.load(std::memory_order_acquire);
}

// A State of each thread, made at its first use (null when there is no room for it) and freed when the thread
// ends. Reached through a plain pointer in the static thread-local block (eight bytes, which the loader keeps room
// for even when the library is loaded late): one load a use, where a dynamic access costs a call and an object with
// a constructor a guard besides. Every thread's state is also linked from a list of them all, so that the state of a
// thread still running when the process exits stays reachable (a leak checker does not see into the thread-local
// block of a library loaded late).
template <class State>
class PerThread
{
public:
    static State* Get()
    {
        Held* held = current;
        return held ? &held->state : Make();
    }

private:
    struct Held
    {
        State state;
        Held* previous = nullptr;
        Held* next = nullptr;
    };

    static State* Make()
    {
        if (pthread_once(&keyOnce, [] { pthread_key_create(&key, Free); }) != 0)
            return nullptr;
        Held* held = new (std::nothrow) Held();
        if (held && pthread_setspecific(key, held) != 0)
        {
            delete held;
            held = nullptr;
        }
        if (!held)
            return nullptr;
        {
            std::lock_guard<std::mutex> hold(lock);
            held->next = all;
            if (all)
                all->previous = held;
            all = held;
        }
        current = held;
        return &held->state;
    }

    static void Free(void* item)
    {
        Held* held = (Held*)item;
        {
            std::lock_guard<std::mutex> hold(lock);
            (held->previous ? held->previous->next : all) = held->next;
            if (held->next)
                held->next->previous = held->previous;
        }
        delete held;
        current = nullptr;
    }

    [[gnu::tls_model("initial-exec")]] static constinit inline thread_local Held* current = nullptr;
    static inline pthread_key_t key;
    static inline pthread_once_t keyOnce = PTHREAD_ONCE_INIT;
    static inline std::mutex lock;
    static inline Held* all = nullptr;
};
} // namespace BasisLib

#endif
