// The DNS resolver without a network: the query bytes, names in label form and compressed, and every
// answer of the corpus read with its bounds checked.
#include "DnsAnswerCases.h"

#include <RoBridge/FtpDnsService.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Takes ints so that a list can mix characters and values such as 0xC0 without narrowing errors;
// the vector's constructor converts them to bytes.
std::vector<kByte> Bytes(std::initializer_list<int> values)
{
    return std::vector<kByte>(values.begin(), values.end());
}

// A run of one character. A different letter per label keeps the parts of a long name apart.
std::string Label(char c, size_t length)
{
    return std::string(length, c);
}

// Reads the answer and reports it (dump discarded): the status and the address it gives.
std::pair<kStatus, std::string> Resolve(const std::vector<kByte>& bytes)
{
    auto answer = std::make_unique<FtpDnsAnswer>();
    kText64 out = "";
    kStatus status = FtpDnsService_ParseAnswer(bytes.data(), bytes.size(), answer.get());
    // An answer that failed to parse is not reported, so its address stays empty, as the corpus
    // rows for refused answers expect.
    if (kSuccess(status))
    {
        testing::internal::CaptureStdout();
        FtpDnsService_ReportAnswer(answer.get(), out, sizeof(out));
        testing::internal::GetCapturedStdout();
    }
    return {status, out};
}
} // namespace

TEST(FtpDnsService, QueryBytesAreWrittenByHand)
{
    k8u query[FTP_DNS_MAX_QUERY];
    kSize length = 0;

    ASSERT_EQ(FtpDnsService_BuildQuery("ab.cde", query, &length), kOK);
    // A 12-byte header, then the name as length-prefixed labels ended by a zero, then type 1 and
    // class 1: 12 + 8 + 4 = 24 bytes, with numbers in network byte order.
    std::vector<kByte> expected = Bytes({0x04, 0xD2, 0x01, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0, //
                                         2, 'a', 'b', 3, 'c', 'd', 'e', 0, 0, 1, 0, 1});
    EXPECT_EQ(std::vector<kByte>(query, query + length), expected);
}

TEST(FtpDnsService, HostNameLengthLimits)
{
    struct Case
    {
        std::string name;
        kStatus status;
    };
    std::string name254 = Label('a', 63) + "." + Label('b', 63) + "." + Label('c', 63) + "." + Label('d', 62);
    ASSERT_EQ(name254.size(), 254u);
    // Two separate limits: 254 characters for the whole name and 63 for a label. The last row is
    // only 66 characters long, so it is the label limit that refuses it.
    std::vector<Case> cases = {
        {name254, kOK},
        {name254 + "e", kERROR_PARAMETER},
        {Label('a', 63) + ".b", kOK},
        {Label('a', 64) + ".b", kERROR_PARAMETER},
    };
    for (const Case& test : cases)
    {
        k8u query[FTP_DNS_MAX_QUERY];
        kSize length = 0;
        EXPECT_EQ(FtpDnsService_BuildQuery(test.name.c_str(), query, &length), test.status) << test.name.size();
        if (test.status == kOK)
        {
            // In label form each dot becomes a length byte, and a leading length and a closing
            // zero are added, so a name takes its size + 2. For "ab.cde" that is 12 + 8 + 4 = 24.
            EXPECT_EQ(length, 12 + test.name.size() + 2 + 4);
        }
    }
}

TEST(FtpDnsService, RefusedBeforeAnythingIsSent)
{
    kText64 out = "unchanged";
    std::string tooLong(255, 'a');

    EXPECT_EQ(FtpClient_ResolveNameWithDNSIP(tooLong.c_str(), "127.53.0.9", out), kERROR_PARAMETER);
    // The server has to be a complete dotted IPv4 address; a host name, an IPv6 address, three
    // parts and an empty string are refused.
    for (const char* server : {"dns.example.test", "::1", "127.53.0", ""})
        EXPECT_EQ(FtpClient_ResolveNameWithDNSIP("ftp.example.test", server, out), kERROR_PARAMETER) << server;
    EXPECT_STREQ(out, "unchanged");
}

TEST(FtpDnsService, ReadNameFollowsPointersWithinBounds)
{
    // Offset 0: "ab.cde"; 8: pointer to 0; 10: "x" then pointer to 0; 14: pointer to itself;
    // 16: label type 0x40; 17: label of 5 bytes running past the end.
    std::vector<kByte> message = Bytes({2, 'a', 'b', 3, 'c', 'd', 'e', 0, 0xC0, 0x00, 1, 'x', 0xC0, 0x00, 0xC0, 14,
                                        0x40, 5, 'a'});
    struct Case
    {
        kSize position;
        kStatus status;
        const char* name;
        // Bytes the name takes up at its position, not those read through a pointer. At 10 that is
        // 1 + 1 + 2 = 4: the label "x" with its length, and the pointer. A parser adds this count
        // to reach the next field.
        kSize count;
    };
    // Position 14 would loop without end if pointers were followed unchecked. Position 19 is the
    // size of the message, one past its last byte.
    std::vector<Case> cases = {
        {0, kOK, "ab.cde", 8}, {8, kOK, "ab.cde", 2}, {10, kOK, "x.ab.cde", 4},
        {14, kERROR_FORMAT, "", 0}, {16, kERROR_FORMAT, "", 0}, {17, kERROR_FORMAT, "", 0},
        {19, kERROR_FORMAT, "", 0},
    };
    for (const Case& test : cases)
    {
        kChar name[FTP_DNS_MAX_NAME + 1] = "";
        kSize count = 0;
        ASSERT_EQ(ReadName(message.data(), message.size(), test.position, name, &count), test.status)
            << test.position;
        if (test.status == kOK)
        {
            EXPECT_STREQ(name, test.name);
            EXPECT_EQ(count, test.count);
        }
    }
}

