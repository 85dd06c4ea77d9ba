// Reads any bytes as FTP replies from a memory stream, one after another, and each reply text as a
// passive-mode reply: no read goes past the line buffer or the stream.
#include <RoBridge/FtpClient.h>

#include <Basis/Io/kMemory.h>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kMemory memory = kNULL;
    kMemory_Construct(&memory, kNULL);
    kStream_Write(memory, data, size);
    kStream_Flush(memory);
    kStream_Seek(memory, 0, kSEEK_ORIGIN_BEGIN);

    k32u code = 0;
    kText256 text;
    kIpEndPoint endPoint;
    while (kSuccess(Ftp_ReadReplyFrom(memory, &code, text, sizeof(text))))
        Ftp_ParsePasvEndPoint(text, &endPoint);

    kObject_Destroy(memory);
    return 0;
}
