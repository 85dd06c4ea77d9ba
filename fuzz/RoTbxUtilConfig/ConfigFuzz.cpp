// Any bytes as the package utility's configuration XML and as a tool package's manifest ("tbx_manifest.xml"), read
// as configuration mode reads them. What is read is what a plain walk of the document finds: the output prefix and
// the three lists in order (empty stock package texts left out, the default stock packages when none is left), and
// the tool's version, name and file entries of the platform selected (a tool without one left out). A refusal is an
// Ro::Exception whose status is that of the first fault in the reading order: kERROR_NOT_FOUND for a missing element
// or attribute, kERROR_INCOMPLETE for a text longer than its buffer, kERROR_PARAMETER for a source that leaves the
// package or for a tool kept whose texts are not XML text (the package manifest written from them would be refused
// by every conforming reader), or the parser's status.
#include "ExpectedReading.h"
#include "RoScratchFolder.h"
#include "RoXmlMutator.h"
#include "WrittenText.h"

#include <BasisTest/kFileSeams.h>
#include <RoApi/Exceptions/Exception.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

RO_XML_CUSTOM_MUTATOR

namespace
{
namespace fs = std::filesystem;
using namespace RoTbxUtilFuzz;

void Require(bool condition, const char* what)
{
    if (!condition)
    {
        fprintf(stderr, "RoTbxUtilConfig: %s\n", what);
        abort();
    }
}

// The utility's folders: its own (two levels below the package folder that holds one default stock package) and a
// tool package folder whose manifest is the input.
struct Folders
{
    Folders() : folder(RoFuzz::ScratchFolder("RoTbxUtilConfig")), tool(folder / "tool")
    {
        const fs::path application = folder / "app" / "bin" / "x";
        fs::create_directories(application);
        fs::create_directories(tool);
        fs::create_directories(folder / "app" / "pkg");
        defaultStock = folder / "app" / "pkg" / "14-default-6.3.10.10.dat";
        std::ofstream(defaultStock) << "stock";
        Require(BasisTest_SetApplicationDirectory(application.c_str()) == kOK, "the application folder is not taken");
    }

    fs::path folder, tool, defaultStock;
};

template <typename Reading>
void RequireRefusal(const Outcome<Reading>& expected, const Ro::Exception& refusal, const char* what)
{
    const kStatus* status = std::get_if<kStatus>(&expected);
    if (!status)
        fprintf(stderr, "RoTbxUtilConfig: %s refused with %d: %s\n", what, refusal.Status(), refusal.what());
    else if (*status != refusal.Status())
        fprintf(stderr, "RoTbxUtilConfig: %s refused with %d, not %d\n", what, refusal.Status(), *status);
    Require(status && *status == refusal.Status(), "a refusal that is not the first fault's");
}

void CheckConfiguration(kXml document, const Folders& folders)
{
    const Outcome<Configuration> expected = ExpectedConfiguration(document, {folders.defaultStock.string()});
    RoTbxUtil::ConfigContext context;

    try
    {
        Require(RoTbxUtil::ReadConfig(document, context), "a configuration without stock packages");
        const Configuration* reading = std::get_if<Configuration>(&expected);
        Require(reading, "a configuration read that has a fault");
        Require(context.outputPrefix == reading->outputPrefix, "another output prefix");
        Require(context.stockPackages == reading->stockPackages, "other stock packages");
        Require(context.packagesToLoad == reading->packagesToLoad, "other tool packages to load");
        Require(context.packagesToRemove == reading->packagesToRemove, "other tools to remove");
    }
    catch (const Ro::Exception& refusal)
    {
        RequireRefusal(expected, refusal, "a configuration");
    }
}

bool SameFile(const RoTbxUtil::FileRec& a, const RoTbxUtil::FileRec& b)
{
    return a.platform == b.platform && a.type == b.type && a.source == b.source && a.destination == b.destination &&
           a.sourcePath == b.sourcePath;
}

void CheckTool(kStatus loaded, kXml manifest, const Folders& folders, const char* platform)
{
    Outcome<std::optional<Tool>> expected = loaded;
    if (loaded == kOK)
    {
        kXmlItem root = kXml_Root(manifest);
        kXmlItem app = root ? kXml_Child(manifest, root, "TbxApp") : kNULL;
        kChar name[256] = "";
        const bool writable = !app || kXml_AttrText(manifest, app, "name", name, sizeof(name)) != kOK ||
                              WritesXmlText(manifest, app, name);
        expected = ExpectedTool(manifest, folders.tool.string(), platform, writable);
    }
    RoTbxUtil::ConfigContext context;
    context.platform = platform;
    context.packagesToLoad = {folders.tool.string()};

    try
    {
        RoTbxUtil::LoadToolPackages(context);
        const std::optional<Tool>* reading = std::get_if<std::optional<Tool>>(&expected);
        Require(reading, "a tool manifest read that has a fault");
        Require(context.toolPackages.size() == (reading->has_value() ? 1u : 0u), "a tool kept or left out wrongly");
        if (!reading->has_value())
            return;
        const RoTbxUtil::PackageRec& record = context.toolPackages[0];
        const Tool& tool = **reading;
        Require(record.version == tool.version && record.name == tool.name, "another version or name");
        Require(std::equal(record.files.begin(), record.files.end(), tool.files.begin(), tool.files.end(), SameFile),
                "other file entries");
        Require(record.manifest.Get() != kNULL, "a tool kept without its manifest");
    }
    catch (const Ro::Exception& refusal)
    {
        RequireRefusal(expected, refusal, "a tool manifest");
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Folders folders;
    RoFuzz::RewriteFile(folders.tool / "tbx_manifest.xml", data, size);

    Ro::Object<kObject> document;
    const kStatus loaded = kXml_LoadBytes(&document, data, size, kNULL);

    if (loaded == kOK)
        CheckConfiguration(document.Get(), folders);
    for (const char* platform : {"all", "arm7"})
        CheckTool(loaded, document.Get(), folders, platform);
    return 0;
}
