/*
 * IP configuration of the device that runs the bridge: the first network setting written into the
 * boot script "uboot_script" from "uboot_script_template.txt" of the settings' template directory.
 * Nothing in the plug-in calls them, and no command is ever run.
 */
#ifndef RO_BRIDGE_IP_CONFIG_H
#define RO_BRIDGE_IP_CONFIG_H

#include <RoBridge/RoBridgeDef.h>

#define RO_BRIDGE_BOOT_TEMPLATE "uboot_script_template.txt"
#define RO_BRIDGE_BOOT_SCRIPT "uboot_script"
#define RO_BRIDGE_BOOT_IP_LINE "configure-static-ip=setenv ip "

/* ConfigureIp_Save_Internal with the first network setting. */
kStatus ConfigureIp_Save(const RoBridgeCfg* cfg);
/* Refuses (kERROR, nothing written) an address that is not a dotted quad or is 0.0.0.0, 127.0.0.1 or
   255.255.255.255, and for a manual setting a gateway or mask that is not a dotted quad or a mask of
   0.0.0.0. Otherwise copies the template into the script with every static-ip line replaced (manual:
   address, gateway and mask as dotted quads; DHCP: "dhcp"), keeping each line's end; kOK, also when
   the template or script cannot be opened (logged). */
kStatus ConfigureIp_Save_Internal(const kChar* address, const kChar* mask, const kChar* gateway,
                                  RoBridgeNetworkType type);
/* For a manual first network setting, takes eth0 down and up twice through SystemCommand; kOK. */
kStatus ConfigureIpStatic(RoBridge* bridge);
kStatus CheckIpStatic(void);
/* Logs "System Command: " and the command; the command is never run. kOK. */
kStatus SystemCommand(const kChar* command);

#endif
