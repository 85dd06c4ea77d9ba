#include <RoApi/Configuration/Node.h>
#include <RoApi/Exceptions/Exception.h>
#include <RoApi/Model/AddressTable.h>
#include <RoApi/Model/ModelObserver.h>
#include <RoApi/Model/Updater.h>

#include <algorithm>
#include <set>

namespace Ro::Model
{
/*
 * The graph of one pass. Node 0 is the root: its watchers are the observers of every registered node, and its
 * update notifies the nodes and clears their changed flags. Every other node stands for one observer reached,
 * however many paths lead to it; its children are the nodes of the observers that watch it, in address
 * order of those observers, kept as one run of the shared edge list.
 */
class UpdateNode
{
public:
    explicit UpdateNode(ModelObserver* observer) : observer(observer)
    {
    }

    static const std::set<ModelObserver*>& Watchers(ModelObserver* observer)
    {
        return observer->observers;
    }

    // Marks this observer's own observers, then lets it react to its marks.
    void Update()
    {
        observer->NotifyObservers();
        observer->UpdateInternal();
    }

    ModelObserver* observer;
    size_t firstChild = 0;
    size_t childCount = 0;
    size_t nextChild = 0; // children before it are visited: where the ordering walk looks next
    bool visited = false;
};

class UpdateRootNode
{
public:
    // The observers of every node, each once, in address order.
    static std::vector<ModelObserver*> Watchers(const std::vector<Configuration::Node*>& nodes)
    {
        std::vector<ModelObserver*> watchers;
        for (Configuration::Node* node : nodes)
        {
            const auto& observers = static_cast<ModelObservable*>(node)->observers;
            watchers.insert(watchers.end(), observers.begin(), observers.end());
        }
        std::sort(watchers.begin(), watchers.end());
        watchers.erase(std::unique(watchers.begin(), watchers.end()), watchers.end());
        return watchers;
    }

    static void Update(const std::vector<Configuration::Node*>& nodes)
    {
        for (Configuration::Node* node : nodes)
        {
            static_cast<ModelObservable*>(node)->NotifyObservers();
            node->SetNotChanged();
        }
    }
};

namespace
{
struct Graph
{
    std::vector<UpdateNode> nodes;
    std::vector<size_t> edges;
};

// Every observer reachable from the root gets one graph node; more than MaxPendingNodes waiting to be
// expanded at once stops the pass before anything has changed.
Graph BuildGraph(const std::vector<ModelObserver*>& rootWatchers)
{
    Graph graph;
    ScratchTable<size_t> reached; // observer to graph node
    std::vector<size_t> stack{0};

    graph.nodes.emplace_back(nullptr);
    while (!stack.empty())
    {
        if (stack.size() > Updater::MaxPendingNodes)
            throw Exception(kERROR_STATE, "Update Stack Overflow");

        const size_t current = stack.back();
        stack.pop_back();
        graph.nodes[current].firstChild = graph.edges.size();
        auto follow = [&](ModelObserver* observer) {
            bool added;
            size_t child = reached->FindOrAdd(observer, graph.nodes.size(), added);
            if (added)
            {
                graph.nodes.emplace_back(observer);
                stack.push_back(child);
            }
            graph.edges.push_back(child);
        };
        if (current == 0)
            std::for_each(rootWatchers.begin(), rootWatchers.end(), follow);
        else
        {
            const auto& watchers = UpdateNode::Watchers(graph.nodes[current].observer);
            std::for_each(watchers.begin(), watchers.end(), follow);
        }
        graph.nodes[current].childCount = graph.edges.size() - graph.nodes[current].firstChild;
    }
    return graph;
}

// Depth-first post-order: every node stands after the nodes of all its observers.
std::vector<size_t> PostOrder(Graph& graph)
{
    std::vector<size_t> order, stack{0};

    order.reserve(graph.nodes.size());
    graph.nodes[0].visited = true;
    while (!stack.empty())
    {
        UpdateNode& top = graph.nodes[stack.back()];
        const size_t* children = graph.edges.data() + top.firstChild;

        while (top.nextChild < top.childCount && graph.nodes[children[top.nextChild]].visited)
            ++top.nextChild;
        if (top.nextChild < top.childCount)
        {
            const size_t child = children[top.nextChild];
            graph.nodes[child].visited = true;
            stack.push_back(child);
        }
        else
        {
            order.push_back(stack.back());
            stack.pop_back();
        }
    }
    return order;
}
} // namespace

void Updater::Add(Configuration::Node* node)
{
    nodes.push_back(node);
}

void Updater::Update()
{
    Graph graph = BuildGraph(UpdateRootNode::Watchers(nodes));
    const std::vector<size_t> order = PostOrder(graph);

    for (auto index = order.rbegin(); index != order.rend(); ++index)
    {
        if (*index == 0)
            UpdateRootNode::Update(nodes);
        else
            graph.nodes[*index].Update();
    }
}
} // namespace Ro::Model
