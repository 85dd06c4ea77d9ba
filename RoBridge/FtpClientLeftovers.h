/*
 * Files that failed uploads leave on the server. An upload that fails part-way (full disk, cut
 * connection) may leave a cut or empty file under its final name, which whoever reads the server's
 * folder would take for a whole one. The upload service deletes it (FTP DELE, SFTP remove): on the same
 * connection when the server still answers, else on the next connection right after its login, before
 * any upload. Only a file the failed upload may have written is deleted, and a later successful upload
 * of the same name takes it off the names waiting. Used by the upload service's thread only.
 */
#ifndef RO_BRIDGE_FTP_CLIENT_LEFTOVERS_H
#define RO_BRIDGE_FTP_CLIENT_LEFTOVERS_H

#include <string>
#include <vector>

struct FtpClientService;

/* Names kept for the next connection at most; past it the oldest is given up (and logged). */
#define FTP_CLIENT_LEFTOVERS_LIMIT 1000

typedef struct FtpClientLeftovers
{
    std::vector<std::string> names; /* remote names to delete at the next connection, oldest first */
    bool connectionSilent = false;  /* a delete on this connection was not settled: later ones wait too */
} FtpClientLeftovers;

/* After a failed upload of the remote file: deletes it now, or keeps it for the next connection when
   this one does not settle it. quiet keeps the bridge log to the failures. */
void FtpClientLeftovers_UploadFailed(FtpClientService* service, const char* remoteFilename, bool quiet);
/* After a successful upload of the remote file: the whole file now under that name is not deleted. */
void FtpClientLeftovers_UploadSucceeded(FtpClientService* service, const char* remoteFilename);
/* After a login: deletes what earlier connections left; what this one does not settle waits again. */
void FtpClientLeftovers_Connected(FtpClientService* service, bool quiet);

#endif
