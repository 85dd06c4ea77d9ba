// Writes a property tree into a JSON value, fills a tree from one, and writes a tree's schema as JSON.
// Only in-memory values: parsing and printing JSON text are the caller's.
#ifndef RO_API_PROPERTIES_JSON_SERIALIZER_H
#define RO_API_PROPERTIES_JSON_SERIALIZER_H

#include <RoApi/Properties/Node.h>

#include <nlohmann/json.hpp>

namespace Ro::Properties
{
/*
 * A structure is an object keyed by member name, an array or reference array an array of objects, a value
 * whatever its Write gives. No state: each call walks the tree with a stack of its own, without recursion.
 */
class RoApiExport JsonSerializer
{
public:
    // A double that is not finite (JSON has no such number) and a text XML cannot hold (not UTF-8, NUL or a
    // control character other than tab, line feed and carriage return) raise Ro::Exception(kERROR_PARAMETER)
    // whose message names the member.
    nlohmann::json Serialize(const Node& node) const;
    // Serialize of the node's schema; JSON null for a node without schema.
    nlohmann::json SerializeSchema(const Node& node) const;
    /*
     * Fills the tree below node. Each node's read flag tells whether the value held it; missing members keep
     * their content, write-only members and reference arrays are never read. The JSON library's errors (type
     * error 302 for a value of the wrong kind, 304 and 401 for arrays) and the nodes' exceptions pass out;
     * nodes filled before keep their new content and read flags. A value holding a text XML cannot hold,
     * anywhere, is refused before anything is read: Ro::Exception(kERROR_FORMAT), the tree unchanged.
     */
    void Deserialize(Node& node, const nlohmann::json& json) const;
};
} // namespace Ro::Properties

#endif
