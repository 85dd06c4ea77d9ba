// Any text through the platform's text parsers that read configuration values: numbers (k32s, k32u, k64f), IP
// addresses and versions. A refused text leaves the value unchanged; a value read, written back by the
// platform's formatter (or in the form the parser reads), reads back the same.
#include <Basis/Basis.h>
#include <Basis/Io/kNetwork.h>
#include <Basis/Utils/kParse.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// Gives the same text to each parser in turn and aborts when a value does not survive being
// written and read again. The number and address checks go through Parsed, which also sees to it
// that a refusal left the value alone; the version check calls its parser directly. A refused text
// is a normal outcome, and the next check still runs.
void Require(bool condition, const char* what)
{
    if (!condition)
    {
        fprintf(stderr, "kTextParse: %s\n", what);
        abort();
    }
}

// Fills the value with 0x5a bytes before parsing, so that a parser which refuses the text after
// storing part of a result is caught by the byte comparison. T must be a type that can be compared
// and filled as raw bytes.
template <typename T, typename Parse>
bool Parsed(Parse parse, const char* text, T* value, const char* what)
{
    T unchanged;
    memset(&unchanged, 0x5a, sizeof(unchanged));
    *value = unchanged;
    if (kSuccess(parse(value, text)))
        return true;
    Require(memcmp(value, &unchanged, sizeof(unchanged)) == 0, what);
    return false;
}

void CheckIntegers(const char* text)
{
    k32s signedValue;
    if (Parsed(k32s_Parse, text, &signedValue, "a refused k32s changed the value"))
    {
        // The longest k32s, -2147483648, takes 11 characters and a terminator.
        kChar written[16];
        k32s again = 0;
        Require(k32s_Format(signedValue, written, sizeof(written)) == kOK && k32s_Parse(&again, written) == kOK &&
                    again == signedValue,
                "a k32s written back reads another");
    }
    k32u unsignedValue;
    if (Parsed(k32u_Parse, text, &unsignedValue, "a refused k32u changed the value"))
    {
        const std::string written = std::to_string(unsignedValue);
        k32u again = 0;
        Require(k32u_Parse(&again, written.c_str()) == kOK && again == unsignedValue, "a k32u written back reads another");
    }
}

void CheckReal(const char* text)
{
    k64f value;
    if (!Parsed(k64f_Parse, text, &value, "a refused k64f changed the value"))
        return;
    kChar written[64];
    k64f again = 0;
    // 17 significant digits bring any finite double back exactly; with 15, 0.30000000000000004
    // would return as 0.3.
    Require(xkStrFormat64f(value, written, sizeof(written), 17, kFALSE) == kOK && k64f_Parse(&again, written) == kOK,
            "a k64f written back does not read");
    // Text does not carry the payload bits of a NaN, so just its kind and sign are compared. Other
    // values are compared by bytes, which tells -0.0 from 0.0 where == would not.
    Require(std::isnan(value) ? std::isnan(again) && std::signbit(again) == std::signbit(value)
                              : memcmp(&again, &value, sizeof(value)) == 0,
            "a k64f written back reads another");
}

void CheckAddress(const char* text)
{
    kIpAddress address;
    if (!Parsed(kIpAddress_Parse, text, &address, "a refused address changed the address"))
        return;
    kChar written[64];
    kIpAddress again;
    Require(kIpAddress_Format(address, written, sizeof(written)) == kOK && kIpAddress_Parse(&again, written) == kOK &&
                kIpAddress_Equals(again, address),
            "an address written back reads another");
}

void CheckVersion(const char* text)
{
    kVersion version = 0;
    if (!kSuccess(kVersion_Parse(&version, text)))
        return;
    kChar written[32];
    snprintf(written, sizeof(written), "%u.%u.%u.%u", version >> 24, (version >> 16) & 0xff, (version >> 8) & 0xff,
             version & 0xff);
    kVersion again = 0;
    Require(kVersion_Parse(&again, written) == kOK && again == version, "a version written back reads another");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The copy supplies the terminator that the fuzz bytes lack. The parsers take a C string, so a
    // zero byte inside the input ends the text there.
    const std::string text((const char*)data, size);
    CheckIntegers(text.c_str());
    CheckReal(text.c_str());
    CheckAddress(text.c_str());
    CheckVersion(text.c_str());
    return 0;
}
