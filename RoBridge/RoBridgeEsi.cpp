// The slave description (ESI) of the field-bus export: the template's measurement and decision objects
// and PDOs filled with one sub-item and one entry per measurement slot.
#include <RoBridge/RoBridgeEthercat.h>
#include <RoBridge/RoBridgeUtils.h>

#include <cstdio>

namespace
{
// One exported array: its object index, the word of its item names and its entries' bit length.
struct EsiArray
{
    const kChar* objectIndex; // as written in the template, "#x6000"
    const kChar* pdoIndex;
    // The same index as objectIndex in numeric form; FillPdo prints it back as hex, so 0x6000
    // becomes "#x6000".
    k32u objectNumber;
    const kChar* word;
    k32u bitLength;
};

// The bit lengths match the element types of RoBridgeMeasurementData: k32s measurements and k8u
// decisions.
constexpr EsiArray kEsiArrays[] = {
    {"#x6000", "#x1A00", 0x6000, "Measurement", 32},
    {"#x6100", "#x1A01", 0x6100, "Decision", 8},
};

// The format must contain exactly one conversion, and it must suit a k32u.
kStatus SetChildNumber(kXml xml, kXmlItem item, const kChar* path, const kChar* format, k32u value)
{
    kText64 text;
    kCheck(kStrPrintf(text, sizeof(text), format, value));
    return kXml_SetChildText(xml, item, path, text);
}

// DINT is a signed 32-bit type and USINT an unsigned 8-bit one. An array row with another length
// makes the generation fail until a type is added here.
kStatus DataType(k32u bitLength, const kChar** type)
{
    if (bitLength == 32)
        *type = "DINT";
    else if (bitLength == 8)
        *type = "USINT";
    else
        return kERROR_PARAMETER;
    return kOK;
}

// The object's "Info": the first sub-item's default value becomes the slot count, then one sub-item
// per slot follows.
kStatus FillObject(kXml xml, kXmlItem object, const EsiArray& array, k32u count)
{
    kXmlItem info = kNULL;
    kCheck(kXml_FindChild(xml, object, "Info", &info));
    // Fetched before any sub-item is added, so it is the template's own first entry. In
    // CANopen-style objects that is sub-index 0, which holds the number of entries.
    kXmlItem first = kXml_FirstChild(xml, info);
    if (!first)
        return kERROR_NOT_FOUND;
    // With 4 slots the first sub-item gets "4", and "Measurement 0" to "Measurement 3" follow it.
    kCheck(SetChildNumber(xml, first, "Info/DefaultValue", "%u", count));

    for (k32u i = 0; i < count; ++i)
    {
        kXmlItem subItem = kNULL;
        kText64 name;
        kCheck(kXml_AddItem(xml, info, "SubItem", &subItem));
        kCheck(kStrPrintf(name, sizeof(name), "%s %d", array.word, (k32s)i));
        kCheck(kXml_SetChildText(xml, subItem, "Name", name));
        kCheck(kXml_SetChildText(xml, subItem, "Info/DefaultValue", "0"));
    }
    return kOK;
}

// Entries are added to whatever the template's PDO already holds; nothing is removed. Using a
// generated file as the template would therefore add a second set.
kStatus FillPdo(kXml xml, kXmlItem pdo, const EsiArray& array, k32u count)
{
    const kChar* dataType = kNULL;
    // Resolved before the loop, so an unsupported bit length fails before any entry is added.
    kCheck(DataType(array.bitLength, &dataType));

    for (k32u i = 0; i < count; ++i)
    {
        kXmlItem entry = kNULL;
        kText64 name;
        kCheck(kXml_AddItem(xml, pdo, "Entry", &entry));
        kCheck(SetChildNumber(xml, entry, "Index", "#x%x", array.objectNumber));
        // Sub-indexes start at 1 because 0 holds the count, while names start at 0: slot 9 is
        // "Measurement 9" with sub-index "#xa".
        kCheck(SetChildNumber(xml, entry, "SubIndex", "#x%x", i + 1));
        kCheck(SetChildNumber(xml, entry, "BitLen", "%u", array.bitLength));
        kCheck(kStrPrintf(name, sizeof(name), "%s %d", array.word, (k32s)i));
        kCheck(kXml_SetChildText(xml, entry, "Name", name));
        kCheck(kXml_SetChildText(xml, entry, "DataType", dataType));
    }
    return kOK;
}

// Calls fill for every child of the parent (named childName, or any) whose "Index" names an array.
template <typename FillFx>
kStatus ForEachIndexed(kXml xml, kXmlItem parent, const kChar* childName, bool byObject, FillFx fill)
{
    // The fill functions add items below the child and not beside it, so the walk over the
    // siblings is not disturbed.
    for (kXmlItem child = kXml_FirstChild(xml, parent); child; child = kXml_NextSibling(xml, child))
    {
        if (childName && !kStrEquals(kXml_ItemName(xml, child), childName))
            continue;
        kText64 index;
        // A failed read of the index ends the whole walk, but an index that names no array is just
        // passed over.
        kCheck(kXml_ChildText(xml, child, "Index", index, sizeof(index)));
        // Indexes are compared as text, so the template must spell them as the table does;
        // "0x6000" would not match "#x6000".
        for (const EsiArray& array : kEsiArrays)
            if (kStrEquals(index, byObject ? array.objectIndex : array.pdoIndex))
                kCheck(fill(child, array));
    }
    return kOK;
}

// The document is handed out through the pointer so that the caller can release it whichever step
// fails.
kStatus Generate(kXml* xml, k32u count, const kChar* templateFile, const kChar* outputFile)
{
    printf("Template loading %s\n", templateFile);
    kCheck(kXml_Load(xml, templateFile, kNULL));
    printf("Template loaded %s\n", templateFile);

    kXmlItem root = kXml_Root(*xml);
    kXmlItem firstChild = root ? kXml_FirstChild(*xml, root) : kNULL;
    if (!firstChild)
        return kERROR_NOT_FOUND;
    printf("kXml_ItemName %s\n", kXml_ItemName(*xml, root));
    printf("kXml_ItemName %s\n", kXml_ItemName(*xml, firstChild));

    kXmlItem objects = kNULL;
    // Objects are matched by object index whatever their element name; the PDO pass below takes
    // only "TxPdo" children and matches by PDO index.
    kCheck(kXml_FindChild(*xml, root, "Descriptions/Devices/Device/Profile/Dictionary/Objects", &objects));
    kCheck(ForEachIndexed(*xml, objects, kNULL, true, [&](kXmlItem object, const EsiArray& array) {
        return FillObject(*xml, object, array, count);
    }));

    kXmlItem device = kNULL;
    kCheck(kXml_FindChild(*xml, root, "Descriptions/Devices/Device", &device));
    kCheck(ForEachIndexed(*xml, device, "TxPdo", false, [&](kXmlItem pdo, const EsiArray& array) {
        return FillPdo(*xml, pdo, array, count);
    }));

    // All edits are made in memory and saved only here, so an earlier failure writes no output
    // file.
    kCheck(kXml_Save(*xml, outputFile));
    RoBridgeLog("  RoBridge_GenerateEsi done, file %s\r\n", outputFile);
    return kOK;
}
} // namespace

kStatus RoBridge_GenerateEsi(RoBridge* bridge, const kChar* templateFile, const kChar* outputFile)
{
    // Starts null because the release below also runs when a null argument keeps Generate from
    // being called.
    kXml xml = kNULL;
    kStatus status = bridge && templateFile && outputFile
                         ? Generate(&xml, bridge->ethercatMeasurementCount, templateFile, outputFile)
                         : kERROR_PARAMETER;
    // The status goes to the log only; the return value is kOK either way.
    if (!kSuccess(status))
        RoBridgeLog("  RoBridge_GenerateEsi exception: %d\n", (k32s)status);
    kObject_Destroy(xml);
    return kOK;
}
