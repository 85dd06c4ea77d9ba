/* kDirectory: folders of the file system (paths as in kPath.h). */
#ifndef BASIS_IO_K_DIRECTORY_H
#define BASIS_IO_K_DIRECTORY_H

#include <Basis/Data/kArrayList.h>

kBeginHeader()

kExportFx(kBool) kDirectory_Exists(const kChar* path);
/* Creates the folder and any missing parent; an existing folder is no error. */
kExportFx(kStatus) kDirectory_Create(const kChar* path);
/* Removes the folder and everything in it; kERROR_NOT_FOUND when it does not exist. */
kExportFx(kStatus) kDirectory_Delete(const kChar* path);
/* The folder of the running program. */
kExportFx(kStatus) kDirectory_Application(kChar* directory, kSize capacity);
/* Fills the list with the names (kText256 items, sorted) of the plain files / the subfolders of the folder. */
kExportFx(kStatus) kDirectory_ListFiles(const kChar* path, kArrayList files);
kExportFx(kStatus) kDirectory_ListDirectories(const kChar* path, kArrayList directories);

kEndHeader()

#endif
