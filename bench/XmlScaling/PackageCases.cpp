// The package utility's readers: a package's "script.xml" with N "File" elements, read to take the last one's
// entry out and to inject one more file (each parses the script from the archive and stores it back, so the
// anchor parses, walks and prints the same text with pugixml); a tool manifest with N file entries in one
// platform, read into file records and merged into a package manifest; the utility's configuration with N
// stock packages. The manifest and the configuration are parsed outside the timing, as the anchor's are.
// Each file record's source is also checked against the file system, which the anchor does not do.
#include "Scaling.h"

#include <ConfigMode.h>
#include <Raised.h>
#include <UpgradePackage.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace XmlScaling
{
namespace
{
using RoTbxUtil::ControllerList64;

const char* const scriptName = "script.xml";
const char* const platformName = "linux_arm64";
const char* const injectedEntry = "data/injected.so";
const char* const injectedPath = "/usr/lib/injected.so";
// It has no "TbxApp" element, so the merge has to create the one the entries go into, and the
// count checked afterwards is the merged entries alone.
const char* const packageManifest = "<TbxAppPackage><SentrelVersion>1.0.0.0</SentrelVersion></TbxAppPackage>";

// A folder of the run in the temporary folder, holding the file injected; removed when the program ends.
struct Scratch
{
    // An unset or empty TMPDIR falls back to /tmp. mkdtemp overwrites the six X's in place, so it
    // needs the string's own writable buffer; the finished name is copied to folder only after the
    // call succeeded.
    Scratch()
    {
        const char* temporary = std::getenv("TMPDIR");
        std::string pattern = std::string(temporary && *temporary ? temporary : "/tmp") + "/XmlScalingBench-XXXXXX";
        Require(mkdtemp(pattern.data()) != nullptr, "no scratch folder could be made");
        folder = pattern;
        file = folder + "/injected.so";
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before anyone can ask for its path.
        std::ofstream(file, std::ios::binary) << "injected bytes";
    }

    ~Scratch()
    {
        // With an error code, remove_all reports a file system failure here instead of throwing,
        // and an exception leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::string folder, file;
};

const Scratch& Folder()
{
    // Made on the first call, so a run whose chosen cases never ask for the folder creates none.
    static const Scratch scratch;
    return scratch;
}

std::string DevicePath(size_t i)
{
    return "/usr/lib/tool" + std::to_string(i) + ".so";
}

// The index stands in the name twice: entry 3 is "data/3-tool3.so", while its device path is
// "/usr/lib/tool3.so". Script writes the two side by side, and TakeLastScriptEntry expects this
// name for the last path.
std::string EntryName(size_t i)
{
    return "data/" + std::to_string(i) + "-tool" + std::to_string(i) + ".so";
}

// <Script version="2"><File name="/usr/lib/tool0.so" source="data/0-tool0.so"><Or><Eq .../></Or></File>...
// <Run command="reboot" delay="5"/></Script>
std::string Script(size_t count)
{
    std::string text = "<?xml version=\"1.0\"?>\n<Script version=\"2\">\n";
    // Every device path occurs once, in rising order, so a search from the front for the path of
    // count - 1 passes all the others first.
    for (size_t i = 0; i < count; ++i)
        text += "  <File name=\"" + DevicePath(i) + "\" source=\"" + EntryName(i) +
                "\">\n    <Or>\n      <Eq property=\"Controller\" value=\"Xavier NX\"/>\n    </Or>\n  </File>\n";
    return text + "  <Run command=\"reboot\" delay=\"5\"/>\n</Script>\n";
}

// <TbxAppPackage><SentrelVersion>..</SentrelVersion><TbxApp name="Many"><Platform name="linux_arm64">
// <File type="TbxApp"><Source>arm64/lib0.so</Source><Destination>/usr/lib/lib0.so</Destination></File>...
std::string ToolManifest(size_t count)
{
    std::string text = "<TbxAppPackage><SentrelVersion>1.0.0.0</SentrelVersion><TbxApp name=\"Many\"><Platform name=\"" +
                       std::string(platformName) + "\">";
    for (size_t i = 0; i < count; ++i)
        text += "<File type=\"TbxApp\"><Source>arm64/lib" + std::to_string(i) + ".so</Source><Destination>/usr/lib/lib" +
                std::to_string(i) + ".so</Destination></File>";
    return text + "</Platform></TbxApp></TbxAppPackage>";
}

// <RoTbxUtilConfig><OutputPrefix>new</OutputPrefix><StockPackages><Package>pkg/14-0.dat</Package>...
std::string UtilConfig(size_t count)
{
    std::string text = "<RoTbxUtilConfig><OutputPrefix>new</OutputPrefix><StockPackages>";
    for (size_t i = 0; i < count; ++i)
        text += "<Package>pkg/14-" + std::to_string(i) + ".dat</Package>";
    return text + "</StockPackages><TbxPkgsToLoad/><TbxPkgsToRemove/></RoTbxUtilConfig>";
}

// An upgrade package's archive whose "script.xml" holds the generated script; Restore puts it back as it was.
struct Package
{
    // The constructor fills the new archive through Restore, so the first pass starts from the
    // same state as every later one. The script text is kept for the whole run because each
    // Restore writes it again.
    explicit Package(size_t count) : script(Script(count))
    {
        Require(kArchive_Construct(&archive, kNULL));
        Restore();
    }

    // Undoes both kinds of pass: the script changed by taking an entry out or by injecting, and
    // the data entry an injection adds. It relies on kArchive_AddData replacing the script already
    // stored, and on kArchive_DeleteFile reporting success for an entry that is not there, as in
    // the constructor's call.
    void Restore()
    {
        Require(kArchive_AddData(archive.Get(), script.data(), script.size(), scriptName, 0));
        Require(kArchive_DeleteFile(archive.Get(), injectedEntry));
    }

    RoTbxUtil::Handle archive;
    std::string script;
};

void TakeLastScriptEntry(benchmark::State& state)
{
    const size_t count = Elements(state);
    Package package(count);
    // The count has to be at least 1: count - 1 is unsigned and would wrap around at 0.
    const std::string last = DevicePath(count - 1);
    kChar entry[RoTbxUtil::pathCapacity] = "";

    for (auto _ : state)
    {
        // The pass before took the entry out of the script, so without restoring it there would be
        // nothing left to find. The archive write this needs is kept out of the measured time.
        state.PauseTiming();
        package.Restore();
        state.ResumeTiming();
        RoTbxUtil::TakeScriptEntry(package.archive.Get(), last, entry, sizeof(entry), kAlloc_App());
    }
    // The buffer starts empty and EntryName never is, so a call that wrote nothing fails here too.
    Require(EntryName(count - 1) == entry, "the entry taken is not the last one's");
    CountElements(state);
}

void InjectOneFile(benchmark::State& state)
{
    Package package(Elements(state));
    // Fetched before the loop, so that making the scratch folder and its file is not timed.
    const std::string& file = Folder().file;

    for (auto _ : state)
    {
        state.PauseTiming();
        package.Restore();
        state.ResumeTiming();
        RoTbxUtil::InjectFile(file, injectedEntry, injectedPath, ControllerList64, package.archive.Get());
    }
    // Restore runs at the start of a pass, not at its end, so the last injected entry is still in
    // the archive here.
    kSize index = 0;
    Require(kArchive_Find(package.archive.Get(), injectedEntry, &index) == kOK, "the file was not injected");
    CountElements(state);
}

// Parses the script, finds the last "File" element of its device path among all, removes it and prints.
void PugiScript(benchmark::State& state)
{
    const size_t count = Elements(state);
    const std::string text = Script(count);
    const std::string last = DevicePath(count - 1);

    for (auto _ : state)
    {
        // The document lives inside the pass, so parsing the text and freeing the tree are both
        // measured.
        pugi::xml_document document;
        LoadPugi(document, text);
        pugi::xml_node root = document.document_element(), found;
        for (pugi::xml_node file : root.children("File"))
        {
            // The first match is kept and the walk goes on to the end. With 3 elements, tool0 and
            // tool1 are compared and passed over and tool2 is taken; an element without a "source"
            // would not count.
            if (!found && last == file.attribute("name").value() && file.attribute("source"))
                found = file;
        }
        // Removed after the walk, since removing the current node inside the loop would pull it
        // from under the iterator.
        root.remove_child(found);
        const std::string printed = PrintPugi(document);
        benchmark::DoNotOptimize(printed.data());
    }
    CountElements(state);
}

void LoadManifestFiles(benchmark::State& state)
{
    const size_t count = Elements(state);
    const OwnedXml manifest = LoadXml(ToolManifest(count));
    const kXmlItem platform = kXml_Child(manifest.Get(), kXml_Root(manifest.Get()), "TbxApp/Platform");
    size_t files = 0;

    for (auto _ : state)
    {
        RoTbxUtil::PackageRec record;
        // The scratch folder holds only injected.so, so none of the sources the manifest names are
        // found in it; the check after the loop still expects a record for each entry.
        RoTbxUtil::LoadPlatformFiles(platformName, manifest.Get(), platform, Folder().folder, record);
        files = record.files.size();
    }
    Require(files == count, "another number of file records was read");
    CountElements(state);
}

void PugiManifestFiles(benchmark::State& state)
{
    pugi::xml_document manifest;
    LoadPugi(manifest, ToolManifest(Elements(state)));
    const pugi::xml_node platform = manifest.document_element().child("TbxApp").child("Platform");
    const std::string folder = Folder().folder;

    for (auto _ : state)
    {
        // Made anew in each pass, so growing the vector and copying the strings are timed, as they
        // are for the record filled in LoadManifestFiles.
        std::vector<RoTbxUtil::FileRec> files;
        const std::string name = platform.attribute("name").value();
        for (pugi::xml_node entry : platform.children())
        {
            RoTbxUtil::FileRec& file = files.emplace_back();
            file.platform = name;
            file.type = entry.attribute("type").value();
            file.source = entry.child("Source").text().get();
            file.destination = entry.child("Destination").text().get();
            file.sourcePath = folder + "/" + file.source;
        }
        benchmark::DoNotOptimize(files.data());
    }
    CountElements(state);
}

// The package manifest is made anew for every pass, outside the timing.
void MergeManifestEntries(benchmark::State& state)
{
    const size_t count = Elements(state);
    const OwnedXml tool = LoadXml(ToolManifest(count));
    OwnedXml merged;

    for (auto _ : state)
    {
        state.PauseTiming();
        merged = LoadXml(packageManifest);
        state.ResumeTiming();
        Require(RoTbxUtil::MergeManifest(tool.Get(), merged.Get(), platformName));
    }
    // The entries are counted directly below "TbxApp": the merge leaves out the "Platform" level
    // that the tool manifest has between them.
    Require(kXml_ChildCount(merged.Get(), kXml_Child(merged.Get(), kXml_Root(merged.Get()), "TbxApp")) == count,
            "another number of entries was merged");
    CountElements(state);
}

void PugiMergeManifest(benchmark::State& state)
{
    pugi::xml_document tool, merged;
    LoadPugi(tool, ToolManifest(Elements(state)));
    const std::string_view platform = platformName;

    for (auto _ : state)
    {
        state.PauseTiming();
        merged.reset();
        LoadPugi(merged, packageManifest);
        state.ResumeTiming();
        const pugi::xml_node app = tool.document_element().child("TbxApp");
        // append_child adds an element without looking for one of that name, so a manifest kept
        // from the pass before would gather one more "TbxApp" each time.
        pugi::xml_node into = merged.document_element().append_child("TbxApp");
        into.append_attribute("name").set_value(app.attribute("name").value());
        for (pugi::xml_node platformItem : app.children())
        {
            // Compares only the first 11 characters, the length of "linux_arm64": a name that
            // continues after them still matches, while a shorter one such as "linux" is compared
            // whole and skipped.
            if (std::string_view(platformItem.attribute("name").value()).substr(0, platform.size()) != platform)
                continue;
            for (pugi::xml_node entry : platformItem.children())
                into.append_copy(entry);
        }
    }
    CountElements(state);
}

void ReadUtilConfig(benchmark::State& state)
{
    const size_t count = Elements(state);
    const OwnedXml config = LoadXml(UtilConfig(count));
    size_t packages = 0;

    for (auto _ : state)
    {
        // A new context for each pass, so the number of packages checked below comes from a single
        // read.
        RoTbxUtil::ConfigContext context;
        Require(RoTbxUtil::ReadConfig(config.Get(), context), "the configuration was refused");
        packages = context.stockPackages.size();
    }
    Require(packages == count, "another number of stock packages was read");
    CountElements(state);
}

void PugiUtilConfig(benchmark::State& state)
{
    pugi::xml_document config;
    LoadPugi(config, UtilConfig(Elements(state)));

    for (auto _ : state)
    {
        const pugi::xml_node root = config.document_element();
        std::string prefix = root.child("OutputPrefix").text().get();
        std::vector<std::string> packages;
        for (pugi::xml_node package : root.child("StockPackages").children())
        {
            std::string text = package.text().get();
            // text().get() gives an empty string for an element without text, and such a package
            // is left out. The generated ones all have text, so N are stored.
            if (!text.empty())
                packages.push_back(std::move(text));
        }
        benchmark::DoNotOptimize(prefix.data());
        benchmark::DoNotOptimize(packages.data());
    }
    CountElements(state);
}
} // namespace

std::vector<Scaled> PackageCases()
{
    // A case refers to its anchor by name, so renaming an anchor means changing every row that
    // repeats it; "pugixml_Script" serves two cases.
    return {
        {"pugixml_Script", PugiScript, nullptr},
        {"Script_TakeLastEntry", TakeLastScriptEntry, "pugixml_Script"},
        {"Script_InjectFile", InjectOneFile, "pugixml_Script"},
        {"pugixml_ManifestFiles", PugiManifestFiles, nullptr},
        {"ManifestFiles", LoadManifestFiles, "pugixml_ManifestFiles"},
        {"pugixml_ManifestMerge", PugiMergeManifest, nullptr},
        {"ManifestMerge", MergeManifestEntries, "pugixml_ManifestMerge"},
        {"pugixml_UtilConfig", PugiUtilConfig, nullptr},
        {"UtilConfig", ReadUtilConfig, "pugixml_UtilConfig"},
    };
}
} // namespace XmlScaling
