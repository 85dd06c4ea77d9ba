// The graphics the profile tools draw on their measurements, in the x-z plane at y = 0: points, lines
// along an axis, outlines, and a measurement written with its graphic.
#ifndef RO_PROFILE_GRAPHICS_H
#define RO_PROFILE_GRAPHICS_H

#include "MeasurementOutput.h"

#include <Basis/Data/kArrayList.h>
#include <Tbx/TbxApi.h>

// The width of every line the profile tools draw.
constexpr k32f ProfileLineWidth = 2.0f;

// Adds the points (x_i, 0, z_i) as one point set of that size, marker and colour; the graphic takes it over.
kStatus AddProfilePoints(TbxGraphic graphic, const kPoint3d32f* points, kSize count, k32f size, k32s marker,
                         k32u colour, kAlloc alloc);
// Adds a line through the points in order; the graphic takes it over.
kStatus AddProfileLine(TbxGraphic graphic, const kPoint3d32f* points, kSize count, k32u colour, kAlloc alloc);

// Adds the line from (x, z) - half (cos d, sin d) to (x, z) + half (cos d, sin d), d the direction in degrees
// from +X towards +Z, each end stored as 32-bit floats.
kStatus AddProfileAxisLine(TbxGraphic graphic, k64f x, k64f z, k64f direction, k64f half, k32u colour, kAlloc alloc);

// Writes one enabled measurement with its graphic: a new graphic, drawn by draw(graphic) (a kStatus), becomes
// the output's rendering of the measurement, then the value is written through its message (valid or not).
// Nothing is done for a disabled measurement or an index past the measurements. A failure destroys the graphic
// unless the output took it, and is returned.
template <class Draw>
kStatus OutputMeasurementWithGraphic(TbxToolCfg config, kSize index, k64f value, kBool valid, TbxToolOutput output,
                                     kAlloc alloc, Draw draw)
{
    TbxGraphic graphic = kNULL;

    if (index >= TbxToolCfg_MeasurementCount(config) ||
        !TbxMeasurementCfg_Enabled(TbxToolCfg_MeasurementAt(config, index)))
        return kOK;

    kCheck(TbxGraphic_Construct(&graphic, alloc));
    kStatus status = draw(graphic);
    if (kSuccess(status))
        status = TbxToolOutput_SetRendering(output, index, graphic);
    if (!kSuccess(status))
    {
        kObject_Destroy(graphic);
        return status;
    }
    return OutputMeasurementValue(config, index, value, valid, output);
}

#endif
