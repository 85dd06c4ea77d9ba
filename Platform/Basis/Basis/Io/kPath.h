/*
 * kPath: path texts. "/" and "\" both separate components. A path that starts with a drive letter
 * ("C:/Data/x", "c:\Data\x") names a place below the drive root: <root>/C/Data/x, where the root is
 * the environment variable RO_DRIVE_ROOT, else $XDG_DATA_HOME/ro, else ~/.local/share/ro.
 * Every operation that returns a path fails with kERROR_INCOMPLETE when it does not fit the capacity.
 */
#ifndef BASIS_IO_K_PATH_H
#define BASIS_IO_K_PATH_H

#include <Basis/Basis.h>

kBeginHeader()

/* 1 for "/x", "\x" and drive paths ("C:/x", "C:"). */
kExportFx(kBool) kPath_IsAbsolute(const kChar* path);
/* b when it is absolute, else a and b joined by "/" (no separator added when a is empty or ends with one). */
kExportFx(kStatus) kPath_Combine(const kChar* a, const kChar* b, kChar* path, kSize capacity);
/* Everything before the last separator ("" when there is none; the root stays "/"). */
kExportFx(kStatus) kPath_Directory(const kChar* path, kChar* directory, kSize capacity);
/* The last component. */
kExportFx(kStatus) kPath_FileName(const kChar* path, kChar* fileName, kSize capacity);
/* The last component's extension without its dot ("" when there is none). */
kExportFx(kStatus) kPath_Extension(const kChar* path, kChar* extension, kSize capacity);
/* The path without the last component's extension and its dot. */
kExportFx(kStatus) kPath_StripExtension(const kChar* path, kChar* stripped, kSize capacity);
/* relative when it is absolute, else base combined with relative. */
kExportFx(kStatus) kPath_ToAbsolute(const kChar* base, const kChar* relative, kChar* absolute, kSize capacity);
/* Removes "." components and resolves ".." against the component before (never above the root);
   separators become "/". */
kExportFx(kStatus) kPath_ToCanonical(const kChar* path, kChar* canonical, kSize capacity);
/* The path of the application file name next to the running program. */
kExportFx(kStatus) kPath_Application(const kChar* name, kChar* path, kSize capacity);
/* The platform's file name of a shared library ("Name" -> "libName.so"). */
kExportFx(kStatus) kPath_LibraryName(const kChar* baseName, kChar* fileName, kSize capacity);
/* The file-system path of a path: drive letters mapped below the drive root, "\" turned into "/". */
kExportFx(kStatus) xkPath_ToNative(const kChar* path, kChar* native, kSize capacity);

kEndHeader()

#endif
