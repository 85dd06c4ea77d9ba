// One exposure-multiplexing bank: an id and its sensors by device id.
#include <RoRer/RoMultiplexBank.h>

#include <RoRer/Config/RoAccessors.h>
#include <RoRer/RoSensor.h>

// Keeps an ordered list of sensor handles and answers questions about it by device id. Adding,
// removing and the membership test share one linear search, which asks the sensors for their ids
// as it runs and reports a miss as the list's count. Construction passes through the init
// function, which creates the list; the release function destroys it before the base object.
kType xxRoMultiplexBank_type = kNULL;

namespace
{
RoMultiplexBankClass* BankOf(RoMultiplexBank bank)
{
    return kCast(RoMultiplexBank, bank);
}

// The index of the first sensor with the device id, or the count when there is none.
kSize IndexOf(RoMultiplexBank bank, k32u id)
{
    kArrayList sensors = BankOf(bank)->sensorList;
    kSize count = kArrayList_Count(sensors);

    // With sensors 7 and 9 in the list, id 9 gives 1 and id 5 gives 2, the count; an empty list
    // gives 0, also a miss.
    for (kSize i = 0; i < count; ++i)
        if (RoSensor_Id(kArrayList_AsT(sensors, i, RoSensor)) == id)
            return i;
    return count;
}
} // namespace

kStatus xxRoMultiplexBank_Register(kAssembly assembly, const kChar* name)
{
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoMultiplexBank_VRelease, "VRelease"}};

    return xRoClass_Register(assembly, &xxRoMultiplexBank_type, name, xxRoMultiplexBank_Base(),
                             xxRoMultiplexBank_BaseName(), sizeof(RoMultiplexBankClass), kNULL, 0, methods,
                             kCountOf(methods));
}

kStatus RoMultiplexBank_Construct(RoMultiplexBank* bank, k32u id, kAlloc allocator)
{
    return xRoClass_Construct(bank, kTypeOf(RoMultiplexBank), allocator, RoMultiplexBank_Init, id);
}

kStatus RoMultiplexBank_Init(RoMultiplexBank bank, kType type, k32u id, kAlloc alloc)
{
    RoMultiplexBankClass* obj = xRoMultiplexBank_CastRaw(bank);

    kCheck(kObject_Init(bank, type, alloc));
    obj->id = id;
    // The release function reads this field, so it must hold null before the list's construction
    // can fail.
    obj->sensorList = kNULL;
    return xRoClass_InitChecked(bank, RoMultiplexBank_VRelease, [&] {
        return kArrayList_Construct(&obj->sensorList, kTypeOf(RoSensor), 0, alloc);
    });
}

kStatus RoMultiplexBank_VRelease(RoMultiplexBank bank)
{
    // The list goes first because its handle lives in the object; if destroying it fails, the base
    // release is not reached.
    kCheck(kDestroyRef(&xRoMultiplexBank_CastRaw(bank)->sensorList));
    return kObject_VRelease(bank);
}

kStatus RoMultiplexBank_AddSensor(RoMultiplexBank bank, kObject sensor)
{
    // Testing before the add leaves the list unchanged when the id is taken.
    if (RoMultiplexBank_HasSensor(bank, RoSensor_Id(sensor)))
        return kERROR_ALREADY_EXISTS;
    return kArrayList_AddT(BankOf(bank)->sensorList, &sensor);
}

kStatus RoMultiplexBank_RemoveSensor(RoMultiplexBank bank, k32u id)
{
    kSize index = IndexOf(bank, id);

    // A miss must be caught here, since the count is not a valid index to discard.
    if (index == kArrayList_Count(BankOf(bank)->sensorList))
        return kERROR_NOT_FOUND;
    return kArrayList_Discard(BankOf(bank)->sensorList, index);
}

kSize RoMultiplexBank_SensorCount(RoMultiplexBank bank)
{
    return kArrayList_Count(BankOf(bank)->sensorList);
}

kObject RoMultiplexBank_SensorAt(RoMultiplexBank bank, kSize index)
{
    return RoAccess::ItemAt<RoSensor>(BankOf(bank)->sensorList, index);
}

kBool RoMultiplexBank_HasSensor(RoMultiplexBank bank, k32u id)
{
    return IndexOf(bank, id) < kArrayList_Count(BankOf(bank)->sensorList) ? kTRUE : kFALSE;
}

k32u RoMultiplexBank_Id(RoMultiplexBank bank)
{
    return BankOf(bank)->id;
}
