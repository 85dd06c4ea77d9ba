/*
 * Puts two copies of one English data file, named eng and digits, into a tessdata folder inside a
 * temporary root. The constructor makes the root and, if asked, fills DataFolder() through
 * WriteTessdata; a failure of mkdtemp or of the copying ends up as text in error. The destructor
 * removes the root.
 */
#include <RoFixtures/TessdataFixture.h>

#include <Basis/Basis.h>
#include <BasisTest/kFileSeams.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace RoFixtures
{
const char* EnglishTrainedData()
{
    return RO_ENGLISH_TRAINED_DATA;
}

bool WriteTessdata(const std::string& folder, std::string& error)
{
    std::error_code failure;

    fs::create_directories(folder, failure);
    for (const char* name : {"eng.traineddata", "digits.traineddata"})
    {
        // Checked before each copy: a copy that succeeds clears failure and would hide an earlier
        // error.
        if (failure)
            break;
        fs::copy_file(EnglishTrainedData(), fs::path(folder) / name, fs::copy_options::overwrite_existing, failure);
    }
    if (failure)
        error = folder + ": " + failure.message() + " (is tesseract-ocr-eng installed?)";
    return !failure;
}

TessdataFixture::TessdataFixture(bool withData)
{
    std::string pattern = (fs::temp_directory_path() / "ro-tessdata-XXXXXX").string();

    if (!mkdtemp(pattern.data()))
    {
        error = "cannot make a folder like " + pattern;
        return;
    }
    root = pattern;
    if (withData)
        WriteTessdata(DataFolder(), error);
}

TessdataFixture::~TessdataFixture()
{
    std::error_code ignored;

    BasisTest_SetApplicationDirectory(kNULL);
    // root is still empty when mkdtemp failed.
    if (!root.empty())
        fs::remove_all(root, ignored);
}

bool TessdataFixture::UseApplicationFolder()
{
    return BasisTest_SetApplicationDirectory(ApplicationFolder().c_str()) == kOK;
}
} // namespace RoFixtures
