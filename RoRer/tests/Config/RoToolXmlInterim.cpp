// A stand-in of the tool base's part of a tool element (RoTool_VRead, RoTool_VWrite) and of the stream-option
// parser, for the tool classes' tests until the tool model has them. It keeps to what the classes rely on:
// the element remembered and merged back, "id" and "format", "Name", and the measurements and feature outputs
// read and written by position into the objects the tool has (children beyond them are kept unlisted and
// written back after the listed ones).
#include <RoRer/Tools/RoBuiltInTool.h>
#include <RoRer/Tools/RoFeatures.h>
#include <RoRer/Tools/RoMeasurements.h>
#include <RoRer/RoOptionList.h>

#include <cstring>
#include <string>

namespace
{
// The common shape of the read and write functions of measurements and features, so that ReadList
// and WriteList serve both.
typedef kStatus (*ItemXmlFx)(kObject object, kXml xml, kXmlItem item);
typedef kStatus (*FormatFx)(kType type, kChar* name, kSize capacity);

// Pairs children and objects by position alone; the element's name is not compared with the
// object's class. With 2 objects and 3 children the third child goes to the unlisted ones, and
// with fewer children the remaining objects stay as they are.
kStatus ReadList(kXml xml, kXmlItem parent, kArrayList list, kArrayList unlisted, ItemXmlFx read)
{
    kSize index = 0;
    for (kXmlItem child = kXml_FirstChild(xml, parent); child; child = kXml_NextSibling(xml, child), ++index)
    {
        if (index < kArrayList_Count(list))
            kCheck(read(*kArrayList_AtT(list, index, kObject), xml, child));
        else
            kCheck(kArrayList_Add(unlisted, &child));
    }
    return kOK;
}

kStatus WriteList(kXml xml, kXmlItem item, const kChar* name, kArrayList list, kArrayList unlisted,
                  RoRemembered* last, RoSensor sensor, ItemXmlFx write, FormatFx format)
{
    kXmlItem parent = kNULL;
    kCheck(kXml_AddItem(xml, item, name, &parent));
    for (kSize i = 0; i < kArrayList_Count(list); ++i)
    {
        kObject object = *kArrayList_AtT(list, i, kObject);
        kText128 element = "";
        kXmlItem child = kNULL;
        // The element's name comes from the object's type, not from the document that was read.
        kCheck(format(kObject_Type(object), element, sizeof(element)));
        kCheck(kXml_AddItem(xml, parent, element, &child));
        kCheck(write(object, xml, child));
    }
    // The unlisted items are handles into the remembered document, not copies. Without that
    // document they can't be used, so only the listed objects are written.
    if (!RoRemembered_Item(last, sensor))
        return kOK;
    for (kSize i = 0; i < kArrayList_Count(unlisted); ++i)
    {
        kXmlItem copy = kNULL;
        kCheck(kXml_CopyItem(xml, parent, kNULL, last->xml, *kArrayList_AtT(unlisted, i, kXmlItem), &copy));
    }
    return kOK;
}
} // namespace

kStatus RoTool_VRead(RoTool tool, kXml xml, kXmlItem item)
{
    RoToolClass* obj = xRoTool_CastRaw(tool);

    // Comes before anything that can fail, so the tool is tied to this document even when the read
    // ends early.
    RoBuiltInTool_Remember(tool, xml, item);
    // -1 stands for an absent attribute, which the write then leaves out. Setting it first keeps a
    // value of an earlier read from surviving.
    obj->id = -1;
    obj->format = -1;
    if (kXml_AttrExists(xml, item, "id"))
        kCheck(kXml_Attr32s(xml, item, "id", &obj->id));
    if (kXml_AttrExists(xml, item, "format"))
        kCheck(kXml_Attr32s(xml, item, "format", &obj->format));
    if (!kXml_ChildExists(xml, item, "Name"))
        return kERROR;
    kCheck(kXml_ChildText(xml, item, "Name", obj->name, sizeof(obj->name)));

    kXmlItem measurements = kXml_Child(xml, item, "Measurements");
    if (!measurements)
        return kERROR;
    kCheck(ReadList(xml, measurements, obj->measurements, obj->measurementNodesToMerge,
                    (ItemXmlFx)RoMeasurement_Read));
    kXmlItem features = kXml_Child(xml, item, "Features");
    // "Features" may be absent, unlike "Name" and "Measurements"; the feature outputs then stay as
    // they are.
    return features ? ReadList(xml, features, obj->featureOutputs, obj->featureNodesToMerge, (ItemXmlFx)RoFeature_Read)
                    : kOK;
}

kStatus RoTool_VWrite(RoTool tool, kXml xml, kXmlItem item)
{
    RoToolClass* obj = xRoTool_CastRaw(tool);

    if (obj->id != -1)
        kCheck(kXml_SetAttr32s(xml, item, "id", obj->id));
    if (obj->format != -1)
        kCheck(kXml_SetAttr32s(xml, item, "format", obj->format));
    kCheck(kXml_SetChildText(xml, item, "Name", obj->name));
    kCheck(WriteList(xml, item, "Measurements", obj->measurements, obj->measurementNodesToMerge, &obj->last,
                     obj->sensor, (ItemXmlFx)RoMeasurement_Write, RoMeasurements_FormatType));
    kCheck(WriteList(xml, item, "Features", obj->featureOutputs, obj->featureNodesToMerge, &obj->last, obj->sensor,
                     (ItemXmlFx)RoFeature_Write, RoFeatures_FormatType));
    // Comes last, so the tool's own values are already in the element when the remembered one is
    // merged into it.
    return RoRemembered_Merge(&obj->last, obj->sensor, xml, item);
}

kStatus RoToolUtil_ParseStreamOptions(RoTool, kXml xml, kXmlItem item, kArrayList streamOptions)
{
    kXmlItem options = kXml_Child(xml, item, "StreamOptions");
    if (!options)
        return kOK;
    // Cleared only once the element is known to exist. A failure further down leaves the records
    // added so far.
    kCheck(kArrayList_Clear(streamOptions));
    for (kXmlItem child = kXml_FirstChild(xml, options); child; child = kXml_NextSibling(xml, child))
    {
        // One record is reused for all ids of the child: the step is set once and only the id
        // changes between the adds.
        RoDataStream stream = {RO_DATA_STEP_NONE, -1};
        kText256 ids = "";
        kCheck(kXml_Attr32s(xml, child, "step", &stream.step));
        kCheck(kXml_AttrText(xml, child, "ids", ids, sizeof(ids)));
        for (const kChar* piece = ids; *piece;)
        {
            const kChar* end = strchr(piece, ',');
            // The piece isn't terminated, so its length goes along with it. For "12,3" the lengths
            // are 2 and 1; after the last piece the pointer stands on the terminator and the loop
            // ends.
            const kSize length = end ? (kSize)(end - piece) : strlen(piece);
            kCheck(RoOptionList_ParseHelper32s(piece, length, &stream.id));
            kCheck(kArrayList_Add(streamOptions, &stream));
            piece = end ? end + 1 : piece + length;
        }
    }
    return kOK;
}
