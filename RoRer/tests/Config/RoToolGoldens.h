// The goldens of a built-in tool class, written by hand in tools/<element>/: "new.xml" (what a tool that was
// built and never read writes), "full.xml" (an element with every child of the class and its base, values
// other than the initial ones and content no class reads) and "written.xml" (what the tool writes after
// reading "full.xml"). The tool is driven through its class's virtual operations, as the tool collection
// drives it.
#ifndef RO_RER_TESTS_CONFIG_RO_TOOL_GOLDENS_H
#define RO_RER_TESTS_CONFIG_RO_TOOL_GOLDENS_H

#include <RoRer/Tools/RoTool.h>

#include <string>

namespace RoToolGoldens
{
// The golden's text ("RangePosition", "new.xml").
std::string Text(const std::string& element, const std::string& name);

// The tool written into a new element of the name, compared with the golden: empty when equal, else the
// first difference.
std::string CompareWritten(RoTool tool, const std::string& element, const std::string& golden);

// A tool of the class, built on the sensor: it writes "new.xml"; read from "full.xml" it writes
// "written.xml", and so it does again after reading "full.xml" once more (the merge adds nothing twice).
// "written.xml" itself is not read back: it lacks the "options" the sensor adds to what it is sent.
void Expect(kType toolClass, RoSensor sensor, const std::string& element);
} // namespace RoToolGoldens

#endif
