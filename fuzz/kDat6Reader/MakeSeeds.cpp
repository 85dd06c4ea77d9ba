// Writes the seeds of the kDat6Reader corpus into the folder given: one file per kind of object and per
// reading option, each the option byte followed by the serialized object.
#include "Options.h"

#include <Basis/Data/kArray1.h>
#include <Basis/Data/kArray2.h>
#include <Basis/Data/kImage.h>
#include <Basis/Data/kString.h>
#include <Basis/Io/kDirectory.h>
#include <Basis/Io/kFile.h>
#include <Basis/Io/kMemory.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Makes eight sample objects and saves each under three option values, 24 files in all. Samples
// fixes the order, and an object's index there becomes part of its file name: seed-1-2 is the text
// "hello" in big-endian form. WriteSeed lays down the option byte and then the object through a
// serializer set up from that same byte, as the fuzz target will read it. Failures are counted,
// not fatal, so one bad seed does not keep the others from being written.
kObject Text(const char* text)
{
    kString string = kNULL;
    kString_Construct(&string, text, kNULL);
    return string;
}

std::vector<kObject> Samples()
{
    kArrayList numbers = kNULL, texts = kNULL, points = kNULL;
    kArray1 values = kNULL;
    kArray2 heights = kNULL;
    kImage image = kNULL;

    kArrayList_Construct(&numbers, kTypeOf(k32s), 0, kNULL);
    for (k32s i = -2; i < 3; ++i)
        kArrayList_Add(numbers, &i);

    kArrayList_Construct(&texts, kTypeOf(kObject), 0, kNULL);
    // A null between two texts gives the reader an empty element inside a list, besides the null
    // object that is a sample by itself.
    kObject first = Text("first"), none = kNULL;
    kArrayList_Add(texts, &first);
    kArrayList_Add(texts, &none);
    kObject inner = Text("inner");
    kArrayList_Add(texts, &inner);

    kArrayList_Construct(&points, kTypeOf(kPoint3d64f), 0, kNULL);
    kPoint3d64f point = {1.5, -2, 1e300};
    kArrayList_Add(points, &point);

    kArray1_Construct(&values, kTypeOf(k64f), 4, kNULL);
    // Three by four, so index (2, 3) below is the last element.
    kArray2_Construct(&heights, kTypeOf(k16s), 3, 4, kNULL);
    *(k16s*)kArray2_DataAt(heights, 2, 3) = -32768;
    kImage_Construct(&image, kTypeOf(kRgb), 4, 2, kNULL);
    kImage_SetCfa(image, kCFA_BAYER_BGGR);

    return {kNULL, Text("hello"), numbers, texts, points, values, heights, image};
}

bool WriteSeed(const std::string& path, kObject object, unsigned char options, kBool dictionary)
{
    kMemory memory = kNULL;
    kSerializer serializer = kNULL;
    bool written = false;

    // The option byte goes straight into the stream before the serializer exists, so it stays
    // first and its form does not depend on the options. The object is written twice, which makes
    // the target's loop read a second object with the same serializer.
    if (kMemory_Construct(&memory, kNULL) == kOK && kStream_Write(memory, &options, 1) == kOK &&
        kDat6Serializer_Construct(&serializer, memory, kNULL) == kOK && ApplyOptions(serializer, options) == kOK &&
        kDat6Serializer_EnableDictionary(serializer, dictionary) == kOK &&
        kSerializer_WriteObject(serializer, object) == kOK && kSerializer_WriteObject(serializer, object) == kOK &&
        kSerializer_Flush(serializer) == kOK)
        written = kFile_Save(path.c_str(), kMemory_At(memory, 0), kMemory_Length(memory)) == kOK;

    kObject_Destroy(serializer);
    kObject_Destroy(memory);
    return written;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || kDirectory_Create(argv[1]) != kOK)
    {
        fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 1;
    }
    std::vector<kObject> samples = Samples();
    int failures = 0;

    for (size_t i = 0; i < samples.size(); ++i)
    {
        // The casts give the braced list a single element type, which the loop needs to deduce it;
        // 0 stands for 4-byte sizes in little-endian order.
        for (unsigned char options : {0, (int)optionWideSizes, (int)optionBigEndian})
        {
            std::string path = std::string(argv[1]) + "/seed-" + std::to_string(i) + "-" + std::to_string(options);
            // The dictionary is switched on just for the big-endian seeds. A failed write adds 1
            // to the count.
            failures += !WriteSeed(path, samples[i], options, options == optionBigEndian);
        }
        // Released after its third file, since all three are written from the same object.
        kObject_Dispose(samples[i]);
    }
    return failures ? 1 : 0;
}
