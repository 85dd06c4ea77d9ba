/*
 * Steps the kit-tool classes share: an attribute text that must fit its field, and the "Parameters" child of
 * a kit measurement or feature with the accessors that reach its list.
 */
#ifndef RO_RER_TOOLS_RO_EXT_PARTS_H
#define RO_RER_TOOLS_RO_EXT_PARTS_H

#include <RoRer/Tools/RoExtParams.h>
#include <RoRer/Config/RoAccessors.h>

namespace RoExtParts
{
/* A required attribute that must fit the field (terminator included); the field keeps its text on failure. */
template <kSize N>
kStatus ReadAttrText(kXml xml, kXmlItem item, const kChar* name, kChar (&field)[N])
{
    kChar value[N];
    kCheck(kXml_AttrText(xml, item, name, value, N));
    return kStrCopy(field, N, value);
}

/* The child "Parameters" read into the list; a missing child is kERROR when required, else nothing read. */
inline kStatus ReadParameters(RoExtParams params, kXml xml, kXmlItem item, kBool required)
{
    kXmlItem element = kXml_Child(xml, item, "Parameters");

    if (!element)
        return required ? kERROR : kOK;
    return RoExtParams_Read(params, xml, element);
}

/* A new child "Parameters" written by the list. */
inline kStatus WriteParameters(RoExtParams params, kXml xml, kXmlItem item)
{
    kXmlItem element = kNULL;

    kCheck(kXml_AddItem(xml, item, "Parameters", &element));
    return RoExtParams_Write(params, xml, element);
}

/* The owner's parameter accessors: synchronised first, the owner held (RoModelHold.h); an owner let go
   gives 0 or null. */
template <class Record>
kSize ParameterCount(Record* owner, const RoExtParams& params)
{
    return RoAccess::Get(owner, params) ? RoExtParams_ParameterCount(params) : 0;
}

template <class Record>
RoExtParam ParameterAt(Record* owner, const RoExtParams& params, kSize index)
{
    return RoAccess::Get(owner, params) ? RoExtParams_ParameterAt(params, index) : kNULL;
}
} // namespace RoExtParts

#endif
