// The FTP wire: command lines, reply lines and replies, the passive-mode end point.
#include <RoBridge/FtpClient.h>

#include <Basis/Utils/kParse.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// The length test runs first, so index 3 is read only when it lies inside the line. "220-Hello"
// has a hyphen there and is not final, and neither is a bare "220" followed by CR LF, because the
// blank is required.
bool IsFinalLine(const kChar* line, kSize length, k32u* code)
{
    return length > 3 && line[3] == ' ' && isdigit((unsigned char)line[0]) && kSuccess(k32u_Parse(code, line));
}

k32u ReplyClass(k32u code)
{
    return code / 100;
}
} // namespace

// Command and argument are both required texts. The blank between them is sent even when the
// argument is empty.
kStatus Ftp_SendCommand(FtpClient* client, const kChar* command, const kChar* argument)
{
    if (!client || !client->commandChannel)
        return kERROR;
    // A CR or LF inside the argument would start another command on the wire.
    if (std::strpbrk(argument, "\r\n"))
        return kERROR_PARAMETER;

    std::string line = std::string(command) + " " + argument + "\r\n";
    kStatus status = kStream_Write(client->commandChannel, line.data(), line.size());
    // Flushed at once, because the caller's next step is usually to wait for the reply, and a
    // command still held in the stream's buffer would never be answered.
    if (kSuccess(status))
        status = kStream_Flush(client->commandChannel);
    return status;
}

// Reads byte by byte so that nothing after the line's LF is taken from the stream; the next reply
// stays there for the next call. A lone LF does not end a line. With a capacity of 8, at most 7
// characters fit, CR LF included.
kStatus Ftp_ReadLineFrom(kStream stream, kChar* buffer, kSize capacity)
{
    kSize length = 0;

    while (length + 1 < capacity)
    {
        kStatus status = kStream_Read(stream, buffer + length, 1);
        if (!kSuccess(status))
            return status;
        length++;
        if (length >= 2 && buffer[length - 2] == '\r' && buffer[length - 1] == '\n')
        {
            buffer[length] = 0;
            return kOK;
        }
    }
    // The line did not fit: the buffer holds its terminated beginning, and the rest is still
    // unread in the stream.
    if (capacity > 0)
        buffer[length] = 0;
    return kERROR_INCOMPLETE;
}

kStatus Ftp_ReadLine(FtpClient* client, kChar* buffer, kSize capacity)
{
    if (!client || !client->commandChannel)
        return kERROR;
    return Ftp_ReadLineFrom(client->commandChannel, buffer, capacity);
}

kStatus Ftp_ReadReplyFrom(kStream stream, k32u* code, kChar* text, kSize capacity)
{
    kChar line[FTP_CLIENT_LINE_BUFFER];
    kSize length = 0;
    k32u replyCode = 0;

    // Continuation lines ("220-...") and anything else that is not a final line are skipped.
    do
    {
        kStatus status = Ftp_ReadLineFrom(stream, line, sizeof(line));
        if (!kSuccess(status))
            return status;
        length = std::strlen(line);
    } while (!IsFinalLine(line, length, &replyCode));

    if (code)
        *code = replyCode;
    if (text && capacity > 0)
    {
        text[0] = 0;
        // Six characters are the code, the blank and CR LF, so "220 " alone gives an empty text.
        // "200 OK" with its line end has 8 characters, which leaves 2 for the text.
        if (length > 6)
        {
            kSize textLength = length - 4 - 2; // after the code and blank, without CR LF
            if (textLength >= capacity)
                textLength = capacity - 1;
            std::memcpy(text, line + 4, textLength);
            text[textLength] = 0;
        }
    }
    return kOK;
}

kStatus Ftp_ReadReply(FtpClient* client, k32u* code, kChar* text, kSize capacity)
{
    if (!client || !client->commandChannel)
        return kERROR;
    return Ftp_ReadReplyFrom(client->commandChannel, code, text, capacity);
}

// Reads exactly one reply. Code and text are filled in before the class is judged, so after a 550
// the caller gets kERROR together with the server's reason.
kStatus Ftp_WaitForPreliminaryReply(FtpClient* client, k32u* code, kChar* text, kSize capacity)
{
    k32u replyCode = 0;
    kStatus status = Ftp_ReadReply(client, &replyCode, text, capacity);
    if (!kSuccess(status))
        return status;
    if (code)
        *code = replyCode;
    return ReplyClass(replyCode) == 1 ? kOK : kERROR;
}

// Passes over 1xx replies and judges the first other one. 3xx counts as success because the server
// is asking for the next command, as 331 does for the password.
kStatus Ftp_WaitForFinalReply(FtpClient* client, k32u* code, kChar* text, kSize capacity)
{
    k32u replyCode = 0;
    do
    {
        kStatus status = Ftp_ReadReply(client, &replyCode, text, capacity);
        if (!kSuccess(status))
            return status;
    } while (ReplyClass(replyCode) == 1);

    if (code)
        *code = replyCode;
    return ReplyClass(replyCode) == 2 || ReplyClass(replyCode) == 3 ? kOK : kERROR;
}

kStatus Ftp_ParsePasvEndPoint(const kChar* reply, kIpEndPoint* endPoint)
{
    int numbers[6];
    int consumed = 0;

    const kChar* start = reply;
    while (*start && !isdigit((unsigned char)*start))
        start++;
    // The text must come without its reply code: a leading "227 " would be taken as the first
    // number and the comma after it would not match. The %n is not part of sscanf's result, so six
    // means all six numbers.
    if (sscanf(start, "%d,%d,%d,%d,%d,%d%n", &numbers[0], &numbers[1], &numbers[2], &numbers[3], &numbers[4],
               &numbers[5], &consumed) != 6)
        return kERROR_FORMAT;
    for (int number : numbers)
        if (number < 0 || number > 255)
            return kERROR_FORMAT;

    std::memset(endPoint, 0, sizeof(*endPoint));
    endPoint->address.version = kIP_VERSION_4;
    for (int i = 0; i < 4; ++i)
        endPoint->address.address[i] = (kByte)numbers[i];
    // The port comes high byte first: "(192,168,0,5,19,137)" gives 19 * 256 + 137 = 5001 at
    // 192.168.0.5.
    endPoint->port = (k32u)(numbers[4] * 256 + numbers[5]);
    return kOK;
}
