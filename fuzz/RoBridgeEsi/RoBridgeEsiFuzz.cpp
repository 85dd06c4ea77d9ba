// Any bytes as the template of the field-bus slave description that the bridge fills for its measurement slots.
// The generation always ends kOK (a failing step is logged); a description it writes loads again, with the
// template's measurement and decision PDOs each holding one entry per slot more.
#include "RoScratchFolder.h"

#include <RoBridge/RoBridgeEthercat.h>

#include <Basis/Data/kXml.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace
{
namespace fs = std::filesystem;
constexpr k32u slots = 3;

void Require(bool condition, const char* what)
{
    if (!condition)
    {
        fprintf(stderr, "RoBridgeEsi: %s\n", what);
        abort();
    }
}

// The "Entry" children of the device's TxPdo of the index, or -1 when the document has no such PDO.
long Entries(kXml xml, const char* index)
{
    kXmlItem device = kNULL;
    if (!xml || kXml_FindChild(xml, kXml_Root(xml), "Descriptions/Devices/Device", &device) != kOK)
        return -1;
    for (kXmlItem pdo = kXml_FirstChild(xml, device); pdo; pdo = kXml_NextSibling(xml, pdo))
    {
        kText64 text;
        if (!kStrEquals(kXml_ItemName(xml, pdo), "TxPdo") || kXml_ChildText(xml, pdo, "Index", text, sizeof(text)) != kOK ||
            !kStrEquals(text, index))
            continue;
        long count = 0;
        for (kXmlItem child = kXml_FirstChild(xml, pdo); child; child = kXml_NextSibling(xml, child))
            count += kStrEquals(kXml_ItemName(xml, child), "Entry");
        return count;
    }
    return -1;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fs::path folder = RoFuzz::ScratchFolder("RoBridgeEsi");
    static const std::string templateFile = (folder / "template.xml").string(), output = (folder / "esi.xml").string();
    auto bridge = std::make_unique<RoBridge>();
    bridge->ethercatMeasurementCount = slots;

    std::ofstream(templateFile, std::ios::binary | std::ios::trunc).write((const char*)data, (std::streamsize)size);
    std::error_code ignored;
    fs::remove(output, ignored);
    Require(RoBridge_GenerateEsi(bridge.get(), templateFile.c_str(), output.c_str()) == kOK, "the generation failed");
    if (!fs::exists(output))
        return 0;

    kXml before = kNULL, written = kNULL;
    Require(kXml_Load(&written, output.c_str(), kNULL) == kOK, "the description written does not load");
    kXml_LoadBytes(&before, data, size, kNULL);
    for (const char* index : {"#x1A00", "#x1A01"})
    {
        const long had = Entries(before, index);
        Require(had < 0 || Entries(written, index) == had + (long)slots, "a PDO without one entry per slot more");
    }
    kObject_Destroy(before);
    kObject_Destroy(written);
    return 0;
}
