// The planar transform tool's frame: centre, angle and shift for the frame, the output grid, the inverse
// transform, and the rows resampled on the platform's workers; the arrays live only inside VProcess.
#include "TbxSurfacePlanarTransform.h"

#include <Basis/Data/kArray2.h>
#include <TbxHelperLib/ThlData.h>
#include <TbxHelperLib/ThlOutput.h>

#include <cfloat>
#include <cmath>

namespace
{
constexpr k64f pi = 3.141592653589793;
constexpr k16s noData = -32768;
// Positions this close outside the grid (in pixels) still take its first or last column or row: an output
// pixel that maps exactly onto the edge must not be lost to the rounding of the stepped position.
constexpr k64f edgeTolerance = 1e-6;
// A row's first position this close to a whole pixel is taken as on it, so that the rounding of the transform
// does not make the bilinear weights of an unturned surface a hair short of 0 and 1 (and truncate a height).
constexpr k64f wholeTolerance = 1e-9;

k64f Snapped(k64f position)
{
    const k64f whole = std::round(position);
    return std::fabs(position - whole) < wholeTolerance ? whole : position;
}

bool Missing(k64f component)
{
    return component == TBX_INVALID_VALUE;
}

// The position of feature input `index`, or the origin when the frame has none.
kPoint3d64f FeaturePosition(TbxToolInput input, kSize index)
{
    TbxFeature feature = TbxToolInput_FeatureAt(input, index);
    return feature ? TbxPointFeature_Position(feature) : kPoint3d64f{0, 0, 0};
}

// Rounded half away from zero.
kSSize Nearest(k64f x)
{
    return (kSSize)(x > 0 ? x + 0.5 : x - 0.5);
}

// The input surface a worker samples: heights and intensities row after row (rows are contiguous).
struct Source
{
    const k16s* heights;
    const k8u* intensity; // null without intensity
    kSSize columns;
    k64f maxColumn, maxRow;
};

// Nearest sample: the position, within the grid, rounded to its pixel.
template <bool withIntensity>
void SampleNearest(const Source& in, k64f u, k64f v, k16s* height, k8u* intensity)
{
    if (!(u >= -edgeTolerance && u <= in.maxColumn + edgeTolerance && v >= -edgeTolerance &&
          v <= in.maxRow + edgeTolerance))
        return;
    const kSSize k = (kSSize)(v + 0.5) * in.columns + (kSSize)(u + 0.5);
    if (in.heights[k] == noData)
        return;
    *height = in.heights[k];
    if (withIntensity)
        *intensity = in.intensity[k];
}

// Bilinear: the four pixels around the position, all with heights; otherwise the nearest sample when its
// rounded column and row lie on the grid.
template <bool withIntensity>
void SampleBilinear(const Source& in, k64f u, k64f v, k16s* height, k8u* intensity)
{
    // Positions a pixel or more off the grid sample nothing (and are never converted to integers).
    if (!(u > -1 && u < in.maxColumn + 1 && v > -1 && v < in.maxRow + 1))
        return;
    kSSize c0 = (kSSize)u;
    kSSize r0 = (kSSize)v;
    c0 -= (u < (k64f)c0);
    r0 -= (v < (k64f)r0);

    if (c0 >= 0 && (k64f)(c0 + 1) <= in.maxColumn && r0 >= 0 && (k64f)(r0 + 1) <= in.maxRow)
    {
        const kSSize k = r0 * in.columns + c0;
        const k32s h00 = in.heights[k], h01 = in.heights[k + 1];
        const k32s h10 = in.heights[k + in.columns], h11 = in.heights[k + in.columns + 1];

        if (h00 != noData && h01 != noData && h10 != noData && h11 != noData)
        {
            const k64f fu = u - (k64f)c0, fv = v - (k64f)r0;
            *height = (k16s)((h00 * (1 - fu) + h01 * fu) * (1 - fv) + (h10 * (1 - fu) + h11 * fu) * fv);
            if (withIntensity)
            {
                const k8u* i = in.intensity + k;
                *intensity = (k8u)((i[0] * (1 - fu) + i[1] * fu) * (1 - fv) +
                                   (i[in.columns] * (1 - fu) + i[in.columns + 1] * fu) * fv);
            }
            return;
        }
    }
    const kSSize column = Nearest(u), row = Nearest(v);
    if (column < 0 || (k64f)column > in.maxColumn || row < 0 || (k64f)row > in.maxRow)
        return;
    const kSSize k = row * in.columns + column;
    if (in.heights[k] == noData)
        return;
    *height = in.heights[k];
    if (withIntensity)
        *intensity = in.intensity[k];
}

// One output row from the input position (u, v) of its first pixel, stepping per column.
template <void (*Sample)(const Source&, k64f, k64f, k16s*, k8u*), bool withIntensity>
void ResampleRow(const TbxSurfacePlanarTransformClass* obj, const Source& in, k64f u, k64f v, k16s* heights,
                 k8u* intensity)
{
    const kSSize width = obj->pixelRegion.width;
    for (kSSize j = 0; j < width; ++j)
    {
        Sample(in, u, v, heights + j, withIntensity ? intensity + j : kNULL);
        u += obj->columnStepX;
        v += obj->columnStepY;
    }
}

using RowFx = void (*)(const TbxSurfacePlanarTransformClass*, const Source&, k64f, k64f, k16s*, k8u*);

RowFx RowFunction(k32s interpolation, bool withIntensity)
{
    if (interpolation == 0)
        return withIntensity ? ResampleRow<SampleNearest<true>, true> : ResampleRow<SampleNearest<false>, false>;
    if (interpolation == 1)
        return withIntensity ? ResampleRow<SampleBilinear<true>, true> : ResampleRow<SampleBilinear<false>, false>;
    return kNULL; // any other method writes nothing
}

// Centre, angle and shift for this frame. A component of the anchor that a chosen source reads and the frame
// lacks is kERROR_STATE: it would place and size the output grid from an infinite position.
kStatus TakeFrameGeometry(TbxSurfacePlanarTransformClass* obj, TbxToolInput input)
{
    const kPoint3d64f anchor = TbxToolInput_AnchorPosition(input);
    const bool anchorXyMissing = Missing(anchor.x) || Missing(anchor.y);

    if (obj->rotationCenterSource == 0)
    {
        if (anchorXyMissing)
            return kERROR_STATE;
        obj->center = anchor;
    }
    else if (obj->rotationCenterSource == 1)
        obj->center = FeaturePosition(input, 0);

    if (obj->angleSource == 0)
    {
        const k64f zAngle = TbxToolInput_AnchorValue(input, TBX_ANCHOR_Z_ANGLE);
        if (Missing(zAngle))
            return kERROR_STATE;
        obj->angle = -zAngle;
    }

    if (obj->translationSource == 0)
    {
        if (anchorXyMissing)
            return kERROR_STATE;
        obj->translationX = -anchor.x;
        obj->translationY = -anchor.y;
    }
    else if (obj->translationSource == 1)
    {
        const kPoint3d64f shift = FeaturePosition(input, 1);
        obj->translationX = -shift.x;
        obj->translationY = -shift.y;
    }
    return kOK;
}

kStatus ProcessFrame(TbxSurfacePlanarTransformClass* obj, TbxInputItem item, TbxToolInput input,
                     TbxToolOutput output)
{
    TbxTool tool = (TbxTool)obj;
    ThlInputData& data = obj->inputData;

    kCheck(TakeFrameGeometry(obj, input));

    const TbxDataInfo info = TbxInputItem_Info(item);
    data.rowCount = (k32u)TbxSurfaceInput_RowCount(item);
    data.columnCount = (k32u)TbxSurfaceInput_ColumnCount(item);
    data.offset = TbxInputItem_Offset(item);
    data.scale = TbxDataInfo_Scale(info);
    data.item = item;
    data.hasIntensity = TbxSurfaceInput_IntensityRowAt(item, 0) != kNULL;

    // The region of the input's pixel cells, each centred on its pixel: the box of its turned corners then
    // holds every turned pixel, whichever way the surface turns (a region starting at the first pixel would
    // leave a turned surface's last column or row on the open end of the box).
    const TbxRegion3d64f dataRegion = TbxDataInfo_Region(info);
    const TbxRegion3d64f inputRegion = {data.offset.x - data.scale.x / 2,
                                        data.offset.y - data.scale.y / 2,
                                        dataRegion.z,
                                        data.columnCount * data.scale.x,
                                        data.rowCount * data.scale.y,
                                        dataRegion.height,
                                        0};
    const kL3dTransform3d forward = ThlGetRotationAroundPoint(&obj->center, obj->angle);

    kCheck(TbxSurfacePlanarTransform_OutputRegion(tool, &forward, &inputRegion, &obj->pixelRegion));
    kCheck(TbxSurfacePlanarTransform_BuildTransform(tool, &obj->inverseTransform));

    const kSize rows = (kSize)obj->pixelRegion.length, columns = (kSize)obj->pixelRegion.width;
    kCheck(kArray2_Construct(&obj->heightArray, kTypeOf(k16s), rows, columns, kObject_Alloc(tool)));
    kCheck(ThlArray2FillMin(obj->heightArray));
    if (data.hasIntensity)
    {
        kCheck(kArray2_Construct(&obj->intensityArray, kTypeOf(k8u), rows, columns, kObject_Alloc(tool)));
        kCheck(ThlArray2FillMin(obj->intensityArray));
    }
    kCheck(TbxSurfacePlanarTransform_Resample(tool, item));

    const kPoint3d64f offset = {obj->pixelRegion.x * data.scale.x + data.offset.x + obj->translationX,
                                obj->pixelRegion.y * data.scale.y + data.offset.y + obj->translationY,
                                data.offset.z};
    kObject message = kNULL;
    TbxToolInput_InputDataAt(input, 0, obj->source, &message);
    return ThlCreateSurfaceAndIntensity(item, output, 0, obj->heightArray, obj->intensityArray, &offset, &data.scale,
                                        message);
}
} // namespace

