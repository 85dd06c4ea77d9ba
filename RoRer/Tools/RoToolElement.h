/*
 * What the tools' region and feature-selection elements share: the functions every class declares, its
 * registration, construction and row-table read and write, the fields every record begins with, and the
 * owned element read from or written into a named child.
 */
#ifndef RO_RER_TOOLS_RO_TOOL_ELEMENT_H
#define RO_RER_TOOLS_RO_TOOL_ELEMENT_H

#include <RoRer/Config/RoAccessors.h>
#include <Basis/Data/kXml.h>

/* Construction, initialisation, release, read and write of an element class. */
#define RO_TOOL_ELEMENT_DECLARE(CLASS)                                                                           \
    kStatus CLASS##_Construct(CLASS* object, kObject sensor, kAlloc allocator);                                  \
    kStatus CLASS##_Init(CLASS object, kType type, kObject sensor, kAlloc alloc);                                \
    kStatus CLASS##_VRelease(CLASS object);                                                                      \
    kStatus CLASS##_Read(CLASS object, kXml xml, kXmlItem item);                                                 \
    kStatus CLASS##_Write(CLASS object, kXml xml, kXmlItem item);

#ifdef __cplusplus
#include <RoRer/Config/RoConfigRows.h>

/* The class's type handle, its registration (with CLASS_VRelease in slot 0, or with the base release only
   for a class that owns nothing) and its constructor. */
#define RO_TOOL_ELEMENT_DEFINE(CLASS, OWNS)                                                                      \
    kType xx##CLASS##_type = kNULL;                                                                              \
    kStatus xx##CLASS##_Register(kAssembly assembly, const kChar* name)                                          \
    {                                                                                                            \
        const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)CLASS##_VRelease, "VRelease"}};                \
        return xRoClass_Register(assembly, &xx##CLASS##_type, name, xx##CLASS##_Base(), xx##CLASS##_BaseName(),  \
                                 sizeof(CLASS##Class), kNULL, 0, methods, (OWNS) ? kCountOf(methods) : 0);       \
    }                                                                                                            \
    kStatus CLASS##_Construct(CLASS* object, kObject sensor, kAlloc allocator)                                   \
    {                                                                                                            \
        return xRoClass_Construct(object, kTypeOf(CLASS), allocator, CLASS##_Init, sensor);                      \
    }

/* Read and write of a class whose element is its row tables alone. */
#define RO_TOOL_ELEMENT_ROWS_XML(CLASS, READ_ROWS, WRITE_ROWS)                                                   \
    kStatus CLASS##_Read(CLASS object, kXml xml, kXmlItem item)                                                  \
    {                                                                                                            \
        RO_OBJ_OR(CLASS, object, kERROR_PARAMETER);                                                              \
        return RoRows_Read(obj, xml, item, READ_ROWS);                                                           \
    }                                                                                                            \
    kStatus CLASS##_Write(CLASS object, kXml xml, kXmlItem item)                                                 \
    {                                                                                                            \
        RO_OBJ_OR(CLASS, object, kERROR_PARAMETER);                                                              \
        return RoRows_Write(obj, xml, item, WRITE_ROWS);                                                         \
    }

/* The fields every element record begins with: its sensor, and no document (these classes keep none). */
template <class Record>
kStatus RoToolElement_Init(kObject object, Record* obj, kType type, kObject sensor, kAlloc alloc)
{
    kCheck(kObject_Init(object, type, alloc));
    obj->sensor = sensor;
    obj->xml = kNULL;
    obj->xmlItem = kNULL;
    return kOK;
}

typedef kStatus (*RoToolElementXmlFx)(kObject object, kXml xml, kXmlItem item);

/* Reads child's content from the child element `name` of item; a missing element is kERROR. */
inline kStatus RoToolElement_ReadChild(kObject child, RoToolElementXmlFx read, kXml xml, kXmlItem item,
                                       const kChar* name)
{
    kXmlItem element = kXml_Child(xml, item, name);

    if (!element)
        return kERROR;
    return read(child, xml, element);
}

/* Adds a new child element `name` to item and writes child's content into it. */
inline kStatus RoToolElement_WriteChild(kObject child, RoToolElementXmlFx write, kXml xml, kXmlItem item,
                                        const kChar* name)
{
    kXmlItem element = kNULL;

    kCheck(kXml_AddItem(xml, item, name, &element));
    return write(child, xml, element);
}

/* Row hooks that read and write the owned element in the record's FIELD as the child "Region". */
#define RO_TOOL_ELEMENT_REGION_HOOKS(CLASS, FIELD, REGION_CLASS)                                                 \
    kStatus Read##CLASS##Region(kObject object, kXml xml, kXmlItem item)                                         \
    {                                                                                                            \
        return RoToolElement_ReadChild(x##CLASS##_CastRaw(object)->FIELD, REGION_CLASS##_Read, xml, item,        \
                                       "Region");                                                                \
    }                                                                                                            \
    kStatus Write##CLASS##Region(kObject object, kXml xml, kXmlItem item)                                        \
    {                                                                                                            \
        return RoToolElement_WriteChild(x##CLASS##_CastRaw(object)->FIELD, REGION_CLASS##_Write, xml, item,      \
                                        "Region");                                                               \
    }
#endif

#endif
