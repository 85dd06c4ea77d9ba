// The closed area tool's kd-tree: exact nearest distances beside brute force and an exact cv::flann::Index, the
// first-found rule for ties, its own copy of the points, and the exceptions of an empty tree or an early index.
#include "../KdTreePoint2d.h"

#include <opencv2/flann.hpp>

#include <gtest/gtest.h>

#include <cfloat>
#include <random>

namespace
{
using Tree = Tvl::KdTreePoint2d<kPoint64f>;

k64f BruteForceDistance(const std::vector<kPoint64f>& points, const kPoint64f& q)
{
    k64f best = DBL_MAX;
    for (const kPoint64f& p : points)
        best = std::min(best, (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y));
    return best;
}

// Random points in a 100 x 100 square, and a grid of 1 mm whose half-way queries have four nearest points.
std::vector<kPoint64f> Points(bool grid)
{
    std::vector<kPoint64f> points;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coordinate(0, 100);
    for (int i = 0; i < 10000; ++i)
        points.push_back(grid ? kPoint64f{(double)(i % 100), (double)(i / 100)}
                              : kPoint64f{coordinate(random), coordinate(random)});
    return points;
}
} // namespace

TEST(KdTreePoint2d, FindsTheExactNearestDistanceOfBruteForceAndOfAnExactFlannIndex)
{
    for (bool grid : {false, true})
    {
        SCOPED_TRACE(grid ? "grid with ties" : "random points");
        const std::vector<kPoint64f> points = Points(grid);
        Tree tree(points);

        cv::Mat features((int)points.size(), 2, CV_32F);
        for (int i = 0; i < features.rows; ++i)
        {
            features.at<float>(i, 0) = (float)points[i].x;
            features.at<float>(i, 1) = (float)points[i].y;
        }
        cv::flann::Index exact(features, cv::flann::LinearIndexParams());

        std::mt19937 random(5);
        std::uniform_real_distribution<double> coordinate(-10, 110);
        for (int i = 0; i < 1000; ++i)
        {
            kPoint64f q = grid ? kPoint64f{(i % 50) * 2 + 0.5, (i / 50) * 5 + 0.5} : kPoint64f{coordinate(random),
                                                                                               coordinate(random)};
            const kPoint64f found = tree.FindNearest(q);
            const k64f distance = tree.GetDistance();
            ASSERT_EQ(distance, BruteForceDistance(points, q)) << q.x << ", " << q.y;
            EXPECT_EQ(found.x, points[tree.GetPointIndex()].x);
            EXPECT_EQ(found.y, points[tree.GetPointIndex()].y);

            std::vector<float> query = {(float)q.x, (float)q.y}, dists(1);
            std::vector<int> indices(1);
            exact.knnSearch(query, indices, dists, 1);
            EXPECT_NEAR(distance, dists[0], 1e-3 * (1 + distance));
        }
    }
}

TEST(KdTreePoint2d, AmongPointsAtTheSameDistanceTheFirstFoundStays)
{
    // Two points: the root is the median by x, (2, 0); the query half-way between meets it first.
    Tree tree({{0, 0}, {2, 0}});
    tree.FindNearest({1, 0});
    EXPECT_EQ(tree.GetPointIndex(), 1u);
    EXPECT_EQ(tree.GetDistance(), 1);

    // A point equal to the query ends the search at once.
    Tree same({{5, 5}, {5, 5}, {1, 1}});
    same.FindNearest({5, 5});
    EXPECT_EQ(same.GetDistance(), 0);
}

TEST(KdTreePoint2d, KeepsItsOwnCopyOfThePoints)
{
    std::vector<kPoint64f> points = {{0, 0}, {10, 10}, {20, 0}};
    Tree tree(points);
    points[1] = {100, 100};

    const kPoint64f found = tree.FindNearest({9, 9});
    EXPECT_EQ(found.x, 10);
    EXPECT_EQ(tree.GetPointIndex(), 1u);
}

TEST(KdTreePoint2d, AnEmptyTreeAndAnIndexBeforeASearchRaiseTheirExceptions)
{
    struct Case
    {
        const char* operation;
        std::vector<kPoint64f> points;
        bool search;
    };
    const Case cases[] = {{"Tvl::KdTreePoint2d<struct kPoint64f>::FindNearest", {}, true},
                          {"Tvl::KdTreePoint2d<struct kPoint64f>::GetPointIndex", {{1, 2}}, false}};

    for (const Case& c : cases)
    {
        Tree tree(c.points);
        try
        {
            if (c.search)
                tree.FindNearest({0, 0});
            else
                tree.GetPointIndex();
            ADD_FAILURE() << c.operation << " raised nothing";
        }
        catch (const Ro::Exception& e)
        {
            EXPECT_EQ(e.Status(), kERROR);
            EXPECT_STREQ(e.Source(), c.operation);
        }
    }
}
