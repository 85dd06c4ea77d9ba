// OpenCV in the contour-matching tool: the height image of a surface item, and the wrapper every OpenCV step
// runs in, so that an exception of OpenCV (or an allocation failing inside it) ends that step with a status and
// never leaves the plug-in.
#ifndef TBX_OPEN_CV_UTILS_H
#define TBX_OPEN_CV_UTILS_H

#include <Tbx/TbxApi.h>

#include <opencv2/core.hpp>

#include <new>

// Runs an OpenCV step: kOK, kERROR for an OpenCV exception, kERROR_MEMORY for a failed allocation.
template <typename Step>
kStatus CvStep(Step&& step) noexcept
{
    try
    {
        step();
        return kOK;
    }
    catch (const cv::Exception&)
    {
        return kERROR;
    }
    catch (const std::bad_alloc&)
    {
        return kERROR_MEMORY;
    }
    catch (...)
    {
        return kERROR;
    }
}

// The height image: rows x columns of 16-bit unsigned values h + 32768 for the raw heights h, so that the
// height without data (-32768) is 0.
inline kStatus SurfaceRangesToMat(TbxSurfaceInput item, cv::Mat& image)
{
    const int rows = (int)TbxSurfaceInput_RowCount(item);
    const int columns = (int)TbxSurfaceInput_ColumnCount(item);

    return CvStep([&] {
        image.create(rows, columns, CV_16U);
        for (int r = 0; r < rows; ++r)
        {
            const k16s* heights = TbxSurfaceInput_RangeRowAt(item, (kSize)r);
            k16u* pixels = image.ptr<k16u>(r);
            for (int c = 0; c < columns; ++c)
                pixels[c] = (k16u)((k32s)heights[c] + 32768);
        }
    });
}

#endif
