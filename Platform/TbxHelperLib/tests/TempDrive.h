// A temporary folder for a test, removed with everything in it at the end. The drive root points into
// it, so the "C:/..." paths the tools use land there.
#ifndef TBX_HELPER_LIB_TESTS_TEMP_DRIVE_H
#define TBX_HELPER_LIB_TESTS_TEMP_DRIVE_H

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

struct TempDrive
{
    std::string path;

    TempDrive()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "thl-test-XXXXXX").string();
        path = mkdtemp(pattern.data());
        setenv("RO_DRIVE_ROOT", (path + "/drives").c_str(), 1);
    }
    ~TempDrive()
    {
        std::filesystem::remove_all(path);
        unsetenv("RO_DRIVE_ROOT");
    }
    // The file-system path of a drive path ("C:/x" -> <root>/drives/C/x).
    std::string Native(const std::string& drivePath) const
    {
        return path + "/drives/" + drivePath.substr(0, 1) + drivePath.substr(2);
    }
    // Writes a file at a drive path, making its folders.
    void Write(const std::string& drivePath, const std::string& content) const
    {
        std::filesystem::path native = Native(drivePath);
        std::filesystem::create_directories(native.parent_path());
        std::ofstream(native, std::ios::binary) << content;
    }
    bool Exists(const std::string& drivePath) const
    {
        return std::filesystem::exists(Native(drivePath));
    }
};

#endif
