// The accelerated-sensor port allocator on the machine's real ports: automatic and legacy selection,
// client and restored ports, the store, removal, the range, and the log lines. Ports a test needs free
// are checked first (the test is skipped, saying which, when another program holds one); ports a test
// holds itself are bound on the any-address for as long as it says.
#include "RoAccelTestAssembly.h"
#include "RoLogLines.h"

#include <RoRer/Internal/RoAccelSensorPortAlloc.h>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <algorithm>
#include <deque>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{
using Ports = RoAccelSensorPortAllocPorts;

// A socket of the type bound to the any-address and the port, or -1.
int Bind(int type, k16u port)
{
    // No address-reuse option is set, so bind fails when another socket of the same type already
    // has the port. That failure is what the probes below rely on.
    int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    if (fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0)
        return fd;
    if (fd >= 0)
        close(fd);
    return -1;
}

// A port counts as free only when both a UDP and a TCP socket can be bound to it, since the two
// protocols have separate port spaces. The probes are closed at once, so the answer holds for that
// moment only.
bool Free(k16u port)
{
    for (int type : {SOCK_DGRAM, SOCK_STREAM})
    {
        int fd = Bind(type, port);
        if (fd < 0)
            return false;
        close(fd);
    }
    return true;
}

// Reserved ports need not be free: the allocator never hands them out.
bool Reserved(k16u port)
{
    return port == 3220 || port == 3400 || port == 8190 || port == 44818;
}

// A port held by the test while it lives (a UDP socket is enough to make it not free).
class Held
{
  public:
    // A failed bind leaves fd at -1 and reports nothing, so a test that depends on the port being
    // held has to ask Holding().
    explicit Held(k16u port) : fd(Bind(SOCK_DGRAM, port)) {}
    ~Held()
    {
        if (fd >= 0)
            close(fd);
    }
    // The destructor closes fd, so a copy would close the same descriptor twice.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    bool Holding() const { return fd >= 0; }

  private:
    int fd;
};

// Joins the six ports in the order control, upgrade, health, private, public, web, so that one
// string comparison checks them all and a failure prints the whole set.
std::string Text(const Ports& p)
{
    return std::to_string(p.controlPort) + " " + std::to_string(p.upgradePort) + " " + std::to_string(p.healthPort) +
           " " + std::to_string(p.privateDataPort) + " " + std::to_string(p.publicDataPort) + " " +
           std::to_string(p.webPort);
}

// All six fields zero ask for automatic selection. A request with only some fields zero is
// refused, as the client port test below shows.
const Ports automatic = {};

// Each test gets a fresh allocator, with nothing stored and the search starting at 3190. The
// helpers read the allocator's private fields through its raw cast, because the next start port
// and the stored ports decide later allocations but do not show in the result of a call.
class PortAlloc : public testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_EQ(RoAccelTestAssembly::Construct(&assembly), kOK);
        ASSERT_EQ(RoAccelSensorPortAlloc_Construct(&portAlloc, kNULL), kOK);
    }
    void TearDown() override
    {
        // EXPECT rather than ASSERT, so the assembly is still destroyed when destroying the
        // allocator fails. The order is the reverse of SetUp.
        EXPECT_EQ(kObject_Destroy(portAlloc), kOK);
        EXPECT_EQ(kObject_Destroy(assembly), kOK);
    }

    // Skips the test when a port it needs free is held by another program.
    bool NeedFree(k16u first, k16u last, std::vector<k16u> more = {})
    {
        // The counter is wider than a port: with k16u and a last port of 65535 it would wrap to 0
        // and the loop would never end.
        for (k32u port = first; port <= last; ++port)
            more.push_back((k16u)port);
        for (k16u port : more)
        {
            // A reserved port may be busy without harm, so a range that spans one, such as 3216 to
            // 3230 with 3220, does not cause a skip on its account.
            if (!Reserved(port) && !Free(port))
            {
                busy = port;
                return false;
            }
        }
        return true;
    }

    kStatus Allocate(k32u sensorId, Ports* ports) { return RoAccelSensorPortAlloc_AllocatePorts(portAlloc, sensorId, ports); }

    k16u StartPort() const { return xRoAccelSensorPortAlloc_CastRaw(portAlloc)->portRange.startPort; }
    kSize Stored() const { return kMap_Count(xRoAccelSensorPortAlloc_CastRaw(portAlloc)->allocatedPorts.ports); }
    bool IsStored(k16u port) const
    {
        return kMap_Has(xRoAccelSensorPortAlloc_CastRaw(portAlloc)->allocatedPorts.ports, &port);
    }

    kAssembly assembly = kNULL;
    RoAccelSensorPortAlloc portAlloc = kNULL;
    RoLogLines log;
    k16u busy = 0;
};

