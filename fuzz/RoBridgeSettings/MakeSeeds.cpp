// Writes the seeds of the archive settings corpus into the folder given: a settings file holding every setting
// (written by the platform's XML writer), one holding a few, one whose texts are one character too long for
// their settings, and one whose root holds other elements only.
#include <RoBridge/RoBridgeUtils.h>

#include <Basis/Data/kXml.h>

#include <string>

namespace
{
bool Save(const std::string& path, void (*fill)(kXml, kXmlItem))
{
    kXml xml = kNULL;
    kXmlItem root = kNULL;
    bool saved = kXml_Construct(&xml, kNULL) == kOK && kXml_AddItem(xml, kNULL, "TbxArchive", &root) == kOK;
    if (saved)
        fill(xml, root);
    saved = saved && kXml_Save(xml, path.c_str()) == kOK;
    kObject_Destroy(xml);
    return saved;
}

void Every(kXml xml, kXmlItem root)
{
#define RO_FUZZ_SEED_SETTING(NAME, CAPACITY, DEFAULT) kXml_SetChildText(xml, root, #NAME, "/seed/" #NAME);
    RO_BRIDGE_SETTINGS(RO_FUZZ_SEED_SETTING)
#undef RO_FUZZ_SEED_SETTING
}

void Few(kXml xml, kXmlItem root)
{
    kXml_SetChildText(xml, root, "ftpServerUsername", "operator");
    kXml_SetChildText(xml, root, "templateDirectory", "C:/Templates");
}

void TooLong(kXml xml, kXmlItem root)
{
#define RO_FUZZ_SEED_TOO_LONG(NAME, CAPACITY, DEFAULT) kXml_SetChildText(xml, root, #NAME, std::string(CAPACITY, 'x').c_str());
    RO_BRIDGE_SETTINGS(RO_FUZZ_SEED_TOO_LONG)
#undef RO_FUZZ_SEED_TOO_LONG
}

void Others(kXml xml, kXmlItem root)
{
    kXml_SetChildText(xml, root, "Unknown", "1");
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::string folder = std::string(argv[1]) + "/";
    const bool saved = Save(folder + "every", Every) && Save(folder + "few", Few) &&
                       Save(folder + "too-long", TooLong) && Save(folder + "others", Others);
    return saved ? 0 : 1;
}
