// Writes the seeds of the file version corpus into the folder given: libraries with a version resource, made by
// the utility's tests' fixture, of versions 1.2.3.4, 0.0.0.0 and 65535.65535.65535.65535.
#include "UtilHarness.h"

#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::vector<std::vector<unsigned>> versions = {{1, 2, 3, 4}, {0, 0, 0, 0}, {65535, 65535, 65535, 65535}};
    for (const std::vector<unsigned>& version : versions)
    {
        std::ofstream out(std::string(argv[1]) + "/version-" + std::to_string(version[0]), std::ios::binary);
        out << UtilTest::PeWithVersion(version);
        if (!out)
            return 1;
    }
    return 0;
}
