// Writes the seeds of the upgrade package corpus into the folder given: stock packages of the three sensor
// platforms, laid out by the utility's tests' fixture (a firmware entry and its "script.xml"), without a manifest
// and with the manifest the utility makes for them, and one whose script already installs the injected path.
#include "ArchiveXml.h"
#include "UtilHarness.h"

#include <RoApi/Exceptions/Exception.h>

#include <string>

namespace
{
std::string Seed(const std::string& folder, const std::string& name)
{
    return folder + "/" + name;
}

// The package with the manifest the utility makes for a package without one, stored as its entry.
bool WithManifest(const std::string& path)
{
    try
    {
        RoTbxUtil::UpgradePackage package;
        RoTbxUtil::UpgradePackage_Open(package, path);
        RoTbxUtil::StoreArchiveXml(package.archive.Get(), "tbxPackages.xml", package.manifest.Get());
        return kArchive_Save(package.archive.Get(), path.c_str()) == kOK;
    }
    catch (const Ro::Exception&)
    {
        return false;
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::string folder = argv[1];
    bool written = true;

    for (const std::string platform : {"arm7", "linux_arm7", "linux_arm64"})
    {
        const UtilTest::Entries entries = {{"data/00001-app", "firmware"}, {"script.xml", UtilTest::StockScript(platform)}};
        UtilTest::WriteArchive(Seed(folder, "stock-" + platform + "_4.8.2.107.dat"), entries);
        UtilTest::WriteArchive(Seed(folder, "manifest-" + platform + "_4.8.2.107.dat"), entries);
        written = written && WithManifest(Seed(folder, "manifest-" + platform + "_4.8.2.107.dat"));
    }
    std::string script = UtilTest::StockScript("linux_arm64");
    script.insert(script.find("  <Run"), "  <File name=\"/usr/lib/injected.so\" source=\"old.so\"/>\n");
    UtilTest::WriteArchive(Seed(folder, "installed-before_4.8.2.107.dat"),
                           {{"old.so", "old"}, {"script.xml", script}});
    return written ? 0 : 1;
}
