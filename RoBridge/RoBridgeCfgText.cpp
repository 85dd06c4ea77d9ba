// The configuration and dashboard texts, written with the JSON printer and read back key by key.
#include <RoBridge/RoBridgeCfgFiles.h>
#include <RoBridge/RoBridgeSecret.h>
#include <RoBridge/mjson.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
// Text pieces appended to one heap text; null until a piece could be allocated.
class JsonText
{
public:
    void Print(const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        mjson_vprintf(mjson_print_dynamic_buf, &text, format, &args);
        va_end(args);
    }

    // The key with the separator before it: "{" for the first key, "," for the others.
    void Key(const char* key)
    {
        Print("%s%Q:", first ? "{" : ",", key);
        first = false;
    }

    kChar* Close()
    {
        Print("}");
        return text;
    }

    char* text = nullptr;
    bool first = true;
};

void WriteNumber(JsonText* json, const char* key, k32s value)
{
    json->Key(key);
    json->Print("%d", (int)value);
}

// "%f" writes a non-finite value as "inf" or "nan", which is no JSON: the reader would then take every later
// key as missing. An infinity goes as the number that reads back as it, a NaN as null (left as it is).
void WriteReal(JsonText* json, const char* key, k64f value)
{
    json->Key(key);
    if (std::isnan(value))
        json->Print("null");
    else if (std::isinf(value))
        json->Print(value > 0 ? "1e999" : "-1e999");
    else
        json->Print("%f", value);
}

void WriteText(JsonText* json, const char* key, const kChar* value)
{
    json->Key(key);
    json->Print("%Q", value);
}

// A password is written only in its protected form; one that cannot be protected is written empty.
void WriteSecret(JsonText* json, const char* key, const kChar* value)
{
    kChar protectedText[RO_BRIDGE_SECRET_CAPACITY(sizeof(kText256))];
    if (value[0] == '\0' || !kSuccess(RoBridgeSecret_Protect(value, protectedText, sizeof(protectedText))))
        protectedText[0] = '\0';
    WriteText(json, key, protectedText);
}

int JsonLength(kSize length)
{
    return length > (kSize)INT_MAX ? INT_MAX : (int)length;
}

// The lookup path of a key; false when it does not fit.
bool KeyPath(const kChar* key, kChar (&path)[256])
{
    return kSuccess(kStrPrintf(path, sizeof(path), "$.%s", key));
}

// The key's number truncated to a 64-bit integer; false when it names no number or the number is
// outside that range (or NaN).
bool ReadInteger(const kChar* text, kSize length, const kChar* key, k64s* value)
{
    kChar path[256];
    double number = 0;
    if (!KeyPath(key, path) || !mjson_get_number(text, JsonLength(length), path, &number))
        return false;
    double truncated = std::trunc(number);
    if (!(truncated >= -9223372036854775808.0 && truncated < 9223372036854775808.0))
        return false;
    *value = (k64s)truncated;
    return true;
}

// The key's string when it has 1 to 255 characters after unescaping, else an empty text.
void ReadString(const kChar* text, kSize length, const kChar* key, kText256 value)
{
    kChar path[256];
    int size = KeyPath(key, path) ? mjson_get_string(text, JsonLength(length), path, value, sizeof(kText256)) : -1;
    if (size < 1)
        value[0] = '\0';
}

kBool StoreText(kChar* field, kSize capacity, const kChar* value)
{
    kText256 old;
    kStrCopy(old, sizeof(old), field);
    kStrCopy(field, capacity, value);
    return !kStrEquals(old, field);
}

// A password field: the protected form is opened, a clear text taken as it is; a text that does not
// open empties the field.
kBool UpdateSecret(const kChar* text, kSize length, const kChar* key, kChar* field, kSize capacity)
{
    kText256 value;
    kText256 clear;
    ReadString(text, length, key, value);
    if (!kSuccess(RoBridgeSecret_Unprotect(value, clear, sizeof(clear))))
        clear[0] = '\0';
    kBool changed = StoreText(field, capacity, clear);
    memset(clear, 0, sizeof(clear));
    memset(value, 0, sizeof(value));
    return changed;
}

#define RO_BRIDGE_WRITE_BOOL(KEY, FIELD) WriteNumber(&json, KEY, (k32s)cfg->FIELD);
#define RO_BRIDGE_WRITE_NUMBER(KEY, FIELD) WriteNumber(&json, KEY, (k32s)cfg->FIELD);
#define RO_BRIDGE_WRITE_REAL(KEY, FIELD) WriteReal(&json, KEY, cfg->FIELD);
#define RO_BRIDGE_WRITE_TEXT(KEY, FIELD) WriteText(&json, KEY, cfg->FIELD);
#define RO_BRIDGE_WRITE_SECRET(KEY, FIELD) WriteSecret(&json, KEY, cfg->FIELD);
#define RO_BRIDGE_WRITE_KEY(KEY, FIELD, KIND) RO_BRIDGE_WRITE_##KIND(KEY, FIELD)

