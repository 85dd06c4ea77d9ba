// Platform calls whose failing status is raised as Ro::Exception (through Ro::Test), with their text
// results returned as strings, and the walk over an element's children. Capacities are those of the buffers
// the utility reads into: a result that does not fit fails.
#ifndef RO_TBX_UTIL_RAISED_H
#define RO_TBX_UTIL_RAISED_H

#include <Basis/Data/kXml.h>
#include <Basis/Basis.h>
#include <RoApi/Exceptions/Exception.h>

#include <optional>
#include <string>
#include <vector>

namespace RoTbxUtil
{
constexpr kSize pathCapacity = 512;

std::string PathCombine(const std::string& a, const std::string& b, kSize capacity = pathCapacity);
std::string PathDirectory(const std::string& path, kSize capacity = pathCapacity);
std::string PathFileName(const std::string& path, kSize capacity = pathCapacity);
std::string PathExtension(const std::string& path, kSize capacity = pathCapacity);
std::string PathStripExtension(const std::string& path, kSize capacity = pathCapacity);
std::string ApplicationDirectory();
// The file-system path of a platform path (drive letters mapped), for calls outside the platform.
std::string NativePath(const std::string& path);
// The file that writing to the path replaces: the file-system path with symbolic links followed to their
// target (a dangling link to where it points). Saving there keeps the links. Raised for a link loop.
std::string LinkTarget(const std::string& path);
// Names (not paths) of the plain files or the subfolders of a folder, sorted.
std::vector<std::string> ListFiles(const std::string& folder);
std::vector<std::string> ListDirectories(const std::string& folder);

// `format` (a literal with up to two "%s") filled in with the values, bounded by the capacity; a result
// that does not fit is raised.
std::string FormatText(kSize capacity, const char* format, const std::string& a, const std::string& b = {});
// As FormatText, with a result that does not fit cut instead of raised.
std::string FormatTextCut(kSize capacity, const char* format, const std::string& a);

// Element texts; the *If forms give nothing instead of raising.
std::string XmlAttr(kXml document, kXmlItem item, const char* name, kSize capacity);
std::optional<std::string> XmlAttrIf(kXml document, kXmlItem item, const char* name, kSize capacity);
std::string XmlItemText(kXml document, kXmlItem item, kSize capacity);
std::string XmlChildText(kXml document, kXmlItem item, const char* child, kSize capacity);
std::optional<std::string> XmlChildTextIf(kXml document, kXmlItem item, const char* child, kSize capacity);
kXmlItem XmlFindChild(kXml document, kXmlItem parent, const char* path);
// The element children of an element (of the document: its root), in order. Walked from each child to the
// next, so that reading every child costs as much as the children, however many there are.
std::vector<kXmlItem> XmlChildren(kXml document, kXmlItem parent);
kXmlItem XmlAddItem(kXml document, kXmlItem parent, const char* name);

// Memory of the application allocator, freed when the holder ends.
struct AppBuffer
{
    AppBuffer() = default;
    AppBuffer(const AppBuffer&) = delete;
    AppBuffer& operator=(const AppBuffer&) = delete;
    ~AppBuffer();

    kByte* data = kNULL;
    kSize size = 0;
};
} // namespace RoTbxUtil

#endif