kStatus TbxSurfacePlanarTransform_AccumulateBounds(k64f box[4], const kPoint3d64f* point)
{
    box[0] = std::fmax(box[0], point->x);
    box[1] = std::fmax(box[1], point->y);
    box[2] = std::fmin(box[2], point->x);
    box[3] = std::fmin(box[3], point->y);
    return kOK;
}

kStatus TbxSurfacePlanarTransform_OutputRegion(TbxTool tool, const kL3dTransform3d* forward,
                                               const TbxRegion3d64f* inputRegion, ThlPixelRegion* pixelRegion)
{
    TbxSurfacePlanarTransformClass* obj = kCast(TbxSurfacePlanarTransform, tool);
    const TbxRegion3d64f& r = *inputRegion;
    const k64f corners[4][2] = {{r.x, r.y}, {r.x, r.y + r.length}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.length}};
    k64f box[4] = {-DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX};

    for (const auto& corner : corners)
    {
        kPoint3d64f turned;
        kCheck(kL3dTransform3d_Apply(forward, corner[0], corner[1], 0, &turned.x, &turned.y, &turned.z));
        kCheck(TbxSurfacePlanarTransform_AccumulateBounds(box, &turned));
    }
    const TbxRegion3d64f region = {box[2], box[3], 0, box[0] - box[2], box[1] - box[3], 0, 0};
    return ThlGetRegionPixel(&obj->inputData, kFALSE, &region, pixelRegion);
}