// A macro because GTEST_SKIP returns from the function it is expanded in; inside a helper it would
// leave only the helper and the test body would run on. The caller's semicolon completes the
// statement.
#define NEED_FREE(...)                                                                                           \
    if (!NeedFree(__VA_ARGS__))                                                                                  \
    GTEST_SKIP() << "port " << busy << " is held by another program"
} // namespace

TEST_F(PortAlloc, FirstAutomaticAllocationsTakeTheLegacySetThenTheNextPorts)
{
    // 3190 to 3196 hold the legacy set apart from its web port 8080, 3197 to 3202 go to the second
    // sensor, and 3203 is where the next search would start.
    NEED_FREE(3190, 3203, {8080});

    Ports first = automatic;
    ASSERT_EQ(Allocate(1, &first), kOK);
    EXPECT_EQ(Text(first), "3190 3192 3194 3195 3196 8080");
    // The start moves one past 3196, the highest port of the set other than the web port. 8080
    // does not pull the search up to 8081.
    EXPECT_EQ(StartPort(), 3197);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{
                              "RoAccelSensorPortAlloc_AllocatePorts: client requested auto port selection",
                              "RoAccelSensorPortAlloc_SelectPort: starting port number 3190",
                              "RoAccelSensorPortAlloc_StoreAllocatedPorts: sensor 1 ports: ctl 3190, upg 3192, "
                              "health 3194, private 3195, public 3196, web 8080",
                          }));

    // This call walks port by port. The first check uses increment 0, so the start port 3197
    // itself is a candidate; each later one adds 1 to the port just found, which is why the log
    // shows "increment 1, nextPort 3197" before the check of 3198.
    Ports second = automatic;
    ASSERT_EQ(Allocate(2, &second), kOK);
    EXPECT_EQ(Text(second), "3197 3198 3199 3200 3201 3202");
    EXPECT_EQ(StartPort(), 3203);
    EXPECT_EQ(Stored(), 12u);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{
                              "RoAccelSensorPortAlloc_AllocatePorts: client requested auto port selection",
                              "RoAccelSensorPortAlloc_SelectPort: starting port number 3197",
                              "RoAccelSensorPortAlloc_SelectPort: selecting ports for sensor 2, next port 3197",
                              "RoAccelSensorPortAlloc_FindOneAutoSelectPort: increment 0, nextPort 3197",
                              "RoAccelSensorPortAlloc_FindOneFreePort: check if port 3197 is free",
                              "RoAccelSensorPortAlloc_FindOneFreePort: found free port 3197",
                              "RoAccelSensorPortAlloc_FindOneAutoSelectPort: increment 1, nextPort 3197",
                              "RoAccelSensorPortAlloc_FindOneFreePort: check if port 3198 is free",
                              "RoAccelSensorPortAlloc_FindOneFreePort: found free port 3198",
                              "RoAccelSensorPortAlloc_FindOneAutoSelectPort: increment 1, nextPort 3198",
                              "RoAccelSensorPortAlloc_FindOneFreePort: check if port 3199 is free",
                              "RoAccelSensorPortAlloc_FindOneFreePort: found free port 3199",
                              "RoAccelSensorPortAlloc_FindOneAutoSelectPort: increment 1, nextPort 3199",
                              "RoAccelSensorPortAlloc_FindOneFreePort: check if port 3200 is free",
                              "RoAccelSensorPortAlloc_FindOneFreePort: found free port 3200",
                              "RoAccelSensorPortAlloc_FindOneAutoSelectPort: increment 1, nextPort 3200",
                              "RoAccelSensorPortAlloc_FindOneFreePort: check if port 3201 is free",
                              "RoAccelSensorPortAlloc_FindOneFreePort: found free port 3201",
                              "RoAccelSensorPortAlloc_FindOneAutoSelectPort: increment 1, nextPort 3201",
                              "RoAccelSensorPortAlloc_FindOneFreePort: check if port 3202 is free",
                              "RoAccelSensorPortAlloc_FindOneFreePort: found free port 3202",
                              "RoAccelSensorPortAlloc_StoreAllocatedPorts: sensor 2 ports: ctl 3197, upg 3198, "
                              "health 3199, private 3200, public 3201, web 3202",
                          }));
}

