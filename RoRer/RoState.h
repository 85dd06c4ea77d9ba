/*
 * Predicates over a sensor's state. Every value has an answer, also those without an enumerator: 3 is
 * the state of a connected sensor whose information has not been read yet, and any other value (a
 * failing status passed as a state included) counts as connected and responsive and nothing more.
 */
#ifndef RO_RER_RO_STATE_H
#define RO_RER_RO_STATE_H

#include <RoRer/RoDef.h>

kBeginHeader()

/* Connected, but no information read yet (or an unrecognised reported state). */
#define RO_STATE_CONNECTED_UNKNOWN ((RoState)3)

/* Any state but online (0), offline (1) and resetting (2). */
kBool RoState_IsConnected(RoState state);
/* Connected, and neither unresponsive (6) nor cancelled (7). */
kBool RoState_IsResponsive(RoState state);
/* Incomplete (8), ready (10) or running (11): the configuration can be read. */
kBool RoState_IsReadable(RoState state);
/* Ready (10) only: the configuration can be changed. */
kBool RoState_IsConfigurable(RoState state);
/* Ready (10) or running (11). */
kBool RoState_IsNormal(RoState state);
/* Upgrading (12). */
kBool RoState_IsUpgrading(RoState state);
/* Offline (1), inconsistent (5), unresponsive (6) or cancelled (7): the system should be refreshed. */
kBool RoState_ShouldRefresh(RoState state);

kEndHeader()

#endif