kStatus TbxSurfacePlanarTransform_BuildTransform(TbxTool tool, kL3dTransform3d* inverse)
{
    TbxSurfacePlanarTransformClass* obj = kCast(TbxSurfacePlanarTransform, tool);
    const kPoint3d64f& c = obj->center;

    kCheck(kL3dTransform3d_Identity(inverse));
    kCheck(kL3dTransform3d_Translate(inverse, -c.x, -c.y, -c.z, inverse));
    kCheck(kL3dTransform3d_Rotate(inverse, 0, 0, 1, -obj->angle, inverse));
    return kL3dTransform3d_Translate(inverse, c.x, c.y, c.z, inverse);
}

kStatus TbxSurfacePlanarTransform_Resample(TbxTool tool, TbxInputItem item)
{
    (void)item;
    TbxSurfacePlanarTransformClass* obj = kCast(TbxSurfacePlanarTransform, tool);
    const k64f a = obj->angle / 180 * pi;
    const kPoint3d64f& scale = obj->inputData.scale;

    obj->columnStepX = std::cos(a);
    obj->columnStepY = std::sin(-a) * (scale.x / scale.y);
    obj->rowStepX = std::sin(a) * (scale.y / scale.x);
    obj->rowStepY = std::cos(a);
    return kParallel_Execute(TbxSurfacePlanarTransform_ResampleRows, tool, 0);
}

kStatus TbxSurfacePlanarTransform_ResampleRows(kPointer tool, kParallelArgs args)
{
    const TbxSurfacePlanarTransformClass* obj = kCast(TbxSurfacePlanarTransform, tool);
    const ThlInputData& data = obj->inputData;
    const kSSize begin = kParallelArgs_Begin(args, 0, obj->pixelRegion.length);
    const kSSize end = kParallelArgs_End(args, 0, obj->pixelRegion.length);
    const RowFx row = RowFunction(obj->interpolation, data.hasIntensity);

    if (begin >= end || !row)
        return kOK;

    const Source in = {data.rowCount > 0 ? TbxSurfaceInput_RangeRowAt(data.item, 0) : kNULL,
                       data.hasIntensity ? TbxSurfaceInput_IntensityRowAt(data.item, 0) : kNULL,
                       (kSSize)data.columnCount, (k64f)data.columnCount - 1, (k64f)data.rowCount - 1};
    k64f x = 0, y = 0, z = 0;
    kCheck(kL3dTransform3d_Apply(&obj->inverseTransform, obj->pixelRegion.x * data.scale.x + data.offset.x,
                                 (begin + obj->pixelRegion.y) * data.scale.y + data.offset.y, 0, &x, &y, &z));
    k64f u = (x - data.offset.x) / data.scale.x;
    k64f v = (y - data.offset.y) / data.scale.y;
    const kSize width = (kSize)obj->pixelRegion.width;

    for (kSSize r = begin; r < end; ++r)
    {
        k16s* heights = kArray2_DataT(obj->heightArray, k16s) + (kSize)r * width;
        k8u* intensity = obj->intensityArray ? kArray2_DataT(obj->intensityArray, k8u) + (kSize)r * width : kNULL;

        row(obj, in, Snapped(u), Snapped(v), heights, intensity);
        u += obj->rowStepX;
        v += obj->rowStepY;
    }
    return kOK;
}

kStatus TbxSurfacePlanarTransform_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    TbxSurfacePlanarTransformClass* obj = kCast(TbxSurfacePlanarTransform, tool);
    TbxInputItem item = TbxToolInput_Find(input, obj->source);

    if (!item)
        return kERROR_PARAMETER;

    const kStatus status = ProcessFrame(obj, item, input, output);
    kDestroyRef(&obj->heightArray);
    kDestroyRef(&obj->intensityArray);
    return status;
}
