/*
 * kXml: an XML document whose elements are kXmlItem handles (valid while the element and its document
 * live). Navigation sees elements only; text and comments are not children. Child names may be paths
 * whose parts are separated by "/" or "\" ("Trigger/Source"); each part takes the first element of
 * that name. A null item stands for the document itself in navigation.
 *
 * Typed values: integers in decimal, doubles and floats in their shortest form that reads back exactly,
 * booleans written "1"/"0" and read from any integer (non-zero is true) or "true"/"false". Readers leave
 * the output untouched on failure: kERROR_NOT_FOUND for a missing element or attribute, kERROR_FORMAT for
 * a text that is not a whole value of the type (surrounding spaces allowed), kERROR_INCOMPLETE for a text
 * that does not fit the caller's buffer (which then holds the cut, terminated text).
 * Loading never reads external entities.
 */
#ifndef BASIS_K_XML_H
#define BASIS_K_XML_H

#include <Basis/Basis.h>
#include <Basis/Data/kString.h>
#include <Basis/Io/kStream.h>

kBeginHeader()

typedef kObject kXml;
typedef kPointer kXmlItem;

extern kExportData(kType) xxkXml_type;

/* Documents. A null allocator means the application allocator. */
kExportFx(kStatus) kXml_Construct(kXml* xml, kAlloc allocator);
kExportFx(kStatus) kXml_LoadBytes(kXml* xml, const void* data, kSize size, kAlloc allocator);
kExportFx(kStatus) kXml_FromText(kXml* xml, const kChar* text, kAlloc allocator);
/* kERROR_NOT_FOUND when the file does not exist. */
kExportFx(kStatus) kXml_Load(kXml* xml, const kChar* fileName, kAlloc allocator);
/* Replaces the document's content by the text parsed. */
kExportFx(kStatus) kXml_FromString(kXml xml, kString text);
/* The document's text: a declaration, then the elements indented by two spaces. The buffer of
   SaveBytes comes from the allocator (size bytes plus a terminating zero) and belongs to the caller. */
kExportFx(kStatus) kXml_SaveBytes(kXml xml, void* data, kSize* size, kAlloc allocator);
kExportFx(kStatus) kXml_ToString(kXml xml, kString text);
kExportFx(kStatus) kXml_Write(kXml xml, kStream stream);
kExportFx(kStatus) kXml_Save(kXml xml, const kChar* fileName);

/* Elements. */
kExportFx(kXmlItem) kXml_Root(kXml xml);
/* Appends a new element; a null parent makes the root (kERROR_ALREADY_EXISTS when there is one). */
kExportFx(kStatus) kXml_AddItem(kXml xml, kXmlItem parent, const kChar* name, kXmlItem* item);
kExportFx(kStatus) kXml_DeleteItem(kXml xml, kXmlItem item);
/* Removes the element's attributes and content, keeping its name. */
kExportFx(kStatus) kXml_ClearItem(kXml xml, kXmlItem item);
/* A deep copy of an element of another (or the same) document under parent, before `before` (null:
   last); copy (may be null) receives it. A null parent makes the copy the root. */
kExportFx(kStatus) kXml_CopyItem(kXml xml, kXmlItem parent, kXmlItem before, kXml sourceXml, kXmlItem sourceItem,
                                 kXmlItem* copy);
/* Makes the element a copy of the source element: its name, attributes and content. */
kExportFx(kStatus) kXml_OverwriteItem(kXml xml, kXmlItem item, kXml sourceXml, kXmlItem sourceItem);
kExportFx(const kChar*) kXml_ItemName(kXml xml, kXmlItem item);
kExportFx(kStatus) kXml_SetItemName(kXml xml, kXmlItem item, const kChar* name);
kExportFx(kXmlItem) kXml_Parent(kXml xml, kXmlItem item);

/* Navigation (elements only). */
kExportFx(kXmlItem) kXml_Child(kXml xml, kXmlItem item, const kChar* path);
kExportFx(kBool) kXml_ChildExists(kXml xml, kXmlItem item, const kChar* path);
/* Child by path; from a null parent the path starts with the root's name. kERROR_NOT_FOUND when absent. */
kExportFx(kStatus) kXml_FindChild(kXml xml, kXmlItem parent, const kChar* path, kXmlItem* item);
/* Index access costs a step or two from the index asked last (or the count) to the next, in each element, so
   `for (i < count) ...At(i)` loops over children or attributes are linear. */