TEST_F(PortAlloc, AutomaticSelectionSkipsTakenAndReservedPortsAndWraps)
{
    struct Case
    {
        const char* what;
        k16u min, max;
        std::vector<k16u> held;
        kStatus expected;
        const char* ports;
        // The start port expected after the call, whether the allocation succeeded or not.
        k16u startAfter;
    };
    // With 3194 held the legacy set is refused as a whole, and the walk's first port is 3198: 3197
    // is passed over although it was free. Holding 3200 as well gives 3198, 3199, 3201 to 3204,
    // and a next start of 3205. In the range 3190 to 3197 the web port 8080 lies outside, so 3197
    // takes its place; the next start would be 3198, past the end, and becomes 3190. From 3216 the
    // walk takes four ports, steps over 3220 and ends at 3222.
    const Case cases[] = {
        {"legacy set refused by a held port", 3190, 49151, {3194}, kOK, "3198 3199 3200 3201 3202 3203", 3204},
        {"held ports skipped", 3190, 49151, {3194, 3200}, kOK, "3198 3199 3201 3202 3203 3204", 3205},
        {"legacy web port inside a range without 8080; the next start wraps onto the start and stays", 3190, 3197,
         {}, kOK, "3190 3192 3194 3195 3196 3197", 3190},
        {"legacy set refused in a range of 8: the range is walked", 3190, 3197, {3194}, kERROR_FULL, "0 0 0 0 0 0",
         3190},
        {"a range above 3190 never offers the legacy set", 3300, 3400, {}, kOK, "3300 3301 3302 3303 3304 3305", 3306},
        {"3220 reserved", 3216, 3300, {}, kOK, "3216 3217 3218 3219 3221 3222", 3223},
        {"3400 reserved", 3397, 3500, {}, kOK, "3397 3398 3399 3401 3402 3403", 3404},
        {"8190 reserved", 8187, 8300, {}, kOK, "8187 8188 8189 8191 8192 8193", 8194},
    };
    std::string skipped;
    for (const Case& c : cases)
    {
        // Fifteen ports from the minimum are enough, because the highest port a case hands out is
        // 14 above it: 3204 in a range from 3190. The check has to come before the case binds its
        // own ports, which would otherwise count as busy.
        if (!NeedFree(c.min, (k16u)std::min<k32u>(c.max, c.min + 14u), {8080}))
        {
            skipped += std::string(" \"") + c.what + "\" (port " + std::to_string(busy) + " held)";
            continue;
        }
        // Declared inside the loop so the ports are released before the next case is checked. A
        // deque builds each Held in place and never moves it, which a type without copy or move
        // needs.
        std::deque<Held> held;
        for (k16u port : c.held)
            ASSERT_TRUE(held.emplace_back(port).Holding()) << c.what;

        // The allocator is shared by all cases, so the ports of the case before are dropped first.
        // Setting the range then puts the start port at c.min.
        ASSERT_EQ(RoAccelSensorPortAlloc_PurgeAllAllocatedPorts(portAlloc), kOK);
        ASSERT_EQ(RoAccelSensorPortAlloc_SetPortRange(portAlloc, c.min, c.max), kOK) << c.what;
        Ports ports = automatic;
        EXPECT_EQ(Allocate(1, &ports), c.expected) << c.what;
        EXPECT_EQ(Text(ports), c.ports) << c.what;
        EXPECT_EQ(StartPort(), c.startAfter) << c.what;
        // An allocation is stored whole or not at all: six ports on success, none after
        // kERROR_FULL.
        EXPECT_EQ(Stored(), c.expected == kOK ? 6u : 0u) << c.what;
    }
    // Skipping only after the loop lets the cases whose ports are free run, and the message names
    // those left out.
    if (!skipped.empty())
        GTEST_SKIP() << "left out, another program holding a port:" << skipped;
}

