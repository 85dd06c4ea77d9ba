/*
 * Passwords at rest: the protected form "enc1:" + base64 of nonce (12 bytes), AES-256-GCM cipher text
 * and tag (16 bytes), under a 32-byte key kept in the settings' key file (`secretKeyFile`, created
 * with mode 0600 on first use). This keeps stored configurations from being read casually; it does
 * not stand against a reader of the key file.
 */
#ifndef RO_BRIDGE_SECRET_H
#define RO_BRIDGE_SECRET_H

#include <Basis/Basis.h>

#define RO_BRIDGE_SECRET_PREFIX "enc1:"
/* Capacity, terminator included, of the protected form of a text of n characters. */
#define RO_BRIDGE_SECRET_CAPACITY(n) (5 + 4 * ((12 + (n) + 16 + 2) / 3) + 1)

/* 1 when the text carries the protected form's prefix. */
kBool RoBridgeSecret_IsProtected(const kChar* text);

/* The protected form of a clear text; each call uses a new nonce. kERROR_INCOMPLETE when it does not
   fit the capacity, kERROR when the key cannot be read or made; on failure the output is empty. */
kStatus RoBridgeSecret_Protect(const kChar* clear, kChar* out, kSize capacity);

/* The clear text of a protected text; a text without the prefix is clear already and copied.
   kERROR_FORMAT for a protected text that does not decrypt (wrong key, altered), kERROR_INCOMPLETE when
   the clear text does not fit, kERROR without a key; on failure the output is empty. */
kStatus RoBridgeSecret_Unprotect(const kChar* text, kChar* clear, kSize capacity);

#endif
