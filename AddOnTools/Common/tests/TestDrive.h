// A drive root of the test's own: a temporary folder, removed with everything in it at the end, below which
// the "C:/..." paths of the tools (settings file, master folders) land.
#ifndef TOOL_TEST_DRIVE_H
#define TOOL_TEST_DRIVE_H

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

struct TestDrive
{
    std::filesystem::path root;

    TestDrive()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tool-drive-XXXXXX").string();
        root = mkdtemp(pattern.data());
        setenv("RO_DRIVE_ROOT", root.c_str(), 1);
    }
    ~TestDrive()
    {
        unsetenv("RO_DRIVE_ROOT");
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    TestDrive(const TestDrive&) = delete;
    TestDrive& operator=(const TestDrive&) = delete;

    // The file-system path of a drive path: "C:/x/y" is <root>/C/x/y.
    std::filesystem::path Native(const std::string& drivePath) const
    {
        return root / drivePath.substr(0, 1) / drivePath.substr(3);
    }
    void Write(const std::string& drivePath, const std::string& content) const
    {
        const std::filesystem::path native = Native(drivePath);
        std::filesystem::create_directories(native.parent_path());
        std::ofstream(native, std::ios::binary) << content;
    }
};

#endif
