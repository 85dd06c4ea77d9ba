// Any text as GNU tar's verbose listing of a tool package, read by the package utility before it unpacks. A
// member it lets through stays inside the folder it is unpacked into: a relative name (and link target) that
// never climbs above its start. A name read, quoted again as tar quotes it, reads back the same.
#include "TarListing.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
void Require(bool condition, const char* what)
{
    if (!condition)
    {
        fprintf(stderr, "RoTbxUtilTarListing: %s\n", what);
        abort();
    }
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// Walks the path's components ("/" and "\" both separate): false when it is rooted (a separator or a drive letter
// first) or a ".." leaves the start.
bool StaysInside(const std::string& path)
{
    if ((!path.empty() && IsSeparator(path[0])) || (path.size() >= 2 && isalpha((unsigned char)path[0]) && path[1] == ':'))
        return false;
    long depth = 0;
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = start;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        const std::string part = path.substr(start, end - start);
        if (part == "..")
            --depth;
        else if (!part.empty() && part != ".")
            ++depth;
        if (depth < 0)
            return false;
        start = end + 1;
    }
    return true;
}

// The name in tar's C quoting.
std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (unsigned char c : text)
    {
        if (c == '"' || c == '\\')
            quoted += std::string("\\") + (char)c;
        else if (c < 0x20 || c == 0x7f)
        {
            char octal[8];
            snprintf(octal, sizeof(octal), "\\%03o", c);
            quoted += octal;
        }
        else
            quoted += (char)c;
    }
    return quoted + "\"";
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<std::vector<RoTbxUtil::TarMember>> members =
        RoTbxUtil::ParseTarListing(std::string((const char*)data, size));
    if (!members)
        return 0;

    for (const RoTbxUtil::TarMember& member : *members)
    {
        if (RoTbxUtil::IsSafeTarMember(member))
        {
            Require(member.type == '-' || member.type == 'd' || member.type == 'l' || member.type == 'h',
                    "a member of another type let through");
            Require(StaysInside(member.name), "a member let through lands outside its folder");
            const bool link = member.type == 'l' || member.type == 'h';
            Require(!link || StaysInside(member.link), "a link let through points outside its folder");
        }
        const std::string line = "-rw-r--r-- 0/0 1 2024-01-01 00:00 " + Quoted(member.name) +
                                 (member.link.empty() ? "" : " -> " + Quoted(member.link));
        const std::optional<std::vector<RoTbxUtil::TarMember>> again = RoTbxUtil::ParseTarListing(line);
        Require(again && again->size() == 1 && (*again)[0].name == member.name && (*again)[0].link == member.link,
                "a name quoted again reads back another");
    }
    return 0;
}
