/*
 * The built-in measurement classes, one row each: X(CLASS, TOOL_ELEMENT, ELEMENT, TYPE_ID, SETTINGS).
 * CLASS is the registered class name, TOOL_ELEMENT and ELEMENT the configuration's element names whose
 * joined text is the map key, TYPE_ID the class's RoMeasurementType value (several have no enumerator) and
 * SETTINGS the group of the class's own settings (RoMeasurementSettings.h). Rows are in map order. Every
 * name is written out: none is derived from another.
 */
#ifndef RO_RER_TOOLS_RO_MEASUREMENT_TABLE_H
#define RO_RER_TOOLS_RO_MEASUREMENT_TABLE_H

/* X must take five arguments; the header and the source file pass one macro each, to declare and
   to define the classes. The group in the last column decides a class's record, accessors and
   bound methods: RoProfileStripHeight has STRIP_POINT and so a location, RoProfileStripWidth has
   STRIP_SIZE and none. Type ids do not follow the row order (RoProfileBoxWidth is 85 and stands
   before RoProfileBoxHeight, 84), so an id must not be derived from a row's position. Group names
   are pasted into macro names, so no included header may define a macro called, say, NONE or
   ABSOLUTE. */
#define RO_MEASUREMENT_MAPPED_CLASSES(X)                                                                  \
    X(RoRangePositionZ, "RangePosition", "Z", 0, NONE)                                                      \
    X(RoRangeThicknessThickness, "RangeThickness", "Thickness", 1, NONE)                                    \
    X(RoProfileAreaArea, "ProfileArea", "Area", 2, NONE)                                                    \
    X(RoProfileAreaCentroidX, "ProfileArea", "CentroidX", 3, NONE)                                          \
    X(RoProfileAreaCentroidZ, "ProfileArea", "CentroidZ", 4, NONE)                                          \
    X(RoProfileBridgeValueBridgeValue, "ProfileBridgeValue", "BridgeValue", 106, NONE)                      \
    X(RoProfileBridgeValueAngle, "ProfileBridgeValue", "Angle", 107, NONE)                                  \
    X(RoProfileBridgeValueWindow, "ProfileBridgeValue", "Window", 146, NONE)                                \
    X(RoProfileBridgeValueStdDev, "ProfileBridgeValue", "StdDev", 147, NONE)                                \
    X(RoProfileBoxX, "ProfileBoundingBox", "X", 82, NONE)                                                   \
    X(RoProfileBoxZ, "ProfileBoundingBox", "Z", 83, NONE)                                                   \
    X(RoProfileBoxWidth, "ProfileBoundingBox", "Width", 85, NONE)                                           \
    X(RoProfileBoxHeight, "ProfileBoundingBox", "Height", 84, NONE)                                         \
    X(RoProfileBoxGlobalX, "ProfileBoundingBox", "GlobalX", 86, NONE)                                       \
    X(RoProfileBoxGlobalY, "ProfileBoundingBox", "GlobalY", 112, NONE)                                      \
    X(RoProfileBoxGlobalAngle, "ProfileBoundingBox", "GlobalAngle", 113, NONE)                              \
    X(RoProfileCircleX, "ProfileCircle", "X", 5, NONE)                                                      \
    X(RoProfileCircleZ, "ProfileCircle", "Z", 6, NONE)                                                      \
    X(RoProfileCircleRadius, "ProfileCircle", "Radius", 7, NONE)                                            \
    X(RoProfileCircleStdDev, "ProfileCircle", "StdDev", 148, NONE)                                          \
    X(RoProfileCircleMinError, "ProfileCircle", "MinError", 149, NONE)                                      \
    X(RoProfileCircleMinErrorX, "ProfileCircle", "MinErrorX", 150, NONE)                                    \
    X(RoProfileCircleMinErrorZ, "ProfileCircle", "MinErrorZ", 151, NONE)                                    \
    X(RoProfileCircleMaxError, "ProfileCircle", "MaxError", 152, NONE)                                      \
    X(RoProfileCircleMaxErrorX, "ProfileCircle", "MaxErrorX", 153, NONE)                                    \
    X(RoProfileCircleMaxErrorZ, "ProfileCircle", "MaxErrorZ", 154, NONE)                                    \
    X(RoProfileDimWidth, "ProfileDimension", "Width", 8, ABSOLUTE)                                          \
    X(RoProfileDimHeight, "ProfileDimension", "Height", 9, ABSOLUTE)                                        \
    X(RoProfileDimDistance, "ProfileDimension", "Distance", 10, NONE)                                       \
    X(RoProfileDimCenterX, "ProfileDimension", "CenterX", 11, NONE)                                         \
    X(RoProfileDimCenterZ, "ProfileDimension", "CenterZ", 12, NONE)                                         \
    X(RoProfileGrooveX, "ProfileGroove", "X", 13, GROOVE_POINT)                                             \
    X(RoProfileGrooveZ, "ProfileGroove", "Z", 14, GROOVE_POINT)                                             \
    X(RoProfileGrooveWidth, "ProfileGroove", "Width", 15, GROOVE_SIZE)                                      \
    X(RoProfileGrooveDepth, "ProfileGroove", "Depth", 16, GROOVE_SIZE)                                      \
    X(RoProfileIntersectX, "ProfileIntersect", "X", 17, NONE)                                               \
    X(RoProfileIntersectZ, "ProfileIntersect", "Z", 18, NONE)                                               \
    X(RoProfileIntersectAngle, "ProfileIntersect", "Angle", 19, INTERSECT_ANGLE)                            \
    X(RoProfileLineStdDev, "ProfileLine", "StdDev", 20, NONE)                                               \
    X(RoProfileLineMaxError, "ProfileLine", "MaxError", 22, NONE)                                           \
    X(RoProfileLineMinError, "ProfileLine", "MinError", 21, NONE)                                           \
    X(RoProfileLinePercentile, "ProfileLine", "Percentile", 23, PERCENTILE)                                 \
    X(RoProfileLineOffset, "ProfileLine", "Offset", 130, NONE)                                              \
    X(RoProfileLineAngle, "ProfileLine", "Angle", 131, NONE)                                                \
    X(RoProfileLineMinErrorX, "ProfileLine", "MinErrorX", 132, NONE)                                        \
    X(RoProfileLineMinErrorZ, "ProfileLine", "MinErrorZ", 133, NONE)                                        \
    X(RoProfileLineMaxErrorX, "ProfileLine", "MaxErrorX", 134, NONE)                                        \
    X(RoProfileLineMaxErrorZ, "ProfileLine", "MaxErrorZ", 135, NONE)                                        \
    X(RoProfilePanelGap, "ProfilePanel", "Gap", 24, GAP_AXIS)                                               \
    X(RoProfilePanelFlush, "ProfilePanel", "Flush", 25, ABSOLUTE)                                           \
    X(RoProfilePanelLeftFlushX, "ProfilePanel", "LeftFlushX", 138, PASS)                                    \
    X(RoProfilePanelLeftFlushZ, "ProfilePanel", "LeftFlushZ", 139, PASS)                                    \
    X(RoProfilePanelLeftGapX, "ProfilePanel", "LeftGapX", 136, PASS)                                        \
    X(RoProfilePanelLeftGapZ, "ProfilePanel", "LeftGapZ", 137, PASS)                                        \
    X(RoProfilePanelLeftSurfaceAngle, "ProfilePanel", "LeftSurfaceAngle", 140, PASS)                        \
    X(RoProfilePanelRightFlushX, "ProfilePanel", "RightFlushX", 143, PASS)                                  \
    X(RoProfilePanelRightFlushZ, "ProfilePanel", "RightFlushZ", 144, PASS)                                  \
    X(RoProfilePanelRightGapX, "ProfilePanel", "RightGapX", 141, PASS)                                      \
    X(RoProfilePanelRightGapZ, "ProfilePanel", "RightGapZ", 142, PASS)                                      \
    X(RoProfilePanelRightSurfaceAngle, "ProfilePanel", "RightSurfaceAngle", 145, PASS)                      \
    X(RoProfileRoundCornerX, "ProfileRoundCorner", "X", 123, NONE)                                          \
    X(RoProfileRoundCornerZ, "ProfileRoundCorner", "Z", 124, NONE)                                          \
    X(RoProfileRoundCornerAngle, "ProfileRoundCorner", "Angle", 125, NONE)                                  \
    X(RoProfilePositionX, "ProfilePosition", "X", 26, NONE)                                                 \
    X(RoProfilePositionZ, "ProfilePosition", "Z", 27, NONE)                                                 \
    X(RoProfileStripX, "ProfileStrip", "X", 28, STRIP_POINT)                                                \
    X(RoProfileStripZ, "ProfileStrip", "Z", 29, STRIP_POINT)                                                \
    X(RoProfileStripWidth, "ProfileStrip", "Width", 30, STRIP_SIZE)                                         \
    X(RoProfileStripHeight, "ProfileStrip", "Height", 31, STRIP_POINT)                                      \
    X(RoSurfaceBoxX, "SurfaceBoundingBox", "X", 32, NONE)                                                   \
    X(RoSurfaceBoxY, "SurfaceBoundingBox", "Y", 33, NONE)                                                   \
    X(RoSurfaceBoxZ, "SurfaceBoundingBox", "Z", 34, NONE)                                                   \
    X(RoSurfaceBoxWidth, "SurfaceBoundingBox", "Width", 37, NONE)                                           \
    X(RoSurfaceBoxLength, "SurfaceBoundingBox", "Length", 38, NONE)                                         \
    X(RoSurfaceBoxHeight, "SurfaceBoundingBox", "Height", 36, NONE)                                         \
    X(RoSurfaceBoxZAngle, "SurfaceBoundingBox", "ZAngle", 35, NONE)                                         \
    X(RoSurfaceBoxGlobalX, "SurfaceBoundingBox", "GlobalX", 39, NONE)                                       \
    X(RoSurfaceBoxGlobalY, "SurfaceBoundingBox", "GlobalY", 40, NONE)                                       \
    X(RoSurfaceBoxGlobalZAngle, "SurfaceBoundingBox", "GlobalZAngle", 41, NONE)                             \
    X(RoSurfaceCountersunkHoleX, "SurfaceCsHole", "X", 42, NONE)                                            \
    X(RoSurfaceCountersunkHoleY, "SurfaceCsHole", "Y", 43, NONE)                                            \
    X(RoSurfaceCountersunkHoleZ, "SurfaceCsHole", "Z", 44, NONE)                                            \
    X(RoSurfaceCountersunkHoleOuterRadius, "SurfaceCsHole", "OuterRadius", 45, NONE)                        \
    X(RoSurfaceCountersunkHoleDepth, "SurfaceCsHole", "Depth", 46, NONE)                                    \
    X(RoSurfaceCountersunkHoleBevelAngle, "SurfaceCsHole", "BevelAngle", 48, NONE)                          \
    X(RoSurfaceCountersunkHoleBevelRadius, "SurfaceCsHole", "BevelRadius", 47, NONE)                        \
    X(RoSurfaceCountersunkHoleXAngle, "SurfaceCsHole", "XAngle", 49, NONE)                                  \
    X(RoSurfaceCountersunkHoleYAngle, "SurfaceCsHole", "YAngle", 50, NONE)                                  \
    X(RoSurfaceCountersunkHoleCounterboreDepth, "SurfaceCsHole", "CounterboreDepth", 108, NONE)             \
    X(RoSurfaceCountersunkHoleAxisTilt, "SurfaceCsHole", "AxisTilt", 122, NONE)                             \
    X(RoSurfaceCountersunkHoleAxisOrientation, "SurfaceCsHole", "AxisOrientation", 123, NONE)               \
    X(RoSurfaceDimWidth, "SurfaceDimension", "Width", 114, ABSOLUTE)                                        \
    X(RoSurfaceDimHeight, "SurfaceDimension", "Height", 115, ABSOLUTE)                                      \
    X(RoSurfaceDimLength, "SurfaceDimension", "Length", 116, ABSOLUTE)                                      \
    X(RoSurfaceDimDistance, "SurfaceDimension", "Distance", 117, NONE)                                      \
    X(RoSurfaceDimPlaneDistance, "SurfaceDimension", "PlaneDistance", 118, NONE)                            \
    X(RoSurfaceDimCenterX, "SurfaceDimension", "CenterX", 119, NONE)                                        \
    X(RoSurfaceDimCenterY, "SurfaceDimension", "CenterY", 120, NONE)                                        \
    X(RoSurfaceDimCenterZ, "SurfaceDimension", "CenterZ", 121, NONE)                                        \
    X(RoSurfaceEllipseMajor, "SurfaceEllipse", "Major", 51, NONE)                                           \
    X(RoSurfaceEllipseMinor, "SurfaceEllipse", "Minor", 52, NONE)                                           \
    X(RoSurfaceEllipseRatio, "SurfaceEllipse", "Ratio", 53, NONE)                                           \
    X(RoSurfaceEllipseZAngle, "SurfaceEllipse", "ZAngle", 54, NONE)                                         \
    X(RoSurfaceHoleX, "SurfaceHole", "X", 55, NONE)                                                         \
    X(RoSurfaceHoleY, "SurfaceHole", "Y", 56, NONE)                                                         \
    X(RoSurfaceHoleZ, "SurfaceHole", "Z", 57, NONE)                                                         \
    X(RoSurfaceHoleRadius, "SurfaceHole", "Radius", 58, NONE)                                               \
    X(RoSurfaceOpeningX, "SurfaceOpening", "X", 59, NONE)                                                   \
    X(RoSurfaceOpeningY, "SurfaceOpening", "Y", 60, NONE)                                                   \
    X(RoSurfaceOpeningZ, "SurfaceOpening", "Z", 61, NONE)                                                   \
    X(RoSurfaceOpeningWidth, "SurfaceOpening", "Width", 62, NONE)                                           \
    X(RoSurfaceOpeningLength, "SurfaceOpening", "Length", 63, NONE)                                         \
    X(RoSurfaceOpeningAngle, "SurfaceOpening", "Angle", 64, NONE)                                           \
    X(RoSurfacePlaneXAngle, "SurfacePlane", "XAngle", 65, NONE)                                             \
    X(RoSurfacePlaneYAngle, "SurfacePlane", "YAngle", 66, NONE)                                             \
    X(RoSurfacePlaneZOffset, "SurfacePlane", "ZOffset", 67, NONE)                                           \
    X(RoSurfacePlaneStdDev, "SurfacePlane", "StdDev", 109, NONE)                                            \
    X(RoSurfacePlaneMinError, "SurfacePlane", "MinError", 110, NONE)                                        \
    X(RoSurfacePlaneMaxError, "SurfacePlane", "MaxError", 111, NONE)                                        \
    X(RoSurfacePlaneXNormal, "SurfacePlane", "XNormal", 126, NONE)                                          \
    X(RoSurfacePlaneYNormal, "SurfacePlane", "YNormal", 127, NONE)                                          \
    X(RoSurfacePlaneZNormal, "SurfacePlane", "ZNormal", 128, NONE)                                          \
    X(RoSurfacePlaneDistance, "SurfacePlane", "Distance", 129, NONE)                                        \
    X(RoSurfacePositionX, "SurfacePosition", "X", 68, NONE)                                                 \
    X(RoSurfacePositionY, "SurfacePosition", "Y", 69, NONE)                                                 \
    X(RoSurfacePositionZ, "SurfacePosition", "Z", 70, NONE)                                                 \
    X(RoSurfaceStudBaseX, "SurfaceStud", "BaseX", 71, NONE)                                                 \
    X(RoSurfaceStudBaseY, "SurfaceStud", "BaseY", 72, NONE)                                                 \
    X(RoSurfaceStudBaseZ, "SurfaceStud", "BaseZ", 73, NONE)                                                 \
    X(RoSurfaceStudTipX, "SurfaceStud", "TipX", 74, NONE)                                                   \
    X(RoSurfaceStudTipY, "SurfaceStud", "TipY", 75, NONE)                                                   \
    X(RoSurfaceStudTipZ, "SurfaceStud", "TipZ", 76, NONE)                                                   \
    X(RoSurfaceStudRadius, "SurfaceStud", "Radius", 77, STUD_RADIUS)                                        \
    X(RoSurfaceVolumeVolume, "SurfaceVolume", "Volume", 79, NONE)                                           \
    X(RoSurfaceVolumeArea, "SurfaceVolume", "Area", 78, NONE)                                               \
    X(RoSurfaceVolumeThickness, "SurfaceVolume", "Thickness", 80, VOLUME_THICKNESS)                         \
    X(RoScriptOutput, "Script", "Output", 81, SCRIPT)

