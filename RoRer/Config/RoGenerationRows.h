/*
 * The one implementation of the profile and surface generation elements, for either class record declared by
 * RO_GENERATION_RECORD (RoGeneration.h): initial state, release, and the read and write tables. Each class's
 * unit instantiates it for its record.
 */
#ifndef RO_RER_CONFIG_RO_GENERATION_ROWS_H
#define RO_RER_CONFIG_RO_GENERATION_ROWS_H

#include <RoRer/Config/RoConfigRows.h>
#include <RoRer/Config/RoGeneration.h>

namespace RoGeneration
{
// These names are arrays because they are passed as template arguments to RoRows_RequireChild
// below, and a string literal cannot be one.
constexpr kChar fixedLength[] = "FixedLength";
constexpr kChar variableLength[] = "VariableLength";
constexpr kChar rotational[] = "Rotational";
// Counts the terminating null: "0,1,2" takes 6 of the 128 characters. The write buffer and the
// bounded options row of the read table share it, so a list that fits when written also fits when
// read back.
const kSize optionCapacity = 128;

// The offered inputs, written first on "ExternalInputIndex" (its text and "used" follow).
template <class Record>
kStatus WriteInputOptions(kObject object, kXml xml, kXmlItem item)
{
    kArrayList options = ((Record*)object)->fixedLength.externalInputIndexOptions;
    kChar text[optionCapacity] = "";
    kXmlItem element = kNULL;

    // Formatting comes before the element is asked for, so a list that does not fit returns its
    // error before this hook touches the "options" attribute.
    kCheck(RoOptionList_Format32s(kArrayList_DataT(options, k32s), kArrayList_Count(options), text, sizeof(text)));
    kCheck(RoRows_Element(xml, item, "FixedLength/ExternalInputIndex", &element));
    return kXml_SetAttrText(xml, element, "options", text);
}

// The three hooks carry the rule that a section must be there although its content may be missing.
// The length rows are optional, so without the hook before it an absent "VariableLength" would go
// unnoticed. "Type" and "FixedLength/StartTrigger" are plain rows, while the input index, its
// options and "used" may be absent.
template <class Record>
const RoRow readRows[] = {
    RO_ROW(I32s, "Type", Record, type),
    RO_ROW_HOOK(RoRows_RequireChild<fixedLength>),
    RO_ROW(I32s, "FixedLength/StartTrigger", Record, fixedLength.startTrigger),
    RO_ROW_OPTIONAL(I32s, "FixedLength/ExternalInputIndex", Record, fixedLength.externalInputIndex),
    RO_ROW_OPTIONS_BOUNDED(Options32s, "FixedLength/ExternalInputIndex", IfPresent, Record,
                           fixedLength.externalInputIndexOptions, optionCapacity),
    RO_ROW_ATTR(Bool, "FixedLength/ExternalInputIndex", "used", IfPresent, Record, fixedLength.externalInputIndexUsed),
    RO_ROW_OPTIONAL(Range64f, "FixedLength/Length", Record, fixedLength.length),
    RO_ROW_HOOK(RoRows_RequireChild<variableLength>),
    RO_ROW_OPTIONAL(Range64f, "VariableLength/MaxLength", Record, variableLength.maxLength),
    RO_ROW_HOOK(RoRows_RequireChild<rotational>),
    RO_ROW_OPTIONAL(Range64f, "Rotational/Circumference", Record, rotational.circumference),
};

// The options hook stands before the row that writes the index text, and the two work on the same
// element. Nothing is optional here: the index, "used" and all three lengths are written even when
// the element last read had none of them. The limits of the offered inputs are those of
// WriteInputOptions, whose failure ends the write.
template <class Record>
const RoRow writeRows[] = {
    RO_ROW(I32s, "Type", Record, type),
    RO_ROW(I32s, "FixedLength/StartTrigger", Record, fixedLength.startTrigger),
    RO_ROW_HOOK(WriteInputOptions<Record>),
    RO_ROW(I32s, "FixedLength/ExternalInputIndex", Record, fixedLength.externalInputIndex),
    RO_ROW_ATTR(Bool, "FixedLength/ExternalInputIndex", "used", Required, Record, fixedLength.externalInputIndexUsed),
    RO_ROW(Range64f, "FixedLength/Length", Record, fixedLength.length),
    RO_ROW(Range64f, "VariableLength/MaxLength", Record, variableLength.maxLength),
    RO_ROW(Range64f, "Rotational/Circumference", Record, rotational.circumference),
};

// Every field 0 (type and start trigger are their classes' first values; the three records' system values
// 0.0, not unset), nothing remembered, the offered inputs an empty list.
template <class Record>
kStatus Init(kObject object, kType type, kObject sensor, kAlloc alloc, kStatus (*release)(kObject))
{
    Record* obj = (Record*)object;

    // The base part is set up first; the release function handed on below works on an initialised
    // object.
    kCheck(kObject_Init(object, type, alloc));
    obj->sensor = sensor;
    RoRemembered_Clear(&obj->remembered);
    obj->type = 0;
    // Besides zeroing the numbers, this makes the externalInputIndexOptions handle null. If
    // constructing the list fails further down, the release function finds a null handle and not
    // leftover memory.
    obj->fixedLength = {};
    obj->variableLength = {};
    obj->rotational = {};

    // Building the list is the step here that acquires something of the record's own, so it runs
    // under the checked form, which is given the class's release function for the failure case.
    return xRoClass_InitChecked(object, release, [&] {
        return kArrayList_Construct(&obj->fixedLength.externalInputIndexOptions, kTypeOf(k32s), 0, alloc);
    });
}

template <class Record>
kStatus Release(kObject object, Record* obj)
{
    // The list is the one object the record owns. The sensor handle was only stored by Init and is
    // not released here. The base release comes last because the members belong to the object it
    // ends.
    kCheck(xRoClass_ReleaseOwned({RO_DISPOSE(fixedLength.externalInputIndexOptions)}));
    return kObject_VRelease(object);
}

template <class Record>
kStatus Read(kObject object, Record* obj, kXml xml, kXmlItem item)
{
    // Remembered before the rows are read, so the element is known to a later Write even if one of
    // the rows fails.
    RoRemembered_Set(&obj->remembered, obj->sensor, xml, item);
    return RoRows_Read(object, xml, item, readRows<Record>);
}

template <class Record>
kStatus Write(kObject object, Record* obj, kXml xml, kXmlItem item)
{
    // The rows go first and the merge second: the merge brings back from the remembered element
    // what the rows did not write, so it has to see what they have already put there.
    kCheck(RoRows_Write(object, xml, item, writeRows<Record>));
    return RoRemembered_Merge(&obj->remembered, obj->sensor, xml, item);
}
} // namespace RoGeneration

#endif
