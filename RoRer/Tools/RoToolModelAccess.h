/*
 * Helpers the measurement and feature bases share: the typed child readers and writers their tables
 * use, the text getter and the name setter of the change protocol.
 */
#ifndef RO_RER_TOOLS_RO_TOOL_MODEL_ACCESS_H
#define RO_RER_TOOLS_RO_TOOL_MODEL_ACCESS_H

#include <RoRer/Config/RoAccessors.h>
#include <Basis/Data/kXml.h>

namespace RoToolModel
{
/* A required child read into a temporary and stored only when it reads. */
inline kStatus ReadChild(kXml xml, kXmlItem item, const kChar* name, kBool* field)
{
    kBool value = kFALSE;
    kCheck(kXml_ChildBool(xml, item, name, &value));
    *field = value;
    return kOK;
}

inline kStatus ReadChild(kXml xml, kXmlItem item, const kChar* name, k64s* field)
{
    k64s value = 0;
    kCheck(kXml_Child64s(xml, item, name, &value));
    *field = value;
    return kOK;
}

inline kStatus ReadChild(kXml xml, kXmlItem item, const kChar* name, k64f* field)
{
    k64f value = 0;
    kCheck(kXml_Child64f(xml, item, name, &value));
    *field = value;
    return kOK;
}

inline kStatus WriteChild(kXml xml, kXmlItem item, const kChar* name, kBool value)
{
    return kXml_SetChildBool(xml, item, name, value);
}

inline kStatus WriteChild(kXml xml, kXmlItem item, const kChar* name, k64s value)
{
    return kXml_SetChild64s(xml, item, name, value);
}

inline kStatus WriteChild(kXml xml, kXmlItem item, const kChar* name, k64f value)
{
    return kXml_SetChild64f(xml, item, name, value);
}

/* The attribute "id": -1 when it is missing or not a 32-bit number, never a failure. */
inline k32s ReadId(kXml xml, kXmlItem item)
{
    k32s id = -1;
    return kSuccess(kXml_Attr32s(xml, item, "id", &id)) ? id : -1;
}

/* A required text child that must fit the field (terminator included); the field keeps its text on failure. */
template <kSize N>
kStatus ReadText(kXml xml, kXmlItem item, const kChar* name, kChar (&field)[N])
{
    kChar value[N];
    kCheck(kXml_ChildText(xml, item, name, value, N));
    return kStrCopy(field, N, value);
}

/* A text getter: the field after a sync, "" once the object was let go. */
template <class Record, kSize N>
const kChar* GetText(Record* obj, const kChar (&field)[N])
{
    return RoAccess::Get<const kChar*>(obj, field, "");
}

/* A checked setter of a text field: a text that does not fit is refused with the copy's status, and one
   holding a control character XML forbids or bytes that are not UTF-8 with kERROR_PARAMETER (RoText.h),
   before the field or the modified flag changes. */
template <class Record, kSize N>
kStatus SetText(Record* obj, kChar (&field)[N], const kChar* text)
{
    kChar value[N];
    auto check = [&] {
        kCheck(RoText_Check(text));
        return kStrCopy(value, N, text);
    };
    return RoAccess::Change(obj, check, [&] { return kStrCopy(field, N, value); });
}
} // namespace RoToolModel

#endif
