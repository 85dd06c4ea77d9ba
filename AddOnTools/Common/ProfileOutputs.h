// Output helpers that the profile tools share: a failed frame's invalid measurements, a point feature
// from a profile point, and the spread of points about a fitted circle.
#ifndef RO_PROFILE_OUTPUTS_H
#define RO_PROFILE_OUTPUTS_H

#include <Basis/Data/kArrayList.h>
#include <Tbx/TbxApi.h>

// Writes value with decision to every enabled measurement of the configuration, in index order; disabled
// measurements are left alone. The first failing write ends the loop and is returned.
kStatus OutputAllMeasurements(TbxToolCfg config, TbxToolOutput output, k64f value, k8u decision);

// The frame status of a missing anchor in the circle, bounding box and ellipse tools (the dimension and
// position tools use 4).
constexpr kStatus ProfileAnchorMissing = -4;

// Rewrites a failed frame: every enabled measurement gets the invalid value, with decision 4 when the frame's
// status is the tool's missing-anchor status, else 2.
kStatus OutputFailedFrame(TbxToolCfg config, TbxToolOutput output, kStatus status, kStatus anchorMissing);

// Writes feature `index` of the output as a point at (point[0], 0, point[1]): the profile's x and z become
// the feature's X and Z. Written whether the feature is enabled or not; the tool is not used.
kStatus OutputPointFeature(TbxTool tool, TbxToolOutput output, k64u index, const k64f point[2]);

// The standard deviation of the points' radial distances from the circle, with n - 1 in the denominator;
// 0 for fewer than 4 points. Always kOK.
kStatus CircleResidualStdDev(kArrayList points, const k64f centre[2], k64f radius, k64f* deviation);

#endif
