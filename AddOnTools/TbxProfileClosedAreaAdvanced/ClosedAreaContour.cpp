// The Contour method: the points in the measurement region ordered into one closed contour, its neighbouring
// points checked against the maximum gap, and its polygon area. A failing step ends the frame, which returns
// kOK without rewriting what it wrote.
#include "ContourOrdering.h"
#include "TbxProfileClosedAreaAdvanced.h"

#include <CheckedCall.h>

#include <Basis/Data/kArrayList.h>

#include <TbxHelperLib/ThlGraphic.h>
#include <TbxHelperLib/ThlOutput.h>
#include <ZuZazevo/RvMeasureMsg.h>

#include <opencv2/imgproc.hpp>

namespace
{
constexpr const char* ContourName = "TbxProfileClosedArea_ProcessContour";
constexpr k32u ContourColour = 0xFF00FFFF;
constexpr k64f ContourLineWidth = 1.0;

#define ContourCheck(EXPR) ToolCheckCall(ContourName, (EXPR))

// The positions where the contour is broken: 0, each i whose step from point i - 1 is longer than the maximum
// gap (the differences in 32-bit floats, their squares summed in 64 bits), and n.
std::vector<kSize> Breaks(const Contour& contour, bool testGaps, k64f maxGap)
{
    std::vector<kSize> breaks = {0};
    if (testGaps)
    {
        const k64f limit = maxGap * maxGap;
        for (kSize i = 1; i < contour.size(); ++i)
        {
            const k32f dx = contour[i].x - contour[i - 1].x, dz = contour[i].y - contour[i - 1].y;
            if ((k64f)dx * dx + (k64f)dz * dz > limit)
                breaks.push_back(i);
        }
    }
    breaks.push_back(contour.size());
    return breaks;
}

// The contour drawn in stretches between the breaks, as the rendering of output 0.
void RenderContour(TbxTool tool, TbxToolOutput output, const Contour& contour, const std::vector<kSize>& breaks)
{
    kAlloc alloc = TbxTool_MessageAlloc(tool);
    TbxGraphic graphic = kNULL;
    kArrayList list = kNULL;

    try
    {
        ContourCheck(TbxGraphic_Construct(&graphic, alloc));
        ContourCheck(kArrayList_Construct(&list, kTypeOf(kPoint3d32f), contour.size(), alloc));
        for (kSize b = 0; b + 1 < breaks.size(); ++b)
        {
            for (kSize i = breaks[b]; i < breaks[b + 1]; ++i)
            {
                const kPoint3d32f point = {contour[i].x, 0.0f, contour[i].y};
                ContourCheck(kArrayList_Add(list, &point));
            }
            ContourCheck(ThlGraphicAddLines(tool, graphic, 0, ContourLineWidth, ContourColour, list));
            ContourCheck(kArrayList_Clear(list));
        }
        ContourCheck(TbxToolOutput_SetRendering(output, 0, graphic));
        graphic = kNULL;
    }
    catch (...)
    {
        kObject_Destroy(list);
        kObject_Destroy(graphic);
        throw;
    }
    kObject_Destroy(list);
}

void ContourFrame(TbxTool tool, TbxProfileClosedAreaAdvancedClass* obj, TbxToolInput input, TbxToolOutput output)
{
    TbxInputItem item = TbxToolInput_Selected(input);
    if (!item)
        ToolRaise(ContourName, kERROR_NOT_FOUND);

    TbxProfileRegion64f region = obj->region;
    k32s decisionCode = TBX_DECISION_VALID;
    TbxRegion3d64f dataRegion = TbxDataInfo_Region(TbxInputItem_Info(item));
    ContourCheck(TbxProfileClosedArea_SelectRegion(input, obj->useRegion, &obj->region, &dataRegion, &region,
                                                   &decisionCode));

    ContourSegments segments = TbxProfileClosedArea_CollectPoints(input, region);
    Contour contour;
    TbxProfileClosedArea_OrderedProfile(segments, contour);

    const std::vector<kSize> breaks = Breaks(contour, obj->useMaxGap && contour.size() >= 3, obj->maxGap);
    const kBool closed = breaks.size() == 2;
    k64f area = 0;

    if (contour.size() >= 3)
    {
        area = closed ? cv::contourArea(contour, false) : TBX_INVALID_VALUE;
        const k8u decision = (decisionCode == TBX_DECISION_VALID && area == TBX_INVALID_VALUE)
                                 ? TBX_DECISION_INVALID_VALUE
                                 : (k8u)decisionCode;

        // Without "Area" in the configuration there is no measurement to write.
        RvMeasureMsg message = kNULL;
        if (obj->areaIndex != -1)
            ContourCheck(TbxToolOutput_InitMeasurementAt(output, (kSize)obj->areaIndex, &message));
        if (message)
        {
            const kPoint3d64f origin = {0, 0, 0};
            ContourCheck(RvMeasureMsg_SetResultPosition(message, &origin));
            ContourCheck(RvMeasureMsg_SetLabelPosition(message, 0, 0, 0));
            ContourCheck(RvMeasureMsg_SetValue(message, area));
            ContourCheck(RvMeasureMsg_SetStatus(message, decision));
        }
    }

    ContourCheck(ThlOutputValue(tool, 0, area, closed, output));
    RenderContour(tool, output, contour, breaks);
}
} // namespace

kStatus TbxProfileClosedArea_ProcessContour(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    TbxProfileClosedAreaAdvancedClass* obj = kCast(TbxProfileClosedAreaAdvanced, tool);

    ToolCheck::Guarded([&] { ContourFrame(tool, obj, input, output); });
    return kOK;
}
