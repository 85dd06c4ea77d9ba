// Folders: existence, creation with parents, removal, listing, and the program's own folder.
#include "FilePaths.h"

#include <Basis/Io/kDirectory.h>
#include <BasisTest/kFileSeams.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

using namespace BasisLib;
namespace fs = std::filesystem;

namespace
{
// Guards applicationOverride, which tests may change while other threads ask for the folder.
std::mutex applicationLock;
std::string applicationOverride;

// Collects the names first and fills the list only after the whole folder has been read, so a read
// error leaves the list untouched. Names come without their path, and entries that are neither
// folder nor regular file are left out.
kStatus List(const kChar* path, kArrayList list, bool directories)
{
    std::error_code error;
    std::vector<std::string> names;

    for (fs::directory_iterator it(NativePath(path), error), end; !error && it != end; it.increment(error))
    {
        // Kept apart from error: an entry whose type cannot be determined is skipped and does not
        // end the listing.
        std::error_code typeError;
        bool isDirectory = it->is_directory(typeError);

        if (directories ? isDirectory : it->is_regular_file(typeError))
            names.push_back(it->path().filename().string());
    }
    if (error)
        return StatusOfErrno(error.value());

    // The file system returns entries in no fixed order; sorting by byte value makes results
    // repeatable.
    std::sort(names.begin(), names.end());
    kCheck(kArrayList_Allocate(list, kTypeOf(kText256), names.size()));

    for (const std::string& name : names)
    {
        kText256 item = {};

        // A name too long for the item fails the whole listing.
        kCheck(kStrCopy(item, sizeof(item), name.c_str()));
        kCheck(kArrayList_Add(list, item));
    }
    return kOK;
}
} // namespace

kBool kDirectory_Exists(const kChar* path)
{
    std::error_code error;

    // With an error code argument nothing is thrown; a path that cannot be examined counts as not
    // existing.
    return fs::is_directory(NativePath(path), error) ? kTRUE : kFALSE;
}

kStatus kDirectory_Create(const kChar* path)
{
    std::error_code error;
    std::string native = NativePath(path);

    if (native.empty())
        return kERROR_PARAMETER;
    if (fs::exists(native, error) && !fs::is_directory(native, error))
        return kERROR_ALREADY_EXISTS; // a file of that name is in the way

    // Creates missing parents too, and reports no error for a folder that is already there, so
    // repeated calls succeed.
    fs::create_directories(native, error);
    if (error)
        return StatusOfErrno(error.value());

    return fs::is_directory(native, error) ? kOK : kERROR_ALREADY_EXISTS;
}

kStatus kDirectory_Delete(const kChar* path)
{
    std::error_code error;
    std::string native = NativePath(path);

    // Needed before remove_all, which would treat a missing path as success and would delete a
    // plain file. Below this point the folder goes with all its contents.
    if (!fs::is_directory(native, error))
        return kERROR_NOT_FOUND;

    fs::remove_all(native, error);
    return error ? StatusOfErrno(error.value()) : kOK;
}

kStatus kDirectory_Application(kChar* directory, kSize capacity)
{
    {
        // The lock covers only the look at the override; the block releases it before the file
        // system is asked.
        std::lock_guard<std::mutex> guard(applicationLock);
        if (!applicationOverride.empty())
            return CopyOut(applicationOverride, directory, capacity);
    }
    std::error_code error;
    // On Linux this link names the running program: /opt/app/bin/tool gives /opt/app/bin, whatever
    // the current folder is.
    fs::path program = fs::read_symlink("/proc/self/exe", error);

    if (error)
        return StatusOfErrno(error.value());
    return CopyOut(program.parent_path().string(), directory, capacity);
}

kStatus kDirectory_ListFiles(const kChar* path, kArrayList files)
{
    return List(path, files, false);
}

kStatus kDirectory_ListDirectories(const kChar* path, kArrayList directories)
{
    return List(path, directories, true);
}

kStatus BasisTest_SetApplicationDirectory(const kChar* directory)
{
    std::lock_guard<std::mutex> guard(applicationLock);

    // kNULL and an empty text both switch the override off, as kDirectory_Application tests for
    // empty.
    applicationOverride = directory ? directory : "";
    return kOK;
}
