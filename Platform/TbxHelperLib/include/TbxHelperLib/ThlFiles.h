/*
 * The files of the tools' folders: new file names, and lists of files that become the options of an
 * integer parameter (option value i names file i). A folder text holds one folder or several separated
 * by ';'; paths may start with a drive ("C:/..."). A file belongs to an extension when its name ends, in
 * any letter case, with "." and the extension; lists hold the folders' files in folder order, each
 * folder's sorted by name, each file once, without folder. Only files the helper itself listed are ever
 * selected or deleted.
 */
#ifndef TBX_HELPER_LIB_THL_FILES_H
#define TBX_HELPER_LIB_THL_FILES_H

#include <TbxHelperLib/ThlDef.h>

#include <Tbx/TbxApi.h>

/* The path of a new file in the folder: "<folder>/<baseName>_<number>.<extension>", numbered one above
   the highest number such a file in the folder carries (six digits at least, from 000001), so no file is
   overwritten while the caller writes the names it gets. kERROR_INCOMPLETE, with an empty path, when it
   does not fit the capacity. */
ThlExport kStatus ThlCreateFilename(const kChar* folder, const kChar* baseName, const kChar* extension, kChar* path,
                                    kSize capacity);
/* The same as "<folder>/<prefix>_<baseName>_<number>.<extension>". */
ThlExport kStatus ThlCreateFilenameWithPrefix(const kChar* folder, const kChar* prefix, const kChar* baseName,
                                              const kChar* extension, kChar* path, kSize capacity);

/* The files of the folders with one of the three extensions (null entries are passed over), as a new
   kArrayList of kString that the caller disposes; null when it cannot be made. */
ThlExport kArrayList ThlEnumerateFiles3(const kChar* folders, const kChar* const extensions[3]);

/*
 * Lists the same files as ThlEnumerateFiles3 and makes them the options of the integer parameter; a
 * value that names no listed file becomes 0. With list non-null the list receives the names as kString
 * items too (*list null: a new kArrayList the caller disposes; else it is purged and refilled).
 * kERROR_NOT_FOUND when there is no such parameter.
 */
ThlExport kStatus ThlUpdateFileList3(TbxParams params, const kChar* name, const kChar* folders,
                                     const kChar* const extensions[3], kArrayList* list);

/*
 * The same for the files of one folder with one extension that belong to the prefix: their names start
 * with "<prefix>_" or hold "_<prefix>_", so both the prefix and the base name of a name made by
 * ThlCreateFilenameWithPrefix select it.
 */
ThlExport kStatus ThlUpdateFileListWithPrefix(TbxParams params, const kChar* name, const kChar* folder,
                                              const kChar* prefix, const kChar* extension, kArrayList* list);
/* Refreshes the options as ThlUpdateFileListWithPrefix and sets the parameter to the listed file of that
   name (a path names its last component); kERROR_NOT_FOUND when no listed file has it. */
ThlExport kStatus ThlSelectFileInFileListWithPrefix(TbxParams params, const kChar* name, const kChar* folder,
                                                    const kChar* prefix, const kChar* extension,
                                                    const kChar* fileName);
/* Deletes the file the parameter selects (its option's name) when it is one of the files listed for the
   prefix, then refreshes the options; kOK when a file was deleted, kERROR_NOT_FOUND when the selection
   names no listed file. */
ThlExport kStatus ThlDeleteFileInFileListWithPrefix(TbxParams params, const kChar* name, const kChar* folder,
                                                    const kChar* prefix, const kChar* extension);

#endif
