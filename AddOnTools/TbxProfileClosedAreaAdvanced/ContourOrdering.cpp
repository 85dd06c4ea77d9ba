// Gathering the Contour method's points by segment and ordering the segments into one closed contour, with
// one kd-tree per segment for the nearest-point queries.
#include "ContourOrdering.h"
#include "KdTreePoint2d.h"

#include <ZuZazevo/RvProfileMsg.h>

#include <algorithm>
#include <cfloat>
#include <memory>

namespace
{
// Gathers the valid points of one or two inputs as segments and chains the segments into a single
// closed contour. The chain starts with the longest segment, moves repeatedly to the unvisited
// segment nearest the end it leaves from, and finally returns to the start. At each join, exit and
// entry are adjusted and the points left between them are merged in order along the join. Segments
// may be reversed on the way while their trees keep the original numbering, so tree indexes have
// to be mirrored for reversed segments.
constexpr const char* OrderingName = "TbxProfileClosedArea_OrderedProfile";
// Segments shorter than this take no part in the ordering of several segments.
constexpr kSize MinSegmentPoints = 10;
// The number of points at each end of a segment whose median stands for that end.
constexpr kSize EndPoints = 5;

// The caller passes its own line number, so the exception tells which of the checks failed.
[[noreturn]] void RaiseOrderingFailure(int line)
{
    throw Ro::Exception(line, __FILE__, kERROR, OrderingName, nullptr);
}

// One item's points in the region, appended segment by segment.
void CollectItem(TbxInputItem item, const TbxProfileRegion64f& region, ContourSegments& segments)
{
    kObject message = TbxInputItem_InputMsg(item);
    if (!kObject_Is(message, xxRvProfileMsg_type))
        throw Ro::Exception(__LINE__, __FILE__, kERROR_PARAMETER, "TbxProfileClosedArea_CollectPoints", nullptr);

    const kArray1 table = RvProfileMsg_StartTable(message);
    const kPoint3d64f scale = *RvProfileMsg_Scale(message);
    const kPoint3d64f offset = *RvProfileMsg_Offset(message);
    const kPoint16s* ranges = TbxRawProfileInput_Ranges(item);
    const kSize total = ranges ? TbxProfileInput_Count(item) : 0;
    // The table's k entries split the points into k + 1 segments, the last one ending at the
    // total; without a table there is one segment.
    const kSize k = table ? kArray1_Count(table) : 0;
    const k32u* entries = table ? kArray1_DataT(table, k32u) : nullptr;

    kSize begin = 0;
    for (kSize j = 0; j <= k; ++j)
    {
        // Entries 30 and 70 with 100 points give 0 to 29, 30 to 69 and 70 to 99. An entry below
        // the previous end or above the total is clamped, which yields an empty or shortened
        // segment instead of an index out of range.
        const kSize end = std::clamp<kSize>(j < k ? entries[j] : total, begin, total);
        // The segment is added even if no point qualifies, so the number of segments depends on
        // the table and not on the data.
        ContourSegment& segment = segments.emplace_back();
        for (kSize i = begin; i < end; ++i)
        {
            if (ranges[i].x == TBX_INVALID_RANGE || ranges[i].y == TBX_INVALID_RANGE)
                continue;
            const k64f x = ranges[i].x * scale.x + offset.x;
            const k64f z = ranges[i].y * scale.z + offset.z;
            // Points exactly on the border of the region are kept.
            if (x >= region.x && x <= region.x + region.width && z >= region.z && z <= region.z + region.height)
                segment.push_back({x, z});
        }
        begin = end;
    }
}

template <class Pick>
kPoint64f EndMedian(const ContourSegment& segment, kSize n, Pick pick)
{
    // The shortened n is also what pick receives, which keeps both ends within a segment of fewer
    // than n points.
    n = std::min(n, segment.size());
    if (n == 0)
        RaiseOrderingFailure(__LINE__);
    std::vector<k64f> xs(n), zs(n);
    for (kSize i = 0; i < n; ++i)
    {
        const kPoint64f& p = pick(i, n);
        xs[i] = p.x;
        zs[i] = p.y;
    }
    // The medians of x and z are taken separately, so the result need not be a point of the
    // segment. For n = 5 it is the third smallest value of each, which a single outlier at the end
    // hardly moves.
    std::nth_element(xs.begin(), xs.begin() + (std::ptrdiff_t)(n / 2), xs.end());
    std::nth_element(zs.begin(), zs.begin() + (std::ptrdiff_t)(n / 2), zs.end());
    return {xs[n / 2], zs[n / 2]};
}

k64f Dot(const kPoint64f& a, const kPoint64f& b, const kPoint64f& d)
{
    // Positive when a lies ahead of b in the direction d. The value is not divided by the length
    // of d, so it only compares with others for the same d.
    return (a.x - b.x) * d.x + (a.y - b.y) * d.y;
}

k64f SquaredDistance(const kPoint64f& a, const kPoint64f& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

void Append(Contour& contour, const kPoint64f& p)
{
    contour.emplace_back((float)p.x, (float)p.y);
}

// The segment's points from `from` to `to`, both included (none when to < from).
void AppendRange(Contour& contour, const ContourSegment& segment, kSize from, kSize to)
{
    for (kSize i = from; i <= to && i < segment.size(); ++i)
        Append(contour, segment[i]);
}

void AppendWhole(Contour& contour, const ContourSegment& segment)
{
    for (const kPoint64f& p : segment)
        Append(contour, p);
    // Repeating the first point closes the contour explicitly, so the gap test over neighbouring
    // points covers the closing step as well.
    if (!segment.empty())
        Append(contour, segment.front());
}

using Tree = Tvl::KdTreePoint2d<kPoint64f>;

// The nearest point of the tree to the query, as its index in the segment's present order.
kSize NearestIndex(Tree& tree, const kPoint64f& query, const ContourSegment& segment, bool reversed)
{
    tree.FindNearest(query);
    const kSize index = tree.GetPointIndex();
    // For a reversed segment of 20 points, tree index 3 is now position 16.
    return reversed ? segment.size() - index - 1 : index;
}

// Expects a tree for each counted segment and a start that is itself counted.
void OrderSegments(ContourSegments& segments, const std::vector<kSize>& counted,
                   std::vector<std::unique_ptr<Tree>>& trees, kSize start, Contour& contour)
{
    std::vector<bool> visited(segments.size(), false), reversed(segments.size(), false);
    // The end the contour leaves the current segment from, and the query for the next one.
    kPoint64f query = TbxProfileClosedArea_TailMedian(segments[start], EndPoints);
    kPoint64f d = {0, 0};
    kSize current = start, entry = 0;

    visited[start] = true;
    for (kSize pass = 1; pass < counted.size(); ++pass)
    {
        // Saved before the search below overwrites entry with the position in the next segment.
        const kSize from = entry;
        k64f bestDistance = DBL_MAX;
        kSize next = segments.size();
        for (kSize i : counted)
        {
            if (visited[i])
                continue;
            trees[i]->FindNearest(query);
            // On equal distances the segment with the lower index wins.
            if (trees[i]->GetDistance() < bestDistance)
            {
                bestDistance = trees[i]->GetDistance();
                next = i;
                entry = trees[i]->GetPointIndex();
            }
        }
        // No unvisited segment reported a distance below DBL_MAX, so there is nothing to index.
        if (next == segments.size())
            RaiseOrderingFailure(__LINE__);
        visited[next] = true;

        // The next segment is entered at its end nearer the current one's exit end. Measured against the
        // whole current segment, a segment that touches it at both ends (the two halves of a ring seen by a
        // pair, both in x order) would go by whichever gap is a hair smaller.
        const kPoint64f head = TbxProfileClosedArea_HeadMedian(segments[next], EndPoints);
        const kPoint64f tail = TbxProfileClosedArea_TailMedian(segments[next], EndPoints);
        Tree& currentTree = *trees[current];
        // Both candidate exits are found before the direction is decided; they are in the current
        // tree's numbering until mirrored below.
        currentTree.FindNearest(head);
        const kSize exitByHead = currentTree.GetPointIndex();
        currentTree.FindNearest(tail);
        const kSize exitByTail = currentTree.GetPointIndex();

        kSize exit = exitByHead;
        const bool enterAtTail = SquaredDistance(tail, query) < SquaredDistance(head, query);
        // The next search starts from the end opposite the one entered. Head and tail were
        // computed before the reversal, so after it the old head is the end to leave from.
        query = tail;
        if (enterAtTail)
        {
            exit = exitByTail;
            query = head;
            // After the reversal each segment is walked forwards. The entry moves with its point:
            // 18 of 20 becomes 1.
            std::reverse(segments[next].begin(), segments[next].end());
            entry = segments[next].size() - entry - 1;
            reversed[next] = true;
        }
        if (reversed[current])
            exit = segments[current].size() - exit - 1;

        // The adjustment can change exit and entry, so it must precede the append, which stops at
        // exit. The next segment's points follow in the next pass, from entry on.
        TbxProfileClosedArea_AdjustJoin(segments[current], segments[next], from, &exit, &entry, &d);
        AppendRange(contour, segments[current], from, exit);
        TbxProfileClosedArea_AddBridgePoints(segments, current, next, exit, entry, d, contour);
        current = next;
    }

    // Back onto the start segment, which is never reversed.
    const kSize from = entry;
    kSize exit = NearestIndex(*trees[current], TbxProfileClosedArea_HeadMedian(segments[start], EndPoints),
                              segments[current], reversed[current]);
    trees[start]->FindNearest(TbxProfileClosedArea_TailMedian(segments[current], EndPoints));
    kSize startEntry = trees[start]->GetPointIndex();
    TbxProfileClosedArea_AdjustJoin(segments[current], segments[start], from, &exit, &startEntry, &d);
    AppendRange(contour, segments[current], from, exit);
    TbxProfileClosedArea_AddBridgePoints(segments, current, start, exit, startEntry, d, contour);

    // The contour begins and ends at the start entry; a start entry past the points gathered has no point.
    if (startEntry >= contour.size())
        RaiseOrderingFailure(__LINE__);
    // The contour was filled from index 0 of the start segment, so startEntry also indexes the
    // contour. The point is copied before the erase shifts the positions: with startEntry 3,
    // points 0 to 2 go and the old point 3 is both first and last.
    contour.push_back(contour[startEntry]);
    contour.erase(contour.begin(), contour.begin() + (std::ptrdiff_t)startEntry);
}
} // namespace

ContourSegments TbxProfileClosedArea_CollectPoints(TbxToolInput input, const TbxProfileRegion64f& region)
{
    ContourSegments segments;

    for (TbxInputItem item : {TbxToolInput_Selected(input), TbxToolInput_SelectedSec(input)})
        if (item)
            CollectItem(item, region, segments);
    return segments;
}

kPoint64f TbxProfileClosedArea_HeadMedian(const ContourSegment& segment, kSize n)
{
    return EndMedian(segment, n, [&](kSize i, kSize) -> const kPoint64f& { return segment[i]; });
}

kPoint64f TbxProfileClosedArea_TailMedian(const ContourSegment& segment, kSize n)
{
    return EndMedian(segment, n, [&](kSize i, kSize count) -> const kPoint64f& {
        // With 12 points and a count of 5 this reads positions 7 to 11.
        return segment[segment.size() - count + i];
    });
}

// Untangles segments that overlap at a join. Take z = 0, current at x = 0, 1, ... 10 and next at
// 8.4, 9.4, 10.4 and on, with exit at 10 and entry at 10.4: exit moves back to 8, the last point
// not beyond next's front, entry stays, and d becomes 2.4 in x. Next must not be empty.
void TbxProfileClosedArea_AdjustJoin(const ContourSegment& current, const ContourSegment& next, kSize from,
                                     kSize* exit, kSize* entry, kPoint64f* d)
{
    const kPoint64f join = {next[*entry].x - current[*exit].x, next[*entry].y - current[*exit].y};

    // The direction stays that of the original join while both loops run; exit does not fall below
    // the point where the segment was entered.
    while (*exit > from && Dot(next.front(), current[*exit], join) < 0)
        --*exit;
    while (*entry < next.size() - 1 && Dot(next[*entry], current.back(), join) < 0)
        ++*entry;
    *d = {next[*entry].x - current[*exit].x, next[*entry].y - current[*exit].y};
}

void TbxProfileClosedArea_AddBridgePoints(const ContourSegments& segments, kSize current, kSize next, kSize exit,
                                          kSize entry, const kPoint64f& d, Contour& contour)
{
    struct Candidate
    {
        k64f projection;
        kSize point;
        kSize segment;
    };
    const ContourSegment& from = segments[current];
    const ContourSegment& to = segments[next];
    const kPoint64f origin = from[exit];
    // The entry point itself projects to exactly this value, and the exit point to 0, so the
    // strict comparisons leave both out. Coinciding points give a limit of 0 and no candidates.
    const k64f limit = d.x * d.x + d.y * d.y;
    std::vector<Candidate> candidates;

    auto consider = [&](kSize segment, kSize point) {
        const k64f projection = Dot(segments[segment][point], origin, d);
        if (projection > 0 && projection < limit)
            candidates.push_back({projection, point, segment});
    };
    // Candidates are the points the join skips: those after exit in the current segment and those
    // before entry in the next. In the overlap example, 9 and 10 merge with 8.4 and 9.4 into 8.4,
    // 9, 9.4, 10.
    for (kSize i = exit + 1; i < from.size(); ++i)
        consider(current, i);
    for (kSize i = 0; i < entry && i < to.size(); ++i)
        consider(next, i);

    // The stable sort keeps points of equal projection in the order considered, the current
    // segment's first.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.projection < b.projection; });
    for (const Candidate& c : candidates)
        Append(contour, segments[c.segment][c.point]);
}

void TbxProfileClosedArea_OrderedProfile(ContourSegments& segments, Contour& contour)
{
    contour.clear();
    if (segments.empty())
        return;
    // A lone segment is taken whatever its length; the minimum applies only among several.
    if (segments.size() == 1)
    {
        AppendWhole(contour, segments[0]);
        return;
    }

    // Segments that are too short keep a null tree, so trees may be reached only through the
    // counted indexes.
    std::vector<std::unique_ptr<Tree>> trees(segments.size());
    std::vector<kSize> counted;
    kSize start = 0, startSize = segments[0].size();
    for (kSize i = 0; i < segments.size(); ++i)
    {
        if (segments[i].size() < MinSegmentPoints)
            continue;
        trees[i] = std::make_unique<Tree>(segments[i]);
        counted.push_back(i);
        // The start is always a counted segment: if segment 0 is too short, any counted one is
        // longer and replaces it. Among equals the first stays.
        if (segments[i].size() > startSize)
        {
            start = i;
            startSize = segments[i].size();
        }
    }

    // When no segment reaches the minimum, the contour stays empty.
    if (counted.size() == 1)
        AppendWhole(contour, segments[counted[0]]);
    else if (counted.size() > 1)
    {
        kSize total = 1;
        for (kSize i : counted)
            total += segments[i].size();
        contour.reserve(total);
        OrderSegments(segments, counted, trees, start, contour);
    }
}
