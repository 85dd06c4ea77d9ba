/*
 * Configuration XML helpers: a configuration element (value with limits and the sensor's own value)
 * as one child item, readers that store a default when a child or attribute is absent, a reader that
 * hands an optional child to a class reader, and the merge that lets a configuration writer keep what
 * the SDK does not model.
 *
 * XML form of a configuration element: a child whose text is `value`, with attributes "min" and "max",
 * and "value" holding `systemValue` only when that is set. The unset system value is the lowest finite
 * double for RoElement64f and 0xFFFFFFFF for RoElement32u. `enabled` is neither read nor written.
 *
 * Every platform status is passed up unchanged, and what was done before a failure stays done. Nothing
 * here keeps state or locks.
 */
#ifndef RO_RER_RO_CONFIG_H
#define RO_RER_RO_CONFIG_H

#include <RoRer/RoDef.h>
#include <Basis/Data/kXml.h>

#include <float.h>

kBeginHeader()

/* A class reader: reads object from item of xml. */
typedef kStatus (*RoReadFunction)(kObject object, kXml xml, kXmlItem item);

/* The system value a configuration element holds when the sensor gave none. */
#define RO_ELEMENT_64F_UNSET (-DBL_MAX)
#define RO_ELEMENT_32U_UNSET ((k32u)0xFFFFFFFF)

/* Adds the element as a new child of item, named elementName. */
kStatus RoConfig_WriteRangeElement64f(kXml xml, kXmlItem item, const kChar* elementName, RoElement64f element);
kStatus RoConfig_WriteRangeElement32u(kXml xml, kXmlItem item, const kChar* elementName, RoElement32u element);

/* Reads value, min and max from the child named elementName (the first failure is returned at once,
   fields read before it keep their new values), then systemValue from its attribute "value". When the
   attribute or the whole child is missing the system value becomes unset; a missing child is kOK. */
kStatus RoConfig_ReadRangeElement64f(kXml xml, kXmlItem item, const kChar* elementName, RoElement64f* element);
kStatus RoConfig_ReadRangeElement32u(kXml xml, kXmlItem item, const kChar* elementName, RoElement32u* element);

/* As above when the child exists; otherwise kOK with the whole element, system value included, kept. */
kStatus RoConfig_ReadRangeElement64fOptional(kXml xml, kXmlItem item, const kChar* elementName,
                                             RoElement64f* element);
kStatus RoConfig_ReadRangeElement32uOptional(kXml xml, kXmlItem item, const kChar* elementName,
                                             RoElement32u* element);

/* The text of the child named name read as the type, or defaultVal when there is no such child. A
   child whose text does not read gives the reader's failure, and value is then not written. */
kStatus RoConfig_Read16sOptional(kXml xml, kXmlItem item, const kChar* name, k16s defaultVal, k16s* value);
kStatus RoConfig_Read16uOptional(kXml xml, kXmlItem item, const kChar* name, k16u defaultVal, k16u* value);
kStatus RoConfig_Read32sOptional(kXml xml, kXmlItem item, const kChar* name, k32s defaultVal, k32s* value);
kStatus RoConfig_Read32uOptional(kXml xml, kXmlItem item, const kChar* name, k32u defaultVal, k32u* value);
kStatus RoConfig_Read32fOptional(kXml xml, kXmlItem item, const kChar* name, k32f defaultVal, k32f* value);
kStatus RoConfig_Read64sOptional(kXml xml, kXmlItem item, const kChar* name, k64s defaultVal, k64s* value);
kStatus RoConfig_Read64uOptional(kXml xml, kXmlItem item, const kChar* name, k64u defaultVal, k64u* value);
kStatus RoConfig_Read64fOptional(kXml xml, kXmlItem item, const kChar* name, k64f defaultVal, k64f* value);
kStatus RoConfig_ReadSizeOptional(kXml xml, kXmlItem item, const kChar* name, kSize defaultVal, kSize* value);
kStatus RoConfig_ReadBoolOptional(kXml xml, kXmlItem item, const kChar* name, kBool defaultVal, kBool* value);
/* The child's text, or the default text, into the string. */
kStatus RoConfig_ReadStringOptional(kXml xml, kXmlItem item, const kChar* name, const kChar* defaultVal,
                                    kString value);
/* The attribute name of item itself read as a boolean, or defaultVal when item has no such attribute. */
kStatus RoConfig_ReadAttrBoolOptional(kXml xml, kXmlItem item, const kChar* name, kBool defaultVal,
                                      kBool* value);

/* Runs func(object, xml, child) on the child named name and returns its status; kOK when there is no
   such child (func is not called). */
kStatus RoConfig_ReadChildOptional(kXml xml, kXmlItem item, const kChar* name, kObject object, RoReadFunction func);

/* Copies into dstItem what it lacks of srcItem, one level deep: every attribute of srcItem that dstItem
   has no attribute of that name for (values of any length, unchanged), then, in order, a whole copy of
   every child of srcItem whose name no child of dstItem had before the merge (repeated names all
   copied: a copy made here does not count). What dstItem has keeps its value and content. kOK with nothing done when srcXml, srcItem or dstItem is null. */
kStatus RoUtils_XmlMerge(kXml srcXml, kXmlItem srcItem, kXml dstXml, kXmlItem dstItem);

kEndHeader()

#endif
