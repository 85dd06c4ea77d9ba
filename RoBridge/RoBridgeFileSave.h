/*
 * Whole-file writes of the bridge's own files: the bytes go to a temporary file beside the target,
 * created with the given mode, which then replaces the target, so a reader finds the old file or the
 * new one, never a part. And the folders such a file goes into.
 */
#ifndef RO_BRIDGE_FILE_SAVE_H
#define RO_BRIDGE_FILE_SAVE_H

#include <Basis/Basis.h>

#include <sys/types.h>

/* Writes the file at a platform path (drive paths mapped) with the mode; replace false leaves an
   existing file alone and gives kERROR_ALREADY_EXISTS. */
kStatus RoBridge_SaveFile(const kChar* path, const void* data, kSize size, mode_t mode, kBool replace);

/* Makes the folder that holds the file at a platform path (drive paths mapped), and every folder above
   it that is missing, each with the mode; folders that exist are left as they are. */
kStatus RoBridge_MakeFolderOf(const kChar* path, mode_t mode);

#endif
