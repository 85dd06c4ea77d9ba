/*
 * Turns calls that fill a caller's buffer and return a status into functions that return a string
 * or raise. Each text function makes a zero-filled buffer of the given capacity, lets the call
 * write into it, checks the status and copies the text up to its first zero. The optional forms
 * compare the status with kOK themselves instead of passing it to Ro::Test. Following links is the
 * exception: after the path is made native, it works with system calls directly.
 */
#include "Raised.h"

#include <Basis/Io/kDirectory.h>
#include <Basis/Io/kPath.h>
#include <RoApi/Object.h>

#include <algorithm>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// Links followed before a path counts as a loop (the system's own limit for path lookups).
constexpr int maxLinkHops = 40;

using PathFx = kStatus (*)(const kChar* path, kChar* out, kSize capacity);

// Shared body of the path functions with one input; the buffer is released on the raising path as
// well.
std::string PathResult(PathFx function, const std::string& path, kSize capacity)
{
    std::vector<kChar> out(capacity, '\0');

    Ro::Test(function(path.c_str(), out.data(), capacity));
    return out.data();
}

using ListFx = kStatus (*)(const kChar* folder, kArrayList names);

std::vector<std::string> ListNames(ListFx function, const std::string& folder)
{
    // The holder owns the list, so it is released when either call below raises.
    Ro::Object<kObject> list;
    std::vector<std::string> names;

    Ro::Test(kArrayList_Construct(&list, kTypeOf(kText256), 0, kNULL));
    Ro::Test(function(folder.c_str(), list.Get()));
    for (kSize i = 0; i < kArrayList_Count(list.Get()); ++i)
        names.push_back(*kArrayList_AtT(list.Get(), i, kText256));

    // Sorting makes the result independent of the order in which the folder is read; it compares
    // character codes, so "B" comes before "a".
    std::sort(names.begin(), names.end());
    return names;
}

// The buffer comes by reference because callers fill it in the same call expression that passes
// it. A copy could be made before the text is written.
std::string TextResult(kStatus status, const std::vector<kChar>& buffer)
{
    Ro::Test(status);
    return buffer.data();
}
} // namespace

