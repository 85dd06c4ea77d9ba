// One element through three readers of the model: the Ethernet output, a kit tool's parameters and the tool
// collection (with the element's "ToolOptions" child as its options, or the element itself when it has
// none). Each read returns a status; after any read the reader's write succeeds or returns a status, and
// reading what it wrote into a fresh object does not crash.
#include "RoConfigTestAssembly.h"
#include "RoXmlMutator.h"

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

// Reads the element, writes the object into a new document and reads that into a fresh object.
void ReadWriteRead(const ConstructFx& construct, const ReadFx& read, WriteFx write, kXml xml, kXmlItem item)
{
    kObject object = kNULL;
    kObject again = kNULL;
    kXml written = kNULL;
    kXmlItem root = kNULL;

    Require(construct(&object) == kOK);
    read(object, xml, item);
    Require(kXml_Construct(&written, kNULL) == kOK);
    Require(kXml_AddItem(written, kNULL, kXml_ItemName(xml, item), &root) == kOK);
    if (kSuccess(write(object, written, root)))
    {
        Require(construct(&again) == kOK);
        read(again, written, root);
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
                  RoEthernet_Write, xml, item);
    ReadWriteRead([&](kObject* object) { return RoExtParams_Construct(object, handle, kNULL); }, RoExtParams_Read,
                  RoExtParams_Write, xml, item);
    ReadWriteRead([&](kObject* object) { return ViZovar_Construct(object, handle, kNULL); },
                  [](kObject tools, kXml document, kXmlItem element) {
                      kXmlItem options = kXml_Child(document, element, "ToolOptions");
                      return ViZovar_Read(tools, document, element, options ? options : element);
                  },
                  ViZovar_Write, xml, item);
    kObject_Destroy(xml);
    return 0;
}
