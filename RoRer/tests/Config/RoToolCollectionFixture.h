// The tool collection bound to the fake sensor beside the fixture's test element: documents of "Tools" and
// "ToolOptions" are put on the sensor and read through its change protocol.
#ifndef RO_RER_TESTS_CONFIG_RO_TOOL_COLLECTION_FIXTURE_H
#define RO_RER_TESTS_CONFIG_RO_TOOL_COLLECTION_FIXTURE_H

#include "RoConfigFixture.h"

#include <RoRer/Tools/ViZovar.h>

#include <string>
#include <vector>

namespace RoToolCollectionTest
{
// A tool element: <NAME ATTRS><Name>n</Name><Measurements>...</Measurements>EXTRA CLASS</NAME>, CLASS what a
// built-in class of the name needs to read its element (nothing for the others). measurements lists
// "Element:id" pairs separated by ",", each a filterable measurement element.
std::string Tool(const std::string& name, const std::string& attrs = "", const std::string& extra = "",
                 const std::string& measurements = "");
// A kit tool element (NAME "Custom" or "Tool"): Tool() with the "Source" and "Anchor" it requires before EXTRA.
std::string KitTool(const std::string& name, const std::string& attrs, const std::string& extra = "",
                    const std::string& measurements = "");
// A filterable measurement element.
std::string Measurement(const std::string& element, const std::string& id, const std::string& name = "m");
} // namespace RoToolCollectionTest

// The children's names of an element, in order.
std::vector<std::string> ChildNames(kXml xml, kXmlItem item);

class RoToolCollectionFixture : public RoConfigFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts "_live.cfg" with these "Tools" children and this "ToolOptions" element (none when empty) on the
    // sensor and reads it.
    kStatus ReadTools(const std::string& tools, const std::string& options = "<ToolOptions/>");
    // The list as it is, without synchronising.
    std::vector<RoTool> Tools();
    std::vector<RoToolOption> Options();
    // The collection written into a new "Tools" element, as text.
    std::string WrittenTools();
    ViZovarClass* Collection() { return xViZovar_CastRaw(tools); }

    ViZovar tools = kNULL;
};

#endif
