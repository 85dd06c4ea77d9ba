// SDK and protocol versions, and the release of SDK objects.
#include <RoRer/RoRer.h>

namespace
{
const kChar protocolVersionText[] = "101.21.0.0";
}

kVersion RoRer_Version(void)
{
    return kVersion_Create(6, 3, 10, 10);
}

kVersion RoRer_ProtocolVersion(void)
{
    kVersion version = 0;

    return kSuccess(kVersion_Parse(&version, protocolVersionText)) ? version : 0;
}

kStatus RoDestroy(kObject object)
{
    return kObject_Destroy(object);
}
