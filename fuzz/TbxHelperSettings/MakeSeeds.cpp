// Writes the seeds of the tools' settings corpus into the folder given, as pugixml writes such files: counts for
// two tool types, a count above the limit, counts that are not whole numbers from 1 up, and a type given twice.
#include <pugixml.hpp>

#include <string>
#include <utility>
#include <vector>

namespace
{
using Entries = std::vector<std::pair<const char*, const char*>>; // tool type, count text

bool Save(const std::string& path, const Entries& entries)
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("TbxToolConfiguration");
    for (const auto& [type, count] : entries)
    {
        pugi::xml_node tool = root.append_child("Tool");
        tool.append_attribute("Type") = type;
        tool.append_child("MaxRegionCount").text() = count;
    }
    return document.save_file(path.c_str());
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::string folder = std::string(argv[1]) + "/";
    const bool saved =
        Save(folder + "two-types", {{"SurfacePositionAdvanced", "24"}, {"SurfaceFlatnessAdvanced", " 3 "}}) &&
        Save(folder + "above-limit", {{"SurfacePositionAdvanced", "100000000000000000000"}}) &&
        Save(folder + "not-whole", {{"SurfacePositionAdvanced", "-1"}, {"SurfaceFlatnessAdvanced", "2.5"}}) &&
        Save(folder + "twice", {{"SurfaceFlatnessAdvanced", "0"}, {"SurfaceFlatnessAdvanced", "7"}});
    return saved ? 0 : 1;
}
