/*
 * RoMultiplexBank: one exposure-multiplexing bank of a system: an id and the sensors whose exposures share
 * one delay, in the order added. The bank holds the sensors' handles without owning them; a sensor must
 * stay alive while it is in a bank. The system owns its banks (RoSystem_AddMultiplexBank).
 */
#ifndef RO_RER_RO_MULTIPLEX_BANK_H
#define RO_RER_RO_MULTIPLEX_BANK_H

#include <Basis/Data/kArrayList.h>
#include <RoRer/RoClass.h>

kBeginHeader()

typedef kObject RoMultiplexBank;

typedef struct RoMultiplexBankClass
{
    kObjectClass base;
    k32u id;
    kArrayList sensorList; /* of RoSensor, references only */
} RoMultiplexBankClass;

RO_DECLARE_CLASS(RoMultiplexBank, kObject)

/* A null allocator means the application's. On failure the handle is left null. */
kStatus RoMultiplexBank_Construct(RoMultiplexBank* bank, k32u id, kAlloc allocator);
kStatus RoMultiplexBank_Init(RoMultiplexBank bank, kType type, k32u id, kAlloc alloc);
/* Destroys the list, not the sensors. */
kStatus RoMultiplexBank_VRelease(RoMultiplexBank bank);

/* kERROR_ALREADY_EXISTS when a sensor of that device id (RoSensor_Id) is in the bank. */
kStatus RoMultiplexBank_AddSensor(RoMultiplexBank bank, kObject sensor);
/* Removes the first sensor of that device id; kERROR_NOT_FOUND when there is none. */
kStatus RoMultiplexBank_RemoveSensor(RoMultiplexBank bank, k32u id);
kSize RoMultiplexBank_SensorCount(RoMultiplexBank bank);
/* An index at or past the count is reported to the assertion hook and gives null. */
kObject RoMultiplexBank_SensorAt(RoMultiplexBank bank, kSize index);
kBool RoMultiplexBank_HasSensor(RoMultiplexBank bank, k32u id);
k32u RoMultiplexBank_Id(RoMultiplexBank bank);

kEndHeader()

#endif
