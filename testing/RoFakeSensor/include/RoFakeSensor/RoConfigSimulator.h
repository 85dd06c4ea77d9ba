// The sensor's side of "_live.cfg" in the model's tests: a master document, and the re-decoration of what
// the model writes back.
//
// The model's writers leave out what the sensor owns (limits, option lists, availability, the system
// value ...), while its readers require them. A sensor puts them back when it takes a configuration; so
// does the simulator: every element of a written document that the master has at the same place (same
// names down the path, the same occurrence among siblings of that name; for an element the model added,
// the first of that name) gets back each sensor-owned attribute it lacks, and each sensor-owned element
// (the read-only trigger rates) it lacks, whole, after its own children. The decorated document becomes
// the new master. Values are taken as written.
#ifndef RO_FAKE_SENSOR_RO_CONFIG_SIMULATOR_H
#define RO_FAKE_SENSOR_RO_CONFIG_SIMULATOR_H

#include <Basis/Data/kXml.h>

#include <string>
#include <vector>

class RoConfigSimulator
{
public:
    // The attributes the sensor owns and restores.
    static const std::vector<std::string>& SensorAttributes();

    // The master document as text (what the next read of the file gets).
    void Load(const std::string& text) { text_ = text; }
    const std::string& Text() const { return text_; }

    // Decorates the written document from the master, in place, and makes it the master.
    kStatus Accept(kXml written);

    // The document as text.
    static kStatus ToText(kXml xml, std::string& text);

private:
    std::string text_;
};

#endif