TEST_F(PortAlloc, ASearchPastTheRangesEndGoesOnAtItsStart)
{
    NEED_FREE(3300, 3315);
    ASSERT_EQ(RoAccelSensorPortAlloc_SetPortRange(portAlloc, 3300, 3315), kOK);

    Ports first = automatic;
    ASSERT_EQ(Allocate(1, &first), kOK);
    // These six follow directly on the first sensor's 3300 to 3305. Restoring them does not move
    // the start port, which stays at 3306 and so points at a port already handed out.
    const Ports restored = {3306, 3307, 3308, 3309, 3310, 3311};
    ASSERT_EQ(RoAccelSensorPortAlloc_AllocateRestoredPorts(portAlloc, 2, &restored), kOK);
    // Removing sensor 1 frees 3300 to 3305 behind the start port, so the search can find them only
    // by wrapping.
    ASSERT_EQ(RoAccelSensorPortAlloc_RemoveAllocatedPorts(portAlloc, 1, &first), kOK);
    ASSERT_EQ(StartPort(), 3306); // the store is not empty

    Ports wrapped = automatic;
    ASSERT_EQ(Allocate(3, &wrapped), kOK);
    // From 3306 the walk passes the six restored ports, takes 3312 to 3315, goes on at 3300 and
    // needs two more. The next start is therefore 3302.
    EXPECT_EQ(Text(wrapped), "3312 3313 3314 3315 3300 3301");
    EXPECT_EQ(StartPort(), 3302);
}

TEST_F(PortAlloc, ARangeWalkedMidwayFailsAndLeavesEverythingAsItWas)
{
    NEED_FREE(3300, 3307);
    ASSERT_EQ(RoAccelSensorPortAlloc_SetPortRange(portAlloc, 3300, 3307), kOK);
    // Six of the eight ports in the range are stored, which leaves 3300 and 3301. The search finds
    // those two and then comes round without a third.
    const Ports restored = {3302, 3303, 3304, 3305, 3306, 3307};
    ASSERT_EQ(RoAccelSensorPortAlloc_AllocateRestoredPorts(portAlloc, 9, &restored), kOK);
    log.Take();

    Ports ports = automatic;
    EXPECT_EQ(Allocate(1, &ports), kERROR_FULL);
    // The two ports already found are not written to the caller's structure, and the start port
    // and the store below are unchanged too, so a failed call can be repeated once ports are
    // freed.
    EXPECT_EQ(Text(ports), "0 0 0 0 0 0");
    EXPECT_EQ(StartPort(), 3300);
    EXPECT_EQ(Stored(), 6u);
    std::vector<std::string> lines = log.Take();
    // Guards the iterator arithmetic below, since end() - 4 is invalid on a shorter vector. Only
    // the closing lines are compared; they show the error passed up through four functions, with
    // 3300 and 3301 found before it.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
              (std::vector<std::string>{
                  "RoAccelSensorPortAlloc_FindOneAutoSelectPort: error -977 finding a free auto select port starting "
                  "from port 3302",
                  "RoAccelSensorPortAlloc_SelectAutoSelectPorts: error -977 auto selecting ports: ctl 3300, upg 3301, "
                  "health 0, private data 0, public data 0, web 0",
                  "RoAccelSensorPortAlloc_SelectPort: error -977 allocating ports for sensor 1",
                  "RoAccelSensorPortAlloc_AllocatePorts: error -977 allocating ports for sensor 1",
              }));
}

