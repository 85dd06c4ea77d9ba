// Checks the members of a tar file before it is unpacked, from GNU tar's own listing.
#ifndef RO_TBX_UTIL_TAR_LISTING_H
#define RO_TBX_UTIL_TAR_LISTING_H

#include <optional>
#include <string>
#include <vector>

namespace RoTbxUtil
{
struct TarMember
{
    char type;        // first character of the listed mode: '-' file, 'd' folder, 'l' symbolic link, 'h' hard link ...
    std::string name; // as stored, not stripped
    std::string link; // target of a link
};

// The tar command that lists a file's members for ParseTarListing.
std::vector<std::string> TarListCommand(const std::string& tarPath);

// Parses the verbose listing with C-quoted names; nothing when a line cannot be read.
std::optional<std::vector<TarMember>> ParseTarListing(const std::string& listing);

// Whether a member may be unpacked: plain files and folders with relative names without "..", and links
// whose targets are relative without "..", so that nothing can land or point outside the folder.
bool IsSafeTarMember(const TarMember& member);

// A path that stays below the folder it is combined with: not empty-rooted ("/", "\", "C:") and without
// ".." components ("/" and "\" both separate).
bool IsContainedPath(const std::string& path);
} // namespace RoTbxUtil

#endif
