/* The texts the SDK's setters take into the sensor's configuration. */
#ifndef RO_RER_RO_TEXT_H
#define RO_RER_RO_TEXT_H

#include <RoRer/RoDef.h>

/* The number of bytes (1 to 4) of the well-formed UTF-8 sequence that starts at `at`, or 0 for bytes that are none:
   a continuation byte first, a sequence cut short (by the terminator too), an overlong form, a surrogate
   (U+D800-U+DFFF) or a value above U+10FFFF. */
inline kSize RoText_Utf8Length(const unsigned char* at)
{
    const unsigned char lead = at[0];
    kSize length = 0;
    unsigned char secondMin = 0x80, secondMax = 0xBF;

    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        secondMin = lead == 0xE0 ? 0xA0 : 0x80;
        secondMax = lead == 0xED ? 0x9F : 0xBF;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        secondMin = lead == 0xF0 ? 0x90 : 0x80;
        secondMax = lead == 0xF4 ? 0x8F : 0xBF;
    }
    else
        return 0;

    if (at[1] < secondMin || at[1] > secondMax)
        return 0;
    for (kSize i = 2; i < length; ++i)
    {
        if (at[i] < 0x80 || at[i] > 0xBF)
            return 0;
    }
    return length;
}

/* kOK for a text XML 1.0 can hold (a null text counts as empty), kERROR_PARAMETER for one holding a control
   character XML 1.0 forbids (U+0001-U+0008, U+000B, U+000C, U+000E-U+001F), U+FFFE or U+FFFF, or bytes that are
   not UTF-8. The platform writes such a character as a character reference (&#27;) or as it is, which conforming
   readers refuse, and writes a document's bytes as they are under a UTF-8 declaration: either would make the whole
   configuration unreadable to them. Tab, line feed and carriage return are allowed (they read back). Texts read from the sensor's document
   are not checked: they are written back as they came. */
inline kStatus RoText_Check(const kChar* text)
{
    for (const unsigned char* at = (const unsigned char*)text; at && *at;)
    {
        const unsigned char c = *at;
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return kERROR_PARAMETER;

        const kSize length = RoText_Utf8Length(at);
        if (length == 0 || (length == 3 && c == 0xEF && at[1] == 0xBF && at[2] >= 0xBE))
            return kERROR_PARAMETER;
        at += length;
    }
    return kOK;
}

#endif
