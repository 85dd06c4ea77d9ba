/*
 * Writes results that profile tools have in common, either one value and decision across the
 * enabled measurements or a point feature, and computes how far points scatter about a circle. A
 * failed frame is the first case with an invalid value and a decision chosen from its status.
 */
#include "ProfileOutputs.h"

#include <cfloat>
#include <cmath>

kStatus OutputAllMeasurements(TbxToolCfg config, TbxToolOutput output, k64f value, k8u decision)
{
    kSize count = TbxToolCfg_MeasurementCount(config);

    for (kSize i = 0; i < count; ++i)
    {
        if (TbxMeasurementCfg_Enabled(TbxToolCfg_MeasurementAt(config, i)))
            kCheck(TbxToolOutput_SetResult(output, i, value, decision));
    }
    return kOK;
}

kStatus OutputFailedFrame(TbxToolCfg config, TbxToolOutput output, kStatus status, kStatus anchorMissing)
{
    // The missing-anchor status is a parameter because tools use different numbers for it.
    return OutputAllMeasurements(config, output, -DBL_MAX,
                                 (status == anchorMissing) ? TBX_DECISION_INVALID_ANCHOR : TBX_DECISION_INVALID_VALUE);
}

kStatus OutputPointFeature(TbxTool tool, TbxToolOutput output, k64u index, const k64f point[2])
{
    (void)tool;
    TbxFeature feature = TbxToolOutput_FeatureAt(output, (kSize)index);
    // The second profile coordinate goes to Z, and Y is set to 0.
    kPoint3d64f position = {point[0], 0, point[1]};

    kCheck(TbxFeature_SetType(feature, TBX_FEATURE_TYPE_POINT));
    kCheck(TbxPointFeature_SetPosition(feature, &position));
    return kOK;
}

kStatus CircleResidualStdDev(kArrayList points, const k64f centre[2], k64f radius, k64f* deviation)
{
    kSize n = kArrayList_Count(points);
    const kPoint64f* p = kArrayList_DataT(points, kPoint64f);
    k64f sum = 0;

    // With fewer than 4 points the sum stays 0, and so does the deviation; a circle through three
    // points fits them exactly anyway.
    if (n >= 4)
    {
        for (kSize i = 0; i < n; ++i)
        {
            k64f residual = std::sqrt((p[i].x - centre[0]) * (p[i].x - centre[0]) +
                                      (p[i].y - centre[1]) * (p[i].y - centre[1])) -
                            radius;
            sum += residual * residual;
        }
        // The mean residual is not subtracted: residuals 1, -1, 1, -1 sum to 4 when squared, and
        // sqrt(4 / 3) gives about 1.155.
        sum /= (k64f)(n - 1);
    }
    *deviation = std::sqrt(sum);
    return kOK;
}
