/*
 * RoSystem: a sensor system. So far only what its sensors need of it: the state lock, one re-entrant lock
 * that the system and every sensor it creates share to guard the sensors' state flags, histories and
 * cached identity.
 */
#ifndef RO_RER_RO_SYSTEM_H
#define RO_RER_RO_SYSTEM_H

#include <Basis/Threads/kLock.h>
#include <RoRer/RoClass.h>

kBeginHeader()

typedef kObject RoSystem;

typedef struct RoSystemClass
{
    kObjectClass base;
    kLock stateLock;
} RoSystemClass;

RO_DECLARE_CLASS(RoSystem, kObject)

/* A null allocator means the application's. On failure the handle is left null. */
kStatus RoSystem_Construct(RoSystem* system, kAlloc allocator);
kStatus RoSystem_Init(RoSystem system, kType type, kAlloc alloc);
/* Destroys the state lock last; every sensor of the system must be destroyed before. */
kStatus RoSystem_VRelease(RoSystem system);

/* Enter and leave the state lock; a thread that holds it may enter again (and leaves as often). */
kStatus RoSystem_LockState(RoSystem system);
kStatus RoSystem_UnlockState(RoSystem system);

kEndHeader()

#endif
