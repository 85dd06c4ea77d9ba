/* The texts the SDK's setters take into the sensor's configuration. */
#ifndef RO_RER_RO_TEXT_H
#define RO_RER_RO_TEXT_H

#include <RoRer/RoDef.h>

/* kOK for a text XML 1.0 can hold (a null text counts as empty), kERROR_PARAMETER for one holding a control
   character XML 1.0 forbids (U+0001-U+0008, U+000B, U+000C, U+000E-U+001F). The platform writes such a
   character as a character reference (&#27;), which conforming readers refuse: one of them would make the
   whole configuration unreadable to them. Tab, line feed and carriage return are allowed (they read back). */
inline kStatus RoText_Check(const kChar* text)
{
    for (const kChar* at = text; at && *at; ++at)
    {
        const unsigned char c = (unsigned char)*at;
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return kERROR_PARAMETER;
    }
    return kOK;
}

#endif
