/*
 * Writing a tool's outputs. Indices are the kit's output indices: measurements first, then features
 * (feature k at measurement count + k), then data outputs.
 *
 * Measurement values carry their decision: a valid value is written with decision 0; an invalid one (the
 * valid flag 0, or a value that is the invalid value or not a finite number) as the invalid value with
 * decision 2. Disabled measurements are not written. Within a frame the helper never replaces a result
 * the frame already holds (written by the tool or by the helper): the first result of a measurement
 * counts, so a decision 4 written for a missing anchor survives a later ThlOutputAllValues.
 */
#ifndef TBX_HELPER_LIB_THL_OUTPUT_H
#define TBX_HELPER_LIB_THL_OUTPUT_H

#include <TbxHelperLib/ThlDef.h>

#include <Tbx/TbxApi.h>

/* One measurement. kERROR_PARAMETER for an index that is not a measurement of the tool's configuration. */
ThlExport kStatus ThlOutputValue(TbxTool tool, kSize index, k64f value, kBool valid, TbxToolOutput output);

/* One measurement, and for a valid value a line marking it in the graphic (axis 1: a line across the
   region's length at x = value; 2: across its width at y = value; others: none). The graphic stays the
   caller's (null: no drawing). */
ThlExport kStatus ThlOutputValueAndLine(TbxTool tool, TbxGraphic graphic, kSize index, k64f value, k32s axis,
                                        kBool valid, const TbxRegion3d64f* region, TbxToolOutput output);

/* One measurement and its graphic: for a valid value at a valid point the point and its measurement lines
   along the axis (ThlGraphicAddMeasurementLines; axis 0: the point alone) are drawn, then the graphic becomes the
   output's rendering. With takeGraphic non-zero the helper owns the graphic from the call on, also when
   the measurement is disabled or a step fails (it is then destroyed); with 0 it only draws and the caller
   keeps it. A null graphic writes the value alone. */
ThlExport kStatus ThlOutputValueAndPointAdvanced(TbxTool tool, TbxGraphic graphic, kSize index, k64f value, k32s axis,
                                                 kBool valid, const TbxRegion3d64f* region, const kPoint3d64f* point,
                                                 TbxToolOutput output, kBool takeGraphic);

/* Every enabled measurement that holds no result yet in the frame: the value with the decision byte. */
ThlExport kStatus ThlOutputAllValues(TbxTool tool, TbxToolOutput output, k64f value, k8u decision);

/* The point feature at an output index. kERROR_PARAMETER when the index is not a feature. */
ThlExport kStatus ThlSendFeaturePoint(TbxToolOutput output, kSize index, const kPoint3d64f* point);
ThlExport kStatus ThlSendFeaturePoint(TbxToolOutput output, kSize index, k64f x, k64f y, k64f z);

/* The text (its bytes, without terminator; null: none) as the generic data output at the index. A disabled
   output is left alone. */
ThlExport kStatus ThlSendOutputString(TbxTool tool, kSize index, const kChar* text, TbxToolOutput output);

/*
 * A surface data output holding its own copy of the heights (kArray2 of k16s, rows x columns; null or
 * empty: a surface of no points) and, when given, of the intensities (kArray2 of k8u of the same size),
 * with that offset and scale. The message takes the frame stamp of `message` (null: of the item's data
 * message). A disabled output is left alone; kERROR_PARAMETER for an index that is no surface output, or
 * arrays of other types or sizes.
 */
ThlExport kStatus ThlCreateSurfaceAndIntensity(TbxInputItem item, TbxToolOutput output, kSize index, kArray2 heights,
                                               kArray2 intensity, const kPoint3d64f* offset, const kPoint3d64f* scale,
                                               kObject message);

/* A profile data output holding its own copy of the points (kArray1 of k16s for a uniform profile output,
   of kPoint16s for a raw one, or k16s ranges for a raw output: point i = (i, range i)) and, when given, of
   the intensities (kArray1 of k8u of the same length); offset, scale, stamp and errors as for surfaces. */
ThlExport kStatus ThlCreateProfileAndIntensity(TbxInputItem item, TbxToolOutput output, kSize index, kArray1 points,
                                               kArray1 intensity, const kPoint3d64f* offset, const kPoint3d64f* scale,
                                               kObject message);
/* The same without intensities. */
ThlExport kStatus ThlCreateProfile(TbxInputItem item, TbxToolOutput output, kSize index, kArray1 points,
                                   const kPoint3d64f* offset, const kPoint3d64f* scale, kObject message);

#endif