TEST(FtpDnsService, ReadNameFollowsAtMost16Pointers)
{
    // "a" at offset 0, then a chain of pointers each pointing at the one before it.
    std::vector<kByte> message = Bytes({1, 'a', 0});
    for (int i = 0; i < 17; ++i)
    {
        // The first pointer, at offset 3, leads to the name at 0; later ones lead to the pointer 2
        // bytes before them. The message ends at 37 bytes, so a target fits in the low byte of the
        // pointer.
        kSize target = i == 0 ? 0 : message.size() - 2;
        message.push_back(0xC0);
        message.push_back((kByte)target);
    }
    kChar name[FTP_DNS_MAX_NAME + 1];
    kSize count = 0;
    // The last pointer, at 35, needs 17 hops to reach the name. The one before it, at 33, needs
    // 16, so the two calls below stand on either side of the limit.
    kSize sixteenHops = message.size() - 4;

    EXPECT_EQ(ReadName(message.data(), message.size(), sixteenHops, name, &count), kOK);
    EXPECT_STREQ(name, "a");
    EXPECT_EQ(ReadName(message.data(), message.size(), message.size() - 2, name, &count), kERROR_FORMAT);
}

TEST(FtpDnsService, ReadNameLongestName)
{
    // Four labels of 63 make 255 characters with the dots; one more label is refused.
    for (bool longer : {false, true})
    {
        // 4 * 63 characters and 3 dots make 255, and the buffer has one more place for the
        // terminator.
        std::vector<size_t> labels = {63, 63, 63, 63};
        if (longer)
            labels.push_back(1);
        std::vector<kByte> message;
        for (size_t length : labels)
        {
            message.push_back((kByte)length);
            message.insert(message.end(), length, 'n');
        }
        message.push_back(0);
        kChar name[FTP_DNS_MAX_NAME + 1];
        kSize count = 0;
        EXPECT_EQ(ReadName(message.data(), message.size(), 0, name, &count), longer ? kERROR_FORMAT : kOK);
        if (!longer)
        {
            EXPECT_EQ(std::string(name).size(), 255u);
            // The count covers the length bytes and the closing zero: 4 * 64 + 1 = 257, two more
            // than the text.
            EXPECT_EQ(count, message.size());
        }
    }
}

TEST(FtpDnsService, AnswersOfTheCorpus)
{
    // Runs the shared cases through the parser straight from memory, so a failure here points at
    // the parsing and not at the socket.
    for (const DnsAnswerCase& test : DnsAnswerCases())
    {
        auto [status, address] = Resolve(DnsAnswerBytes(test.file));
        EXPECT_EQ(status, test.status) << test.file;
        EXPECT_EQ(address, test.address) << test.file;
    }
}

TEST(FtpDnsService, DumpOfTwoRecordAnswer)
{
    std::vector<kByte> bytes = DnsAnswerBytes("two-a");
    FtpDnsAnswer answer;
    kText64 out = "";
    ASSERT_EQ(FtpDnsService_ParseAnswer(bytes.data(), bytes.size(), &answer), kOK);

    testing::internal::CaptureStdout();
    FtpDnsService_ReportAnswer(&answer, out, sizeof(out));
    // The whole dump is compared, so its spelling, blanks and mixed line ends are part of what is
    // pinned.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nThe response contains : "
              "\n 1 Questions."
              "\n 2 Answers."
              "\n 0 Authoritative Servers."
              "\n 0 Additional records.\n\n"
              "Allocate rdata memory size 4\r\n"
              "Allocate rdata memory size 4\r\n"
              "\nAnswer Records : 2 \n"
              "Name : ftp.example.test has IPv4 address : 127.0.0.2\n"
              "Name : ftp.example.test has IPv4 address : 127.0.0.1\n"
              "\nAuthoritive Records : 0 \n"
              "\nAdditional Records : 0 \n");
    EXPECT_STREQ(out, "127.0.0.1");
}

TEST(FtpDnsService, ByteOrder)
{
    // The expected values are the inputs with their bytes reversed, as on a little-endian host.
    // Reading a value back with the matching ntoh call restores it.
    EXPECT_EQ(FtpDnsService_htons(0x1234), 0x3412);
    EXPECT_EQ(FtpDnsService_ntohs(0x3412), 0x1234);
    EXPECT_EQ(FtpDnsService_htonl(0x12345678u), 0x78563412u);
    EXPECT_EQ(FtpDnsService_ntohl(0x78563412u), 0x12345678u);
}
