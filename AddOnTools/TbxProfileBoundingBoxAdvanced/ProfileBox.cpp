#include "ProfileBox.h"

#include <opencv2/imgproc.hpp>

#include <cfloat>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

ProfileBox AxisAlignedBox(const kPoint64f* points, kSize count)
{
    k64f minX = DBL_MAX, minZ = DBL_MAX, maxX = -DBL_MAX, maxZ = -DBL_MAX;

    for (kSize i = 0; i < count; ++i)
    {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minZ = std::min(minZ, points[i].y);
        maxZ = std::max(maxZ, points[i].y);
    }
    return {(k32f)((minX + maxX) / 2), (k32f)((minZ + maxZ) / 2), (k32f)(maxX - minX), (k32f)(maxZ - minZ), 0.0f};
}

kStatus MinimumAreaBox(const kPoint64f* points, kSize count, ProfileBox* box)
{
    cv::RotatedRect rect;

    try
    {
        std::vector<cv::Point2f> corners(count);
        for (kSize i = 0; i < count; ++i)
            corners[i] = {(k32f)points[i].x, (k32f)points[i].y};
        rect = cv::minAreaRect(corners);
    }
    catch (const std::bad_alloc&)
    {
        return kERROR_MEMORY;
    }
    catch (const cv::Exception&)
    {
        return kERROR;
    }

    // The rectangle's corners lie along two sides from its centre: the side of length size.width runs in
    // the direction of its angle, the side of length size.height at right angles to it. Whichever side's
    // direction, taken modulo 180 degrees, lies in [0, 90) gives the box its angle and its width. This holds
    // whatever range the library reports its angle in.
    k64f direction = std::fmod((k64f)rect.angle, 180.0);
    k32f along = rect.size.width, across = rect.size.height;

    if (direction < 0)
        direction += 180;
    if (direction >= 90)
    {
        direction -= 90;
        std::swap(along, across);
    }
    if (along == 0 && across == 0)
        direction = 0;

    *box = {rect.center.x, rect.center.y, along, across, (k32f)direction};
    return kOK;
}
