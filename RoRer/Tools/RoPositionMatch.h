/*
 * Reconciliation by position of a list of owned objects with the elements a read meets: the k-th element a
 * class table knows is matched with the object at list position k. The object there stays (and is read
 * again) when it is of the element's class; otherwise it is removed and destroyed, and a new object is
 * constructed, read and put at position k. So a re-read of an unchanged document constructs nothing and
 * callers may keep handles between reads.
 */
#ifndef RO_RER_TOOLS_RO_POSITION_MATCH_H
#define RO_RER_TOOLS_RO_POSITION_MATCH_H

#include <Basis/Data/kArrayList.h>

namespace RoPositionMatch
{
inline kObject At(kArrayList list, kSize index)
{
    return index < kArrayList_Count(list) ? *(kObject*)kArrayList_At(list, index) : kNULL;
}

/* keep(object) decides whether the object at position k stays; create(&object) constructs a new one;
   read(object) reads it. A new object whose read or insertion fails is destroyed; an object that stayed
   stays in the list also when its read fails. The first failure is returned. */
template <class Keep, class Create, class Read>
kStatus Match(kArrayList list, kSize k, Keep keep, Create create, Read read)
{
    kObject existing = At(list, k);
    if (existing && keep(existing))
        return read(existing);
    if (existing)
    {
        kCheck(kArrayList_Remove(list, k, kNULL));
        kCheck(kObject_Destroy(existing));
    }

    kObject created = kNULL;
    kCheck(create(&created));
    kStatus status = read(created);
    if (kSuccess(status))
        status = (k == kArrayList_Count(list)) ? kArrayList_Add(list, &created) : kArrayList_Insert(list, k, &created);
    if (!kSuccess(status))
        kObject_Destroy(created);
    return status;
}

/* Removes and destroys the last objects while the list holds more than count. */
inline kStatus Trim(kArrayList list, kSize count)
{
    while (kArrayList_Count(list) > count)
    {
        kObject last = At(list, kArrayList_Count(list) - 1);
        kCheck(kArrayList_Remove(list, kArrayList_Count(list) - 1, kNULL));
        kCheck(kObject_Destroy(last));
    }
    return kOK;
}
} // namespace RoPositionMatch

#endif
