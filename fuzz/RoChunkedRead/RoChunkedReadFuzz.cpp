// Feeds the bytes that follow a CSV export's reply, as a scripted sensor sends them before it closes the
// connection, to the client's plain chunked transfer into a temporary folder. Whatever the chunks say, the
// transfer must not crash, must hold its chunk and transfer limits, and must leave a file only when it
// succeeds, holding no more than the limit.
#include "RoControlTestAssembly.h"
#include "ScriptedPeer.h"

#include <RoRer/Internal/RoControl.h>

#include <Basis/Io/kFile.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
using Bytes = RoControlTest::ScriptedPeer::Bytes;

constexpr k64u chunkLimit = 4096;
constexpr k64u transferLimit = 16384;

void Require(bool condition, const char* what)
{
    if (!condition)
    {
        fprintf(stderr, "RoChunkedRead: %s\n", what);
        abort();
    }
}

// The export's reply: size 18, id 0x4507, status 1, two u32 results.
Bytes ExportReply()
{
    return Bytes{18, 0, 0, 0, 0x07, 0x45, 1, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0};
}

struct Harness
{
    Harness()
    {
        Require(kSuccess(RoControlTestAssembly::Construct(&assembly)), "the control assembly cannot be built");
        Require(kSuccess(RoControl_Construct(&control, kNULL)), "no client");
        char pattern[] = "/tmp/RoChunkedReadXXXXXX";
        Require(mkdtemp(pattern) != nullptr, "no temporary folder");
        folder = pattern;
        path = folder + "/export.csv";
    }

    // Each input's file is removed after it; the folder goes at exit.
    ~Harness() { rmdir(folder.c_str()); }

    kStatus Open()
    {
        peer.Queue(Bytes{10, 0, 0, 0, 0, 0, 0x1a, 0xfc, 0xff, 0xff});
        peer.Queue(Bytes{12, 0, 0, 0, 0x11, 0x45, 1, 0, 0, 0, 101, 21});
        kCheck(RoControl_Open(control, kIpAddress_LoopbackV4(), peer.Port(), peer.Port()));
        return RoControl_SetChunkLimits(control, chunkLimit, transferLimit);
    }

    kAssembly assembly = kNULL;
    RoControl control = kNULL;
    RoControlTest::ScriptedPeer peer;
    std::string folder;
    std::string path;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Harness harness;

    harness.peer.Clear();
    Require(kSuccess(harness.Open()), "the scripted sensor cannot be opened");
    Bytes reply = ExportReply();
    reply.insert(reply.end(), data, data + size);
    harness.peer.Queue(reply, true);

    kStatus status = RoControl_ExportCsv(harness.control, harness.path.c_str());
    bool exists = kFile_Exists(harness.path.c_str());
    if (kSuccess(status))
    {
        Require(exists, "a successful transfer without its file");
        Require(kFile_Size(harness.path.c_str()) <= transferLimit, "a file beyond the transfer limit");
        Require(kFile_Size(harness.path.c_str()) <= size, "a file larger than the bytes sent");
    }
    else
        Require(!exists, "a failed transfer left a file");
    unlink(harness.path.c_str());
    return 0;
}
