// Path texts: components, extensions, canonical forms, and the mapping of drive letters below the
// drive root.
#include "FilePaths.h"

#include <Basis/Io/kDirectory.h>
#include <Basis/Io/kPath.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace BasisLib;

namespace
{
// Takes path texts apart and puts them together purely as text, without looking at the file
// system. Each public function turns its C strings into std::string, with null read as empty,
// finds the drive prefix and the separators ('/' and '\' alike) through the small helpers, and
// hands its result to the caller's buffer through CopyOut. NativePath is the step from such a text
// to a real location: it replaces a drive letter by a directory below DriveRoot. StatusOfErrno
// translates system error numbers into kStatus values.
std::string Text(const kChar* text)
{
    return text ? text : "";
}

bool IsSeparator(kChar c)
{
    return c == '/' || c == '\\';
}

// Length of a leading drive ("C:"), 0 when there is none.
kSize DriveLength(const std::string& path)
{
    return (path.size() >= 2 && isalpha((unsigned char)path[0]) && path[1] == ':') ? 2 : 0;
}

// Position after the last separator.
kSize NameStart(const std::string& path)
{
    // The backward scan stops at the drive, so "C:\dir\a.txt" gives 7 and "C:a.txt", which has no
    // separator, gives 2.
    for (kSize i = path.size(); i > DriveLength(path); --i)
    {
        if (IsSeparator(path[i - 1]))
            return i;
    }
    return DriveLength(path);
}

// Position of the extension's dot in the last component, npos when there is none.
kSize ExtensionDot(const std::string& path)
{
    kSize start = NameStart(path);
    kSize dot = path.rfind('.');

    // The dot must lie after the first character of the name: ".profile" (dot 0, start 0) has no
    // extension, and neither has "a.b/c" (dot 1, start 4). "a." does have one, but it is empty.
    return (dot != std::string::npos && dot > start) ? dot : std::string::npos;
}

std::string DriveRoot()
{
    // A variable that is set but empty counts as unset here and below, so the search goes on to
    // the next one.
    if (const char* root = getenv("RO_DRIVE_ROOT"); root && *root)
        return root;
    if (const char* data = getenv("XDG_DATA_HOME"); data && *data)
        return std::string(data) + "/ro";

    const char* home = getenv("HOME");
    // Without HOME the result is still an absolute path, "/.local/share/ro".
    return std::string(home ? home : "") + "/.local/share/ro";
}
} // namespace

namespace BasisLib
{
std::string NativePath(const kChar* path)
{
    std::string text = Text(path);
    std::string native;

    if (DriveLength(text))
    {
        // The letter is upper-cased so that "c:" and "C:" lead to the same directory on a
        // case-sensitive file system.
        native = DriveRoot() + "/" + (char)toupper((unsigned char)text[0]);
        text = text.substr(2);
        // "C:data" needs the extra slash, or it would become ".../Cdata"; a bare "C:" becomes
        // ".../C" without a trailing slash.
        if (!text.empty() && !IsSeparator(text[0]))
            native += "/";
    }
    for (kChar c : text)
        native += (c == '\\') ? '/' : c;
    return native;
}

kStatus StatusOfErrno(int error)
{
    // Several errors share one status, so a caller cannot tell a missing entry from a path that
    // runs through a non-directory.
    switch (error)
    {
    case ENOENT:
    case ENOTDIR:
        return kERROR_NOT_FOUND;
    case EEXIST:
    case ENOTEMPTY:
        return kERROR_ALREADY_EXISTS;
    case ENOMEM:
        return kERROR_MEMORY;
    case ENOSPC:
    case EDQUOT:
        return kERROR_FULL;
    case EINVAL:
    case ENAMETOOLONG:
    case EISDIR:
        return kERROR_PARAMETER;
    default:
        return kERROR;
    }
}

kStatus CopyOut(const std::string& text, kChar* buffer, kSize capacity)
{
    if (!buffer || capacity == 0)
        return kERROR_PARAMETER;

    return kStrCopy(buffer, capacity, text.c_str());
}
} // namespace BasisLib

kBool kPath_IsAbsolute(const kChar* path)
{
    std::string text = Text(path);

    // A drive is enough on its own: "C:a" counts as absolute even though no separator follows the
    // colon.
    return (!text.empty() && IsSeparator(text[0])) || DriveLength(text) ? kTRUE : kFALSE;
}

