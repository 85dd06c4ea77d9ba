/*
 * Turns the verbose listing printed by tar into one record per member and decides from the type
 * letter and paths whether that member may be unpacked. The options in TarListCommand and the
 * parser belong together: C quoting keeps a member on one line and marks where its name ends, so
 * changing the options can break the parsing. A caller runs the command, hands its output to
 * ParseTarListing and then asks IsSafeTarMember about each record. Nothing here runs tar or
 * touches the file system.
 */
#include "TarListing.h"

#include <cctype>
#include <sstream>

namespace
{
// Three octal digits at pos.
bool IsOctal(const std::string& line, size_t pos)
{
    for (size_t i = pos; i < pos + 3; ++i)
    {
        if (i >= line.size() || line[i] < '0' || line[i] > '7')
            return false;
    }
    return true;
}

// Reads a C-quoted text starting at `pos` (the opening quote); moves `pos` past the closing quote.
bool ReadQuoted(const std::string& line, size_t& pos, std::string& text)
{
    // The two strings run in parallel: the letter at an index in escapes stands for the character
    // at that index in values, so "n" at index 3 gives a line feed. Change both together.
    static const std::string escapes = "abfnrtv\\\"?";
    static const std::string values = "\a\b\f\n\r\t\v\\\"?";

    if (pos >= line.size() || line[pos] != '"')
        return false;

    for (++pos; pos < line.size(); ++pos)
    {
        char c = line[pos];
        if (c == '"')
        {
            ++pos;
            return true;
        }
        if (c != '\\')
        {
            text.push_back(c);
            continue;
        }
        if (++pos >= line.size())
            return false;

        size_t escape = escapes.find(line[pos]);
        if (escape != std::string::npos)
        {
            text.push_back(values[escape]);
        }
        else if (IsOctal(line, pos))
        {
            text.push_back((char)std::stoi(line.substr(pos, 3), nullptr, 8));
            // The loop's own step passes the third digit. For "\303" the digits give 3*64 + 0*8 +
            // 3 = 195, one byte of the name.
            pos += 2;
        }
        else
        {
            return false;
        }
    }
    return false;
}

bool ParseLine(const std::string& line, RoTbxUtil::TarMember& member)
{
    // The columns before the first quote are skipped unread, so the name is taken from there
    // whatever their widths.
    size_t pos = line.find('"');

    if (line.empty() || pos == std::string::npos || !ReadQuoted(line, pos, member.name))
        return false;

    std::string rest = line.substr(pos);
    if (rest.empty())
        return true;

    for (const char* separator : {" -> ", " link to "})
    {
        std::string prefix(separator);
        if (rest.compare(0, prefix.size(), prefix) == 0)
        {
            pos = prefix.size();
            // The link target must end the line; trailing text makes the whole listing unreadable.
            return ReadQuoted(rest, pos, member.link) && pos == rest.size();
        }
    }
    return false;
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}
} // namespace

namespace RoTbxUtil
{
std::vector<std::string> TarListCommand(const std::string& tarPath)
{
    // --absolute-names lists the names as stored, so that "/x" and "../x" are seen before anything is unpacked.
    return {"tar", "--list", "--verbose", "--absolute-names", "--numeric-owner", "--quoting-style=c",
            "--force-local", "--file", tarPath};
}

std::optional<std::vector<TarMember>> ParseTarListing(const std::string& listing)
{
    std::vector<TarMember> members;
    std::istringstream lines(listing);
    std::string line;

    // One bad or empty line rejects the entire listing, while an empty listing gives an empty
    // vector.
    while (std::getline(lines, line))
    {
        TarMember member{line.empty() ? '\0' : line[0], {}, {}};
        if (!ParseLine(line, member))
            return std::nullopt;
        members.push_back(member);
    }
    return members;
}

bool IsContainedPath(const std::string& path)
{
    if (!path.empty() && IsSeparator(path[0]))
        return false;
    if (path.size() >= 2 && isalpha((unsigned char)path[0]) && path[1] == ':')
        return false;

    size_t start = 0;
    // The "<=" also visits the empty component after a final separator. In "a/../b" the second
    // component spans 2 to 4 and is refused, while "..a" passes because whole components are
    // compared.
    while (start <= path.size())
    {
        size_t end = start;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        if (path.compare(start, end - start, "..") == 0 && end - start == 2)
            return false;
        start = end + 1;
    }
    return true;
}

bool IsSafeTarMember(const TarMember& member)
{
    switch (member.type)
    {
    case '-':
    case 'd':
        return IsContainedPath(member.name);
    case 'l':
    case 'h':
        return IsContainedPath(member.name) && IsContainedPath(member.link);
    default:
        return false; // devices, pipes, sockets, volume labels and anything unknown
    }
}
} // namespace RoTbxUtil
