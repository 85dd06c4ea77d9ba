// Every tool plug-in of the build exports exactly its three entry points: read from the dynamic
// symbol table of each library file.
#include <gtest/gtest.h>

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;

// Copies the record out of the file image, so the offset need not be aligned for the record type.
// On false the record is left as it was.
template <class Record>
bool ReadRecord(const Bytes& file, size_t offset, Record& record)
{
    // The offset is tested first, which keeps the unsigned subtraction from wrapping. At offset
    // 100 in a 120-byte file, 20 bytes remain, too few for a 64-byte section header.
    if (offset > file.size() || file.size() - offset < sizeof(Record))
        return false;
    memcpy(&record, file.data() + offset, sizeof(Record));
    return true;
}

// Names of the symbols the library defines and exports (global, weak or unique binding).
bool ExportedSymbols(const std::string& path, std::set<std::string>& names, std::string& error)
{
    // A library that cannot be opened gives an empty image, which the header check below refuses.
    std::ifstream in(path, std::ios::binary);
    Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Elf64_Ehdr header;

    if (!ReadRecord(file, 0, header) || memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64)
        return (error = "not a 64-bit ELF file"), false;

    std::vector<Elf64_Shdr> sections(header.e_shnum);
    for (size_t i = 0; i < sections.size(); ++i)
    {
        // Entries are stepped by the size the file states, while the amount read is the size of
        // the record type.
        if (!ReadRecord(file, header.e_shoff + i * header.e_shentsize, sections[i]))
            return (error = "truncated section table"), false;
    }
    for (const Elf64_Shdr& table : sections)
    {
        if (table.sh_type != SHT_DYNSYM)
            continue;
        // The link field of a symbol table is the index of its string table, so it must name a
        // section. The entry size must match because the loop below steps by the record type.
        if (table.sh_link >= sections.size() || table.sh_entsize != sizeof(Elf64_Sym))
            return (error = "malformed dynamic symbol table"), false;

        const Elf64_Shdr& strings = sections[table.sh_link];
        for (size_t at = 0; at + sizeof(Elf64_Sym) <= table.sh_size; at += sizeof(Elf64_Sym))
        {
            Elf64_Sym symbol;
            if (!ReadRecord(file, table.sh_offset + at, symbol) || symbol.st_name >= strings.sh_size)
                return (error = "malformed symbol"), false;

            unsigned char binding = ELF64_ST_BIND(symbol.st_info);
            bool exported = binding == STB_GLOBAL || binding == STB_WEAK || binding == STB_GNU_UNIQUE;
            // An undefined symbol is an import, and a local one is not visible to other libraries;
            // neither is an export.
            if (symbol.st_shndx == SHN_UNDEF || !exported)
                continue;

            size_t name = strings.sh_offset + symbol.st_name;
            if (name >= file.size())
                return (error = "malformed symbol name"), false;
            const char* text = reinterpret_cast<const char*>(file.data() + name);
            // The length is bounded by the end of the file, in case the terminating zero is
            // absent. The set folds repeated names into one.
            names.insert(std::string(text, strnlen(text, file.size() - name)));
        }
        return true;
    }
    return (error = "no dynamic symbol table"), false;
}

// One library path per line. A list that cannot be opened gives an empty result, not an error.
std::vector<std::string> BuiltPlugins()
{
    std::ifstream list(RO_TOOL_PLUGIN_LIST);
    std::vector<std::string> plugins;

    for (std::string line; std::getline(list, line);)
    {
        if (!line.empty())
            plugins.push_back(line);
    }
    return plugins;
}
} // namespace

TEST(TbxPluginExports, EveryPluginExportsExactlyItsThreeEntryPoints)
{
    const std::set<std::string> entryPoints = {"kPlugin_AssemblyVersion", "kPlugin_PlatformVersion",
                                               "kPlugin_ConstructAssembly"};
    std::vector<std::string> plugins = BuiltPlugins();

    // Without this check an empty or unreadable list would pass, since the loop would have nothing
    // to compare.
    ASSERT_FALSE(plugins.empty());
    for (const std::string& plugin : plugins)
    {
        std::set<std::string> exported;
        std::string error;

        // An unreadable library ends the test, whereas a wrong set of names is recorded and the
        // loop goes on to the next plug-in.
        ASSERT_TRUE(ExportedSymbols(plugin, exported, error)) << plugin << ": " << error;
        EXPECT_EQ(exported, entryPoints) << plugin;
    }
}

// Control for the test above: the reader must find known exports in a library that has others, and
// must leave out an imported name.
TEST(TbxPluginExports, TheReaderSeesEveryExportOfAnOrdinaryLibrary)
{
    std::set<std::string> exported;
    std::string error;

    ASSERT_TRUE(ExportedSymbols(TBX_KIT_LIBRARY, exported, error)) << error;
    EXPECT_TRUE(exported.count("TbxLib_Construct"));
    EXPECT_TRUE(exported.count("xxTbxTool_type"));
    EXPECT_FALSE(exported.count("kLogf")); // imported from the platform, not defined here
}
