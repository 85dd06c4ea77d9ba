/*
 * The DNS resolver of the upload service: one A query (id 1234) to one configured DNS server over UDP
 * port 53, one answer, 2-second time-outs; the address of the answer's last A record wins. Answers are
 * read with every bound checked against the received bytes. A dump of the answer goes to standard
 * output. Nothing is kept between calls.
 */
#ifndef RO_BRIDGE_FTP_DNS_SERVICE_H
#define RO_BRIDGE_FTP_DNS_SERVICE_H

#include <RoBridge/RoBridgeDef.h>

#define FTP_DNS_QUERY_ID 1234
#define FTP_DNS_PORT 53
#define FTP_DNS_TIMEOUT 2000000
/* Records read per section; the rest of an answer past them is not looked at. */
#define FTP_DNS_MAX_RECORDS 20
/* Longest host name sent, and longest name read (dotted text, without terminator). */
#define FTP_DNS_MAX_HOST_NAME 254
#define FTP_DNS_MAX_NAME 255
/* Compression pointers followed within one name. */
#define FTP_DNS_MAX_POINTERS 16
/* Longest query: header, a 254-character name in label form, type and class. */
#define FTP_DNS_MAX_QUERY (12 + 256 + 4)

/* The fixed part of a resource record after its name. */
typedef struct R_DATA
{
    k16u type;
    k16u _class;
    k32u ttl;
    k16u data_len;
} R_DATA;

/* One record read from an answer: its name, fixed part and data. hasAddress is set for an A record
   with four data bytes; name-valued data (alias, name server) is read into dataName. */
typedef struct RES_RECORD
{
    kChar name[FTP_DNS_MAX_NAME + 1];
    R_DATA resource;
    kBool hasAddress;
    k8u address[4];
    kChar dataName[FTP_DNS_MAX_NAME + 1];
} RES_RECORD;

typedef enum FtpDnsSection
{
    FTP_DNS_SECTION_ANSWER,
    FTP_DNS_SECTION_AUTHORITY,
    FTP_DNS_SECTION_ADDITIONAL,
    FTP_DNS_SECTION_COUNT
} FtpDnsSection;

/* An answer read from a datagram: the header's counts and the records read of each section. */
typedef struct FtpDnsAnswer
{
    k16u id;
    k16u q_count;
    k16u ans_count;
    k16u auth_count;
    k16u add_count;
    kSize recordCount[FTP_DNS_SECTION_COUNT];
    RES_RECORD records[FTP_DNS_SECTION_COUNT][FTP_DNS_MAX_RECORDS];
} FtpDnsAnswer;

/* Resolves the host name with the DNS server (an IPv4 address text). kOK once an answer was read: out
   (64 characters) then holds the last A record's address, or is unchanged when there is none.
   kERROR_PARAMETER for a host name longer than 254 characters or a label longer than 63, or a DNS server
   text that is not an IPv4 address (nothing is sent); kERROR_FORMAT for a datagram from another address
   or port, with another id, or that cannot be read; a failing platform step returns its status. */
kStatus FtpClient_ResolveNameWithDNSIP(const kChar* hostName, const kChar* dnsIp, kChar* out);

/* Writes the query for the host name into query (FTP_DNS_MAX_QUERY bytes) and its length: header with id 1234 and
   recursion desired, one question, type A, class IN. kERROR_PARAMETER as for the lookup. */
kStatus FtpDnsService_BuildQuery(const kChar* hostName, k8u* query, kSize* length);
/* Reads an answer datagram of `length` bytes: header, question, and up to 20 records per section.
   kERROR_FORMAT when anything runs past the datagram or a name cannot be read. */
kStatus FtpDnsService_ParseAnswer(const k8u* message, kSize length, FtpDnsAnswer* answer);
/* Prints the dump of a read answer and copies the last answer A record's address into out (capacity
   bytes); out is unchanged when there is none. */
void FtpDnsService_ReportAnswer(const FtpDnsAnswer* answer, kChar* out, kSize capacity);

/* Writes the host name in label form ("ab.cde" -> 2 a b 3 c d e 0) and its length in bytes, closing
   zero included. kERROR_PARAMETER as for the lookup. dns needs room for 256 bytes. */
kStatus ChangetoDnsNameFormat(k8u* dns, const kChar* hostName, kSize* length);
/* Reads the name at `position` of the message as dotted text (256 bytes), following compression
   pointers (at most 16). count is the number of bytes the name takes at the position. kERROR_FORMAT
   when it runs past the message, loops, has a reserved label type or is longer than 255 characters. */
kStatus ReadName(const k8u* message, kSize length, kSize position, kChar* name, kSize* count);

/* Byte order of 16- and 32-bit values (every target is little-endian); each pair is one operation. */
k16u FtpDnsService_htons(k16u value);
k16u FtpDnsService_ntohs(k16u value);
k32u FtpDnsService_htonl(k32u value);
k32u FtpDnsService_ntohl(k32u value);

#endif
