/*
 * Passes recording bytes to a Python script through files in a temporary directory and parses the
 * JSON it writes back.
 */
#include <RoRecording/RecordingReader.h>

#include <RoPeers/PeerProcess.h>

namespace RoRecording
{
Reading ReadWithPython(const void* data, size_t size)
{
    RoPeers::TempDir dir;
    RoPeers::WriteFile(dir / "recording.rec", std::string((const char*)data, size));

    Reading reading;
    reading.ok = RoPeers::RunProgram({RoPeers::SystemPython(), RO_RECORDING_SCRIPT, (dir / "recording.rec").string(),
                                      (dir / "recording.json").string()});
    // After a failed run the document stays null; malformed JSON from a successful one throws.
    if (reading.ok)
        reading.recording = nlohmann::json::parse(RoPeers::ReadFile(dir / "recording.json"));
    return reading;
}

Reading ReadWithPython(const std::string& bytes)
{
    return ReadWithPython(bytes.data(), bytes.size());
}
} // namespace RoRecording
