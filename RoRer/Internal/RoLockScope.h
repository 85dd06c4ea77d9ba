// Holds a platform lock for one scope: entered on construction, left on destruction when entered.
#ifndef RO_RER_INTERNAL_RO_LOCK_SCOPE_H
#define RO_RER_INTERNAL_RO_LOCK_SCOPE_H

#include <Basis/Threads/kLock.h>

class RoLockScope
{
  public:
    explicit RoLockScope(kLock lock) : lock(lock), status(kLock_Enter(lock)) {}
    ~RoLockScope()
    {
        if (kSuccess(status))
            kLock_Exit(lock);
    }
    RoLockScope(const RoLockScope&) = delete;
    RoLockScope& operator=(const RoLockScope&) = delete;

    // The status of entering the lock.
    kStatus Status() const { return status; }

  private:
    kLock lock;
    kStatus status;
};

#endif
