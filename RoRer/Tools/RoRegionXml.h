// The XML steps the region elements share: an owned element read from, or written into, a named child.
#ifndef RO_RER_TOOLS_RO_REGION_XML_H
#define RO_RER_TOOLS_RO_REGION_XML_H

#include <Basis/Basis.h>

typedef kStatus (*RoRegionXmlFx)(kObject object, kXml xml, kXmlItem item);

/* Reads child's content from the child element `name` of item; a missing element is kERROR. */
inline kStatus RoRegionXml_ReadChild(kObject child, RoRegionXmlFx read, kXml xml, kXmlItem item, const kChar* name)
{
    kXmlItem element = kXml_Child(xml, item, name);

    if (!element)
        return kERROR;
    return read(child, xml, element);
}

/* Adds a new child element `name` to item and writes child's content into it. */
inline kStatus RoRegionXml_WriteChild(kObject child, RoRegionXmlFx write, kXml xml, kXmlItem item,
                                      const kChar* name)
{
    kXmlItem element = kNULL;

    kCheck(kXml_AddItem(xml, item, name, &element));
    return write(child, xml, element);
}

#endif
