// The SFTP half of the transfer client.
#include <RoBridge/FtpClientSftp.h>

kStatus FtpSftp_Start(FtpClient*, k32u)
{
    return kERROR_UNIMPLEMENTED;
}

kStatus FtpSftp_Login(FtpClient*, const kChar*, const kChar*)
{
    return kERROR_UNIMPLEMENTED;
}

kStatus FtpSftp_Ping(FtpClient*)
{
    return kERROR_UNIMPLEMENTED;
}

kStatus FtpSftp_WriteData(FtpClient*, const void*, kSize, const kChar*, kBool)
{
    return kERROR_UNIMPLEMENTED;
}

void FtpSftp_Close(FtpClient*)
{
}

void FtpSftp_Free(FtpClient*)
{
}