TEST_F(PortAlloc, ClientPortsMustLieInTheRangeBeFreeAndDistinct)
{
    NEED_FREE(3300, 3306);
    // Bound after NEED_FREE, which would otherwise find 3303 busy and skip the test.
    Held held(3303);
    ASSERT_TRUE(held.Holding());
    struct Case
    {
        const char* what;
        Ports ports;
        kStatus expected;
        const char* line; // the line that says why, when one does
    };
    // The range here is the default 3190 to 49151, so 3189 is just below it, while 44818 lies
    // inside and is refused by the in-use check. That check logs -986, but the call returns
    // kERROR_PARAMETER, which is -997. The repeated 3300 passes the check because no socket holds
    // it; the store then fails on the third port, with two already added, and takes those two
    // back.
    const Case cases[] = {
        {"some fields zero", {3300, 0, 3301, 3302, 0, 3304}, kERROR_PARAMETER, nullptr},
        {"below the range", {3189, 3300, 3301, 3302, 3304, 3305}, kERROR_PARAMETER, nullptr},
        {"held by another program", {3300, 3301, 3302, 3303, 3304, 3305}, kERROR_PARAMETER,
         "RoAccelSensorPortAlloc_UserSelectedPortsFree: error -986 port 3303 is in use"},
        {"reserved", {3300, 3301, 3302, 3304, 3305, 44818}, kERROR_PARAMETER,
         "RoAccelSensorPortAlloc_UserSelectedPortsFree: error -986 port 44818 is in use"},
        {"one port twice: the store refuses it and keeps nothing of the call", {3300, 3301, 3300, 3302, 3304, 3305},
         kERROR_ALREADY_EXISTS,
         "RoAccelSensorPortAlloc_StoreAllocatedPorts: error -987 adding allocated ports, count 2, sensor 7: ctl 3300, "
         "upg 3301, health 3300, private 3302, public 3304, web 3305"},
    };
    for (const Case& c : cases)
    {
        // The allocator takes a pointer it may write through, so each call gets a copy of the
        // constant table's ports.
        Ports ports = c.ports;
        EXPECT_EQ(Allocate(7, &ports), c.expected) << c.what;
        EXPECT_EQ(Stored(), 0u) << c.what;
        std::vector<std::string> lines = log.Take();
        // Stops before back(), which is undefined on an empty vector.
        ASSERT_FALSE(lines.empty()) << c.what;
        EXPECT_EQ(lines.back(), "RoAccelSensorPortAlloc_AllocatePorts: error " + std::to_string(c.expected) +
                                    " allocating ports for sensor 7")
            << c.what;
        if (c.line)
        {
            EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << c.what;
        }
    }

    // Skips 3303, still held by this test.
    Ports good = {3300, 3301, 3302, 3304, 3305, 3306};
    ASSERT_EQ(Allocate(7, &good), kOK);
    EXPECT_EQ(Text(good), "3300 3301 3302 3304 3305 3306");
    EXPECT_EQ(Stored(), 6u);
    EXPECT_EQ(StartPort(), 3190); // client ports leave the automatic search where it was
    Ports again = good;
    // No socket of this test is bound to these ports; they are refused because sensor 7 has them
    // in the store. The refusal comes from the check before storing, hence kERROR_PARAMETER and
    // not the kERROR_ALREADY_EXISTS of a port repeated within one call.
    EXPECT_EQ(Allocate(8, &again), kERROR_PARAMETER); // now handed out
}

TEST_F(PortAlloc, RestoredPortsNeedTheRangeOnly)
{
    // Holding() is not asserted: if another program already has 3303, the port is in use all the
    // same, which is what the test needs.
    Held held(3303);
    const Ports inUse = {3300, 3301, 3302, 3303, 3304, 3305};
    EXPECT_EQ(RoAccelSensorPortAlloc_AllocateRestoredPorts(portAlloc, 4, &inUse), kOK);
    EXPECT_TRUE(IsStored(3303));

    // Five ports lie in the range and only 50000 is past its end at 49151. One such port refuses
    // the whole set, so the store keeps just the six from before.
    const Ports outside = {3190, 3191, 3192, 3193, 3194, 50000};
    log.Take();
    EXPECT_EQ(RoAccelSensorPortAlloc_AllocateRestoredPorts(portAlloc, 5, &outside), kERROR_PARAMETER);
    EXPECT_EQ(Stored(), 6u);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{
                              "RoAccelSensorPortAlloc_AllocateRestoredPorts: checking restored ports",
                              "RoAccelSensorPortAlloc_AllocateRestoredPorts: error -997 allocating restored ports "
                              "for sensor 5",
                          }));
}

TEST_F(PortAlloc, RemovingTheLastSensorsPortsOffersTheLegacySetAgain)
{
    NEED_FREE(3190, 3203, {8080});
    Ports first = automatic, second = automatic;
    ASSERT_EQ(Allocate(1, &first), kOK);
    ASSERT_EQ(Allocate(2, &second), kOK);

    ASSERT_EQ(RoAccelSensorPortAlloc_RemoveAllocatedPorts(portAlloc, 1, &first), kOK);
    // Sensor 2 still has its ports, so the start stays one past 3202 and the freed legacy ports
    // are not offered yet.
    EXPECT_EQ(StartPort(), 3203);
    log.Take();
    ASSERT_EQ(RoAccelSensorPortAlloc_RemoveAllocatedPorts(portAlloc, 2, &second), kOK);
    // The store is now empty, and that sends the start port back to the beginning of the range.
    EXPECT_EQ(StartPort(), 3190);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{
                              "RoAccelSensorPortAlloc_RemoveAllocatedPorts: removing allocated ports for sensor 2: "
                              "ctl 3197, upg 3198, health 3199, private 3200, public 3201, web 3202",
                              "RoAccelSensorPortAlloc_RemoveAllocatedPorts: setting start port to port range start: "
                              "3190",
                          }));
    // Ports no longer (or never) stored are ignored.
    EXPECT_EQ(RoAccelSensorPortAlloc_RemoveAllocatedPorts(portAlloc, 2, &second), kOK);

    Ports third = automatic;
    // With the start back at 3190 and nothing stored, the new sensor gets the same six ports as
    // the first one did.
    ASSERT_EQ(Allocate(3, &third), kOK);
    EXPECT_EQ(Text(third), "3190 3192 3194 3195 3196 8080");

    log.Take();
    // Purging empties the store and resets the start port in one call. Unlike the removal of the
    // last sensor's ports, it logs no separate line for the reset.
    ASSERT_EQ(RoAccelSensorPortAlloc_PurgeAllAllocatedPorts(portAlloc), kOK);
    EXPECT_EQ(Stored(), 0u);
    EXPECT_EQ(StartPort(), 3190);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"RoAccelSensorPortAlloc_PurgeAllAllocatedPorts: purge all "
                                                    "allocated ports"}));
}