kStatus kPath_Combine(const kChar* a, const kChar* b, kChar* path, kSize capacity)
{
    std::string first = Text(a);

    // An absolute second path replaces the first one entirely.
    if (kPath_IsAbsolute(b) || first.empty())
        return CopyOut(Text(b), path, capacity);
    // No slash is put after a bare drive, so "C:" and "a" give "C:a", while "dir" and "a" give
    // "dir/a".
    if (!IsSeparator(first.back()) && first.size() != DriveLength(first))
        first += '/';
    return CopyOut(first + Text(b), path, capacity);
}

kStatus kPath_Directory(const kChar* path, kChar* directory, kSize capacity)
{
    std::string text = Text(path);
    kSize start = NameStart(text);
    kSize end = start;

    // The separator before the name goes, unless it is the root's own.
    if (end > DriveLength(text) && IsSeparator(text[end - 1]) && end - 1 > DriveLength(text))
        --end;
    // "/a/b" gives "/a", "/a" gives "/" and "C:\a" gives "C:\"; a plain "a" gives an empty text.
    // Only one separator is removed, so "a//b" leaves "a/".
    return CopyOut(text.substr(0, end), directory, capacity);
}

kStatus kPath_FileName(const kChar* path, kChar* fileName, kSize capacity)
{
    std::string text = Text(path);

    return CopyOut(text.substr(NameStart(text)), fileName, capacity);
}

kStatus kPath_Extension(const kChar* path, kChar* extension, kSize capacity)
{
    std::string text = Text(path);
    kSize dot = ExtensionDot(text);

    return CopyOut(dot == std::string::npos ? "" : text.substr(dot + 1), extension, capacity);
}

kStatus kPath_StripExtension(const kChar* path, kChar* stripped, kSize capacity)
{
    std::string text = Text(path);

    // With no extension the length is npos, and substr then returns the whole text.
    return CopyOut(text.substr(0, ExtensionDot(text)), stripped, capacity);
}

kStatus kPath_ToAbsolute(const kChar* base, const kChar* relative, kChar* absolute, kSize capacity)
{
    // The result is not made canonical: any ".." in the relative path stays in it.
    return kPath_Combine(base, relative, absolute, capacity);
}

kStatus kPath_ToCanonical(const kChar* path, kChar* canonical, kSize capacity)
{
    std::string text = Text(path);
    kSize drive = DriveLength(text);
    bool rooted = text.size() > drive && IsSeparator(text[drive]);
    std::vector<std::string> parts;
    std::string part;

    // The loop runs one step past the end so that the last part is closed like those followed by a
    // separator.
    for (kSize i = drive; i <= text.size(); ++i)
    {
        if (i < text.size() && !IsSeparator(text[i]))
        {
            part += text[i];
            continue;
        }
        if (part == "..")
        {
            // A ".." cancels the part before it. With none left it is dropped below a root but
            // kept in a relative path: "/../a" gives "/a", and "a/../../b" gives "../b".
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!rooted)
                parts.push_back(part);
        }
        else if (!part.empty() && part != ".")
        {
            parts.push_back(part);
        }
        part.clear();
    }

    std::string result = text.substr(0, drive) + (rooted ? "/" : "");
    for (kSize i = 0; i < parts.size(); ++i)
        result += (i ? "/" : "") + parts[i];
    // Everything cancelled out, as in "a/..": the current directory is written as "." so the
    // result is never empty.
    if (result.empty())
        result = ".";
    return CopyOut(result, canonical, capacity);
}

kStatus kPath_Application(const kChar* name, kChar* path, kSize capacity)
{
    kText256 directory;

    kCheck(kDirectory_Application(directory, sizeof(directory)));
    return kPath_Combine(directory, name, path, capacity);
}

kStatus kPath_LibraryName(const kChar* baseName, kChar* fileName, kSize capacity)
{
    return CopyOut("lib" + Text(baseName) + ".so", fileName, capacity);
}

kStatus xkPath_ToNative(const kChar* path, kChar* native, kSize capacity)
{
    return CopyOut(NativePath(path), native, capacity);
}
