// Any bytes as the archive's settings file: reading it always succeeds, and every setting is either its
// default or the text of the root's child of its name when that text fits the setting, terminated within it.
#include "RoScratchFolder.h"

#include <RoBridge/RoBridgeUtils.h>

#include <Basis/Data/kXml.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{
namespace fs = std::filesystem;

void Require(bool condition, const char* what)
{
    if (!condition)
    {
        fprintf(stderr, "RoBridgeSettings: %s\n", what);
        abort();
    }
}

// The drive root in a scratch folder, and the settings file's place in it.
struct Root
{
    Root() : root(RoFuzz::ScratchFolder("RoBridgeSettings")), file(root / "C" / "ViZovar" / "Settings" / "TbxArchive.xml")
    {
        setenv("RO_DRIVE_ROOT", root.c_str(), 1);
        fs::create_directories(file.parent_path());
    }

    fs::path root;
    fs::path file;
};

// A setting read: its default, or the child's text when the document has that child and its text fits.
void CheckSetting(kXml xml, const kChar* name, const kChar* value, kSize capacity, const kChar* fallback)
{
    Require(memchr(value, 0, capacity) != nullptr, "a setting without its terminator");
    kXmlItem root = xml ? kXml_Root(xml) : kNULL;
    kText256 text;
    if (root && kSuccess(kXml_ChildText(xml, root, name, text, capacity)))
        Require(strcmp(value, text) == 0, "a setting is not its element's text");
    else
        Require(strcmp(value, fallback) == 0, "a setting without its element is not its default");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Root root;
    std::ofstream(root.file, std::ios::binary | std::ios::trunc).write((const char*)data, (std::streamsize)size);

    RoBridgeSettings settings;
    Require(RoBridgeSettings_Read(&settings) == kOK, "reading the settings failed");

    kXml xml = kNULL;
    if (kXml_LoadBytes(&xml, data, size, kNULL) != kOK)
        xml = kNULL;
#define RO_FUZZ_CHECK_SETTING(NAME, CAPACITY, DEFAULT) CheckSetting(xml, #NAME, settings.NAME, CAPACITY, DEFAULT);
    RO_BRIDGE_SETTINGS(RO_FUZZ_CHECK_SETTING)
#undef RO_FUZZ_CHECK_SETTING
    kObject_Destroy(xml);
    return 0;
}
