// Deleting the files of failed uploads, on the connection that failed or on the next one.
#include <RoBridge/FtpClientLeftovers.h>
#include <RoBridge/FtpClientServiceThread.h>

#include <algorithm>

namespace
{
// True when the delete is settled: the file is deleted, or the server's answer says it will not be.
bool Settled(FtpClientService* service, const std::string& name, bool quiet)
{
    FtpClient* client = &service->ftpClient;
    kStatus status = Ftp_Delete(client, name.c_str());
    if (status == kOK)
        FtpClientService_Log(service, quiet, "FTP Client deleted %s after its failed upload\r\n", name.c_str());
    else if (status == kERROR_COMMAND)
        FtpClientService_Log(service, quiet, "FTP Client did not delete %s after its failed upload, %s\r\n",
                             name.c_str(), client->lastReply);
    return status == kOK || status == kERROR_COMMAND || status == kERROR_PARAMETER;
}

void Keep(FtpClientService* service, const std::string& name)
{
    std::vector<std::string>& names = service->leftovers->names;
    if (names.size() >= FTP_CLIENT_LEFTOVERS_LIMIT)
    {
        FtpClientService_Log(service, kFALSE, "FTP Client gives up deleting %s\r\n", names.front().c_str());
        names.erase(names.begin());
    }
    names.push_back(name);
    FtpClientService_Log(service, kFALSE, "FTP Client deletes %s at the next connection\r\n", name.c_str());
}
} // namespace

void FtpClientLeftovers_UploadFailed(FtpClientService* service, const char* remoteFilename, bool quiet)
{
    FtpClientLeftovers* leftovers = service->leftovers;
    const std::string name = remoteFilename;
    if (!leftovers->connectionSilent && Settled(service, name, quiet))
        return;
    leftovers->connectionSilent = true;
    Keep(service, name);
}

void FtpClientLeftovers_UploadSucceeded(FtpClientService* service, const char* remoteFilename)
{
    std::vector<std::string>& names = service->leftovers->names;
    auto waiting = std::remove(names.begin(), names.end(), std::string(remoteFilename));
    if (waiting == names.end())
        return;
    names.erase(waiting, names.end());
    FtpClientService_Log(service, kFALSE, "FTP Client no longer deletes %s: uploaded again\r\n", remoteFilename);
}

void FtpClientLeftovers_Connected(FtpClientService* service, bool quiet)
{
    FtpClientLeftovers* leftovers = service->leftovers;
    std::vector<std::string> names;
    names.swap(leftovers->names);
    leftovers->connectionSilent = false;
    for (const std::string& name : names)
    {
        if (leftovers->connectionSilent || !Settled(service, name, quiet))
        {
            leftovers->connectionSilent = true;
            Keep(service, name);
        }
    }
}
