// A balanced 2-D kd-tree over a list of points (x, and z in the point's second coordinate) for exact
// nearest-point queries. The tree keeps its own copy of the points, so the list may change afterwards.
#ifndef TVL_KD_TREE_POINT_2D_H
#define TVL_KD_TREE_POINT_2D_H

#include <RoApi/Exceptions/Exception.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tvl
{
// The point type's name in the operation names of the tree's exceptions.
template <class Point>
struct KdTreePointName;

template <>
struct KdTreePointName<kPoint64f>
{
    static constexpr const char* value = "struct kPoint64f";
};

template <class Point>
class KdTreePoint2d
{
public:
    explicit KdTreePoint2d(const std::vector<Point>& points)
    {
        nodes.reserve(points.size());
        for (kSize i = 0; i < points.size(); ++i)
            nodes.push_back({points[i].x, points[i].y, i, None, None});
        root = Build(0, nodes.size(), 0);
    }

    // The stored point nearest to the query, remembered for GetDistance and GetPointIndex. Among points at the
    // same distance the first one the search meets stays. An empty tree raises Ro::Exception(kERROR).
    Point FindNearest(const Point& query)
    {
        if (root == None)
            throw Ro::Exception(__LINE__, __FILE__, kERROR, OperationName("FindNearest").c_str(), nullptr);
        best = None;
        bestDistance = 0;
        Search(root, query, 0);
        return Point{nodes[best].x, nodes[best].z};
    }

    // The squared distance of the point the last FindNearest found.
    k64f GetDistance() const { return bestDistance; }

    // The index, in the list the tree was built from, of the point the last FindNearest found; before any
    // search Ro::Exception(kERROR).
    kSize GetPointIndex() const
    {
        if (best == None)
            throw Ro::Exception(__LINE__, __FILE__, kERROR, OperationName("GetPointIndex").c_str(), nullptr);
        return nodes[best].index;
    }

private:
    static constexpr kSize None = (kSize)-1;

    struct Node
    {
        k64f x, z;
        kSize index; // in the list the tree was built from
        kSize left, right;
    };

    static std::string OperationName(const char* operation)
    {
        return std::string("Tvl::KdTreePoint2d<") + KdTreePointName<Point>::value + ">::" + operation;
    }

    static k64f Key(const Node& node, int axis) { return axis == 0 ? node.x : node.z; }

    // The subtree over the nodes from a up to but not including b, split at their median on the axis.
    kSize Build(kSize a, kSize b, int axis)
    {
        if (a >= b)
            return None;
        const kSize mid = a + (b - a) / 2;
        std::nth_element(nodes.begin() + (std::ptrdiff_t)a, nodes.begin() + (std::ptrdiff_t)mid,
                         nodes.begin() + (std::ptrdiff_t)b,
                         [axis](const Node& l, const Node& r) { return Key(l, axis) < Key(r, axis); });
        nodes[mid].left = Build(a, mid, 1 - axis);
        nodes[mid].right = Build(mid + 1, b, 1 - axis);
        return mid;
    }

    void Search(kSize node, const Point& query, int axis)
    {
        if (node == None)
            return;
        const Node& n = nodes[node];
        const k64f dx = n.x - query.x, dz = n.z - query.y;
        const k64f d2 = dx * dx + dz * dz;
        if (best == None || d2 < bestDistance)
        {
            best = node;
            bestDistance = d2;
        }
        if (bestDistance == 0)
            return;

        const k64f diff = axis == 1 ? dz : dx;
        Search(diff > 0 ? n.left : n.right, query, 1 - axis);
        if (diff * diff < bestDistance)
            Search(diff > 0 ? n.right : n.left, query, 1 - axis);
    }

    std::vector<Node> nodes;
    kSize root = None;
    kSize best = None;
    k64f bestDistance = 0;
};
} // namespace Tvl

#endif
