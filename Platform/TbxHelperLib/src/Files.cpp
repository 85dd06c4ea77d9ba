// File names and file lists as parameter options.
#include "FileList.h"
#include "Guard.h"

#include <TbxHelperLib/ThlFiles.h>

#include <Basis/Data/kArrayList.h>
#include <Basis/Data/kString.h>
#include <Basis/Io/kFile.h>

#include <algorithm>

using namespace Thl;

namespace
{
// A null array and null or empty entries are passed over. When none remain, the listing finds no
// files, since a file must match at least one extension.
std::vector<std::string> ExtensionsOf(const kChar* const extensions[3])
{
    std::vector<std::string> result;

    for (int i = 0; extensions && i < 3; ++i)
        if (extensions[i] && *extensions[i])
            result.emplace_back(extensions[i]);
    return result;
}

// Puts the names into the caller's list as kString objects. A null list pointer means the caller
// wants no list, a null list is constructed here, and an existing one must already hold kString
// items and is emptied first.
kStatus FillList(const std::vector<std::string>& names, kArrayList* list)
{
    if (!list)
        return kOK;
    if (!*list)
        kCheck(kArrayList_Construct(list, kTypeOf(kString), names.size(), kNULL));
    else if (!kObject_Is(*list, kTypeOf(kArrayList)) || kArrayList_ItemType(*list) != kTypeOf(kString))
        return kERROR_PARAMETER;
    else
        kCheck(kArrayList_Purge(*list));

    for (const std::string& name : names)
    {
        kString text = kNULL;
        // The text uses the list's own allocator, so both come from the same place.
        kCheck(kString_Construct(&text, name.c_str(), kObject_Alloc(*list)));

        const kStatus status = kArrayList_Add(*list, &text);
        if (!kSuccess(status))
        {
            // The list has not taken the text when adding fails, so it must be destroyed here or
            // it would leak.
            kObject_Destroy(text);
            return status;
        }
    }
    return kOK;
}

// The names become the parameter's options; a value past them becomes 0.
kStatus SetOptions(TbxParams params, const kChar* name, const std::vector<std::string>& names)
{
    // A missing parameter and one without editable info give different errors, and both are found
    // before the options are touched.
    TbxParam param = name ? TbxParams_Find(params, name) : kNULL;
    TbxParamInfo info = param ? TbxParam_EditableInfo(param) : kNULL;

    if (!param)
        return kERROR_NOT_FOUND;
    if (!info)
        return kERROR_PARAMETER;

    kCheck(TbxParamInfo_ClearOptions(info));
    // The option value is the position in names. Selecting a file therefore means storing its
    // index, which the select and delete functions below depend on.
    for (size_t i = 0; i < names.size(); ++i)
        kCheck(TbxParamInfo_AddOptionInt(info, (k32s)i, names[i].c_str()));

    const k32s value = TbxParam_AsInt(param);
    // With three names the values 0 to 2 stay and 3 becomes 0. With no names the value becomes 0
    // as well, although no option carries it.
    if (value < 0 || (size_t)value >= names.size())
        kCheck(TbxParam_SetInt(param, 0));
    return kOK;
}

// A null prefix means no prefix and lets every file with the extension through, whereas a null
// folder or extension is an error. The folder is taken as one path and is not split at ';'.
kStatus ListWithPrefix(const kChar* folder, const kChar* prefix, const kChar* extension,
                       std::vector<std::string>& names)
{
    if (!folder || !extension)
        return kERROR_PARAMETER;
    return ListFiles({folder}, {extension}, prefix ? prefix : "", names);
}

// The name of the option the parameter's value selects, or empty.
std::string SelectedName(TbxParam param)
{
    TbxParamInfo info = TbxParam_EditableInfo(param);
    const k32s value = TbxParam_AsInt(param);

    // Looks the value up among the options as they stand now, without reading the folder. A value
    // that no option carries gives an empty name.
    for (kSize i = 0; info && i < TbxParamInfo_OptionCount(info); ++i)
        if (TbxParamInfo_OptionValueAt(info, i) == value)
            return TbxParamInfo_OptionLabelAt(info, i);
    return "";
}

std::string LastComponent(const std::string& path)
{
    // Both separators count, so the file name is found in paths of either style. A path without
    // one is already the name.
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}
} // namespace