/* The rivet classes have no map row: X(CLASS, TYPE_ID, SETTINGS). */
#define RO_MEASUREMENT_UNMAPPED_CLASSES(X)                                                                \
    X(RoSurfaceRivetX, 88, NONE)                                                                            \
    X(RoSurfaceRivetY, 89, NONE)                                                                            \
    X(RoSurfaceRivetZ, 90, NONE)                                                                            \
    X(RoSurfaceRivetTiltAngle, 91, NONE)                                                                    \
    X(RoSurfaceRivetTiltDirection, 92, NONE)                                                                \
    X(RoSurfaceRivetRadius, 93, NONE)                                                                       \
    X(RoSurfaceRivetTopOffsetMin, 94, NONE)                                                                 \
    X(RoSurfaceRivetTopOffsetMax, 95, NONE)                                                                 \
    X(RoSurfaceRivetTopOffsetMean, 96, NONE)                                                                \
    X(RoSurfaceRivetTopOffsetStdDev, 97, NONE)                                                              \
    X(RoSurfaceRivetRadialHeightMin, 98, RIVET_RADIUS)                                                      \
    X(RoSurfaceRivetRadialHeightMax, 99, RIVET_RADIUS)                                                      \
    X(RoSurfaceRivetRadialHeightMean, 100, RIVET_RADIUS)                                                    \
    X(RoSurfaceRivetRadialHeightStdDev, 101, RIVET_RADIUS)                                                  \
    X(RoSurfaceRivetRadialSlopeMin, 102, RIVET_RADIUS)                                                      \
    X(RoSurfaceRivetRadialSlopeMax, 103, RIVET_RADIUS)                                                      \
    X(RoSurfaceRivetRadialSlopeMean, 104, RIVET_RADIUS)                                                     \
    X(RoSurfaceRivetRadialSlopeStdDev, 105, RIVET_RADIUS)

/* The rows of the extensible measurement (RoExtMeasurement), after the table's: X(LOOKUP_NAME, ELEMENT). The
   key is written whole: it is not the element name joined to a tool element name. */
#define RO_MEASUREMENT_EXTENSIBLE_ROWS(X)                                                                 \
    X("CustomCustom", "Custom")                                                                           \
    X("CustomMeasurement", "Custom")                                                                      \
    X("ToolMeasurement", "Custom")                                                                        \
    X("ToolCustom", "Custom")

#endif
