// The contour-matching tool's frame: the outline of the valid heights, its centroid, its polar signature, the
// pending master operation, the angle search against the master, and the outputs.
#include "ContourNames.h"
#include "TbxOpenCvUtils.h"
#include "TbxSurfaceContourMatching.h"

#include <TbxHelperLib/ThlGraphic.h>
#include <TbxHelperLib/ThlOutput.h>

#include <opencv2/imgproc.hpp>

#include <cfloat>
#include <vector>

using namespace Contour;

namespace
{
using ContourPoints = std::vector<cv::Point>;

constexpr k32u ContourColour = 0xFFFF0000u, CentreColour = 0xFFFFFF00u;
constexpr kSize CentreFeatureIndex = 3; // the point feature, behind the three measurements

kPoint3d64f World(const TbxSurfaceContourMatchingClass* obj, const cv::Point& p)
{
    return {p.x * obj->scale.x + obj->offset.x, p.y * obj->scale.y + obj->offset.y, 0};
}

// The region every raw height of the surface can lie in; the output helper sizes its lines by it.
TbxRegion3d64f DataRegion(const TbxSurfaceContourMatchingClass* obj)
{
    return {obj->offset.x,
            obj->offset.y,
            obj->offset.z - 32768 * obj->scale.z,
            obj->columnCount * obj->scale.x,
            obj->rowCount * obj->scale.y,
            65535 * obj->scale.z,
            0};
}

void DestroyGraphics(TbxSurfaceContourMatchingClass* obj)
{
    for (TbxGraphic& graphic : obj->graphics)
    {
        kObject_Destroy(graphic);
        graphic = kNULL;
    }
}

kStatus AddContourGraphic(TbxSurfaceContourMatchingClass* obj, const ContourPoints& contour, TbxGraphic graphic,
                          kSize index)
{
    kArrayList points = kNULL;

    kCheck(kArrayList_Construct(&points, kTypeOf(kPoint3d64f), 200, TbxTool_MessageAlloc((TbxTool)obj)));
    kStatus status = kOK;
    for (kSize i = 0; i < contour.size() && kSuccess(status); ++i)
    {
        const kPoint3d64f p = World(obj, contour[i]);
        status = kArrayList_AddT(points, &p);
    }
    if (kSuccess(status))
        status = ThlGraphicAddPoints((TbxTool)obj, graphic, index, 2.0, ContourColour, points);
    kObject_Destroy(points);
    return status;
}

// The outer contour of largest area of the valid heights (the first of equal areas); kERROR when there is none or
// its area is 0 (a point or a line has no centroid).
kStatus LargestContour(TbxSurfaceContourMatchingClass* obj, ContourPoints& largest)
{
    cv::Mat heights, binary;
    std::vector<ContourPoints> contours;
    double bestArea = 0;
    kSize best = 0;

    kCheck(SurfaceRangesToMat(obj->surfaceItem, heights));
    // Foreground: every raw height above -32767 (an image value above 1).
    kCheck(CvStep([&] {
        cv::compare(heights, cv::Scalar(1), binary, cv::CMP_GT);
        cv::findContours(binary, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
        for (kSize i = 0; i < contours.size(); ++i)
        {
            const double area = cv::contourArea(contours[i]);
            if (area > bestArea)
                bestArea = area, best = i;
        }
    }));
    if (contours.empty() || !(bestArea > 0))
        return kERROR;
    largest = std::move(contours[best]);
    return kOK;
}

// The centroid of the contour as a polygon, in world units.
kStatus Centroid(TbxSurfaceContourMatchingClass* obj, const ContourPoints& contour)
{
    cv::Moments m;
    kCheck(CvStep([&] { m = cv::moments(contour); }));
    if (!(m.m00 != 0))
        return kERROR;
    obj->x = m.m10 / m.m00 * obj->scale.x + obj->offset.x;
    obj->y = m.m01 / m.m00 * obj->scale.y + obj->offset.y;
    return kOK;
}

// The signature of the contour about the centroid: radius and angle (degrees, 0 up to 360) of every point.
kStatus Signature(TbxSurfaceContourMatchingClass* obj, const ContourPoints& contour, kArrayList signature)
{
    cv::Mat dx((int)contour.size(), 1, CV_64F), dy((int)contour.size(), 1, CV_64F), radii, angles;

    for (int i = 0; i < dx.rows; ++i)
    {
        const kPoint3d64f p = World(obj, contour[(kSize)i]);
        dx.at<double>(i) = p.x - obj->x;
        dy.at<double>(i) = p.y - obj->y;
    }
    kCheck(CvStep([&] { cv::cartToPolar(dx, dy, radii, angles, true); }));
    return TbxSurfaceContourMatching_BuildSignature(obj, radii.ptr<double>(), angles.ptr<double>(), contour.size(),
                                                    obj->angleResolution, signature);
}

// The pending save or delete of a master, then the load of the file now selected.
kStatus CarryOutMasterOperation(TbxSurfaceContourMatchingClass* obj, kArrayList signature)
{
    if (obj->pendingOperation == TBX_CONTOUR_OPERATION_NONE)
        return kOK;
    if (obj->pendingOperation == TBX_CONTOUR_OPERATION_SAVE)
        kCheck(TbxSurfaceContourMatching_SaveMaster(obj, signature));
    else if (obj->pendingOperation == TBX_CONTOUR_OPERATION_DELETE)
        TbxSurfaceContourMatching_ClearMaster(obj);
    TbxSurfaceContourMatching_LoadMaster(obj);
    obj->pendingOperation = TBX_CONTOUR_OPERATION_NONE;
    return kOK;
}

// The best cyclic shift of the signature against the master within the angle range, as an angle.
kStatus SearchAngle(TbxSurfaceContourMatchingClass* obj, kArrayList signature)
{
    const k64f steps = obj->angleRange / obj->angleResolution - 1;
    if (!obj->master || kArrayList_Count(obj->master) == 0 || !(steps >= 0 && steps < 2147483647.0))
        return kOK; // no master, or a range below one step: no search
    // A master loaded before the resolution changed has another bin count: it cannot be compared.
    if (kArrayList_Count(obj->master) != kArrayList_Count(signature))
        return kOK;
    const int s = (int)steps;

    cv::Mat column((int)kArrayList_Count(signature), 1, CV_32F, kArrayList_DataT(signature, k32f));
    cv::Mat master((int)kArrayList_Count(obj->master), 1, CV_32F, kArrayList_DataT(obj->master, k32f));
    cv::Point best;
    kCheck(CvStep([&] {
        cv::Mat extended, response;
        cv::copyMakeBorder(column, extended, s, s, 0, 0, cv::BORDER_WRAP);
        cv::matchTemplate(extended, master, response, cv::TM_CCORR);
        cv::minMaxLoc(response.rowRange(s / 2, s / 2 + s + 1), nullptr, nullptr, nullptr, &best);
    }));
    obj->angle = (best.y - (s + 1) / 2) * obj->angleResolution;
    return kOK;
}

kStatus OutputResults(TbxSurfaceContourMatchingClass* obj, TbxToolOutput output, const TbxRegion3d64f& region)
{
    TbxToolCfg config = TbxTool_Config((TbxTool)obj);
    const kSize m = TbxToolCfg_MeasurementCount(config);
    auto enabled = [&](kSize i) { return m > i && TbxMeasurementCfg_Enabled(TbxToolCfg_MeasurementAt(config, i)); };
    auto valid = [](k64f v) { return v != -DBL_MAX ? kTRUE : kFALSE; };

    if (enabled(0))
        ThlOutputValueAndLine((TbxTool)obj, obj->graphics[0], 0, obj->x, 1, valid(obj->x), &region, output);
    if (enabled(1))
        ThlOutputValueAndLine((TbxTool)obj, obj->graphics[1], 1, obj->y, 2, valid(obj->y), &region, output);
    if (enabled(2))
        ThlOutputValue((TbxTool)obj, 2, obj->angle, valid(obj->angle), output);
    return kOK;
}

kStatus Outputs(TbxSurfaceContourMatchingClass* obj, TbxToolOutput output, const TbxRegion3d64f& region)
{
    const kPoint3d64f centre = {obj->x, obj->y, 0};

    kCheck(OutputResults(obj, output, region));
    kCheck(ThlGraphicAddPoint((TbxTool)obj, obj->graphics[0], 0, 3.0, CentreColour, &centre));
    kCheck(ThlGraphicAddPoint((TbxTool)obj, obj->graphics[1], 1, 3.0, CentreColour, &centre));
    kCheck(ThlSendFeaturePoint(output, CentreFeatureIndex, &centre));
    for (kSize i = 0; i < 3; ++i)
    {
        kCheck(TbxToolOutput_SetRendering(output, i, obj->graphics[i]));
        obj->graphics[i] = kNULL;
    }
    return kOK;
}

kStatus Frame(TbxSurfaceContourMatchingClass* obj, TbxToolInput input, TbxToolOutput output, kArrayList signature)
{
    TbxInputItem item = TbxToolInput_Find(input, obj->source);
    ContourPoints contour;

    if (!item)
        return kERROR;
    obj->rowCount = (k32s)TbxSurfaceInput_RowCount(item);
    obj->columnCount = (k32s)TbxSurfaceInput_ColumnCount(item);
    obj->offset = TbxInputItem_Offset(item);
    obj->scale = TbxDataInfo_Scale(TbxInputItem_Info(item));
    obj->surfaceItem = item;
    obj->x = obj->y = obj->angle = 0;
    const TbxRegion3d64f region = DataRegion(obj);

    if (obj->pendingOperation == TBX_CONTOUR_OPERATION_NONE)
        TbxSurfaceContourMatching_LoadMaster(obj);
    for (TbxGraphic& graphic : obj->graphics)
        kCheck(TbxGraphic_Construct(&graphic, TbxTool_MessageAlloc((TbxTool)obj)));

    kCheck(LargestContour(obj, contour));
    if (obj->displayContour)
        for (kSize i = 0; i < 3; ++i)
            kCheck(AddContourGraphic(obj, contour, obj->graphics[i], i));
    kCheck(Centroid(obj, contour));

    // A resolution that gives no bin count makes no signature: the angle stays 0 and a master operation waits.
    if (TbxSurfaceContourMatching_BinCount(obj->angleResolution) > 0)
    {
        kCheck(Signature(obj, contour, signature));
        kCheck(CarryOutMasterOperation(obj, signature));
        kCheck(SearchAngle(obj, signature));
    }
    return Outputs(obj, output, region);
}
} // namespace

kStatus TbxSurfaceContourMatching_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    TbxSurfaceContourMatchingClass* obj = kCast(TbxSurfaceContourMatching, tool);
    kArrayList signature = kNULL;

    kStatus frame = kERROR;
    kStatus status = kArrayList_Construct(&signature, kTypeOf(k32f), 0, TbxTool_MessageAlloc(tool));
    // Nothing the frame's steps throw leaves the plug-in.
    if (kSuccess(status))
        status = CvStep([&] { frame = Frame(obj, input, output, signature); });
    if (kSuccess(status))
        status = frame;
    kObject_Destroy(signature);
    if (!kSuccess(status))
    {
        kLogf("Exception in %s", ProcessName);
        // Graphics of a failed frame are not handed over: they are released here.
        DestroyGraphics(obj);
    }
    return kOK;
}
