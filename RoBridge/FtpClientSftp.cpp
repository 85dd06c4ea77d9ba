// The SFTP half of the transfer client: libssh2 in blocking mode over the client's TCP connection, the
// server's host key checked against the known-hosts file of the archive's settings.
#include <RoBridge/FtpClientSftp.h>
#include <RoBridge/RoBridgeUtils.h>

#include <Basis/Io/kPath.h>
#include <Basis/Io/kSocket.h>

#include <libssh2.h>
#include <libssh2_sftp.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstring>

namespace
{
/* Longest a libssh2 call may block, in milliseconds: the FTP connections' time-out. */
const long kSessionTimeoutMs = FTP_CLIENT_IO_TIMEOUT / 1000;
const int kDisconnectByApplication = 11;
const unsigned long kWriteCreateTruncate = LIBSSH2_FXF_WRITE | LIBSSH2_FXF_CREAT | LIBSSH2_FXF_TRUNC;
/* Bytes handed to one libssh2 write. With more in flight at once, a write that the server refuses
   leaves libssh2 1.10 unable to close the handle until the session time-out. */
const kSize kWriteChunk = 1 << 20;

#define FTP_SFTP_ERRORS(X)                                                                              \
    X("SFTP OK") X("SFTP EOF") X("SFTP No such file") X("SFTP Permission denied") X("SFTP Failure")    \
    X("SFTP Bad message") X("SFTP No connection") X("SFTP Connection lost") X("SFTP OP unsuported")     \
    X("SFTP OP Invalid handle") X("SFTP OP No such path") X("SFTP Already Exist")                      \
    X("SFTP Write Protect") X("SFTP No Media") X("SFTP No Space on filesystem")                        \
    X("SFTP Quote exceeded") X("SFTP Unknown principle") X("SFTP Lock conflict")                       \
    X("SFTP Directory not empty") X("SFTP Not a directory") X("SFTP Invalid filename")                 \
    X("SFTP Link loop")
#define FTP_SFTP_ERROR_TEXT(TEXT) TEXT,
const char* const libssh2_sftp_error[] = {FTP_SFTP_ERRORS(FTP_SFTP_ERROR_TEXT)};
#undef FTP_SFTP_ERROR_TEXT
const unsigned long kSftpErrorCount = sizeof(libssh2_sftp_error) / sizeof(libssh2_sftp_error[0]);

// The reason of a failed SFTP request: its SFTP status, or the session's error when there is none.
kStatus SftpFailure(FtpClient* client)
{
    if (!kSuccess(Ftp_SftpIsError(client, libssh2_sftp_last_error(client->sftp_session))))
        return kERROR;
    Ftp_LibsshIsError(client, libssh2_session_last_errno(client->libssh2_session));
    return kERROR;
}

// "SHA256:" and the unpadded base64 of the key's SHA-256 hash, as OpenSSH shows it.
std::string Fingerprint(LIBSSH2_SESSION* session)
{
    const unsigned char* hash = (const unsigned char*)libssh2_hostkey_hash(session, LIBSSH2_HOSTKEY_HASH_SHA256);
    if (!hash)
        return "unknown";
    unsigned char text[64] = {};
    int length = EVP_EncodeBlock(text, hash, 32);
    while (length > 0 && text[length - 1] == '=')
        length--;
    return "SHA256:" + std::string((const char*)text, (size_t)length);
}

// The offered key must be listed for this host and port in the known-hosts file.
bool HostKeyIsKnown(FtpClient* client, k32u port)
{
    RoBridgeSettings settings;
    kText256 path = "";
    kText64 host = "";
    size_t keyLength = 0;
    int keyType = 0;

    RoBridgeSettings_Read(&settings);
    xkPath_ToNative(settings.knownHostsFile, path, sizeof(path));
    kIpAddress_Format(client->serverAddress, host, sizeof(host));
    const char* key = libssh2_session_hostkey(client->libssh2_session, &keyLength, &keyType);
    LIBSSH2_KNOWNHOSTS* hosts = libssh2_knownhost_init(client->libssh2_session);
    if (!key || !hosts)
    {
        if (hosts)
            libssh2_knownhost_free(hosts);
        return false;
    }

    libssh2_knownhost_readfile(hosts, path, LIBSSH2_KNOWNHOST_FILE_OPENSSH);
    int check = libssh2_knownhost_checkp(hosts, host, (int)port, key, keyLength,
                                         LIBSSH2_KNOWNHOST_TYPE_PLAIN | LIBSSH2_KNOWNHOST_KEYENC_RAW, kNULL);
    libssh2_knownhost_free(hosts);
    if (check == LIBSSH2_KNOWNHOST_CHECK_MATCH)
        return true;

    RoBridgeLogFtp(client, "Host key of %s port %u %s: %s\r\n", host, port,
                   check == LIBSSH2_KNOWNHOST_CHECK_MISMATCH ? "differs from the known key" : "is not known",
                   Fingerprint(client->libssh2_session).c_str());
    kStrCopy(client->lastReply, sizeof(client->lastReply), "Host key not known\n");
    return false;
}

void CloseHandle(FtpClient* client)
{
    if (client->sftp_handle)
        libssh2_sftp_close_handle(client->sftp_handle);
    client->sftp_handle = kNULL;
}
} // namespace

kStatus Ftp_LibsshIsError(FtpClient* client, int code)
{
    if (code >= 0)
        return kOK;
    kStrPrintf(client->lastReply, sizeof(client->lastReply), "error code %d\n", code);
    return kERROR;
}

