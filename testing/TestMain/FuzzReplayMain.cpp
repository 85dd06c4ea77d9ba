// Replays fuzz corpora: every file of every folder (or file) named on the command line goes through
// the fuzz target once. Any crash or sanitizer report fails the run, and so does an input whose documents
// read were all well-formed XML while one it wrote is not (ConformingXml.h).
#include "ConformingXml.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace
{
struct Counts
{
    size_t inputs = 0;
    size_t judged = 0;  // inputs whose written documents were given to the conforming reader
    size_t refused = 0; // of those, the inputs that wrote a document it refuses
};

void Replay(RoTest::ConformingXml& conforming, const std::filesystem::path& file, Counts& counts)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    conforming.BeginInput();
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    const std::string refusal = conforming.EndInput();
    if (!refusal.empty())
        fprintf(stderr, "%s: a written document is not well-formed XML: %s\n", file.c_str(), refusal.c_str());
    ++counts.inputs;
    counts.judged += conforming.WrittenJudged();
    counts.refused += !refusal.empty();
}
} // namespace

int main(int argc, char** argv)
{
    RoTest::ConformingXml conforming;
    Counts counts;

    for (int i = 1; i < argc; ++i)
    {
        std::filesystem::path root(argv[i]);

        if (std::filesystem::is_directory(root))
        {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            {
                if (entry.is_regular_file())
                    Replay(conforming, entry.path(), counts);
            }
        }
        else
            Replay(conforming, root, counts);
    }
    printf("replayed %zu input(s); %zu wrote XML given to a conforming reader, which refused that of %zu\n",
           counts.inputs, counts.judged, counts.refused);
    return counts.inputs > 0 && counts.refused == 0 ? 0 : 1;
}
