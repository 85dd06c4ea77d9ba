// Surfaces for the character recognition tool: text drawn by OpenCV into a mask and raised (or engraved,
// or printed in the intensity) on a noisy plane, and raised rectangles of known sizes.
#ifndef TBX_SURFACE_OCR_TEST_FRAMES_H
#define TBX_SURFACE_OCR_TEST_FRAMES_H

#include <TbxHost/Frames.h>

#include <opencv2/imgproc.hpp>

#include <random>
#include <string>
#include <vector>

namespace OcrTest
{
struct PlaneSpec
{
    kSize columns = 320;
    kSize rows = 100;
    kPoint3d64f scale{0.1, 0.1, 0.01};
    kPoint3d64f offset{-16, -5, 1.0};
    k16s plane = 0;
    k16s noise = 2; // uniform, +- counts
    k32u seed = 7;
};

// Where the text is drawn, and how.
struct TextSpec
{
    std::string text;
    k16s relief = 50;       // counts above the plane (0.5 mm at the default scale); negative engraves
    bool printed = false;   // the text dark in the intensity (220 around, 30 on the text), the heights flat
    double fontScale = 2.0;
    int thickness = 5;
};

// A raised rectangle, in pixels.
struct Block
{
    int x, y, width, height;
};

inline TbxHost::Frame PlaneFrame(const PlaneSpec& spec, const cv::Mat& mask, k16s relief, bool printed)
{
    TbxHost::Frame frame;
    TbxHost::SurfaceData& surface = frame.sources[0].surface;
    std::mt19937 random(spec.seed);
    std::uniform_int_distribution<int> noise(-spec.noise, spec.noise);

    frame.sources[0].type = TBX_DATA_TYPE_SURFACE;
    surface.columns = spec.columns;
    surface.rows = spec.rows;
    surface.scale = spec.scale;
    surface.offset = spec.offset;
    for (kSize r = 0; r < spec.rows; ++r)
    {
        for (kSize c = 0; c < spec.columns; ++c)
        {
            const bool marked = mask.at<k8u>((int)r, (int)c) != 0;
            surface.heights.push_back((k16s)(spec.plane + noise(random) + (marked && !printed ? relief : 0)));
            if (printed)
                surface.intensity.push_back(marked ? 30 : 220);
        }
    }
    return frame;
}

// The text centred on the plane.
inline TbxHost::Frame TextFrame(const TextSpec& text, const PlaneSpec& spec = {})
{
    cv::Mat mask = cv::Mat::zeros((int)spec.rows, (int)spec.columns, CV_8U);
    int baseline = 0;
    const cv::Size size = cv::getTextSize(text.text, cv::FONT_HERSHEY_SIMPLEX, text.fontScale, text.thickness, &baseline);
    const cv::Point origin(((int)spec.columns - size.width) / 2, ((int)spec.rows + size.height) / 2);

    cv::putText(mask, text.text, origin, cv::FONT_HERSHEY_SIMPLEX, text.fontScale, 255, text.thickness, cv::LINE_8);
    return PlaneFrame(spec, mask, text.relief, text.printed);
}

// Rectangles raised by relief counts on a plane without noise.
inline TbxHost::Frame BlockFrame(const std::vector<Block>& blocks, PlaneSpec spec, k16s relief = 50)
{
    cv::Mat mask = cv::Mat::zeros((int)spec.rows, (int)spec.columns, CV_8U);

    spec.noise = 0;
    for (const Block& block : blocks)
        cv::rectangle(mask, cv::Rect(block.x, block.y, block.width, block.height), 255, cv::FILLED);
    return PlaneFrame(spec, mask, relief, false);
}

// The region parameter's text for the whole surface: edges half a pixel outside it, and a Z window wide
// enough for every height.
inline std::string WholeSurfaceRegion(const TbxHost::SurfaceData& surface)
{
    const k64f x = surface.offset.x - 0.5 * surface.scale.x;
    const k64f y = surface.offset.y - 0.5 * surface.scale.y;

    return std::to_string(x) + "," + std::to_string(y) + ",-400," +
           std::to_string((k64f)surface.columns * surface.scale.x) + "," +
           std::to_string((k64f)surface.rows * surface.scale.y) + ",800,0";
}
} // namespace OcrTest

#endif