// Numbers of enumeration fields are read as the unsigned 32-bit value of the same bits.
#define RO_BRIDGE_READ_BOOL(KEY, FIELD) RoBridge_UpdateFromStringifyBool(text, length, KEY, &cfg->FIELD)
#define RO_BRIDGE_READ_NUMBER(KEY, FIELD) \
    RoBridge_UpdateFromStringifyk32u(text, length, KEY, reinterpret_cast<k32u*>(&cfg->FIELD))
#define RO_BRIDGE_READ_REAL(KEY, FIELD) RoBridge_UpdateFromStringifyk64f(text, length, KEY, &cfg->FIELD)
#define RO_BRIDGE_READ_TEXT(KEY, FIELD) \
    RoBridge_UpdateFromStringifyString(text, length, KEY, cfg->FIELD, sizeof(cfg->FIELD))
#define RO_BRIDGE_READ_SECRET(KEY, FIELD) UpdateSecret(text, length, KEY, cfg->FIELD, sizeof(cfg->FIELD))
#define RO_BRIDGE_READ_KEY(KEY, FIELD, KIND) changed = RO_BRIDGE_READ_##KIND(KEY, FIELD) | changed;
} // namespace

kChar* RoBridge_StringifyConfigSetup(const RoBridgeCfg* cfg)
{
    JsonText json;
    RO_BRIDGE_SETUP_KEYS(RO_BRIDGE_WRITE_KEY)
    return json.Close();
}

kChar* RoBridge_StringifyConfigNetworking(const RoBridgeCfg* cfg)
{
    JsonText json;
    RO_BRIDGE_NETWORKING_KEYS(RO_BRIDGE_WRITE_KEY)
    return json.Close();
}

kChar* RoBridge_StringifyDashboard(const RoBridgeDashboard* dashboard)
{
    JsonText json;
    json.Key("RiViraVersion");
    json.Print("%s", "0.9");
    // Each field as a signed 32-bit number: the encoder value by its low 32 bits.
#define RO_BRIDGE_WRITE_DASHBOARD(FIELD) WriteNumber(&json, #FIELD, (k32s)(k32u)dashboard->FIELD);
    RO_BRIDGE_DASHBOARD_KEYS(RO_BRIDGE_WRITE_DASHBOARD)
#undef RO_BRIDGE_WRITE_DASHBOARD
    return json.Close();
}

kBool RoBridge_UpdateFromStringifyConfigSetup(const kChar* text, kSize length, RoBridgeCfg* cfg)
{
    kBool changed = kFALSE;
    RO_BRIDGE_SETUP_KEYS(RO_BRIDGE_READ_KEY)
    return changed;
}

kBool RoBridge_UpdateFromStringifyConfigNetworking(const kChar* text, kSize length, RoBridgeCfg* cfg)
{
    kBool changed = kFALSE;
    RO_BRIDGE_NETWORKING_KEYS(RO_BRIDGE_READ_KEY)
    return changed;
}

kBool RoBridge_UpdateFromStringifyBool(const kChar* text, kSize length, const kChar* key, kBool* field)
{
    k64s value = 0;
    if (!ReadInteger(text, length, key, &value))
        return kFALSE;
    kBool old = *field;
    *field = (kBool)(k32s)value;
    return *field != old;
}

kBool RoBridge_UpdateFromStringifyk32u(const kChar* text, kSize length, const kChar* key, k32u* field)
{
    k64s value = 0;
    if (!ReadInteger(text, length, key, &value))
        return kFALSE;
    k32u old = *field;
    *field = (k32u)value;
    return *field != old;
}

kBool RoBridge_UpdateFromStringifyk64f(const kChar* text, kSize length, const kChar* key, k64f* field)
{
    kChar path[256];
    double value = 0;
    if (!KeyPath(key, path) || !mjson_get_number(text, JsonLength(length), path, &value))
        return kFALSE;
    k64f old = *field;
    *field = value;
    return memcmp(&old, field, sizeof(old)) != 0;
}

kBool RoBridge_UpdateFromStringifyString(const kChar* text, kSize length, const kChar* key, kChar* field,
                                         kSize capacity)
{
    kText256 value;
    ReadString(text, length, key, value);
    return StoreText(field, capacity, value);
}
