/*
 * The text of an element or of one of its attributes, handed to the caller's code as the document holds it. Most
 * texts a reader parses (option lists, selections, ids) are short: they are read into a buffer on the stack, and
 * only a longer one into a string, so that reading one costs no allocation.
 */
#ifndef RO_RER_CONFIG_RO_XML_TEXT_H
#define RO_RER_CONFIG_RO_XML_TEXT_H

#include <Basis/Data/kString.h>
#include <Basis/Data/kXml.h>

#include <cstring>

/* Calls use(text, length) with the text of item's attribute attr (of item's own text for a null attr); a longer
   text than the stack holds is read into a string of the allocator. Returns the reader's failure (use is then not
   called) or use's status. */
template <class UseFx>
kStatus RoXmlText_Use(kXml xml, kXmlItem item, const kChar* attr, kAlloc allocator, UseFx use)
{
    kChar buffer[256];
    kStatus status = attr ? kXml_AttrText(xml, item, attr, buffer, sizeof(buffer))
                          : kXml_ItemText(xml, item, buffer, sizeof(buffer));
    if (status != kERROR_INCOMPLETE)
        return kSuccess(status) ? use((const kChar*)buffer, (kSize)std::strlen(buffer)) : status;

    kString text = kNULL;
    status = kString_Construct(&text, kNULL, allocator);
    if (kSuccess(status))
        status = attr ? kXml_AttrString(xml, item, attr, text) : kXml_ItemString(xml, item, text);
    if (kSuccess(status))
        status = use(kString_Chars(text), kString_Length(text));
    kObject_Destroy(text);
    return status;
}

#endif
