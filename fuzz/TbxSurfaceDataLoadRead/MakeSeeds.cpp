// Seeds of the surface file fuzz target: small files of the stream form (versions 1 and 2, with and without
// intensity) and of the data-tree form.
#include "RoSeedFile.h"

#include <Basis/Data/kArray2.h>
#include <Basis/Io/kDat6Serializer.h>
#include <Cadence/kDataTree.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Builds four seed files in the folder named on the command line: three byte streams put together
// in memory and one data tree saved through the platform's serializer. Put appends each value in
// the machine's own byte order, Stream strings the values into a whole file, and Write passes it
// to the shared seed writer, while WriteTree saves by itself. The four are chained with &&, so the
// first failure skips the rest and gives exit code 1.
template <typename T>
void Put(std::vector<uint8_t>& bytes, T value)
{
    uint8_t raw[sizeof(T)];
    memcpy(raw, &value, sizeof(T));
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

std::vector<uint8_t> Stream(int32_t version, uint32_t intensity)
{
    std::vector<uint8_t> bytes;
    Put<int32_t>(bytes, version);
    // 3 times 2 gives the six heights below and the six intensity bytes; change the counts and the
    // lists together.
    Put<int32_t>(bytes, 3);
    Put<int32_t>(bytes, 2);
    for (double value : {0.1, 0.2, 0.001, 5.0, 6.0, 7.0})
        Put<double>(bytes, value);
    for (int16_t height : {1, -32768, 3, 4, 5, 32767})
        Put<int16_t>(bytes, height);
    if (version == 2)
    {
        // The flag is written even when it is 0; a version 1 stream has no such field at all.
        Put<uint32_t>(bytes, intensity);
        // With the flag at 0 the loop ends before its first byte, so the file stops right after
        // the flag.
        for (uint8_t value = 0; intensity != 0 && value < 6; ++value)
            bytes.push_back(value);
    }
    return bytes;
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return RoFuzz::WriteSeed(path, bytes.data(), bytes.size());
}

bool WriteTree(const std::string& path)
{
    kDataTree tree = kNULL;
    kDataTreeItem root = kNULL;
    kArray2 data = kNULL;

    bool ok = kDataTree_Construct(&tree, kNULL) == kOK && kDataTree_AddRoot(tree, "Heightmap", &root) == kOK &&
              kDataTree_AddChild32u(root, "Width", 3) == kOK && kDataTree_AddChild32u(root, "Height", 2) == kOK;
    for (const char* name : {"Scale\\x", "Scale\\y", "Scale\\z", "Offset\\x", "Offset\\y", "Offset\\z"})
        ok = ok && kDataTree_AddChild64f(root, name, 0.5) == kOK;
    // Rows come first here: 2 by 3 matches Height 2 and Width 3 above.
    ok = ok && kArray2_Construct(&data, kTypeOf(k16s), 2, 3, kNULL) == kOK && kDataTree_AddChildData(root, "Data", data) == kOK;
    ok = ok && kDat6Serializer_SaveCompressed(tree, path.c_str(), 1, -3) == kOK;
    kObject_Destroy(tree);
    return ok;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: TbxSurfaceDataLoadReadSeeds FOLDER\n");
        return 1;
    }
    const std::string folder = argv[1];
    const bool written = Write(folder + "/version1", Stream(1, 0)) && Write(folder + "/version2", Stream(2, 1)) &&
                         Write(folder + "/version2-no-intensity", Stream(2, 0)) && WriteTree(folder + "/data-tree");
    if (!written)
        fprintf(stderr, "TbxSurfaceDataLoadReadSeeds: cannot write into %s\n", argv[1]);
    return written ? 0 : 1;
}
