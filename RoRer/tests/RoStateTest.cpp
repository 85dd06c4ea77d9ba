// The sensor-state predicates over every named state, the unnamed state 3 and values outside the
// enumeration.
#include <RoRer/RoState.h>

#include <gtest/gtest.h>

#include <climits>

namespace
{
struct Row
{
    // Rows are filled by position and all the fields are bool, so a change of order here compiles
    // silently and shifts the meaning of every table column.
    bool connected, responsive, readable, configurable, normal, upgrading, refresh;
};

// Compares with kTRUE and kFALSE themselves, so a predicate that returned some other non-zero
// value would fail. The state is printed with each failure because all states share these lines.
void ExpectRow(RoState state, const Row& row)
{
    EXPECT_EQ(RoState_IsConnected(state), row.connected ? kTRUE : kFALSE) << state;
    EXPECT_EQ(RoState_IsResponsive(state), row.responsive ? kTRUE : kFALSE) << state;
    EXPECT_EQ(RoState_IsReadable(state), row.readable ? kTRUE : kFALSE) << state;
    EXPECT_EQ(RoState_IsConfigurable(state), row.configurable ? kTRUE : kFALSE) << state;
    EXPECT_EQ(RoState_IsNormal(state), row.normal ? kTRUE : kFALSE) << state;
    EXPECT_EQ(RoState_IsUpgrading(state), row.upgrading ? kTRUE : kFALSE) << state;
    EXPECT_EQ(RoState_ShouldRefresh(state), row.refresh ? kTRUE : kFALSE) << state;
}

// Any value without a row of its own: connected and responsive, nothing more.
const Row otherValue = {true, true, false, false, false, false, false};
} // namespace

TEST(RoState, PredicatesAnswerEveryNamedStateAndStateThree)
{
    // The position of a row is the numeric value of its state, 0 to 12. State 3 has no name and
    // stands as a plain number to keep the later rows in place.
    const std::pair<RoState, Row> table[] = {
        //                           conn   resp   read   conf   norm   upgr   refresh
        {RO_STATE_ONLINE,           {false, false, false, false, false, false, false}},
        {RO_STATE_OFFLINE,          {false, false, false, false, false, false, true}},
        {RO_STATE_RESETTING,        {false, false, false, false, false, false, false}},
        {3,                         {true,  true,  false, false, false, false, false}},
        {RO_STATE_INCOMPATIBLE,     {true,  true,  false, false, false, false, false}},
        {RO_STATE_INCONSISTENT,     {true,  true,  false, false, false, false, true}},
        {RO_STATE_UNRESPONSIVE,     {true,  false, false, false, false, false, true}},
        {RO_STATE_CANCELLED,        {true,  false, false, false, false, false, true}},
        {RO_STATE_INCOMPLETE,       {true,  true,  true,  false, false, false, false}},
        {RO_STATE_BUSY,             {true,  true,  false, false, false, false, false}},
        {RO_STATE_READY,            {true,  true,  true,  true,  true,  false, false}},
        {RO_STATE_RUNNING,          {true,  true,  true,  false, true,  false, false}},
        {RO_STATE_UPGRADING,        {true,  true,  false, false, false, true,  false}},
    };
    // The bound is the last index of the table; a row added at the end is not tested until it is
    // raised.
    for (RoState state = 0; state <= 12; ++state)
    {
        // Stops at the first row out of place, before its answers are held against the wrong
        // state. RO_STATE_RUNNING, for example, has to be 11.
        ASSERT_EQ(table[state].first, state);
        ExpectRow(state, table[state].second);
    }
}

TEST(RoState, ValuesOutsideTheEnumerationAreConnectedAndResponsiveOnly)
{
    // 13 is the first value past the table and -1 the first below it. The int limits catch a
    // predicate that tests with an open range, such as "at least RO_STATE_READY", instead of
    // naming its states.
    for (RoState state : {13, 14, 100, 1000, INT_MAX, -1, -2, -988, -1000, INT_MIN})
        ExpectRow(state, otherValue);
}
