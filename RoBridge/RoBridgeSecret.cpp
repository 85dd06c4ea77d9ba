// Passwords at rest: AES-256-GCM under a key file of the settings folder, in a text form that fits a
// JSON string or an XML text.
#include <RoBridge/RoBridgeSecret.h>
#include <RoBridge/RoBridgeFileSave.h>
#include <RoBridge/RoBridgeUtils.h>
#include <Basis/Io/kPath.h>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace
{
// Seals a text with a fresh random nonce and opens it again only if the authentication tag
// matches. Protecting and unprotecting run in the same order: check arguments and sizes, load the
// key through a KeyHolder, work in a private buffer, and write the result to the caller's buffer
// last. The key is read anew for each use, not cached.
constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
constexpr size_t kPrefixLength = sizeof(RO_BRIDGE_SECRET_PREFIX) - 1;

using Key = std::array<unsigned char, kKeySize>;
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Takes only a file of exactly 32 bytes; for a missing, shorter or longer one the caller's key is
// left untouched.
bool ReadKey(const kChar* native, Key* key)
{
    std::ifstream file(native, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file || bytes.size() != kKeySize)
        return false;
    memcpy(key->data(), bytes.data(), kKeySize);
    return true;
}

// The key of the settings' key file, made when the file does not exist yet, in a folder made for it
// (owner only) on a fresh install. Two processes making it at once agree: only the first file is linked
// into place, and both read that one.
bool LoadKey(Key* key)
{
    RoBridgeSettings settings;
    RoBridgeSettings_Read(&settings);
    kText256 native;
    if (!kSuccess(xkPath_ToNative(settings.secretKeyFile, native, sizeof(native))))
        return false;
    if (ReadKey(native, key))
        return true;

    Key made;
    if (RAND_bytes(made.data(), (int)made.size()) != 1)
        return false;
    kStatus saved = RoBridge_MakeFolderOf(settings.secretKeyFile, 0700);
    if (kSuccess(saved))
        saved = RoBridge_SaveFile(settings.secretKeyFile, made.data(), made.size(), 0600, kFALSE);
    OPENSSL_cleanse(made.data(), made.size());
    // The key is read back instead of taken from made: when another process was first, its file is
    // the one in force, so "already exists" counts as success. A file of the wrong size still
    // fails here.
    return (kSuccess(saved) || saved == kERROR_ALREADY_EXISTS) && ReadKey(native, key);
}

class KeyHolder
{
public:
    KeyHolder() : loaded(LoadKey(&key)) {}
    ~KeyHolder() { OPENSSL_cleanse(key.data(), key.size()); }
    // Must stay declared before loaded: members are initialised in declaration order, and with the
    // two swapped, key{} would zero the key that LoadKey had just stored.
    Key key{};
    bool loaded;
};

// Accepts a null or zero-sized output, so the argument checks can use it too.
kStatus Fail(kChar* out, kSize capacity, kStatus status)
{
    if (out && capacity > 0)
        out[0] = '\0';
    return status;
}
} // namespace

kBool RoBridgeSecret_IsProtected(const kChar* text)
{
    return text && strncmp(text, RO_BRIDGE_SECRET_PREFIX, kPrefixLength) == 0;
}

