// What changed in a configuration tree since it was last serialized, one change per text line, and such
// lines read back and applied to a tree.
#ifndef RO_API_CONFIGURATION_DELTA_CONFIG_SERIALIZER_H
#define RO_API_CONFIGURATION_DELTA_CONFIG_SERIALIZER_H

#include <Basis/BasisDef.h>
#include <RoApi/Configuration/Changeset.h>
#include <RoApi/Configuration/ISerializer.h>

namespace Ro::Configuration
{
/*
 * Lines, each ended by "\r\n" (PATH is "/name[@idName=\"id\"]" per level below the root, the id part only
 * for keys with an id):
 *   PATH::=TEXT                a value
 *   PATH/@name::="TEXT"        an attribute
 *   PATH::+name[@idName="id"]  a child added to the dynamic container at PATH
 *   PATH::-name[@idName="id"]  a child removed from it
 * Children are written by their net change since the last write: none for a child added and removed again,
 * a removed line before an added line for one replaced under its key.
 * A value or attribute text holding a line break or a carriage return is written with "::#" in place of "::="
 * and its backslashes, line breaks and carriage returns as "\\", "\n" and "\r"; every other text is written
 * as it is. Names are written as XML names holding no "::"; a tree with any other name on a line to write
 * fails the write with kERROR_PARAMETER, nothing marked written, so what is written always reads back.
 * Reading takes every form the writer writes, lines ended by "\n" alone too; the path ends at the first "::"
 * (at the last two colons of a longer run of them). A malformed line fails before anything is applied (no
 * "::": kERROR_MALFORMED; an unknown operation: kERROR_UNIMPLEMENTED; an added child whose name is not an XML
 * name, or a set text XML cannot hold: kERROR_PARAMETER; an empty line or nothing after "::":
 * std::out_of_range); a change that cannot be applied fails with the errors of the tree or kERROR_MALFORMED
 * "Can not apply configuration change", the changes before it staying applied. An empty path is the path of a
 * child without a name (kERROR_NOT_FOUND).
 */
class RoApiExport DeltaConfigSerializer : public ISerializer
{
public:
    explicit DeltaConfigSerializer(kAlloc allocator);

    std::vector<unsigned char> Serialize(RootContainer& root) override;
    bool DeSerialize(RootContainer& root, const std::vector<unsigned char>& bytes) override;

private:
    static constexpr const char* LINE_ENDING = "\r\n";

    void ApplyChangeset(RootContainer& root, Changeset changeset);
    static std::string ConvertToXPath(Path path);
    // The owner's path, then "/@" and the attribute's name.
    static std::string ConvertPathToXPath(Path path);
    static Path ConvertFromXPath(std::string text);

    [[maybe_unused]] kAlloc allocator; // kept for the platform's sake; no operation needs it
};
} // namespace Ro::Configuration

#endif
