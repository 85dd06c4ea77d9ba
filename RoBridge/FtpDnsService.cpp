// The DNS resolver: one A query, one answer read with every bound checked, a dump on standard output.
#include <RoBridge/FtpDnsService.h>
#include <RoBridge/RoBridgeUtils.h>

#include <Basis/Io/kUdpClient.h>

#include <cstdio>
#include <cstring>
#include <new>

namespace
{
const kSize kHeaderSize = 12;
// Type 2, class 2, time to live 4 and data length 2 bytes. This is the size in the message;
// sizeof(R_DATA) may be larger through padding.
const kSize kRDataSize = 10;
// A UDP length field has 16 bits, so no datagram is cut short by this buffer.
const kSize kMessageCapacity = 65535;
const k16u kTypeA = 1;
const k16u kTypeNameServer = 2;
const k16u kTypeAlias = 5;

// Puts the value together from single bytes, high byte first, so neither the alignment of the
// message nor the machine's byte order matters: 04 D2 gives 1234.
k16u Read16(const k8u* bytes)
{
    return (k16u)((bytes[0] << 8) | bytes[1]);
}

k32u Read32(const k8u* bytes)
{
    return ((k32u)Read16(bytes) << 16) | Read16(bytes + 2);
}

// Reads one record at *position: name, fixed part and data, all within the message.
kStatus ReadRecord(const k8u* message, kSize length, kSize* position, RES_RECORD* record)
{
    // *position moves only when the whole record was read; on a failure it still points at the
    // record's start.
    kSize count = 0;
    kStatus status = ReadName(message, length, *position, record->name, &count);
    if (!kSuccess(status))
        return status;
    kSize pos = *position + count;
    // ReadName counts only bytes inside the message, so pos is at most length here and the
    // unsigned subtraction cannot wrap.
    if (length - pos < kRDataSize)
        return kERROR_FORMAT;

    R_DATA* resource = &record->resource;
    resource->type = Read16(message + pos);
    resource->_class = Read16(message + pos + 2);
    resource->ttl = Read32(message + pos + 4);
    resource->data_len = Read16(message + pos + 8);
    pos += kRDataSize;
    if (length - pos < resource->data_len)
        return kERROR_FORMAT;

    record->hasAddress = kFALSE;
    record->dataName[0] = 0;
    // An A record with another data length is kept, but without an address, so the report does not
    // use it.
    if (resource->type == kTypeA && resource->data_len == 4)
    {
        record->hasAddress = kTRUE;
        std::memcpy(record->address, message + pos, 4);
    }
    else if (resource->type == kTypeAlias || resource->type == kTypeNameServer)
    {
        // The name is read against the whole message, not just the record's data, because
        // compression pointers are offsets from the message start. The declared data length, not
        // this count, leads to the next record.
        status = ReadName(message, length, pos, record->dataName, &count);
        if (!kSuccess(status))
            return status;
    }
    *position = pos + resource->data_len;
    return kOK;
}

void FormatAddress(const RES_RECORD* record, kChar* text, kSize capacity)
{
    snprintf(text, capacity, "%d.%d.%d.%d", record->address[0], record->address[1], record->address[2],
             record->address[3]);
}

// Sends the query and receives one datagram from the server into message.
kStatus Exchange(kIpAddress server, const k8u* query, kSize queryLength, k8u* message, kSize* received)
{
    // Each step runs only if those before it succeeded, so the first failure's status is returned
    // and there is a single exit that destroys the client. Only one datagram is read: a stray one
    // ends the lookup with kERROR_FORMAT instead of waiting for the next.
    kUdpClient client = kNULL;
    kIpAddress any{};
    kIpAddress from{};
    k32u fromPort = 0;

    any.version = kIP_VERSION_4;
    kStatus status = kUdpClient_Construct(&client, kIP_VERSION_4, kNULL);
    if (kSuccess(status))
        status = kUdpClient_Bind(client, any, 0);
    if (kSuccess(status))
    {
        printf("Sending DNS Query \r\n");
        status = kUdpClient_WriteTo(client, query, queryLength, server, FTP_DNS_PORT, FTP_DNS_TIMEOUT);
    }
    if (kSuccess(status))
    {
        printf("Reading DNS Query \r\n");
        status = kUdpClient_ReadFrom(client, message, kMessageCapacity, &from, &fromPort, received, FTP_DNS_TIMEOUT);
    }
    // Only the server's own answer to this query counts.
    if (kSuccess(status) && (!kIpAddress_Equals(from, server) || fromPort != FTP_DNS_PORT))
        status = kERROR_FORMAT;
    // The size is tested first so that the id is taken from received bytes and not from unwritten
    // buffer.
    if (kSuccess(status) && (*received < 2 || Read16(message) != FTP_DNS_QUERY_ID))
        status = kERROR_FORMAT;

    kObject_Destroy(client);
    return status;
}
} // namespace

