/*
 * Looks up nodes by path, and gathers the changed ones in a single walk, updating them only once
 * the walk is over.
 */
#include <RoApi/Configuration/Manager.h>
#include <RoApi/Model/Updater.h>

namespace Ro::Configuration
{
Manager::Manager(RootContainer& root) : root(root)
{
}

Node& Manager::Find(Path path)
{
    return root.Find(path);
}

void Manager::ApplyUpdates()
{
    Model::Updater updater;
    for (Node* node : root.DepthFirstTraversal())
    {
        if (node->HasChanged())
            updater.Add(node);
    }
    updater.Update();
}
} // namespace Ro::Configuration
