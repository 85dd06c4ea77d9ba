// The pool of field-bus measurement buffers: every buffer is always in the free queue, in the busy
// queue, or held by one of these operations while it runs under the bridge lock.
#include <RoBridge/RoBridgeLocked.h>
#include <RoBridge/RoBridgeUtils.h>

#include <cmath>

namespace
{
// A record without items needs no arrays. One whose allocation failed keeps its item count but has
// null arrays, and this test is what keeps the copy from using them.
bool HasArrays(const RoBridgeMeasurementData* record)
{
    return record->itemCount == 0 || (record->measurements && record->decisions);
}

// Takes an empty buffer; when none is left, counts the failure and gives every filled buffer back.
kStatus TakeFreeBuffer(RoBridge* bridge, RoBridgeMeasurementData* buffer)
{
    if (kSuccess(kMsgQueue_Remove(bridge->measurementDataQueueFree, buffer, 0)))
        return kOK;

    // Reached when the reader has fallen behind. The filled buffers return unread, so their
    // results are dropped in favour of the newest record, and the count shows how often that
    // happened.
    bridge->dashboard.measurementBufferFailCount++;
    RoBridgeMeasurementData busy;
    while (kSuccess(kMsgQueue_Remove(bridge->measurementDataQueueBusy, &busy, 0)))
        kMsgQueue_Add(bridge->measurementDataQueueFree, &busy);

    // Fails only if the busy queue had nothing to give back either. The caller must hold the
    // bridge lock, as the two queues are changed in several steps.
    return kSuccess(kMsgQueue_Remove(bridge->measurementDataQueueFree, buffer, 0)) ? kOK : kERROR;
}
} // namespace

// Past the null check this gives kOK even when memory runs out, so success does not prove that the
// arrays exist; the copy and the store check for themselves.
kStatus RoBridge_MeasurementDataConstruct(RoBridge* bridge, RoBridgeMeasurementData* record)
{
    if (!bridge || !record)
        return kERROR;

    RoBridgeLog("RoBridge_MeasurementDataConstruct started, count %d\n", (k32s)bridge->ethercatMeasurementCount);
    RoBridge_Locked(bridge, [&] {
        k32u count = bridge->ethercatMeasurementCount;
        // The count is fixed in the record here. If the bridge's count changes later, records
        // built before and after no longer match and RoBridge_MeasurementDataCopy refuses them.
        record->itemCount = count;
        record->measurements = kNULL;
        record->decisions = kNULL;
        for (k32u& word : record->stampData)
            word = 0;
        if (count == 0)
            return kOK;

        if (!kSuccess(kMemAllocZero(count * sizeof(k32s), &record->measurements)))
        {
            RoBridgeLog("  RoBridge_MeasurementDataConstruct failed to allocate measurements: %d\n", (k32s)count);
            return kOK;
        }
        if (!kSuccess(kMemAllocZero(count * sizeof(k8u), &record->decisions)))
        {
            RoBridgeLog("  RoBridge_MeasurementDataConstruct failed to allocate decision: %d\n", (k32s)count);
            // Frees the first array too, so a record has both arrays or neither.
            kMemFree(record->measurements);
            record->measurements = kNULL;
        }
        return kOK;
    });
    RoBridgeLog("RoBridge_MeasurementDataConstruct finished\n");
    return kOK;
}

kStatus RoBridge_MeasurementDataDestroy(RoBridgeMeasurementData* record)
{
    if (!record)
        return kERROR;

    kMemFree(record->measurements);
    kMemFree(record->decisions);
    // Clearing the pointers makes later stores and copies turn away a record that still has its
    // item count.
    record->measurements = kNULL;
    record->decisions = kNULL;
    return kOK;
}