// Swaps the two bytes: 0x04D2 becomes 0xD204. Swapping twice restores the value, which is why the
// opposite direction can call the same function.
k16u FtpDnsService_htons(k16u value)
{
    return (k16u)((value << 8) | (value >> 8));
}

k16u FtpDnsService_ntohs(k16u value)
{
    return FtpDnsService_htons(value);
}

k32u FtpDnsService_htonl(k32u value)
{
    // Each half is swapped and the halves change places: 0x01020304 becomes 0x04030201.
    return ((k32u)FtpDnsService_htons((k16u)value) << 16) | FtpDnsService_htons((k16u)(value >> 16));
}

k32u FtpDnsService_ntohl(k32u value)
{
    return FtpDnsService_htonl(value);
}

// Every dot turns into a length byte, and one leading length byte and the closing zero are added,
// so the result is two bytes longer than the text. The longest name, 254 characters, therefore
// fills 256 bytes. On an error the length is not set and dns may be partly written.
kStatus ChangetoDnsNameFormat(k8u* dns, const kChar* hostName, kSize* length)
{
    kSize nameLength = kStrLength(hostName);
    if (nameLength > FTP_DNS_MAX_HOST_NAME)
        return kERROR_PARAMETER;

    // Each "." (and the end) closes the label before it: its length byte, then its characters.
    kSize out = 0;
    kSize labelStart = 0;
    // Runs one step past the last character so that the final label, which has no dot after it, is
    // closed too.
    for (kSize i = 0; i <= nameLength; ++i)
    {
        if (i < nameLength && hostName[i] != '.')
            continue;
        kSize labelLength = i - labelStart;
        // A length byte has six bits for the length; with the two high bits set it would be read
        // as a compression pointer.
        if (labelLength > 63)
            return kERROR_PARAMETER;
        dns[out++] = (k8u)labelLength;
        std::memcpy(dns + out, hostName + labelStart, labelLength);
        out += labelLength;
        labelStart = i + 1;
    }
    dns[out++] = 0;
    *length = out;
    return kOK;
}

// Walks the labels from the position and appends them to name with dots between. Two positions are
// kept apart: pos follows the pointers, while consumed counts only bytes at the starting place,
// which the caller needs to find what comes after the name. On an error neither count nor a
// terminated name is delivered.
kStatus ReadName(const k8u* message, kSize length, kSize position, kChar* name, kSize* count)
{
    kSize textLength = 0;
    kSize consumed = 1; // the closing zero, or the second byte of a pointer
    kSize pointers = 0;
    kBool jumped = kFALSE;
    kSize pos = position;

    for (;;)
    {
        if (pos >= length)
            return kERROR_FORMAT;
        k8u label = message[pos];
        if (label == 0)
            break;

        if (label >= 0xC0)
        {
            // Pointers may refer to each other in a circle; the limit on jumps ends such a loop.
            // The target is not checked here, because the next pass tests it against the length.
            if (pos + 1 >= length || ++pointers > FTP_DNS_MAX_POINTERS)
                return kERROR_FORMAT;
            // The low six bits and the next byte form a 14-bit offset: C0 0C leads to 12, the
            // first byte after the header.
            pos = ((kSize)(label & 0x3F) << 8) | message[pos + 1];
            jumped = kTRUE;
            continue;
        }
        // Values from 64 to 191 are neither a length nor a pointer. Since pos is below length, the
        // subtraction for the remaining bytes cannot wrap.
        if (label > 63 || length - pos - 1 < label)
            return kERROR_FORMAT;

        kSize separator = textLength > 0 ? 1 : 0;
        // Checked with the dot included and before anything is written, so the last of the 256
        // bytes stays free for the terminator.
        if (textLength + separator + label > FTP_DNS_MAX_NAME)
            return kERROR_FORMAT;
        if (separator)
            name[textLength++] = '.';
        std::memcpy(name + textLength, message + pos + 1, label);
        textLength += label;
        pos += 1 + label;
        // After a jump the labels lie elsewhere in the message and do not count. "1 a C0 0C" takes
        // 1 + 2 bytes, and the pointer's other byte makes it 4.
        if (!jumped)
            consumed += 1 + label;
    }
    name[textLength] = 0;
    *count = jumped ? consumed + 1 : consumed;
    return kOK;
}

