// The contour-matching plug-in in host sessions on a drive root of the test's own (its master folder lands
// there), synthetic parts, and the master files read and written by the Basis kdat6 serializer.
#ifndef TBX_SURFACE_CONTOUR_TEST_SESSION_H
#define TBX_SURFACE_CONTOUR_TEST_SESSION_H

#include <SurfaceSession.h>
#include <TestDrive.h>

#include <Basis/Io/kDat6Serializer.h>
#include <Basis/Io/kFile.h>

#include <opencv2/imgproc.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace ContourTest
{
using namespace SurfaceTest;

constexpr const char* MasterFolder = "C:/Norvale/SurfaceContourMatching";
constexpr const char* ProcessFailure = "Exception in TbxSurfaceContourMatching_VProcess";

// A surface of side x side pixels (0.1 mm, heights 0.01 mm, origin at the corner) with the parts given as
// polygons in pixels, each turned by its angle (degrees, +X towards +Y) about its own centre; 100 raw inside.
struct Part
{
    std::vector<cv::Point2d> outline; // relative to the centre
    cv::Point2d centre;
    double angle = 0;
};

// An L-shaped part without symmetry.
inline Part LPart(cv::Point2d centre, double angle = 0, double size = 1)
{
    Part part;
    for (const cv::Point2d& p : {cv::Point2d(-80, -60), {90, -60}, {90, -10}, {20, -10}, {20, 70}, {-80, 70}})
        part.outline.push_back(p * size);
    part.centre = centre;
    part.angle = angle;
    return part;
}

// A smooth egg-like part without symmetry, about 600 x 420 pixels.
inline Part BlobPart(cv::Point2d centre, double angle = 0)
{
    Part part;
    for (int i = 0; i < 72; ++i)
    {
        const double t = i * CV_PI / 36;
        const double r = 300 + 60 * std::cos(t) + 40 * std::sin(2 * t) + 30 * std::cos(3 * t);
        part.outline.push_back({r * std::cos(t), 0.7 * r * std::sin(t)});
    }
    part.centre = centre;
    part.angle = angle;
    return part;
}

inline cv::Mat PartMask(int side, const std::vector<Part>& parts)
{
    cv::Mat mask = cv::Mat::zeros(side, side, CV_8U);
    constexpr int shift = 4;
    for (const Part& part : parts)
    {
        const double a = part.angle * CV_PI / 180, c = std::cos(a), s = std::sin(a);
        std::vector<cv::Point> polygon;
        for (const cv::Point2d& p : part.outline)
            polygon.push_back(cv::Point((int)std::lround((part.centre.x + c * p.x - s * p.y) * (1 << shift)),
                                        (int)std::lround((part.centre.y + s * p.x + c * p.y) * (1 << shift))));
        cv::fillPoly(mask, std::vector<std::vector<cv::Point>>{polygon}, cv::Scalar(255), cv::LINE_8, shift);
    }
    return mask;
}

inline Frame PartFrame(int side, const std::vector<Part>& parts, kPoint3d64f scale = {0.1, 0.1, 0.01})
{
    const cv::Mat mask = PartMask(side, parts);
    std::vector<k16s> heights((size_t)side * side);
    for (int i = 0; i < side * side; ++i)
        heights[(size_t)i] = mask.data[i] ? 100 : TBX_INVALID_RANGE;
    return SurfaceFrame((kSize)side, (kSize)side, std::move(heights), scale, {0, 0, 0});
}

// A master file as the Basis kdat6 serializer reads it.
struct MasterFile
{
    kStatus status = kERROR;
    k32s version = -1;
    kPoint3d64f scale{};
    k64f resolution = 0;
    std::vector<k32f> samples;
};

inline MasterFile ReadMaster(const std::string& path)
{
    MasterFile master;
    kFile file = kNULL;
    kSerializer serializer = kNULL;
    k64u count = 0;

    if (kFile_Construct(&file, path.c_str(), kFILE_MODE_READ, kNULL) == kOK &&
        kDat6Serializer_Construct(&serializer, file, kNULL) == kOK &&
        kSerializer_Read32s(serializer, &master.version) == kOK &&
        kSerializer_Read64f(serializer, &master.scale.x) == kOK &&
        kSerializer_Read64f(serializer, &master.scale.y) == kOK &&
        kSerializer_Read64f(serializer, &master.scale.z) == kOK &&
        kSerializer_Read64f(serializer, &master.resolution) == kOK && kSerializer_Read64u(serializer, &count) == kOK &&
        count < 1000000)
    {
        master.samples.resize(count);
        master.status = kSerializer_Read32fArray(serializer, master.samples.data(), count);
    }
    kObject_Destroy(serializer);
    kObject_Destroy(file);
    return master;
}

// Writes a master file field by field; count overrides the sample count written.
inline kStatus WriteMaster(const std::string& path, const MasterFile& master, k64u count)
{
    kFile file = kNULL;
    kSerializer serializer = kNULL;
    kStatus status = kFile_Construct(&file, path.c_str(), kFILE_MODE_WRITE, kNULL);
    if (status == kOK)
        status = kDat6Serializer_Construct(&serializer, file, kNULL);
    for (kStatus step : {status == kOK ? kSerializer_Write32s(serializer, master.version) : status,
                         status == kOK ? kSerializer_Write64f(serializer, master.scale.x) : status,
                         status == kOK ? kSerializer_Write64f(serializer, master.scale.y) : status,
                         status == kOK ? kSerializer_Write64f(serializer, master.scale.z) : status,
                         status == kOK ? kSerializer_Write64f(serializer, master.resolution) : status,
                         status == kOK ? kSerializer_Write64u(serializer, count) : status,
                         status == kOK ? kSerializer_Write32fArray(serializer, master.samples.data(),
                                                                   master.samples.size())
                                       : status,
                         status == kOK ? kSerializer_Flush(serializer) : status})
        if (step != kOK)
            status = step;
    kObject_Destroy(serializer);
    kObject_Destroy(file);
    return status;
}

inline kStatus WriteMaster(const std::string& path, const MasterFile& master)
{
    return WriteMaster(path, master, master.samples.size());
}

class ContourSession : public SurfaceSession
{
protected:
    void Open(const Frame& frame)
    {
        SurfaceSession::Open(TBX_SURFACE_CONTOUR_PLUGIN, frame);
        ASSERT_TRUE(session);
        ASSERT_EQ(session->ConfigStatus(), kOK);
    }

    void OpenStored(const Frame& frame, const std::vector<ParamRecord>& params)
    {
        ConfigRecord stored;
        stored.params = params;
        for (const char* name : {"X", "Y", "Z Angle"})
            stored.outputs.push_back({0, OutputKind::Measurement, name == std::string("Z Angle") ? "Angle" : name,
                                      name});
        stored.outputs.push_back({0, OutputKind::Feature, "FeatureCenter", "Object Center"});
        SurfaceSession::OpenStored(TBX_SURFACE_CONTOUR_PLUGIN, frame, stored);
    }

    std::string Value(const std::string& name) const
    {
        const ConfigRecord config = session->Config();
        const ParamRecord* param = config.Param(name);
        return param ? param->value : "<missing " + name + ">";
    }

    // "Save" in the configuration, then one frame that writes the master; the path of the new file.
    std::string Teach(const Frame& frame)
    {
        Set("MasterOperation", "1");
        const FrameRecord record = Run(frame);
        const std::vector<std::string> files = MasterFiles();
        return files.empty() ? "" : files.back();
    }

    // The master files in the folder, sorted (native paths).
    std::vector<std::string> MasterFiles() const
    {
        std::vector<std::string> files;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(drive.Native(MasterFolder), ignored))
            files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
        return files;
    }

    static k64f Angle(const FrameRecord& record)
    {
        return Output(record, "Z Angle").value;
    }

    TestDrive drive; // first, so that the plug-in's master folder is the test's
};

inline bool Logged(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

inline long CountOf(const std::vector<std::string>& lines, const std::string& line)
{
    return std::count(lines.begin(), lines.end(), line);
}
} // namespace ContourTest

#endif
