/*
 * RoSensorInfo: what a sensor reports about itself, or about another sensor it knows, in its
 * sensor-information reply: device id, address, part number, firmware, run state, role, buddy, and the
 * model number and display name.
 *
 * Two record layouts are read, little-endian:
 *   version 1 (56 bytes): u32 id, 4 address bytes, 32-byte part number, 4 firmware bytes (major, minor,
 *     release, build), s32 run state, s32 role, s32 buddy id;
 *   version 2 (its size declared before it): the same up to the role (52 bytes), then for a remote record
 *     u32 main id and s32 buddyable status (60 bytes); behind that fixed part, R bytes: R = 0 derives both
 *     texts from the part number, R = 32 derives the model number and reads the display name, R >= 64
 *     reads both; any other R leaves both as they were. What the record declares beyond is skipped.
 * Run states map 0 to RO_STATE_READY, 1 to RO_STATE_RUNNING, -1 to RO_STATE_INCOMPLETE and anything else
 * to 3. Every 32-byte text is kept terminated: at most 31 characters, however the field ends.
 */
#ifndef RO_RER_RO_SENSOR_INFO_H
#define RO_RER_RO_SENSOR_INFO_H

#include <Basis/Io/kNetwork.h>
#include <Basis/Io/kSerializer.h>
#include <RoRer/RoClass.h>
#include <RoRer/RoDef.h>

kBeginHeader()

typedef kObject RoSensorInfo;

typedef struct RoSensorInfoClass
{
    kObjectClass base;
    k32u id;
    kVersion firmwareVersion;
    kText32 partNumber;
    RoRole role;
    k32s buddyId;
    RoState state;
    kIpAddress address;
    k32u mainId;
    RoBuddyState buddyableStatus;
    kText32 modelNumber;
    kText32 modelDisplayName;
} RoSensorInfoClass;

RO_DECLARE_CLASS(RoSensorInfo, kObject)

/* The model number given when a part number has no "-" piece at all. */
#define RO_SENSOR_INFO_FALLBACK_MODEL_NUMBER "1000"

/* A null allocator means the application's. On failure the handle is left null. */
kStatus RoSensorInfo_Construct(RoSensorInfo* info, kAlloc allocator);
/* Id 0, firmware 0, empty texts, main role, no buddy, RO_STATE_OFFLINE, the IPv4 any-address, main id 0,
   buddyable status 0. */
kStatus RoSensorInfo_Init(RoSensorInfo info, kType type, kAlloc allocator);

/* Read a record from the serializer; the first failing read or derivation is returned at once and the
   fields read before it stay. ReadV2 fails with kERROR_FORMAT, reading nothing, when the declared size is
   smaller than the layout's fixed part; otherwise it consumes exactly the declared size. */
kStatus RoSensorInfo_Read(RoSensorInfo info, kSerializer serializer);
kStatus RoSensorInfo_ReadV2(RoSensorInfo info, kSerializer serializer, k16u sensorInfoSize, kBool isLocalInfo);

/*
 * The model number from a part number: of its "-" pieces, the first one's number from its third
 * character on (k32s_Parse), written back as decimal text (k32s_Format) into the destination; the
 * fallback number when there is no piece. A first piece of fewer than three characters, one without a
 * number there, or a destination too small fails, with the log line "RoSensorInfo_FillModelNumber:
 * cannot fill model number into capacity[N] from 'PART'". The display name is derived the same way.
 */
kStatus RoSensorInfo_FillModelNumber(RoSensorInfo info, const kChar* partNumber, kChar* fallBackModelNumber,
                                     kSize capacity);
kStatus RoSensorInfo_FillModelDisplayName(RoSensorInfo info, const kChar* partNumber,
                                          kChar* fallBackModelDisplayName, kSize capacity);

k32u RoSensorInfo_Id(RoSensorInfo info);
kVersion RoSensorInfo_Firmware(RoSensorInfo info);
/* The texts, copied into the caller's buffer (kStrCopy's status). Model gives the part number. */
kStatus RoSensorInfo_PartNumber(RoSensorInfo info, kChar* text, kSize capacity);
kStatus RoSensorInfo_Model(RoSensorInfo info, kChar* text, kSize capacity);
kStatus RoSensorInfo_ModelNumber(RoSensorInfo info, kChar* text, kSize capacity);
kStatus RoSensorInfo_ModelDisplayName(RoSensorInfo info, kChar* text, kSize capacity);
RoRole RoSensorInfo_Role(RoSensorInfo info);
/* True exactly when the buddy id is not 0. */
kBool RoSensorInfo_HasBuddy(RoSensorInfo info);
k32u RoSensorInfo_BuddyId(RoSensorInfo info);
RoState RoSensorInfo_State(RoSensorInfo info);
/* The state of a run state as a sensor reports it (information records, health indicator 20000): 0 READY,
   1 RUNNING, -1 INCOMPLETE, any other value 3. */
RoState RoSensorInfo_StateOf(k64s runState);
RoBuddyState RoSensorInfo_BuddyableStatus(RoSensorInfo info);
/* The buddyable status again, as k32s, under the lower-case name of the SDK's second entry point. */
k32s RoSensorInfo_buddyableStatus(RoSensorInfo info);
k32u RoSensorInfo_MainId(RoSensorInfo info);

kEndHeader()

#endif
