// Sphere and plane fits in millimetres, counts and means, from the frames an object was handed.
#include "Computations.h"

#include <cmath>
#include <utility>

namespace TopoGeom
{
namespace
{
constexpr k16s NoData = -32768;

std::vector<kPoint3d64f> ValidPoints(const SurfaceFrame& frame)
{
    std::vector<kPoint3d64f> points;

    for (kSize r = 0; r < frame.rows; ++r)
        for (kSize c = 0; c < frame.columns; ++c)
        {
            const k16s h = frame.heights[r * frame.columns + c];
            if (h != NoData)
                points.push_back({frame.offset.x + (k64f)c * frame.scale.x, frame.offset.y + (k64f)r * frame.scale.y,
                                  frame.offset.z + h * frame.scale.z});
        }
    return points;
}

kPoint3d64f Mean(const std::vector<kPoint3d64f>& points)
{
    kPoint3d64f mean{0, 0, 0};

    for (const kPoint3d64f& p : points)
    {
        mean.x += p.x;
        mean.y += p.y;
        mean.z += p.z;
    }
    const k64f n = (k64f)points.size();
    return {mean.x / n, mean.y / n, mean.z / n};
}

// Solves the N x N system a x = b in place by Gaussian elimination with partial pivoting; false when it is
// singular (a pivot negligible against the matrix's largest entry).
template <int N>
bool Solve(k64f (&a)[N][N], k64f (&b)[N])
{
    k64f largest = 0;
    for (auto& row : a)
        for (k64f v : row)
            largest = std::fmax(largest, std::fabs(v));
    if (!(largest > 0))
        return false;

    for (int col = 0; col < N; ++col)
    {
        int pivot = col;
        for (int r = col + 1; r < N; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        if (!(std::fabs(a[pivot][col]) > largest * 1e-14))
            return false;
        std::swap(a[col], a[pivot]);
        std::swap(b[col], b[pivot]);
        for (int r = col + 1; r < N; ++r)
        {
            const k64f f = a[r][col] / a[col][col];
            for (int c = col; c < N; ++c)
                a[r][c] -= f * a[col][c];
            b[r] -= f * b[col];
        }
    }
    for (int r = N - 1; r >= 0; --r)
    {
        for (int c = r + 1; c < N; ++c)
            b[r] -= a[r][c] * b[c];
        b[r] /= a[r][r];
    }
    return true;
}

// Sphere x, y, z, radius through the points (algebraic least squares); false when they determine none.
bool FitSphere(const std::vector<kPoint3d64f>& points, k64f sphere[4])
{
    // x² + y² + z² + D x + E y + F z + G = 0 about the points' mean, by least squares.
    const kPoint3d64f mean = Mean(points);
    k64f a[4][4] = {};
    k64f b[4] = {};

    for (const kPoint3d64f& p : points)
    {
        const k64f row[4] = {p.x - mean.x, p.y - mean.y, p.z - mean.z, 1};
        const k64f rhs = -(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]);
        for (int i = 0; i < 4; ++i)
        {
            for (int j = 0; j < 4; ++j)
                a[i][j] += row[i] * row[j];
            b[i] += row[i] * rhs;
        }
    }
    if (!Solve(a, b))
        return false;

    const k64f cx = -b[0] / 2, cy = -b[1] / 2, cz = -b[2] / 2;
    const k64f squared = cx * cx + cy * cy + cz * cz - b[3];
    if (!(squared > 0))
        return false;
    sphere[0] = mean.x + cx;
    sphere[1] = mean.y + cy;
    sphere[2] = mean.z + cz;
    sphere[3] = std::sqrt(squared);
    return true;
}

// Plane n . p = d through the points (heights on x and y by least squares), n a unit vector with z > 0;
// false when they determine none.
bool FitPlane(const std::vector<kPoint3d64f>& points, kPoint3d64f& normal, k64f& distance)
{
    // z = a x + b y + c about the points' mean, by least squares.
    const kPoint3d64f mean = Mean(points);
    k64f m[2][2] = {};
    k64f v[2] = {};

    for (const kPoint3d64f& p : points)
    {
        const k64f dx = p.x - mean.x, dy = p.y - mean.y, dz = p.z - mean.z;
        m[0][0] += dx * dx;
        m[0][1] += dx * dy;
        m[1][1] += dy * dy;
        v[0] += dx * dz;
        v[1] += dy * dz;
    }
    m[1][0] = m[0][1];
    if (!Solve(m, v))
        return false;

    const k64f norm = std::sqrt(v[0] * v[0] + v[1] * v[1] + 1);
    const k64f c = mean.z - v[0] * mean.x - v[1] * mean.y;
    normal = {-v[0] / norm, -v[1] / norm, 1 / norm};
    distance = c / norm;
    return true;
}

kStatus TooFew(const char* fit, kSize count, k64f needed, std::string& error)
{
    error = std::string(fit) + ": " + std::to_string(count) + " valid points, at least " +
            std::to_string((long long)needed) + " needed";
    return kERROR;
}

kStatus Fit(const BuiltInTree& tree, const SurfaceFrame& frame, k64f minValidPoints, Results& results,
            std::string& error)
{
    const std::vector<kPoint3d64f> points = ValidPoints(frame);
    const bool sphere = tree.computation == Computation::SphereFit;
    const char* const name = sphere ? "Sphere fit" : "Plane fit";

    if ((k64f)points.size() < minValidPoints || points.size() < (sphere ? 4u : 3u))
        return TooFew(name, points.size(), std::fmax(minValidPoints, sphere ? 4 : 3), error);

    k64f values[4] = {};
    kPoint3d64f normal{};
    if (sphere ? !FitSphere(points, values) : !FitPlane(points, normal, values[3]))
    {
        error = std::string(name) + ": the valid points determine no " + (sphere ? "sphere" : "plane");
        return kERROR;
    }
    if (!sphere)
    {
        values[0] = normal.x;
        values[1] = normal.y;
        values[2] = normal.z;
    }
    results.values.assign(values, values + 4);
    results.surface = frame;
    return kOK;
}
} // namespace

kStatus Compute(const BuiltInTree& tree, const std::vector<SurfaceFrame>& frames, k64f minValidPoints,
                Results& results, std::string& error)
{
    if (frames.empty())
    {
        error = "No frame has been handed over to compute from";
        return kERROR_STATE;
    }
    const SurfaceFrame& last = frames.back();
    Results computed;

    switch (tree.computation)
    {
    case Computation::SphereFit:
    case Computation::PlaneFit:
        kCheck(Fit(tree, last, minValidPoints, computed, error));
        break;
    case Computation::PassThrough:
    case Computation::Summary:
        computed.values.push_back((k64f)ValidPoints(last).size());
        if (tree.computation == Computation::PassThrough)
            computed.surface = last;
        break;
    case Computation::Alignment:
    {
        k64f sum = 0;
        kSize count = 0;
        for (const SurfaceFrame& frame : frames)
            for (const kPoint3d64f& p : ValidPoints(frame))
            {
                sum += p.z;
                ++count;
            }
        computed.values.push_back((k64f)frames.size());
        computed.values.push_back(count > 0 ? std::optional<k64f>(sum / (k64f)count) : std::nullopt);
        break;
    }
    }
    results = std::move(computed);
    return kOK;
}
} // namespace TopoGeom
