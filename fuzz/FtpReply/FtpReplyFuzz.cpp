// Reads any bytes as FTP replies from a memory stream, one after another, and each reply text as a
// passive-mode reply: no read goes past the line buffer or the stream. A reply read, written back as a final
// line of its code and text, reads back the same; an end point read from a passive-mode text, written back
// in that form, reads back the same end point.
#include <RoBridge/FtpClient.h>

#include <Basis/Io/kMemory.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
void Require(bool condition, const char* what)
{
    if (!condition)
    {
        fprintf(stderr, "FtpReply: %s\n", what);
        abort();
    }
}

kMemory Stream(const void* data, size_t size)
{
    kMemory memory = kNULL;
    kMemory_Construct(&memory, kNULL);
    kStream_Write(memory, data, size);
    kStream_Flush(memory);
    kStream_Seek(memory, 0, kSEEK_ORIGIN_BEGIN);
    return memory;
}

void CheckWrittenBack(k32u code, const kChar* text)
{
    kChar digits[16];
    snprintf(digits, sizeof(digits), "%03u", code);
    const std::string line = std::string(digits) + " " + text + "\r\n";
    kMemory memory = Stream(line.data(), line.size());
    k32u again = 0;
    kText256 textAgain;
    Require(kSuccess(Ftp_ReadReplyFrom(memory, &again, textAgain, sizeof(textAgain))), "a reply written back does not read");
    Require(again == code && strcmp(textAgain, text) == 0, "a reply written back reads another code or text");
    kObject_Destroy(memory);
}

void CheckPassive(const kChar* text)
{
    kIpEndPoint endPoint;
    if (!kSuccess(Ftp_ParsePasvEndPoint(text, &endPoint)))
        return;
    const kByte* a = endPoint.address.address;
    Require(endPoint.address.version == kIP_VERSION_4 && endPoint.port <= 65535, "not an IPv4 end point");
    kChar written[64];
    snprintf(written, sizeof(written), "Entering Passive Mode (%u,%u,%u,%u,%u,%u).", a[0], a[1], a[2], a[3],
             endPoint.port >> 8, endPoint.port & 0xff);
    kIpEndPoint again;
    Require(kSuccess(Ftp_ParsePasvEndPoint(written, &again)) && memcmp(&again, &endPoint, sizeof(again)) == 0,
            "an end point written back reads another");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kMemory memory = Stream(data, size);
    k32u code = 0;
    kText256 text;
    while (kSuccess(Ftp_ReadReplyFrom(memory, &code, text, sizeof(text))))
    {
        Require(memchr(text, 0, sizeof(text)) != nullptr, "a reply text without its terminator");
        CheckWrittenBack(code, text);
        CheckPassive(text);
    }
    kObject_Destroy(memory);
    return 0;
}