kStatus RoBridgeSecret_Protect(const kChar* clear, kChar* out, kSize capacity)
{
    if (!clear || !out || capacity == 0)
        return Fail(out, capacity, kERROR_PARAMETER);
    size_t length = strlen(clear);
    // For 8 characters, 12 + 8 + 16 = 36 bytes make 12 base64 groups, or 48 characters; with
    // prefix and terminator 54 are needed.
    if (capacity < RO_BRIDGE_SECRET_CAPACITY(length))
        return Fail(out, capacity, kERROR_INCOMPLETE);

    KeyHolder holder;
    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!holder.loaded || !context)
        return Fail(out, capacity, kERROR);

    std::vector<unsigned char> sealed(kNonceSize + length + kTagSize);
    unsigned char* nonce = sealed.data();
    unsigned char* cipher = nonce + kNonceSize;
    int written = 0;
    // The tag exists only after the final step, so it is fetched last and put right behind the
    // cipher text, which in GCM is as long as the clear text.
    bool ok = RAND_bytes(nonce, (int)kNonceSize) == 1 &&
              EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, holder.key.data(), nonce) == 1 &&
              EVP_EncryptUpdate(context.get(), cipher, &written, (const unsigned char*)clear, (int)length) == 1 &&
              EVP_EncryptFinal_ex(context.get(), cipher + written, &written) == 1 &&
              EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, (int)kTagSize, cipher + length) == 1;
    if (!ok)
        return Fail(out, capacity, kERROR);

    memcpy(out, RO_BRIDGE_SECRET_PREFIX, kPrefixLength);
    EVP_EncodeBlock((unsigned char*)out + kPrefixLength, sealed.data(), (int)sealed.size());
    return kOK;
}

kStatus RoBridgeSecret_Unprotect(const kChar* text, kChar* clear, kSize capacity)
{
    if (!text || !clear || capacity == 0)
        return Fail(clear, capacity, kERROR_PARAMETER);
    if (!RoBridgeSecret_IsProtected(text))
        return kStrCopy(clear, capacity, text) == kOK ? kOK : Fail(clear, capacity, kERROR_INCOMPLETE);

    // Base64 of whole groups only; the padding characters are left out of the decoded length.
    const char* encoded = text + kPrefixLength;
    size_t encodedLength = strlen(encoded);
    if (encodedLength % 4 != 0)
        return Fail(clear, capacity, kERROR_FORMAT);
    std::vector<unsigned char> sealed(encodedLength / 4 * 3);
    int decoded = EVP_DecodeBlock(sealed.data(), (const unsigned char*)encoded, (int)encodedLength);
    // EVP_DecodeBlock counts padding as decoded bytes. For a 7-character password, 35 sealed bytes
    // became 48 characters; these decode to 36, one '=' is taken off, and 36 - 1 - 12 - 16 gives
    // 7.
    size_t padding = encodedLength == 0 ? 0 : (encoded[encodedLength - 1] == '=') + (encoded[encodedLength - 2] == '=');
    // Keeps the unsigned subtraction below from wrapping on a text too short for nonce and tag.
    if (decoded < 0 || (size_t)decoded < kNonceSize + kTagSize + padding)
        return Fail(clear, capacity, kERROR_FORMAT);
    size_t length = (size_t)decoded - padding - kNonceSize - kTagSize;
    if (length + 1 > capacity)
        return Fail(clear, capacity, kERROR_INCOMPLETE);

    KeyHolder holder;
    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!holder.loaded || !context)
        return Fail(clear, capacity, kERROR);

    unsigned char* nonce = sealed.data();
    unsigned char* cipher = nonce + kNonceSize;
    std::vector<unsigned char> plain(length + 1);
    int written = 0;
    bool ok = EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, holder.key.data(), nonce) == 1 &&
              EVP_DecryptUpdate(context.get(), plain.data(), &written, cipher, (int)length) == 1 &&
              EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, (int)kTagSize, cipher + length) == 1 &&
              EVP_DecryptFinal_ex(context.get(), plain.data() + written, &written) == 1;
    // A zero byte inside would cut the text short for a reader of the C string, so it counts as a
    // format error.
    bool terminated = memchr(plain.data(), '\0', length) == nullptr;
    // Decryption yields bytes before the tag is checked; they reach the caller only once the final
    // step has accepted it.
    if (ok && terminated)
    {
        memcpy(clear, plain.data(), length);
        clear[length] = '\0';
    }
    OPENSSL_cleanse(plain.data(), plain.size());
    return ok && terminated ? kOK : Fail(clear, capacity, kERROR_FORMAT);
}
