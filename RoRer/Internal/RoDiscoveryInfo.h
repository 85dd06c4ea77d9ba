/*
 * RoDiscoveryInfo: one device found by a discovery cycle, built from its extended reply or, lacking
 * one, from its get-address reply (ports then 0xFFFF, version 0, op mode 0, empty texts).
 */
#ifndef RO_RER_INTERNAL_RO_DISCOVERY_INFO_H
#define RO_RER_INTERNAL_RO_DISCOVERY_INFO_H

#include <RoRer/RoDef.h>

kBeginHeader()

typedef struct RoDiscoveryInfo
{
    k32u id;                           /* device id */
    RoAddressInfo address;
    RoPortInfo ports;                  /* 0xFFFF: not reported */
    kVersion version;                  /* firmware version */
    RoDiscoveryOpMode opMode;
    kIpAddress accelSensorIpAddress;
    kIpAddress discoveryServerAddress; /* where the reply came from */
    kText32 partNumber;
    kText32 modelNumber;
    kText32 modelDisplayName;
    kText32 family;
} RoDiscoveryInfo;

/* Registered as a value type without fields. */
extern kType xxRoDiscoveryInfo_type;
kStatus xxRoDiscoveryInfo_Register(kAssembly assembly, const kChar* name);

/* Zeroes the record. */
kStatus RoDiscoveryInfo_Init(RoDiscoveryInfo* info);

k32u RoDiscoveryInfo_Id(const RoDiscoveryInfo* info);
RoAddressInfo RoDiscoveryInfo_Address(const RoDiscoveryInfo* info);
RoPortInfo RoDiscoveryInfo_Ports(const RoDiscoveryInfo* info);
kVersion RoDiscoveryInfo_Version(const RoDiscoveryInfo* info);
RoDiscoveryOpMode RoDiscoveryInfo_OpMode(const RoDiscoveryInfo* info);
kIpAddress RoDiscoveryInfo_AccelSensorIpAddress(const RoDiscoveryInfo* info);
kIpAddress RoDiscoveryInfo_DiscoveryServerAddress(const RoDiscoveryInfo* info);

/* The texts, copied into the caller's buffer (bounded, terminated; kERROR_INCOMPLETE when cut). */
kStatus RoDiscoveryInfo_PartNumber(const RoDiscoveryInfo* info, kChar* buffer, kSize capacity);
kStatus RoDiscoveryInfo_ModelNumber(const RoDiscoveryInfo* info, kChar* buffer, kSize capacity);
kStatus RoDiscoveryInfo_ModelDisplayName(const RoDiscoveryInfo* info, kChar* buffer, kSize capacity);
kStatus RoDiscoveryInfo_Family(const RoDiscoveryInfo* info, kChar* buffer, kSize capacity);

kEndHeader()

#endif
