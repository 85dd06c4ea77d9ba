// The configuration cache's behaviours as one table, run against every sensor that keeps the model: the
// fake sensor of the model's tests and the real sensor object talking to the emulated sensor. A sensor takes
// part through the small interface below; the rows call the sensor functions (RoSensor_SyncConfig ...) that
// the program links, so the fake cannot drift from the real sensor.
#ifndef RO_RER_TESTS_WHOLE_RO_CACHE_BEHAVIOUR_H
#define RO_RER_TESTS_WHOLE_RO_CACHE_BEHAVIOUR_H

#include <RoRer/Outputs/RoOutput.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace RoCacheBehaviour
{
extern const char* const configFile;    // "_live.cfg"
extern const char* const transformFile; // "_live.tfm"

class Sensor
{
public:
    virtual ~Sensor() = default;
    virtual RoSensor Handle() = 0;
    virtual RoOutput Output() = 0;
    // The sensor's file becomes the text (nothing goes over the wire).
    virtual void Serve(const char* file, const std::string& text) = 0;
    virtual std::string Stored(const char* file) = 0;
    // Drops what the model holds of both files, as a state change does.
    virtual void Invalidate() = 0;
    // What a configuration object's writer sees while a flush runs.
    virtual void SetFlushing(bool flushing) = 0;
    // The sensor runs (refuses changes) from now on.
    virtual void SetRunning() = 0;
    // How often "_live.cfg" was fetched and stored.
    virtual size_t Reads() = 0;
    virtual size_t Writes() = 0;
};

// The document each row starts from: the corpus's "sensor-cache.cfg" (Setup, empty "Tools" and
// "ToolOptions", the full outputs, an empty "Replay").
std::string StartDocument();

struct Behaviour
{
    const char* name;
    std::function<void(Sensor&)> check;
};

const std::vector<Behaviour>& Behaviours();

inline std::ostream& operator<<(std::ostream& out, const Behaviour& behaviour)
{
    return out << behaviour.name;
}
} // namespace RoCacheBehaviour

#endif
