/*
 * The element a configuration object read last, as its class record keeps it: the document (`xml`), the
 * element (`xmlItem`) and the sensor's document count at the read (`xmlCount`). The document belongs to the
 * sensor; the object only borrows it.
 *
 * The sensor frees its kept document when it reads a new one and re-reads only the objects whose element
 * the new document has. The others keep a pointer into freed memory: the count tells them apart. An element
 * is current only while the sensor's count still equals the one stored with it; a stale element is never
 * looked at again, so a write merges nothing from it, as it would before any read.
 */
#ifndef RO_RER_CONFIG_RO_REMEMBERED_H
#define RO_RER_CONFIG_RO_REMEMBERED_H

#include <RoRer/RoSensorConfig.h>
#include <Basis/Data/kXml.h>

kBeginHeader()

typedef struct RoRemembered
{
    kXml xml;
    kXmlItem xmlItem;
    k64u xmlCount;
} RoRemembered;

/* Remembers the element read, with the sensor's present document count. */
void RoRemembered_Set(RoRemembered* remembered, RoSensor sensor, kXml xml, kXmlItem item);
/* Forgets the element: nothing is merged from it until the next read. */
void RoRemembered_Clear(RoRemembered* remembered);
/* The remembered element while it is current, else null. */
kXmlItem RoRemembered_Item(const RoRemembered* remembered, RoSensor sensor);
/* The remembered element's child of that name (a "/" path) while the element is current, else null. */
kXmlItem RoRemembered_Child(const RoRemembered* remembered, RoSensor sensor, const kChar* name);
/* kOK while there is a current element, else kERROR_STATE: for writers that refuse to write what was
   never read (or was read from a document the sensor has since freed). */
kStatus RoRemembered_RequireCurrent(const RoRemembered* remembered, RoSensor sensor);
/* RoUtils_XmlMerge from the remembered element into item of xml; kOK with nothing merged when there is no
   current element. */
kStatus RoRemembered_Merge(const RoRemembered* remembered, RoSensor sensor, kXml xml, kXmlItem item);
/* The same for the remembered element's child of that name, merged into dstItem. */
kStatus RoRemembered_MergeChild(const RoRemembered* remembered, RoSensor sensor, const kChar* name, kXml xml,
                                kXmlItem dstItem);

kEndHeader()

#endif
