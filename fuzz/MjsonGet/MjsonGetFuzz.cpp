// Reads any bytes as a JSON text: the getters stay within the text's length (the input is copied into
// a buffer of exactly that size), a string read always fits its buffer with its terminator, and the
// networking reader leaves every text field terminated within its capacity.
#include <RoBridge/RoBridgeCfgFiles.h>
#include <RoBridge/mjson.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> text(data, data + size);
    const char* s = text.data();
    int len = (int)size;

    for (const char* path : {"$", "$.a", "$.networkIp0", "$.networkType0"})
    {
        const char* token = nullptr;
        int tokenLength = 0;
        if (mjson_find(s, len, path, &token, &tokenLength) != MJSON_TOK_INVALID &&
            (token < s || tokenLength < 0 || token + tokenLength > s + len))
            abort();

        double number = 0;
        mjson_get_number(s, len, path, &number);

        char buffer[8];
        int read = mjson_get_string(s, len, path, buffer, sizeof(buffer));
        if (read >= (int)sizeof(buffer) || (read >= 0 && buffer[read] != '\0'))
            abort();
    }

    RoBridgeCfg cfg{};
    RoBridge_UpdateFromStringifyConfigNetworking(s, size, &cfg);
    for (const RoBridgeNetworking& network : cfg.networking)
        if (!memchr(network.networkIp, '\0', sizeof(network.networkIp)) ||
            !memchr(network.networkSubnet, '\0', sizeof(network.networkSubnet)))
            abort();
    return 0;
}