// Copies the contents into the destination's own arrays and leaves the pointers alone, so each
// record keeps its memory. The checks come before the first write, so a refused copy leaves the
// destination as it was. It takes no lock; the post and get operations call it with the lock held.
kStatus RoBridge_MeasurementDataCopy(RoBridge* bridge, RoBridgeMeasurementData* destination,
                                     const RoBridgeMeasurementData* source)
{
    if (!bridge || !destination || !source || destination->itemCount != source->itemCount)
        return kERROR;
    if (!HasArrays(destination) || !HasArrays(source))
        return kERROR;

    for (k32u i = 0; i < source->itemCount; ++i)
    {
        destination->measurements[i] = source->measurements[i];
        destination->decisions[i] = source->decisions[i];
    }
    for (kSize i = 0; i < RO_BRIDGE_STAMP_WORDS; ++i)
        destination->stampData[i] = source->stampData[i];
    return kOK;
}

void RoBridge_MeasurementDataStore(RoBridgeMeasurementData* record, k32u id, k64f value, k8u decision)
{
    if (id >= record->itemCount || !record->measurements || !record->decisions)
        return;

    // The field bus carries whole thousandths, cut toward zero: 12.3456 becomes 12345, and -0.0015
    // becomes -1.
    k64f scaled = std::trunc(1000.0 * value);
    // Checked while still a double, because converting an out-of-range double to an integer is
    // undefined. The largest value that fits is 2147483.647; beyond the range, and for NaN, the
    // smallest 32-bit number is stored.
    bool fits = scaled >= -2147483648.0 && scaled <= 2147483647.0; // false for NaN too
    record->measurements[id] = fits ? (k32s)scaled : (k32s)(-2147483647 - 1);
    record->decisions[id] = decision;
}

kStatus RoBridge_PurgeMeasurementDataQueue(RoBridge* bridge, kMsgQueue queue)
{
    return RoBridge_Locked(bridge, [&] {
        RoBridgeMeasurementData record;
        // The queue holds records by value, so the removed one carries the last pointers to its
        // arrays and they must be freed here. Purging the busy and the free queue takes a call for
        // each.
        while (kSuccess(kMsgQueue_Remove(queue, &record, 0)))
            RoBridge_MeasurementDataDestroy(&record);
        return kOK;
    });
}

// The record stays the caller's: its contents are copied into a pool buffer, which then waits in
// the busy queue for RoBridge_MeasurementDataGet.
kStatus RoBridge_MeasurementDataPost(RoBridge* bridge, const RoBridgeMeasurementData* record)
{
    return RoBridge_Locked(bridge, [&] {
        RoBridgeMeasurementData buffer;
        if (!kSuccess(TakeFreeBuffer(bridge, &buffer)))
            return kERROR;

        // A buffer that cannot be filled or queued goes back to the free queue, so the pool never
        // loses one.
        if (!kSuccess(RoBridge_MeasurementDataCopy(bridge, &buffer, record)))
        {
            RoBridgeLog("RoBridge_MeasurementDataCopy copy failed!!\n");
            kMsgQueue_Add(bridge->measurementDataQueueFree, &buffer);
            return kERROR;
        }
        if (!kSuccess(kMsgQueue_Add(bridge->measurementDataQueueBusy, &buffer)))
        {
            RoBridgeLog("RoBridge_MeasurementDataCopy busy queue is full!!\n");
            kMsgQueue_Add(bridge->measurementDataQueueFree, &buffer);
            return kERROR;
        }
        return kOK;
    });
}

kStatus RoBridge_MeasurementDataGet(RoBridge* bridge, RoBridgeMeasurementData* out)
{
    return RoBridge_Locked(bridge, [&] {
        // Counts calls, including those that find no filled buffer.
        bridge->measurementDataCopyCountLive++;

        RoBridgeMeasurementData buffer;
        // An empty queue is not an error: the result is kOK and out keeps its earlier contents, so
        // the status alone does not tell new data from old.
        if (!kSuccess(kMsgQueue_Remove(bridge->measurementDataQueueBusy, &buffer, 0)))
            return kOK;

        kStatus copied = RoBridge_MeasurementDataCopy(bridge, out, &buffer);
        // Returned before the copy's result is looked at, so a failed copy does not cost the pool
        // a buffer.
        kStatus returned = kMsgQueue_Add(bridge->measurementDataQueueFree, &buffer);
        if (!kSuccess(copied) || !kSuccess(returned))
        {
            RoBridgeLog("RoBridge_MeasurementDataGet copy failed!!\n");
            return kERROR;
        }
        return kOK;
    });
}
