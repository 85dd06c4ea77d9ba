// The system's exposure-multiplexing banks: the bank list, and the delays and period computed from the
// sensors' layouts and written into them.
#include <RoRer/Config/RoAccessors.h>
#include <RoRer/RoSensor.h>

namespace
{
RoSystemClass* SystemOf(RoSystem system)
{
    return kCast(RoSystem, system);
}

RoLayout LayoutOf(RoSensor sensor)
{
    return RoSetup_Layout(RoSensor_Setup(sensor));
}

// Runs the work on a sensor's layout. A sensor that is not connected is connected for the work and
// disconnected after it (which writes its changed configuration), also when the work fails; the first
// failure is returned.
template <class Work>
kStatus Visit(RoSensor sensor, Work&& work)
{
    if (RoSensor_IsConnected(sensor))
        return work(LayoutOf(sensor));

    kCheck(RoSensor_Connect(sensor));
    kStatus status = work(LayoutOf(sensor));
    kStatus disconnected = RoSensor_Disconnect(sensor);
    return kSuccess(status) ? disconnected : status;
}

// Every sensor of the bank in order; the first failure ends.
template <class Work>
kStatus ForEachSensor(RoMultiplexBank bank, Work&& work)
{
    for (kSize i = 0; i < RoMultiplexBank_SensorCount(bank); ++i)
        kCheck(Visit(RoMultiplexBank_SensorAt(bank, i), work));
    return kOK;
}

// Every sensor of every bank, banks in turn order.
template <class Work>
kStatus ForEachBankSensor(RoSystem system, Work&& work)
{
    for (kSize i = 0; i < RoSystem_MultiplexBankCount(system); ++i)
        kCheck(ForEachSensor(RoSystem_MultiplexBankAt(system, i), work));
    return kOK;
}

// The largest value a getter reads from the visited layouts (0 without sensors), with the status of the
// visits: a failed connection or disconnection gives no maximum.
template <class Visits>
kStatus Largest(Visits&& visits, k64f (*getter)(RoLayout), k64f* largest)
{
    k64f value = 0;

    kCheck(visits([&](RoLayout layout) {
        k64f read = getter(layout);
        if (read > value)
            value = read;
        return kOK;
    }));
    *largest = value;
    return kOK;
}

kStatus BankExposure(RoMultiplexBank bank, k64f* largest)
{
    return Largest([&](auto&& work) { return ForEachSensor(bank, work); }, RoLayout_MultiplexSingleExposureDuration,
                   largest);
}

kStatus MinimumPeriod(RoSystem system, k64f* largest)
{
    return Largest([&](auto&& work) { return ForEachBankSensor(system, work); }, RoLayout_MultiplexSinglePeriodMin,
                   largest);
}

// The public maximum functions give a failed visit's status in place of a duration.
k64f ValueOrStatus(kStatus status, k64f value)
{
    return kSuccess(status) ? value : (k64f)status;
}

k32u NextBankId(RoSystem system)
{
    k32u largest = 0;

    for (kSize i = 0; i < RoSystem_MultiplexBankCount(system); ++i)
    {
        k32u id = RoMultiplexBank_Id(RoSystem_MultiplexBankAt(system, i));
        if (id > largest)
            largest = id;
    }
    return largest + 1;
}
} // namespace

kSize RoSystem_MultiplexBankCount(RoSystem system)
{
    return kArrayList_Count(SystemOf(system)->bankList);
}

RoMultiplexBank RoSystem_MultiplexBankAt(RoSystem system, kSize index)
{
    return RoAccess::ItemAt<RoMultiplexBank>(SystemOf(system)->bankList, index);
}

kStatus RoSystem_AddMultiplexBank(RoSystem system, RoMultiplexBank* bank)
{
    RoMultiplexBank added = kNULL;

    kCheck(RoMultiplexBank_Construct(&added, NextBankId(system), kObject_Alloc(system)));
    kStatus status = kArrayList_AddT(SystemOf(system)->bankList, &added);
    if (!kSuccess(status))
    {
        kObject_Destroy(added);
        return status;
    }
    if (bank)
        *bank = added;
    return kOK;
}

kStatus RoSystem_RemoveMultiplexBank(RoSystem system, kSize index)
{
    kArrayList banks = SystemOf(system)->bankList;
    RoMultiplexBank bank = kNULL;

    if (index >= kArrayList_Count(banks))
        return kERROR_PARAMETER;
    kCheck(kArrayList_RemoveT(banks, index, &bank));
    kObject_Destroy(bank);
    return kOK;
}

kStatus RoSystem_ClearMultiplexBanks(RoSystem system)
{
    kArrayList banks = SystemOf(system)->bankList;

    while (kArrayList_Count(banks) > 0)
    {
        RoMultiplexBank bank = kNULL;
        kCheck(kArrayList_RemoveT(banks, 0, &bank));
        kCheck(kObject_Destroy(bank));
    }
    return kOK;
}

k64f RoSystem_MaxBankExposureDuration(RoSystem, RoMultiplexBank bank)
{
    k64f largest = 0;
    kStatus status = BankExposure(bank, &largest);

    return ValueOrStatus(status, largest);
}

k64f RoSystem_MaxMinimumMultiplexPeriod(RoSystem system)
{
    k64f largest = 0;
    kStatus status = MinimumPeriod(system, &largest);

    return ValueOrStatus(status, largest);
}

kStatus RoSystem_UpdateMultiplexDelay(RoSystem system)
{
    k64f delay = 0;

    for (kSize i = 0; i < RoSystem_MultiplexBankCount(system); ++i)
    {
        RoMultiplexBank bank = RoSystem_MultiplexBankAt(system, i);
        kCheck(ForEachSensor(bank, [&](RoLayout layout) {
            kCheck(RoLayout_EnableMultiplexSingle(layout, kTRUE));
            return RoLayout_SetMultiplexSingleDelay(layout, delay);
        }));

        k64f exposure = 0;
        kCheck(BankExposure(bank, &exposure));
        delay += exposure;
    }
    return kOK;
}

kStatus RoSystem_UpdateMultiplexPeriod(RoSystem system, k64f period)
{
    k64f minimum = 0;

    kCheck(MinimumPeriod(system, &minimum));
    if (period == 0)
        period = minimum;
    else if (!(period >= minimum)) // NaN is refused too
        return kERROR_PARAMETER;
    return ForEachBankSensor(system, [&](RoLayout layout) { return RoLayout_SetMultiplexSinglePeriod(layout, period); });
}

kStatus RoSystem_UpdateAllMultiplexParameters(RoSystem system, k64f period)
{
    kCheck(RoSystem_UpdateMultiplexDelay(system));
    return RoSystem_UpdateMultiplexPeriod(system, period);
}
