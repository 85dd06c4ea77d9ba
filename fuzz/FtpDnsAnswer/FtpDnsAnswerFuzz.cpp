// Reads any datagram as a DNS answer: every read stays within the datagram, and at most 20 records of a
// section are read.
#include <RoBridge/FtpDnsService.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto answer = std::make_unique<FtpDnsAnswer>();

    if (kSuccess(FtpDnsService_ParseAnswer(data, size, answer.get())))
        for (kSize count : answer->recordCount)
            if (count > FTP_DNS_MAX_RECORDS)
                abort();
    return 0;
}
