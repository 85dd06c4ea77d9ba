// What a sensor does with a configuration it is given ("_live.cfg"): the attributes it owns (the options it
// offers, limits, availability, its own values) stay its own. A written document gets back from the stored
// one every such attribute it lacks, on each element that stands where the stored one has an element: the
// same names down the path and the same occurrence among siblings of that name and "type" (else of that
// name), or, for an element the writer added, the stored one's first of that name. Values stay as written.
// The elements a sensor owns (read-only rates) come back the same way, whole, after the written children,
// when the written element lacks them.
#pragma once

#include <SensorEmulator/Wire.h>

#include <string>
#include <vector>

namespace SensorEmulator
{
// The attributes a sensor owns.
const std::vector<std::string>& SensorOwnedAttributes();
// The elements a sensor owns.
const std::vector<std::string>& SensorOwnedElements();

// The written document decorated from the stored one; the written bytes unchanged when either does not
// parse or nothing is missing.
Bytes DecorateConfiguration(const Bytes& stored, const Bytes& written);
} // namespace SensorEmulator