kStatus FtpDnsService_BuildQuery(const kChar* hostName, k8u* query, kSize* length)
{
    kSize nameLength = 0;
    // The name is written behind the space for the header, and it is the only step that can fail;
    // on failure the length stays unset.
    kStatus status = ChangetoDnsNameFormat(query + kHeaderSize, hostName, &nameLength);
    if (!kSuccess(status))
        return status;

    // Clears the flags and the counts of the other sections; the lines below set only what differs
    // from zero.
    std::memset(query, 0, kHeaderSize);
    query[0] = FTP_DNS_QUERY_ID >> 8;
    query[1] = FTP_DNS_QUERY_ID & 0xFF;
    query[2] = 0x01; // recursion desired
    query[5] = 1;    // one question
    // Type and class follow directly after the name. For "ab.cde" the name takes 8 bytes, so they
    // start at offset 20 and the query is 24 bytes long.
    k8u* typeAndClass = query + kHeaderSize + nameLength;
    const k8u typeAClassIn[4] = {0, kTypeA, 0, 1};
    std::memcpy(typeAndClass, typeAClassIn, sizeof(typeAClassIn));
    *length = kHeaderSize + nameLength + sizeof(typeAClassIn);
    return kOK;
}

kStatus FtpDnsService_ParseAnswer(const k8u* message, kSize length, FtpDnsAnswer* answer)
{
    kSize questionName = 0;
    kChar name[FTP_DNS_MAX_NAME + 1];

    // The record counts must start at zero, since they are counted up below and tell the report
    // how far the records are filled.
    std::memset(answer, 0, sizeof(*answer));
    if (length < kHeaderSize)
        return kERROR_FORMAT;
    answer->id = Read16(message);
    answer->q_count = Read16(message + 4);
    answer->ans_count = Read16(message + 6);
    answer->auth_count = Read16(message + 8);
    answer->add_count = Read16(message + 10);

    // The question: its name, type and class.
    kStatus status = ReadName(message, length, kHeaderSize, name, &questionName);
    if (!kSuccess(status))
        return status;
    kSize position = kHeaderSize + questionName + 4;
    // Type and class were stepped over without being read, so this is where a datagram that ends
    // inside them is noticed, even if it announces no records.
    if (position > length)
        return kERROR_FORMAT;

    // In the order of the message, which is also the order of FtpDnsSection; the index serves
    // both.
    const k16u counts[FTP_DNS_SECTION_COUNT] = {answer->ans_count, answer->auth_count, answer->add_count};
    for (int section = 0; section < FTP_DNS_SECTION_COUNT; ++section)
    {
        kSize toRead = counts[section] < FTP_DNS_MAX_RECORDS ? counts[section] : FTP_DNS_MAX_RECORDS;
        for (kSize i = 0; i < toRead; ++i)
        {
            status = ReadRecord(message, length, &position, &answer->records[section][i]);
            if (!kSuccess(status))
                return status;
            // Counted after the record was read completely, so a failed one is not included.
            answer->recordCount[section]++;
        }
        // The unread records of this section stand before the next section, whose start is
        // therefore unknown. With 25 answers, 20 are read, the later sections stay empty and the
        // result is still kOK.
        if (counts[section] > FTP_DNS_MAX_RECORDS)
            break;
    }
    return kOK;
}