kExportFx(kSize) kXml_ChildCount(kXml xml, kXmlItem item);
kExportFx(kXmlItem) kXml_ChildAt(kXml xml, kXmlItem item, kSize index);
kExportFx(kXmlItem) kXml_FirstChild(kXml xml, kXmlItem item);
kExportFx(kXmlItem) kXml_NextSibling(kXml xml, kXmlItem item);

/* Texts of elements, child elements and attributes. Child writers create the elements of the path
   that are missing and reuse those present. */
kExportFx(kStatus) kXml_ItemText(kXml xml, kXmlItem item, kChar* text, kSize capacity);
kExportFx(kStatus) kXml_ItemString(kXml xml, kXmlItem item, kString text);
kExportFx(kStatus) kXml_SetItemText(kXml xml, kXmlItem item, const kChar* text);
kExportFx(kStatus) kXml_ChildText(kXml xml, kXmlItem item, const kChar* path, kChar* text, kSize capacity);
kExportFx(kStatus) kXml_ChildString(kXml xml, kXmlItem item, const kChar* path, kString text);
kExportFx(kStatus) kXml_SetChildText(kXml xml, kXmlItem item, const kChar* path, const kChar* text);
kExportFx(kStatus) kXml_AttrText(kXml xml, kXmlItem item, const kChar* name, kChar* text, kSize capacity);
kExportFx(kStatus) kXml_AttrString(kXml xml, kXmlItem item, const kChar* name, kString text);
/* Adds the attribute at the end, or replaces the value of the one present in its place. */
kExportFx(kStatus) kXml_SetAttrText(kXml xml, kXmlItem item, const kChar* name, const kChar* text);

/* Attributes, in document order. A name looked up is the first attribute of that name. */
kExportFx(kBool) kXml_AttrExists(kXml xml, kXmlItem item, const kChar* name);
kExportFx(kSize) kXml_AttrCount(kXml xml, kXmlItem item);
/* Null past the count. */
kExportFx(const kChar*) kXml_AttrNameAt(kXml xml, kXmlItem item, kSize index);
/* The value of the attribute at the index, as kXml_AttrText and kXml_AttrString give it; kERROR_NOT_FOUND
   past the count. A loop over the attributes reads each value so without a lookup by name. */
kExportFx(kStatus) kXml_AttrTextAt(kXml xml, kXmlItem item, kSize index, kChar* text, kSize capacity);
kExportFx(kStatus) kXml_AttrStringAt(kXml xml, kXmlItem item, kSize index, kString text);
kExportFx(kStatus) kXml_DeleteAttr(kXml xml, kXmlItem item, const kChar* name);

/* X(NAME, TYPE): the typed values; each gives kXml_Item<NAME>, kXml_Child<NAME>, kXml_Attr<NAME> and
   their writers kXml_SetItem<NAME>, kXml_SetChild<NAME>, kXml_SetAttr<NAME>. */
#define kXML_NUMBER_TYPES(X)                                                                      \
    X(16s, k16s)                                                                                  \
    X(16u, k16u)                                                                                  \
    X(32s, k32s)                                                                                  \
    X(32u, k32u)                                                                                  \
    X(64s, k64s)                                                                                  \
    X(64u, k64u)                                                                                  \
    X(32f, k32f)                                                                                  \
    X(64f, k64f)                                                                                  \
    X(Size, kSize)
#define kXML_VALUE_TYPES(X) kXML_NUMBER_TYPES(X) X(Bool, kBool)

#define xkXML_DECLARE_VALUE_FX(NAME, TYPE)                                                        \
    kExportFx(kStatus) kXml_Item##NAME(kXml xml, kXmlItem item, TYPE* value);                     \
    kExportFx(kStatus) kXml_Child##NAME(kXml xml, kXmlItem item, const kChar* path, TYPE* value); \
    kExportFx(kStatus) kXml_Attr##NAME(kXml xml, kXmlItem item, const kChar* name, TYPE* value);  \
    kExportFx(kStatus) kXml_SetItem##NAME(kXml xml, kXmlItem item, TYPE value);                   \
    kExportFx(kStatus) kXml_SetChild##NAME(kXml xml, kXmlItem item, const kChar* path, TYPE value); \
    kExportFx(kStatus) kXml_SetAttr##NAME(kXml xml, kXmlItem item, const kChar* name, TYPE value);

kXML_VALUE_TYPES(xkXML_DECLARE_VALUE_FX)
#undef xkXML_DECLARE_VALUE_FX

kEndHeader()

#endif
