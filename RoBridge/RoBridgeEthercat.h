/*
 * The field-bus export of the measurement pool: its process-wide state, construction, the poll
 * thread's entry and the generator of the slave description (ESI). Nothing in the plug-in starts
 * them. The export serves the bridge that the bridge core's RoBridge_Bridge yields for a null tool:
 * the bridge while no archive instance owns it.
 */
#ifndef RO_BRIDGE_ETHERCAT_H
#define RO_BRIDGE_ETHERCAT_H

#include <RoBridge/RoBridgeDef.h>

#include <atomic>

/* The bridge core's owner query: the bridge when the tool owns it, else null. */
RoBridge* RoBridge_Bridge(kObject tool);

extern RoBridgeMeasurementData ethercatMeasurementData;
extern RoBridgeSensorCommandRead ethercatCommandRead;
extern RoBridgeSensorCommandWrite ethercatCommandWrite;
extern kThread ethercatPollThread;
extern std::atomic<kBool> ethercatPollThreadDestroyFlag;

/* Constructs the polled record and copies the bridge's sensor-command block; failures are logged and
   construction still gives kOK. */
kStatus RoBridge_EthercatConstruct(void);
/* Destroys the polled record's arrays; kOK. */
kStatus RoBridge_EthercatDestroy(void);
/* The bridge's live ethercatEnable; 0 for a null bridge. */
kBool RoBridge_EthercatEnabled(RoBridge* bridge);
/* Polls the oldest filled buffer into the record every 100 ms until the destroy flag is set; kOK. */
kStatus RoBridge_EthercatPollThreadEntry(kPointer context);

/* Writes the slave description for the bridge's ethercatMeasurementCount from the template: that many
   measurement (#x6000, 32-bit DINT) and decision (#x6100, 8-bit USINT) sub-items and PDO entries.
   A failing step is logged and the work ends; always kOK. */
kStatus RoBridge_GenerateEsi(RoBridge* bridge, const kChar* templateFile, const kChar* outputFile);

#endif
