// A sensor played from a script, for fuzz targets and benchmarks that feed the control client chosen
// bytes: a loopback listener whose thread answers each command frame it reads (u32 size counting
// itself, then the rest) with the next queued bytes, sent as they are. One connection at a time; when
// the client goes, the next one is accepted.
#ifndef RO_RER_TESTS_CONTROL_SCRIPTED_PEER_H
#define RO_RER_TESTS_CONTROL_SCRIPTED_PEER_H

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace RoControlTest
{
class ScriptedPeer
{
public:
    using Bytes = std::vector<uint8_t>;

    ScriptedPeer();
    ~ScriptedPeer();
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    uint16_t Port() const { return port; }
    // The answer to the next command frame that has none yet; with close, the connection ends after it.
    void Queue(Bytes reply, bool close = false);
    // The answer to every frame for which none is queued (none by default: nothing is sent).
    void SetStandingReply(Bytes reply);
    // Forgets the answers not sent yet.
    void Clear();
    // Command frames read so far.
    uint64_t Requests() const { return requests; }
    // Waits (real time, up to 5 s) until `count` command frames have been read; false when they have not.
    bool WaitForRequests(uint64_t count) const;

private:
    void Run();
    void Serve(int fd);

    int listener = -1;
    int stopPipe[2] = {-1, -1};
    uint16_t port = 0;
    std::mutex mutex;
    struct Answer
    {
        Bytes bytes;
        bool close;
    };
    std::deque<Answer> replies;
    Bytes standing;
    std::atomic<uint64_t> requests{0};
    std::thread thread;
};
} // namespace RoControlTest

#endif
