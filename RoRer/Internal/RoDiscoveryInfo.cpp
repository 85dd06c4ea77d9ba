// The record of one discovered device: accessors and registration.
#include <RoRer/Internal/RoDiscoveryInfo.h>
#include <RoRer/RoDefExpand.h>

// Gives read access to a plain value record that the reply parsing zeroes and then fills field by
// field. Numbers and address structures come back as copies, so they stay valid when the list
// holding the record is reused by the next cycle, while the texts go into a buffer the caller
// supplies.
kType xxRoDiscoveryInfo_type = kNULL;

kStatus xxRoDiscoveryInfo_Register(kAssembly assembly, const kChar*)
{
    // The passed name is ignored; the type is registered under this fixed one.
    return xRoDef_RegisterStructure(assembly, &xxRoDiscoveryInfo_type, "RoDiscoveryInfo", sizeof(RoDiscoveryInfo),
                                    kNULL, 0, kNULL);
}

kStatus RoDiscoveryInfo_Init(RoDiscoveryInfo* info)
{
    // Zeroing leaves each text empty, but also sets the ports to 0, so a builder without port data
    // must write 0xFFFF itself.
    return kMemZero(info, sizeof(RoDiscoveryInfo));
}

k32u RoDiscoveryInfo_Id(const RoDiscoveryInfo* info)
{
    return info->id;
}

RoAddressInfo RoDiscoveryInfo_Address(const RoDiscoveryInfo* info)
{
    return info->address;
}

RoPortInfo RoDiscoveryInfo_Ports(const RoDiscoveryInfo* info)
{
    return info->ports;
}

kVersion RoDiscoveryInfo_Version(const RoDiscoveryInfo* info)
{
    return info->version;
}

RoDiscoveryOpMode RoDiscoveryInfo_OpMode(const RoDiscoveryInfo* info)
{
    return info->opMode;
}

kIpAddress RoDiscoveryInfo_AccelSensorIpAddress(const RoDiscoveryInfo* info)
{
    return info->accelSensorIpAddress;
}

kIpAddress RoDiscoveryInfo_DiscoveryServerAddress(const RoDiscoveryInfo* info)
{
    return info->discoveryServerAddress;
}

kStatus RoDiscoveryInfo_PartNumber(const RoDiscoveryInfo* info, kChar* buffer, kSize capacity)
{
    return kStrCopy(buffer, capacity, info->partNumber);
}

kStatus RoDiscoveryInfo_ModelNumber(const RoDiscoveryInfo* info, kChar* buffer, kSize capacity)
{
    return kStrCopy(buffer, capacity, info->modelNumber);
}

kStatus RoDiscoveryInfo_ModelDisplayName(const RoDiscoveryInfo* info, kChar* buffer, kSize capacity)
{
    return kStrCopy(buffer, capacity, info->modelDisplayName);
}

kStatus RoDiscoveryInfo_Family(const RoDiscoveryInfo* info, kChar* buffer, kSize capacity)
{
    return kStrCopy(buffer, capacity, info->family);
}
