// The ellipse plug-in in a host session, surfaces holding a shape, and the moment ellipse that OpenCV's moments
// give of the same pixels.
#ifndef TBX_SURFACE_ELLIPSE_TEST_SESSION_H
#define TBX_SURFACE_ELLIPSE_TEST_SESSION_H

#include <SurfaceSession.h>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <functional>

namespace EllipseTest
{
using namespace SurfaceTest;

constexpr k64f invalid = -DBL_MAX;
constexpr k16s shapeHeight = 100;

// Pitches differ in x and y so that the scaling of each moment shows.
const kPoint3d64f testScale = {0.1, 0.05, 0.01};
const kPoint3d64f testOffset = {-3, -2, 0.5};

// The measurements by the names a new configuration gives them, in index order.
const char* const measurementNames[] = {"Ellipse X",      "Ellipse Y", "Major", "Minor", "Z Angle",
                                        "Bounding Box X", "Bounding Box Y", "Length", "Width"};

// Which pixels (column, row) a shape covers.
using Shape = std::function<bool(int column, int row)>;

// A surface whose shape pixels hold a height and every other pixel none.
inline Frame ShapeFrame(int columns, int rows, const Shape& shape, k32s source = 0)
{
    std::vector<k16s> heights((kSize)columns * rows, TBX_INVALID_RANGE);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (shape(c, r))
                heights[(kSize)r * columns + c] = shapeHeight;
    return SurfaceFrame(columns, rows, std::move(heights), testScale, testOffset, source);
}

// The pixels of a surface that hold a height.
inline cv::Mat Mask(const SurfaceData& surface)
{
    cv::Mat mask((int)surface.rows, (int)surface.columns, CV_8U);
    for (kSize i = 0; i < surface.heights.size(); ++i)
        mask.data[i] = surface.heights[i] != TBX_INVALID_RANGE ? 1 : 0;
    return mask;
}

// The moment ellipse of a mask from OpenCV's moments, in the surface's units.
struct Reference
{
    double x, y, major, minor;
    double theta;          // degrees, the orientation of the major axis in (-90, 90]
    double skewMajor;      // along the major axis
    cv::Moments moments;
};

inline Reference ReferenceOf(const cv::Mat& mask, const kPoint3d64f& scale = testScale,
                             const kPoint3d64f& offset = testOffset)
{
    const cv::Moments m = cv::moments(mask, true);
    const double sx = scale.x, sy = scale.y;
    const double mu20 = m.mu20 / m.m00 * sx * sx, mu02 = m.mu02 / m.m00 * sy * sy, mu11 = m.mu11 / m.m00 * sx * sy;
    const double r = std::sqrt(4 * mu11 * mu11 + (mu20 - mu02) * (mu20 - mu02)), mean = (mu20 + mu02) / 2;
    const double phi = std::atan2(2 * mu11, mu20 - mu02) / 2;

    // The third central moments in surface units, projected on the major axis.
    const double c = std::cos(phi), s = std::sin(phi);
    const double mu30 = m.mu30 / m.m00 * sx * sx * sx, mu21 = m.mu21 / m.m00 * sx * sx * sy,
                 mu12 = m.mu12 / m.m00 * sx * sy * sy, mu03 = m.mu03 / m.m00 * sy * sy * sy;
    const double variance = mu20 * c * c + 2 * mu11 * c * s + mu02 * s * s;
    const double third = mu30 * c * c * c + 3 * mu21 * c * c * s + 3 * mu12 * c * s * s + mu03 * s * s * s;

    return {offset.x + m.m10 / m.m00 * sx,
            offset.y + m.m01 / m.m00 * sy,
            4 * std::sqrt(mean + r / 2),
            4 * std::sqrt(std::max(mean - r / 2, 0.0)),
            phi * 180 / M_PI,
            third / std::pow(variance, 1.5),
            m};
}

// Relative closeness (absolute near zero).
inline ::testing::AssertionResult Near(double actual, double expected, double relative = 1e-9)
{
    if (std::fabs(actual - expected) <= relative * std::max(1.0, std::fabs(expected)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

// The surface region parameter of a box around pixels c0..c0+columns-1, r0..r0+rows-1 (edges half a pitch
// outside), turned by zAngle degrees about its centre.
inline std::string RegionAround(k64f c0, k64f r0, k64f columns, k64f rows, k64f zAngle = 0,
                                const kPoint3d64f& scale = testScale, const kPoint3d64f& offset = testOffset)
{
    return std::to_string(offset.x + (c0 - 0.5) * scale.x) + "," + std::to_string(offset.y + (r0 - 0.5) * scale.y) +
           ",-300," + std::to_string(columns * scale.x) + "," + std::to_string(rows * scale.y) + ",600," +
           std::to_string(zAngle);
}

class EllipseSession : public SurfaceSession
{
protected:
    void Open(const Frame& frame)
    {
        SurfaceSession::Open(TBX_SURFACE_ELLIPSE_PLUGIN, frame);
    }

    static k64f Value(const FrameRecord& record, const char* name)
    {
        return Output(record, name).value;
    }
};
} // namespace EllipseTest

#endif