kStatus ThlCreateFilename(const kChar* folder, const kChar* baseName, const kChar* extension, kChar* path,
                          kSize capacity)
{
    std::string created;

    if (!folder || !baseName || !extension || !path || capacity == 0)
        return kERROR_PARAMETER;
    // The path is built in full before CopyOut, so a buffer that is too small is reported as such
    // and never receives a shortened path.
    kCheck(Guard([&] { return NewNumberedPath(folder, baseName, extension, created); }));
    return CopyOut(created, path, capacity);
}

kStatus ThlCreateFilenameWithPrefix(const kChar* folder, const kChar* prefix, const kChar* baseName,
                                    const kChar* extension, kChar* path, kSize capacity)
{
    if (!prefix || !baseName)
        return kERROR_PARAMETER;
    // The joined stem gives names such as "Class_Base_000001.ext", which HasPrefix then finds
    // under "Class". Numbers are counted for this joined stem alone, so each pair of prefix and
    // base name has its own sequence.
    return ThlCreateFilename(folder, (std::string(prefix) + "_" + baseName).c_str(), extension, path, capacity);
}

// Returns a new list that the caller must dispose of, or kNULL on failure. Finding no files is not
// a failure and gives an empty list.
kArrayList ThlEnumerateFiles3(const kChar* folders, const kChar* const extensions[3])
{
    kArrayList list = kNULL;
    const kStatus status = Guard([&] {
        std::vector<std::string> names;
        kCheck(ListFiles(SplitFolders(folders), ExtensionsOf(extensions), "", names));
        return FillList(names, &list);
    });

    // FillList may fail halfway through. The partly filled list is then disposed of, so the caller
    // never mistakes it for a complete one.
    if (!kSuccess(status))
        kDisposeRef(&list);
    return list;
}

kStatus ThlUpdateFileList3(TbxParams params, const kChar* name, const kChar* folders,
                           const kChar* const extensions[3], kArrayList* list)
{
    return Guard([&] {
        std::vector<std::string> names;
        kCheck(ListFiles(SplitFolders(folders), ExtensionsOf(extensions), "", names));
        // The options are set before the list is filled, so a list of the wrong kind is reported
        // only after the parameter has been updated.
        kCheck(SetOptions(params, name, names));
        return FillList(names, list);
    });
}

kStatus ThlUpdateFileListWithPrefix(TbxParams params, const kChar* name, const kChar* folder, const kChar* prefix,
                                    const kChar* extension, kArrayList* list)
{
    return Guard([&] {
        std::vector<std::string> names;
        kCheck(ListWithPrefix(folder, prefix, extension, names));
        kCheck(SetOptions(params, name, names));
        return FillList(names, list);
    });
}

kStatus ThlSelectFileInFileListWithPrefix(TbxParams params, const kChar* name, const kChar* folder,
                                          const kChar* prefix, const kChar* extension, const kChar* fileName)
{
    return Guard([&] {
        std::vector<std::string> names;
        kCheck(ListWithPrefix(folder, prefix, extension, names));
        // The options are renewed before the search, so they are up to date even when the file is
        // not found and the call returns kERROR_NOT_FOUND.
        kCheck(SetOptions(params, name, names));

        // Only the last part of fileName counts, so a full path works too. The name must match
        // exactly, including letter case.
        const auto found = std::find(names.begin(), names.end(), LastComponent(fileName ? fileName : ""));
        if (found == names.end())
            return kERROR_NOT_FOUND;
        return TbxParam_SetInt(TbxParams_Find(params, name), (k32s)(found - names.begin()));
    });
}

kStatus ThlDeleteFileInFileListWithPrefix(TbxParams params, const kChar* name, const kChar* folder,
                                          const kChar* prefix, const kChar* extension)
{
    return Guard([&] {
        TbxParam param = name ? TbxParams_Find(params, name) : kNULL;
        std::vector<std::string> names;

        if (!param)
            return kERROR_NOT_FOUND;
        kCheck(ListWithPrefix(folder, prefix, extension, names));

        // The selected name is read from the old options, before SetOptions renews them. Renewing
        // first could move another file to the selected index, and that file would then be
        // deleted.
        const auto found = std::find(names.begin(), names.end(), SelectedName(param));
        if (found == names.end())
            return kERROR_NOT_FOUND;

        // The name leaves the list only after the file is gone, so a failed deletion keeps the
        // options as they were.
        kCheck(kFile_Delete(JoinPath(folder, *found).c_str()));
        names.erase(found);
        // The value keeps its index where it can. Deleting the file at index 1 of three selects
        // the former third one, and deleting the file at index 2 goes back to 0.
        return SetOptions(params, name, names);
    });
}
