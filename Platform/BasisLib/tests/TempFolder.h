// A temporary folder for a test, removed with everything in it at the end; the drive root points
// into it, so "C:/..." paths of the test land there.
#ifndef BASIS_LIB_TESTS_TEMP_FOLDER_H
#define BASIS_LIB_TESTS_TEMP_FOLDER_H

#include <cstdlib>
#include <filesystem>
#include <string>

struct TempFolder
{
    std::string path;

    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "basis-test-XXXXXX").string();
        path = mkdtemp(pattern.data());
        setenv("RO_DRIVE_ROOT", (path + "/drives").c_str(), 1);
    }
    ~TempFolder()
    {
        std::filesystem::remove_all(path);
        unsetenv("RO_DRIVE_ROOT");
    }
    std::string operator/(const std::string& name) const
    {
        return path + "/" + name;
    }
};

#endif
