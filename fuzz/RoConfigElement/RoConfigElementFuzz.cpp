// One element through three readers of the model: the Ethernet output, a kit tool's parameters and the tool
// collection (with the element's "ToolOptions" child as its options, or the element itself when it has
// none). Each read returns a status; after any read the reader's write succeeds or returns a status, and
// reading what it wrote into a fresh object does not crash. What the sensor makes of a written element (the
// attributes it owns put back, RoConfigSimulator) that reads into a fresh object is what that object writes
// again.
#include "RoConfigTestAssembly.h"
#include "RoSameDocument.h"
#include "RoXmlMutator.h"

#include <RoFakeSensor/RoConfigSimulator.h>
#include <RoFakeSensor/RoFakeSensor.h>
#include <RoRer/Outputs/RoEthernet.h>
#include <RoRer/Tools/RoExtParams.h>
#include <RoRer/Tools/ViZovar.h>

#include <cstdint>
#include <functional>
#include <string>

namespace
{
void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

using ConstructFx = std::function<kStatus(kObject*)>;
using ReadFx = std::function<kStatus(kObject, kXml, kXmlItem)>;
using WriteFx = kStatus (*)(kObject, kXml, kXmlItem);

// A new document holding one empty element of the name, or null when the name is not an XML name (the reader
// takes such a name from bytes that are not UTF-8; no writer can make an element of it).
kXml NewDocument(const kChar* name, kXmlItem* root)
{
    kXml xml = kNULL;
    Require(kXml_Construct(&xml, kNULL) == kOK);
    if (kXml_AddItem(xml, kNULL, name, root) != kOK)
    {
        kObject_Destroy(xml);
        return kNULL;
    }
    return xml;
}

// Reads the element, writes the object into a new document, which the sensor takes (decorating it from the
// element), and reads that into a fresh object, which must write the same element when its read succeeds.
void ReadWriteRead(const ConstructFx& construct, const ReadFx& read, WriteFx write, const std::string& text, kXml xml,
                   kXmlItem item)
{
    kObject object = kNULL;
    kObject again = kNULL;
    kXmlItem root = kNULL, rootAgain = kNULL;
    kXml written = NewDocument(kXml_ItemName(xml, item), &root);
    RoConfigSimulator sensor;
    sensor.Load(text);

    Require(construct(&object) == kOK);
    read(object, xml, item);
    if (written && kSuccess(write(object, written, root)) && kSuccess(sensor.Accept(written)))
    {
        Require(construct(&again) == kOK);
        if (kSuccess(read(again, written, root)))
        {
            kXml writtenAgain = NewDocument(kXml_ItemName(xml, item), &rootAgain);
            if (kSuccess(write(again, writtenAgain, rootAgain)) && kSuccess(sensor.Accept(writtenAgain)))
                RoFuzz::RequireSameDocument(written, root, writtenAgain, rootAgain, kXml_ItemName(xml, item));
            kObject_Destroy(writtenAgain);
        }
        kObject_Destroy(again);
    }
    kObject_Destroy(written);
    kObject_Destroy(object);
}
} // namespace

RO_XML_CUSTOM_MUTATOR

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static kAssembly assembly = kNULL;
    if (!assembly)
        Require(RoConfigTestAssembly::Construct(&assembly) == kOK);

    std::string text(reinterpret_cast<const char*>(data), size);
    kXml xml = kNULL;
    if (kXml_FromText(&xml, text.c_str(), kNULL) != kOK || !kXml_Root(xml))
    {
        kObject_Destroy(xml);
        return 0;
    }
    RoFakeSensor sensor;
    RoSensor handle = sensor.Handle();
    kXmlItem item = kXml_Root(xml);

    ReadWriteRead([&](kObject* object) { return RoEthernet_Construct(object, handle, kNULL); }, RoEthernet_Read,
                  RoEthernet_Write, text, xml, item);
    ReadWriteRead([&](kObject* object) { return RoExtParams_Construct(object, handle, kNULL); }, RoExtParams_Read,
                  RoExtParams_Write, text, xml, item);
    ReadWriteRead([&](kObject* object) { return ViZovar_Construct(object, handle, kNULL); },
                  [](kObject tools, kXml document, kXmlItem element) {
                      kXmlItem options = kXml_Child(document, element, "ToolOptions");
                      return ViZovar_Read(tools, document, element, options ? options : element);
                  },
                  ViZovar_Write, text, xml, item);
    kObject_Destroy(xml);
    return 0;
}
