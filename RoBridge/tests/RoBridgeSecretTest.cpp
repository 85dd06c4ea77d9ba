// Passwords at rest: round trips through the protected form, and every way a stored text can fail
// to open (altered, another key, cut, not base64) giving an empty text.
#include "RoBridgeTestSupport.h"

#include <RoBridge/RoBridgeSecret.h>
#include <RoPeers/PeerProcess.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
// Each test gets a drive root of its own through TestDrive, so a key made by one test is never
// there for the next.
class Secret : public ::testing::Test
{
protected:
    void SetUp() override { std::filesystem::create_directories(drive.Native("C:/ViZovar/Settings")); }

    std::string Protect(const std::string& clear)
    {
        // Sized for 255 characters of clear text, well above the 31 of the longest password
        // protected here.
        kChar out[RO_BRIDGE_SECRET_CAPACITY(255)];
        EXPECT_EQ(RoBridgeSecret_Protect(clear.c_str(), out, sizeof(out)), kOK);
        return out;
    }

    // Where the key lands when no settings file names another place; the tests that set
    // secretKeyFile do not use it.
    std::filesystem::path KeyFile() { return drive.Native("C:/ViZovar/Settings/TbxArchive.key"); }

    TestDrive drive;
};
} // namespace

TEST_F(Secret, RoundTripsAndFreshNonces)
{
    // The lengths run from 0 to 31, and 31 is the most a kText32 can take back together with its
    // terminator.
    for (const std::string& clear : {std::string(""), std::string("a"), std::string("qolbavi"), std::string(31, 'z'),
                                     std::string("tab\tquote\"")})
    {
        std::string stored = Protect(clear);
        EXPECT_TRUE(RoBridgeSecret_IsProtected(stored.c_str()));
        // The capacity counts the terminator and is exact, not just an upper bound: stored length
        // plus one has to equal it for each length.
        EXPECT_EQ(stored.size() + 1, (size_t)RO_BRIDGE_SECRET_CAPACITY(clear.size())) << clear;
        // Protecting the same text twice has to give two different results, so equal passwords
        // cannot be recognised by comparing what is stored.
        EXPECT_NE(Protect(clear), stored);

        kText32 opened;
        ASSERT_EQ(RoBridgeSecret_Unprotect(stored.c_str(), opened, sizeof(opened)), kOK) << stored;
        EXPECT_EQ(std::string(opened), clear);
    }

    struct stat status;
    // No settings file was written and no key was put there, so this file was made by the first
    // Protect call: 32 bytes, readable and writable by the owner only.
    ASSERT_EQ(stat(KeyFile().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(status.st_size, 32);
}

TEST_F(Secret, TextsThatDoNotOpenGiveAnEmptyText)
{
    std::string stored = Protect("s3cret-password");
    std::string altered = stored;
    // The stored text differs from run to run, so the replacement depends on what stands there:
    // 'A' becomes 'B', anything else becomes 'A'. Both are base64 letters, so the text still
    // decodes and has to be refused for its content.
    altered[10] = altered[10] == 'A' ? 'B' : 'A';

    struct Case
    {
        const char* name;
        std::string text;
        kSize capacity;
        kStatus status;
    };
    // Cutting four characters removes a whole base64 group, cutting one leaves a broken group, and
    // "AAAA" decodes to only three bytes. The last two cases are sound texts with too little room,
    // which gives kERROR_INCOMPLETE instead of kERROR_FORMAT.
    std::vector<Case> cases = {
        {"altered", altered, 32, kERROR_FORMAT},
        {"cut", stored.substr(0, stored.size() - 4), 32, kERROR_FORMAT},
        {"not whole groups", stored.substr(0, stored.size() - 1), 32, kERROR_FORMAT},
        {"not base64", RO_BRIDGE_SECRET_PREFIX "!!!!", 32, kERROR_FORMAT},
        {"prefix only", RO_BRIDGE_SECRET_PREFIX, 32, kERROR_FORMAT},
        {"too short for nonce and tag", RO_BRIDGE_SECRET_PREFIX "AAAA", 32, kERROR_FORMAT},
        {"does not fit", stored, 8, kERROR_INCOMPLETE},
        {"clear text that does not fit", "clear-text", 4, kERROR_INCOMPLETE},
    };
    for (const Case& test : cases)
    {
        // The buffer starts with text in it, so an empty result shows that the failing call
        // cleared it. It is larger than each capacity passed.
        kText256 opened = "previous";
        EXPECT_EQ(RoBridgeSecret_Unprotect(test.text.c_str(), opened, test.capacity), test.status) << test.name;
        EXPECT_STREQ(opened, "") << test.name;
    }

    // A text without the prefix counts as clear text and is handed back unchanged with kOK.
    kText32 clear;
    EXPECT_EQ(RoBridgeSecret_Unprotect("clear-text", clear, sizeof(clear)), kOK);
    EXPECT_STREQ(clear, "clear-text");

    // Under another key the stored text no longer opens.
    std::filesystem::remove(KeyFile());
    kText32 opened;
    EXPECT_EQ(RoBridgeSecret_Unprotect(stored.c_str(), opened, sizeof(opened)), kERROR_FORMAT);
}

// A fresh install has no settings folder: the key's folder and those above it are made, owner only.
TEST_F(Secret, KeyIsMadeInAFolderMadeForIt)
{
    // Only the parent folder of the settings file is made by this write, so neither C:/New nor the
    // folder below it exists before Protect runs.
    drive.Write(RO_BRIDGE_SETTINGS_FILE, "<TbxArchive><secretKeyFile>C:/New/Folder/key</secretKeyFile></TbxArchive>");
    Protect("password");
    for (const char* folder : {"C:/New", "C:/New/Folder"})
    {
        struct stat status;
        ASSERT_EQ(stat(drive.Native(folder).c_str(), &status), 0) << folder;
        EXPECT_EQ(status.st_mode & 0777, 0700u) << folder;
    }
    EXPECT_EQ(std::filesystem::file_size(drive.Native("C:/New/Folder/key")), 32u);
}

TEST_F(Secret, NoKeyNoProtectedText)
{
    // A plain file takes the place of the folder, so no folder can be made beneath it and the key
    // has nowhere to go.
    drive.Write("C:/Missing", "a file where the key's folder would be");
    drive.Write(RO_BRIDGE_SETTINGS_FILE, "<TbxArchive><secretKeyFile>C:/Missing/Folder/key</secretKeyFile></TbxArchive>");
    kChar out[RO_BRIDGE_SECRET_CAPACITY(31)] = "previous";
    EXPECT_EQ(RoBridgeSecret_Protect("password", out, sizeof(out)), kERROR);
    EXPECT_STREQ(out, "");
    // One byte short for the eight characters of "password". No key can be had here either, yet
    // the result is kERROR_INCOMPLETE, so lack of room is reported ahead of the missing key.
    EXPECT_EQ(RoBridgeSecret_Protect("password", out, RO_BRIDGE_SECRET_CAPACITY(8) - 1), kERROR_INCOMPLETE);

    // A key file of the wrong size is not used, nor replaced.
    drive.Write("C:/ViZovar/Settings/short.key", "short");
    drive.Write(RO_BRIDGE_SETTINGS_FILE, "<TbxArchive><secretKeyFile>C:/ViZovar/Settings/short.key</secretKeyFile></TbxArchive>");
    EXPECT_EQ(RoBridgeSecret_Protect("password", out, sizeof(out)), kERROR);
    // Comparing the content shows that the five bytes were neither overwritten nor filled up to
    // 32.
    EXPECT_EQ(RoPeers::ReadFile(drive.Native("C:/ViZovar/Settings/short.key")), "short");
}
