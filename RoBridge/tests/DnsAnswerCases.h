// The answer datagrams of fuzz/FtpDnsAnswer/corpus (answers to a query for "ftp.example.test") with
// the outcome each must give; shared by the parser tests and the tests against the scripted responder.
#ifndef RO_BRIDGE_TESTS_DNS_ANSWER_CASES_H
#define RO_BRIDGE_TESTS_DNS_ANSWER_CASES_H

#include <Basis/Basis.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct DnsAnswerCase
{
    const char* file;
    kStatus status;
    const char* address; // "" when the out text stays unchanged
};

inline const std::vector<DnsAnswerCase>& DnsAnswerCases()
{
    static const std::vector<DnsAnswerCase> cases = {
        {"two-a", kOK, "127.0.0.1"},
        {"alias-then-a", kOK, "127.0.0.3"},
        {"no-a-record", kOK, ""},
        {"over-20-records", kOK, "127.0.1.20"},
        {"pointer-loop", kERROR_FORMAT, ""},
        {"a-data-length-3", kOK, ""},
        {"a-data-length-3-then-a", kOK, "127.0.0.4"},
        {"record-past-datagram", kERROR_FORMAT, ""},
        {"count-past-datagram", kERROR_FORMAT, ""},
        {"name-too-long", kERROR_FORMAT, ""},
        {"header-cut", kERROR_FORMAT, ""},
        {"question-past-datagram", kERROR_FORMAT, ""},
        {"name-server-and-additional", kOK, "127.0.0.8"},
    };
    return cases;
}

inline std::filesystem::path DnsAnswerFile(const std::string& name)
{
    return std::filesystem::path(RO_DNS_CORPUS_DIR) / name;
}

inline std::vector<kByte> DnsAnswerBytes(const std::string& name)
{
    std::ifstream in(DnsAnswerFile(name), std::ios::binary);
    return std::vector<kByte>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

#endif
