// The DNS resolver against real peers on port 53 of loopback addresses of their own: dnsmasq, and the
// scripted responder replaying the answers of the corpus. Needs root (port 53).
#include "DnsAnswerCases.h"
#include "RoBridgeTestSupport.h"

#include <RoBridge/FtpDnsService.h>
#include <RoPeers/DnsPeers.h>

#include <BasisTest/kTestClock.h>
#include <Basis/Threads/kThread.h>

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace RoPeers;

namespace
{
// Loopback addresses of their own let the two peers bind port 53 without clashing with each other
// or with a resolver on 127.0.0.1.
const char* kDnsmasqAddress = "127.53.0.1";
const char* kResponderAddress = "127.53.0.2";

// The clock stands still, so a peer slowed down by a loaded machine never meets the 2-s time-outs;
// the time-out test moves it on purpose.
#define SKIP_UNLESS_ROOT()                                                         \
    if (!RunningAsRoot())                                                          \
        GTEST_SKIP() << "needs root: the DNS peers bind port 53";                  \
    ASSERT_EQ(BasisTest_UseManualClock(1000000), kOK)

// What one lookup gave: the status, the address text, and the record dump that the resolver prints
// to standard output.
struct Lookup
{
    kStatus status;
    std::string address;
    std::string dump;
};

// Runs the lookup with standard output captured. The capture has to be ended before the next one
// starts, so nothing may return between the two calls. Braced initialisers are evaluated left to
// right, so the dump is fetched last.
Lookup Resolve(const std::string& host, const std::string& server)
{
    kText64 out = "";
    testing::internal::CaptureStdout();
    kStatus status = FtpClient_ResolveNameWithDNSIP(host.c_str(), server.c_str(), out);
    return {status, out, testing::internal::GetCapturedStdout()};
}
} // namespace

TEST(FtpDnsServicePeers, Dnsmasq)
{
    SKIP_UNLESS_ROOT();
    Dnsmasq dns;
    ASSERT_TRUE(dns.Start(kDnsmasqAddress, {"ftp.example.test,127.0.0.1"}, {"alias.example.test,ftp.example.test"}))
        << dns.process.Log();

    Lookup plain = Resolve("ftp.example.test", kDnsmasqAddress);
    EXPECT_EQ(plain.status, kOK);
    EXPECT_EQ(plain.address, "127.0.0.1");

    Lookup alias = Resolve("alias.example.test", kDnsmasqAddress);
    EXPECT_EQ(alias.status, kOK);
    EXPECT_EQ(alias.address, "127.0.0.1");
    // The address alone would not show that an alias was followed; the dump does.
    EXPECT_NE(alias.dump.find("Name : alias.example.test has alias name : ftp.example.test\n"), std::string::npos)
        << alias.dump;

    // A name the server does not know is still a successful lookup. Callers have to test for an
    // empty address as well as for a bad status.
    Lookup unknown = Resolve("nothing.example.test", kDnsmasqAddress);
    EXPECT_EQ(unknown.status, kOK);
    EXPECT_EQ(unknown.address, "");
}

TEST(FtpDnsServicePeers, AnswersOfTheCorpus)
{
    SKIP_UNLESS_ROOT();
    std::vector<DnsAnswerCase> cases = DnsAnswerCases();
    // Added to this copy of the list, so the mismatched id is tried over the wire and not in the
    // parser's own run through the corpus.
    cases.push_back({"other-id", kERROR_FORMAT, ""});
    for (const DnsAnswerCase& test : cases)
    {
        // The answer is fixed when the responder starts, so each case needs its own. The previous
        // one is destroyed at the end of its pass, which frees the address for the next.
        DnsResponder responder;
        ASSERT_TRUE(responder.Start(kResponderAddress, DnsAnswerFile(test.file))) << responder.process.Log();

        Lookup lookup = Resolve("ftp.example.test", kResponderAddress);
        EXPECT_EQ(lookup.status, test.status) << test.file;
        EXPECT_EQ(lookup.address, test.address) << test.file;
    }
}

TEST(FtpDnsServicePeers, QueryOnTheWire)
{
    SKIP_UNLESS_ROOT();
    DnsResponder responder;
    ASSERT_TRUE(responder.Start(kResponderAddress, DnsAnswerFile("no-a-record")));

    EXPECT_EQ(Resolve("ab.cde", kResponderAddress).status, kOK);
    // The labels can be read off the hex: 02 6162 is length 2 and "ab", 03 636465 is length 3 and
    // "cde", and 00 ends the name.
    EXPECT_TRUE(WaitForLog(responder.process, "query 04d201000001000000000000026162036364650000010001 from 127.0.0.1:"))
        << responder.process.Log();

    // 63 + 1 + 63 + 1 + 63 + 1 + 62 = 254 characters, the longest name accepted. One more makes
    // 255 and is refused.
    std::string name254 = std::string(63, 'a') + "." + std::string(63, 'b') + "." + std::string(63, 'c') + "." +
                          std::string(62, 'd');
    EXPECT_EQ(Resolve(name254, kResponderAddress).status, kOK);
    EXPECT_EQ(Resolve(name254 + "e", kResponderAddress).status, kERROR_PARAMETER);
}

TEST(FtpDnsServicePeers, AnswerFromAnotherPortFails)
{
    SKIP_UNLESS_ROOT();
    DnsResponder responder;
    // The extra argument makes the answer come from a port other than the one queried. The content
    // is a good two-record answer, so the sender's port is the reason it is refused.
    ASSERT_TRUE(responder.Start(kResponderAddress, DnsAnswerFile("two-a"), FreeTcpPort(kResponderAddress)));

    Lookup lookup = Resolve("ftp.example.test", kResponderAddress);
    EXPECT_EQ(lookup.status, kERROR_FORMAT);
    EXPECT_EQ(lookup.address, "");
}

TEST(FtpDnsServicePeers, SilentServerTimesOutAfterTwoSeconds)
{
    SKIP_UNLESS_ROOT();
    DnsResponder responder;
    ASSERT_TRUE(responder.Start(kResponderAddress, ""));

    kText64 out = "unchanged";
    SocketCall<kStatus> lookup(
        [&] { return FtpClient_ResolveNameWithDNSIP("ftp.example.test", kResponderAddress, out); });
    ASSERT_TRUE(WaitForLog(responder.process, "query "));
    // The query must be out and the call waiting before the clock moves, or the time-out could be
    // counted from the later time.
    ASSERT_TRUE(lookup.WaitsOnItsSocket()) << "the lookup's wait for the answer";

    // One tick short of the time-out the lookup must still wait, and the next tick must end it,
    // which pins the limit exactly.
    BasisTest_AdvanceClock(FTP_DNS_TIMEOUT - 1);
    EXPECT_FALSE(lookup.Ended(std::chrono::milliseconds(100)));
    BasisTest_AdvanceClock(1);
    ASSERT_TRUE(lookup.Ended(std::chrono::seconds(30))) << "no end at the time-out";
    EXPECT_EQ(lookup.Result(), kERROR_TIMEOUT);
    // A timed-out lookup must not touch the caller's buffer.
    EXPECT_STREQ(out, "unchanged");
}
