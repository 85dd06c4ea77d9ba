/*
 * Logs a tree by walking it depth-first; nothing can be read back, and DeSerialize reports success
 * without touching the tree.
 */
#include <Basis/Basis.h>
#include <RoApi/Configuration/DebugSerializer.h>
#include <RoApi/Configuration/ValueBase.h>

namespace Ro::Configuration
{
std::vector<unsigned char> DebugSerializer::Serialize(RootContainer& root)
{
    for (Node* node : root.DepthFirstTraversal())
    {
        const std::string path = node->GetPath().Format();
        if (auto* value = dynamic_cast<ValueBase*>(node))
            kLogf("%s = %s", path.c_str(), value->Format().c_str());
        else
            kLogf("%s", path.c_str());
        // Clears the marks the delta serializer tests, so changes logged here are left out of its
        // next output.
        node->SetSerialized();
    }
    return {};
}

bool DebugSerializer::DeSerialize(RootContainer&, const std::vector<unsigned char>&)
{
    return true;
}
} // namespace Ro::Configuration