kStatus Ftp_SftpIsError(FtpClient* client, unsigned long code)
{
    if (code < 1 || code >= kSftpErrorCount)
        return kOK;
    kStrPrintf(client->lastReply, sizeof(client->lastReply), "%s\n", libssh2_sftp_error[code]);
    return kERROR;
}

kStatus FtpSftp_Start(FtpClient* client, k32u port)
{
    client->libssh2_socket = kSocket_Handle(kTcpClient_Socket(client->commandChannel));
    client->libssh2_session = libssh2_session_init_ex(kNULL, kNULL, kNULL, kNULL);
    if (!client->libssh2_session)
        return kERROR;
    libssh2_session_set_blocking(client->libssh2_session, 1);
    libssh2_session_set_timeout(client->libssh2_session, kSessionTimeoutMs);

    kStatus status =
        Ftp_LibsshIsError(client, libssh2_session_handshake(client->libssh2_session, (int)client->libssh2_socket));
    if (kSuccess(status) && !HostKeyIsKnown(client, port))
        status = kERROR;
    return status;
}

kStatus FtpSftp_Login(FtpClient* client, const kChar* userName, const kChar* password)
{
    kStatus status = Ftp_LibsshIsError(
        client, libssh2_userauth_password_ex(client->libssh2_session, userName, (unsigned)kStrLength(userName),
                                             password, (unsigned)kStrLength(password), kNULL));
    if (!kSuccess(status))
        return status;

    client->sftp_session = libssh2_sftp_init(client->libssh2_session);
    if (!client->sftp_session)
    {
        kStrCopy(client->lastReply, sizeof(client->lastReply), "Failed libssh2_sftp_init\n");
        return kERROR;
    }
    RoBridgeLogNull("Ftp_Login success\r\n");
    return kOK;
}

kStatus FtpSftp_Ping(FtpClient* client)
{
    if (!client->sftp_session)
        return kERROR;
    LIBSSH2_SFTP_HANDLE* root =
        libssh2_sftp_open_ex(client->sftp_session, "/", 1, LIBSSH2_FXF_READ, 0700, LIBSSH2_SFTP_OPENDIR);
    if (!root)
        return SftpFailure(client);
    libssh2_sftp_close_handle(root);
    return kOK;
}

kStatus FtpSftp_WriteData(FtpClient* client, const void* data, kSize size, const kChar* remotePath, kBool suppressLog)
{
    if (!client->sftp_session)
        return kERROR;

    client->sftp_handle = libssh2_sftp_open_ex(client->sftp_session, remotePath, (unsigned)kStrLength(remotePath),
                                               kWriteCreateTruncate, 0777, LIBSSH2_SFTP_OPENFILE);
    if (!client->sftp_handle)
        return SftpFailure(client);
    client->uploadReachedFile = kTRUE;

    const char* next = static_cast<const char*>(data);
    kSize remaining = size;
    while (remaining > 0)
    {
        ssize_t written = libssh2_sftp_write(client->sftp_handle, next, std::min(remaining, kWriteChunk));
        if (written < 0)
        {
            kStatus status = SftpFailure(client);
            CloseHandle(client);
            return status;
        }
        next += written;
        remaining -= (kSize)written;
    }

    RoBridgeLogFtp(client, "File write complete, %s, %lld\n", remotePath, (long long)size);
    if (!suppressLog)
        RoBridgeLog("File write complete, %s, %lld\n", remotePath, (long long)size);

    // The upload counts only once the server has the bytes on disk and the file is closed. A server without
    // the fsync extension answers it as unsupported: its file is whole once closed, so the close decides.
    kStatus status = kOK;
    int synced = libssh2_sftp_fsync(client->sftp_handle);
    if (synced == LIBSSH2_ERROR_SFTP_PROTOCOL &&
        libssh2_sftp_last_error(client->sftp_session) == LIBSSH2_FX_OP_UNSUPPORTED)
        client->fsyncUnsupported = kTRUE;
    else
        status = Ftp_LibsshIsError(client, synced);
    if (kSuccess(status))
    {
        status = Ftp_LibsshIsError(client, libssh2_sftp_close_handle(client->sftp_handle));
        client->sftp_handle = kNULL;
    }
    CloseHandle(client);
    return kSuccess(status) ? kOK : kERROR;
}

kStatus FtpSftp_Delete(FtpClient* client, const kChar* remotePath)
{
    if (!client->sftp_session)
        return kERROR;
    int result = libssh2_sftp_unlink_ex(client->sftp_session, remotePath, (unsigned)kStrLength(remotePath));
    if (result == 0)
        return kOK;
    // A status from the server (no such file, refused) settles it; any other error is the session's.
    if (result == LIBSSH2_ERROR_SFTP_PROTOCOL)
    {
        SftpFailure(client);
        return kERROR_COMMAND;
    }
    return Ftp_LibsshIsError(client, result);
}

void FtpSftp_Close(FtpClient* client)
{
    CloseHandle(client);
    if (client->sftp_session)
        libssh2_sftp_shutdown(client->sftp_session);
    client->sftp_session = kNULL;
    if (client->libssh2_session)
        libssh2_session_disconnect_ex(client->libssh2_session, kDisconnectByApplication, "Normal shutdown", "");
    FtpSftp_Free(client);
}

void FtpSftp_Free(FtpClient* client)
{
    if (client->libssh2_session)
        libssh2_session_free(client->libssh2_session);
    client->libssh2_session = kNULL;
    client->sftp_session = kNULL;
    client->sftp_handle = kNULL;
}