namespace RoTbxUtil
{
std::string PathCombine(const std::string& a, const std::string& b, kSize capacity)
{
    std::vector<kChar> out(capacity, '\0');

    Ro::Test(kPath_Combine(a.c_str(), b.c_str(), out.data(), capacity));
    return out.data();
}

std::string PathDirectory(const std::string& path, kSize capacity)
{
    return PathResult(kPath_Directory, path, capacity);
}

std::string PathFileName(const std::string& path, kSize capacity)
{
    return PathResult(kPath_FileName, path, capacity);
}

std::string PathExtension(const std::string& path, kSize capacity)
{
    return PathResult(kPath_Extension, path, capacity);
}

std::string PathStripExtension(const std::string& path, kSize capacity)
{
    return PathResult(kPath_StripExtension, path, capacity);
}

std::string ApplicationDirectory()
{
    std::vector<kChar> out(pathCapacity, '\0');

    Ro::Test(kDirectory_Application(out.data(), pathCapacity));
    return out.data();
}

std::string NativePath(const std::string& path)
{
    // PATH_MAX rather than pathCapacity, since the native form may be longer than the path it
    // comes from.
    std::vector<kChar> out(PATH_MAX, '\0');

    Ro::Test(xkPath_ToNative(path.c_str(), out.data(), out.size()));
    return out.data();
}

std::string LinkTarget(const std::string& path)
{
    std::string current = NativePath(path);
    std::vector<char> target(PATH_MAX);

    // A chain of 39 links still resolves, as the last pass finds its end; following a 40th link
    // leaves the loop and raises.
    for (int hop = 0; hop < maxLinkHops; ++hop)
    {
        struct stat info = {};
        // A path that does not exist ends the walk too, which is how a dangling link yields the
        // place it points to.
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;

        ssize_t length = readlink(current.c_str(), target.data(), target.size());
        // readlink adds no terminating zero and cuts silently, so a length equal to the buffer
        // size may be a cut target. The link itself is then returned.
        if (length <= 0 || (size_t)length >= target.size())
            return current;

        std::string link(target.data(), (size_t)length);
        size_t slash = current.rfind('/');
        // A relative target counts from the folder of the link: "/a/b/link" pointing to "../c"
        // becomes "/a/b/../c". An absolute target, or a link named without a folder, replaces the
        // whole path.
        current = (link[0] == '/' || slash == std::string::npos) ? link : current.substr(0, slash + 1) + link;
    }
    throw Ro::Exception(kERROR_PARAMETER, "Too many symbolic links: " + path);
}

std::vector<std::string> ListFiles(const std::string& folder)
{
    return ListNames(kDirectory_ListFiles, folder);
}

std::vector<std::string> ListDirectories(const std::string& folder)
{
    return ListNames(kDirectory_ListDirectories, folder);
}

std::string FormatText(kSize capacity, const char* format, const std::string& a, const std::string& b)
{
    // Both values are always passed; a format with a single "%s" leaves the second unused.
    std::vector<kChar> out(capacity, '\0');

    Ro::Test(kStrPrintf(out.data(), capacity, format, a.c_str(), b.c_str()));
    return out.data();
}

std::string FormatTextCut(kSize capacity, const char* format, const std::string& a)
{
    std::vector<kChar> out(capacity, '\0');

    kStrPrintf(out.data(), capacity, format, a.c_str()); // a longer result is cut, as wanted
    return out.data();
}

std::string XmlAttr(kXml document, kXmlItem item, const char* name, kSize capacity)
{
    std::vector<kChar> out(capacity, '\0');
    return TextResult(kXml_AttrText(document, item, name, out.data(), capacity), out);
}

std::optional<std::string> XmlAttrIf(kXml document, kXmlItem item, const char* name, kSize capacity)
{
    std::vector<kChar> out(capacity, '\0');

    // An absent attribute and one too long for the capacity both give nothing; a caller that needs
    // the reason calls XmlAttr, which raises the status.
    if (kXml_AttrText(document, item, name, out.data(), capacity) != kOK)
        return std::nullopt;
    return std::string(out.data());
}

std::string XmlItemText(kXml document, kXmlItem item, kSize capacity)
{
    std::vector<kChar> out(capacity, '\0');
    return TextResult(kXml_ItemText(document, item, out.data(), capacity), out);
}

std::string XmlChildText(kXml document, kXmlItem item, const char* child, kSize capacity)
{
    std::vector<kChar> out(capacity, '\0');
    return TextResult(kXml_ChildText(document, item, child, out.data(), capacity), out);
}

std::optional<std::string> XmlChildTextIf(kXml document, kXmlItem item, const char* child, kSize capacity)
{
    std::vector<kChar> out(capacity, '\0');

    if (kXml_ChildText(document, item, child, out.data(), capacity) != kOK)
        return std::nullopt;
    return std::string(out.data());
}

kXmlItem XmlFindChild(kXml document, kXmlItem parent, const char* path)
{
    kXmlItem item = kNULL;

    Ro::Test(kXml_FindChild(document, parent, path, &item));
    return item;
}

std::vector<kXmlItem> XmlChildren(kXml document, kXmlItem parent)
{
    // The items are gathered before the caller sees the first, so adding or deleting elements
    // while going through the result does not disturb the walk. An element without children gives
    // an empty list.
    std::vector<kXmlItem> children;

    for (kXmlItem child = kXml_FirstChild(document, parent); child != kNULL; child = kXml_NextSibling(document, child))
        children.push_back(child);
    return children;
}

kXmlItem XmlAddItem(kXml document, kXmlItem parent, const char* name)
{
    kXmlItem item = kNULL;

    Ro::Test(kXml_AddItem(document, parent, name, &item));
    return item;
}

AppBuffer::~AppBuffer()
{
    // The data must come from kAlloc_App, to which it is returned here. Copying is deleted, so two
    // holders cannot free the same block.
    if (data)
        kAlloc_Free(kAlloc_App(), data);
}
} // namespace RoTbxUtil
