// Runs the independent recording reader (testing/Recording/rec_reader.py) over recording bytes and gives
// what it read as JSON: "descriptors" and "channels" as that script prints them.
#ifndef RO_RECORDING_RECORDING_READER_H
#define RO_RECORDING_RECORDING_READER_H

#include <nlohmann/json.hpp>

#include <string>

namespace RoRecording
{
struct Reading
{
    bool ok = false;          // the script read the file whole
    nlohmann::json recording; // what it read, when ok
};

Reading ReadWithPython(const void* data, size_t size);
Reading ReadWithPython(const std::string& bytes);
} // namespace RoRecording

#endif