TEST_F(PortAlloc, TheRangeHoldsAtLeastEightPortsWithinTheLimits)
{
    struct Case
    {
        k16u start, end;
        kStatus expected;
    };
    // Both ends count: 3190 to 3196 is seven ports and refused, 3190 to 3197 is eight and
    // accepted, as is 49144 to 49151 at the upper limit. 3189 and 49152 each lie one outside the
    // limits, and 3400 to 3300 is reversed.
    const Case cases[] = {
        {3190, 3196, kERROR_PARAMETER}, {3190, 49152, kERROR_PARAMETER}, {3189, 3300, kERROR_PARAMETER},
        {3300, 3300, kERROR_PARAMETER}, {3400, 3300, kERROR_PARAMETER},  {3190, 3197, kOK},
        {49144, 49151, kOK},            {3190, 49151, kOK},
    };
    for (const Case& c : cases)
    {
        // Every case starts from the same valid range, so a refused call can be seen to leave 3300
        // and 3400 in place. The log is then emptied, so the lines compared below come from the
        // case alone.
        ASSERT_EQ(RoAccelSensorPortAlloc_SetPortRange(portAlloc, 3300, 3400), kOK);
        log.Take();
        const std::string range = std::to_string(c.start) + "-" + std::to_string(c.end);

        EXPECT_EQ(RoAccelSensorPortAlloc_SetPortRange(portAlloc, c.start, c.end), c.expected) << range;
        k16u start = 0, end = 0;
        ASSERT_EQ(RoAccelSensorPortAlloc_GetPortRange(portAlloc, &start, &end), kOK);
        if (c.expected == kOK)
        {
            EXPECT_EQ(std::to_string(start) + "-" + std::to_string(end), range);
            // An accepted range also moves the search to its first port, and nothing is logged.
            EXPECT_EQ(StartPort(), c.start);
            EXPECT_TRUE(log.Take().empty());
        }
        else
        {
            EXPECT_EQ(start, 3300) << range;
            EXPECT_EQ(end, 3400) << range;
            EXPECT_EQ(log.Take(), (std::vector<std::string>{"RoAccelSensorPortAlloc_SetPortRange: error -997 in new "
                                                            "port range " + range}));
        }
    }

    k16u start = 0, end = 0, count = 0;
    ASSERT_EQ(RoAccelSensorPortAlloc_GetPortRangeLimits(portAlloc, &start, &end, &count), kOK);
    // The lowest start, the highest end and the smallest number of ports, the same bounds the
    // cases above probe from both sides.
    EXPECT_EQ(std::to_string(start) + " " + std::to_string(end) + " " + std::to_string(count), "3190 49151 8");
    log.Take();
    // One null output is enough for a refusal, even when the others are valid, and each refused
    // call logs a single line.
    EXPECT_EQ(RoAccelSensorPortAlloc_GetPortRange(portAlloc, &start, nullptr), kERROR_PARAMETER);
    EXPECT_EQ(RoAccelSensorPortAlloc_GetPortRangeLimits(portAlloc, &start, &end, nullptr), kERROR_PARAMETER);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{
                              "RoAccelSensorPortAlloc_GetPortRange: error - received null arguments for ports",
                              "RoAccelSensorPortAlloc_GetPortRangeLimits: error - received null arguments for port "
                              "range limits",
                          }));
}
