// A folder laid out as the character recognition tool finds its engine data around the program: the
// application folder <root>/app/bin, and the data folder two levels up from it, <root>/res/tessdata, holding
// "eng.traineddata" (Debian's English data) and "digits.traineddata" (a copy of it).
#ifndef RO_FIXTURES_TESSDATA_FIXTURE_H
#define RO_FIXTURES_TESSDATA_FIXTURE_H

#include <string>

namespace RoFixtures
{
// Debian's English language data.
const char* EnglishTrainedData();

// Writes the two language files into the folder (made if missing); false with a reason when it cannot.
bool WriteTessdata(const std::string& folder, std::string& error);

class TessdataFixture
{
public:
    // A new root under the system's temporary folder; with data, the data folder and its two files.
    explicit TessdataFixture(bool withData = true);
    // Points the application folder back at the program's own and removes the root.
    ~TessdataFixture();
    TessdataFixture(const TessdataFixture&) = delete;
    TessdataFixture& operator=(const TessdataFixture&) = delete;

    // False when the root or the data could not be made; Error() tells why.
    bool Ready() const { return error.empty(); }
    const std::string& Error() const { return error; }

    const std::string& Root() const { return root; }
    std::string ApplicationFolder() const { return root + "/app/bin"; }
    std::string DataFolder() const { return root + "/res/tessdata"; }

    // Makes the platform report the fixture's application folder (kDirectory_Application).
    bool UseApplicationFolder();

private:
    std::string root;
    std::string error;
};
} // namespace RoFixtures

#endif
