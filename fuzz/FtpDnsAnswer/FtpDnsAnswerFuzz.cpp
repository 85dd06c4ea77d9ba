// Reads any datagram as a DNS answer: every read stays within the datagram, a refusal is kERROR_FORMAT, and an
// answer read holds at most 20 records a section (no more than its header announces), every name terminated
// within 255 characters, and an address only in an A record of four data bytes.
#include <RoBridge/FtpDnsService.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
void Require(bool condition, const char* what)
{
    if (!condition)
    {
        fprintf(stderr, "FtpDnsAnswer: %s\n", what);
        abort();
    }
}

bool Terminated(const kChar (&name)[FTP_DNS_MAX_NAME + 1])
{
    return memchr(name, 0, sizeof(name)) != nullptr;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto answer = std::make_unique<FtpDnsAnswer>();
    const kStatus status = FtpDnsService_ParseAnswer(data, size, answer.get());

    if (!kSuccess(status))
    {
        Require(status == kERROR_FORMAT, "a refusal is not a format error");
        return 0;
    }
    const k16u announced[] = {answer->ans_count, answer->auth_count, answer->add_count};
    for (int section = 0; section < FTP_DNS_SECTION_COUNT; ++section)
    {
        Require(answer->recordCount[section] <= FTP_DNS_MAX_RECORDS, "more than 20 records in a section");
        Require(answer->recordCount[section] <= announced[section], "more records than the header announces");
        for (kSize i = 0; i < answer->recordCount[section]; ++i)
        {
            const RES_RECORD& record = answer->records[section][i];
            Require(Terminated(record.name) && Terminated(record.dataName), "a name without its terminator");
            Require(!record.hasAddress || (record.resource.type == 1 && record.resource.data_len == 4),
                    "an address outside an A record of four bytes");
        }
    }
    return 0;
}