void FtpDnsService_ReportAnswer(const FtpDnsAnswer* answer, kChar* out, kSize capacity)
{
    kText64 address;

    printf("\nThe response contains : ");
    printf("\n %d Questions.", answer->q_count);
    printf("\n %d Answers.", answer->ans_count);
    printf("\n %d Authoritative Servers.", answer->auth_count);
    printf("\n %d Additional records.\n\n", answer->add_count);
    for (int section = 0; section < FTP_DNS_SECTION_COUNT; ++section)
        for (kSize i = 0; i < answer->recordCount[section]; ++i)
            if (answer->records[section][i].resource.type == kTypeA)
                printf("Allocate rdata memory size %d\r\n", answer->records[section][i].resource.data_len);

    printf("\nAnswer Records : %d \n", answer->ans_count);
    // Loops over the records read, while the heading above prints the header's count; the two
    // differ when a section has more than 20.
    for (kSize i = 0; i < answer->recordCount[FTP_DNS_SECTION_ANSWER]; ++i)
    {
        const RES_RECORD* record = &answer->records[FTP_DNS_SECTION_ANSWER][i];
        printf("Name : %s ", record->name);
        if (record->hasAddress)
        {
            FormatAddress(record, address, sizeof(address));
            printf("has IPv4 address : %s", address);
            // Each address overwrites the one before, which makes the last one the result. Aliases
            // need no lookup of their own: their target is only printed.
            kStrCopy(out, capacity, address);
        }
        else if (record->resource.type == kTypeAlias)
            printf("has alias name : %s", record->dataName);
        printf("\n");
    }

    printf("\nAuthoritive Records : %d \n", answer->auth_count);
    for (kSize i = 0; i < answer->recordCount[FTP_DNS_SECTION_AUTHORITY]; ++i)
    {
        const RES_RECORD* record = &answer->records[FTP_DNS_SECTION_AUTHORITY][i];
        printf("Name : %s ", record->name);
        if (record->resource.type == kTypeNameServer)
            printf("has nameserver : %s", record->dataName);
        printf("\n");
    }

    printf("\nAdditional Records : %d \n", answer->add_count);
    for (kSize i = 0; i < answer->recordCount[FTP_DNS_SECTION_ADDITIONAL]; ++i)
    {
        const RES_RECORD* record = &answer->records[FTP_DNS_SECTION_ADDITIONAL][i];
        printf("Name : %s ", record->name);
        // These addresses are printed but not copied to out, since they may belong to a name
        // server and not to the host asked for.
        if (record->hasAddress)
        {
            FormatAddress(record, address, sizeof(address));
            printf("has IPv4 address : %s", address);
        }
        printf("\n");
    }
    // Standard output is usually buffered when it is not a terminal; the flush brings the dump out
    // now.
    fflush(stdout);
}

kStatus FtpClient_ResolveNameWithDNSIP(const kChar* hostName, const kChar* dnsIp, kChar* out)
{
    kIpAddress server{};
    k8u* message = kNULL;
    kSize received = 0;

    if (!hostName || !dnsIp || !out)
        return kERROR_PARAMETER;
    // Exchange opens an IPv4 socket, so a server address of another version is refused before
    // anything is sent.
    if (!kSuccess(kIpAddress_Parse(&server, dnsIp)) || server.version != kIP_VERSION_4)
        return kERROR_PARAMETER;

    k8u query[FTP_DNS_MAX_QUERY];
    kSize queryLength = 0;
    // Built before the buffer is allocated, so the return for an unusable host name has nothing to
    // free.
    kStatus status = FtpDnsService_BuildQuery(hostName, query, &queryLength);
    if (!kSuccess(status))
        return status;

    status = kMemAlloc(kMessageCapacity, &message);
    if (kSuccess(status))
        status = Exchange(server, query, queryLength, message, &received);
    if (kSuccess(status))
    {
        printf("Read DNS Query \r\n");
        // Room for 60 records with two 256-byte names each is over 30 KB, so it goes on the heap.
        // With nothrow, a lack of memory becomes kERROR_MEMORY instead of an exception that would
        // pass by the release of message.
        FtpDnsAnswer* answer = new (std::nothrow) FtpDnsAnswer;
        status = answer ? FtpDnsService_ParseAnswer(message, received, answer) : kERROR_MEMORY;
        if (kSuccess(status))
            FtpDnsService_ReportAnswer(answer, out, sizeof(kText64));
        else
            RoBridgeLog("FtpClient_ResolveNameWithDNSIP answer not readable, %d bytes\n", (k32s)received);
        // Deleting null does nothing, so this also fits the case where the allocation failed.
        delete answer;
    }
    kMemFree(message);
    return status;
}
