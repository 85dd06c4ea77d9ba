// Listing and naming the files of the tools' folders.
#ifndef TBX_HELPER_LIB_FILE_LIST_H
#define TBX_HELPER_LIB_FILE_LIST_H

#include <TbxHelperLib/ThlDef.h>

#include <string>
#include <vector>

namespace Thl
{
// The folders of a folder text: one folder, or several separated by ';'.
std::vector<std::string> SplitFolders(const kChar* folders);

// A file belongs to an extension when its name ends, in any letter case, with "." and the extension.
bool HasExtension(const std::string& name, const std::string& extension);
// A file belongs to a prefix when its name starts with the prefix and "_" or holds "_", the prefix and "_"
// (so both the class name and the base name of "Class_Base_000001.ext" select it); every file belongs to
// the empty prefix.
bool HasPrefix(const std::string& name, const std::string& prefix);

// The plain files of the folders that belong to one of the extensions and to the prefix: the folders in
// order, each folder's files sorted by name, each file once. A folder that does not exist lists nothing.
kStatus ListFiles(const std::vector<std::string>& folders, const std::vector<std::string>& extensions,
                  const std::string& prefix, std::vector<std::string>& names);

// The path of a new file in the folder, "<stem>_<number>.<extension>", numbered one above the highest
// number such a file in the folder carries (six digits at least, from 000001).
kStatus NewNumberedPath(const std::string& folder, const std::string& stem, const std::string& extension,
                        std::string& path);

// The folder and a file name joined by "/" (none added after a separator).
std::string JoinPath(const std::string& folder, const std::string& name);

// Copies the text into the buffer; kERROR_INCOMPLETE, with an empty buffer, when it does not fit.
kStatus CopyOut(const std::string& text, kChar* buffer, kSize capacity);
} // namespace Thl

#endif
