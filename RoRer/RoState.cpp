// Sensor-state predicates.
#include <RoRer/RoState.h>

#include <initializer_list>

namespace
{
// Compares by value only, so a state without an enumerator matches no list: the answer is false
// here, and true in the predicates that negate it.
kBool AnyOf(RoState state, std::initializer_list<RoState> states)
{
    for (RoState candidate : states)
    {
        if (state == candidate)
            return kTRUE;
    }
    return kFALSE;
}
} // namespace

kBool RoState_IsConnected(RoState state)
{
    return !AnyOf(state, {RO_STATE_ONLINE, RO_STATE_OFFLINE, RO_STATE_RESETTING});
}

kBool RoState_IsResponsive(RoState state)
{
    return RoState_IsConnected(state) && !AnyOf(state, {RO_STATE_UNRESPONSIVE, RO_STATE_CANCELLED});
}

kBool RoState_IsReadable(RoState state)
{
    return AnyOf(state, {RO_STATE_INCOMPLETE, RO_STATE_READY, RO_STATE_RUNNING});
}

kBool RoState_IsConfigurable(RoState state)
{
    return state == RO_STATE_READY;
}

kBool RoState_IsNormal(RoState state)
{
    return AnyOf(state, {RO_STATE_READY, RO_STATE_RUNNING});
}

kBool RoState_IsUpgrading(RoState state)
{
    return state == RO_STATE_UPGRADING;
}

kBool RoState_ShouldRefresh(RoState state)
{
    // INCONSISTENT (5) passes RoState_IsResponsive and still asks for a refresh, while ONLINE (0)
    // fails it and asks for none, so this list cannot be derived from that predicate.
    return AnyOf(state, {RO_STATE_OFFLINE, RO_STATE_INCONSISTENT, RO_STATE_UNRESPONSIVE, RO_STATE_CANCELLED});
}
