/*
 * The built-in feature classes in map order: X(CLASS, TOOL_ELEMENT, ELEMENT, TYPE_ID, DATA_TYPE, OPS).
 * TOOL_ELEMENT and ELEMENT joined are the map key (the class name does not always repeat them), TYPE_ID
 * the class's feature type (none has an enumerator), DATA_TYPE its initial data type, OPS PASS for a class
 * whose VRead and VWrite call the base's, BASE for the one class that keeps the base's.
 */
#ifndef RO_RER_TOOLS_RO_FEATURE_TABLE_H
#define RO_RER_TOOLS_RO_FEATURE_TABLE_H

/* Drives three expansions from one list: the class declarations, their definitions and
   registration, and the rows of the feature name map. Each user passes its own six-argument macro
   as X, so a changed column has to be changed in all of them. Both element columns must stay
   string literals, since the map joins them by literal concatenation: "SurfaceCsHole" and
   "CenterPoint" give "SurfaceCsHoleCenterPoint" for RoSurfaceCountersunkHoleCenterPoint. Row order
   becomes the order in which the map is filled. The type id alone does not identify a class, as
   both SurfaceEdge rows carry 1. */
#define RO_FEATURE_CLASSES(X)                                                                                         \
    X(RoProfilePositionPoint, "ProfilePosition", "Point", 50, RO_FEATURE_DATA_POINT, PASS)                              \
    X(RoProfileLineLine, "ProfileLine", "Line", 51, RO_FEATURE_DATA_LINE, PASS)                                         \
    X(RoProfileLineMinErrorPoint, "ProfileLine", "ErrorMinPoint", 52, RO_FEATURE_DATA_POINT, PASS)                      \
    X(RoProfileLineMaxErrorPoint, "ProfileLine", "ErrorMaxPoint", 53, RO_FEATURE_DATA_POINT, PASS)                      \
    X(RoProfileIntersectIntersectPoint, "ProfileIntersect", "IntersectPoint", 54, RO_FEATURE_DATA_POINT, PASS)          \
    X(RoProfileIntersectLine, "ProfileIntersect", "Line", 55, RO_FEATURE_DATA_LINE, PASS)                               \
    X(RoProfileIntersectBaseLine, "ProfileIntersect", "BaseLine", 56, RO_FEATURE_DATA_LINE, PASS)                       \
    X(RoProfileBoundingBoxCornerPoint, "ProfileBoundingBox", "CornerPoint", 58, RO_FEATURE_DATA_POINT, PASS)            \
    X(RoProfileBoundingBoxCenterPoint, "ProfileBoundingBox", "CenterPoint", 57, RO_FEATURE_DATA_POINT, PASS)            \
    X(RoProfileAreaCenterPoint, "ProfileArea", "CenterPoint", 59, RO_FEATURE_DATA_POINT, PASS)                          \
    X(RoProfileCircleCenterPoint, "ProfileCircle", "CenterPoint", 60, RO_FEATURE_DATA_POINT, PASS)                      \
    X(RoProfileDimensionCenterPoint, "ProfileDimension", "CenterPoint", 61, RO_FEATURE_DATA_POINT, PASS)                \
    X(RoProfilePanelLeftGapPoint, "ProfilePanel", "LeftGapPoint", 62, RO_FEATURE_DATA_POINT, PASS)                      \
    X(RoProfilePanelLeftFlushPoint, "ProfilePanel", "LeftFlushPoint", 63, RO_FEATURE_DATA_POINT, PASS)                  \
    X(RoProfilePanelRightGapPoint, "ProfilePanel", "RightGapPoint", 64, RO_FEATURE_DATA_POINT, PASS)                    \
    X(RoProfilePanelRightFlushPoint, "ProfilePanel", "RightFlushPoint", 65, RO_FEATURE_DATA_POINT, PASS)                \
    X(RoProfileRoundCornerPoint, "ProfileRoundCorner", "Point", 66, RO_FEATURE_DATA_POINT, PASS)                        \
    X(RoProfileRoundCornerEdgePoint, "ProfileRoundCorner", "EdgePoint", 67, RO_FEATURE_DATA_POINT, PASS)                \
    X(RoProfileRoundCornerCenterPoint, "ProfileRoundCorner", "CenterPoint", 68, RO_FEATURE_DATA_POINT, PASS)            \
    X(RoSurfaceBoundingBoxCenterPoint, "SurfaceBoundingBox", "CenterPoint", 3, RO_FEATURE_DATA_POINT, PASS)             \
    X(RoSurfaceBoundingBoxAxisLine, "SurfaceBoundingBox", "AxisLine", 15, RO_FEATURE_DATA_POINT, PASS)                  \
    X(RoSurfaceCountersunkHoleCenterPoint, "SurfaceCsHole", "CenterPoint", 4, RO_FEATURE_DATA_POINT, PASS)              \
    X(RoSurfaceDimensionCenterPoint, "SurfaceDimension", "CenterPoint", 5, RO_FEATURE_DATA_POINT, PASS)                 \
    X(RoSurfaceEdgeEdgeLine, "SurfaceEdge", "EdgeLine", 1, RO_FEATURE_DATA_LINE, BASE)                                  \
    X(RoSurfaceEdgeCenterPoint, "SurfaceEdge", "CenterPoint", 1, RO_FEATURE_DATA_LINE, PASS)                            \
    X(RoSurfaceEllipseCenterPoint, "SurfaceEllipse", "CenterPoint", 6, RO_FEATURE_DATA_LINE, PASS)                      \
    X(RoSurfaceEllipseMajorAxisLine, "SurfaceEllipse", "MajorAxisLine", 7, RO_FEATURE_DATA_LINE, PASS)                  \
    X(RoSurfaceEllipseMinorAxisLine, "SurfaceEllipse", "MinorAxisLine", 8, RO_FEATURE_DATA_LINE, PASS)                  \
    X(RoSurfaceOpeningCenterPoint, "SurfaceOpening", "CenterPoint", 10, RO_FEATURE_DATA_POINT, PASS)                    \
    X(RoSurfacePlanePlane, "SurfacePlane", "Plane", 11, RO_FEATURE_DATA_PLANE, PASS)                                    \
    X(RoSurfacePositionPoint, "SurfacePosition", "Point", 12, RO_FEATURE_DATA_POINT, PASS)                              \
    X(RoSurfaceHoleCenterPoint, "SurfaceHole", "CenterPoint", 9, RO_FEATURE_DATA_POINT, PASS)                           \
    X(RoSurfaceStudTipPoint, "SurfaceStud", "TipPoint", 13, RO_FEATURE_DATA_POINT, PASS)                                \
    X(RoSurfaceStudBasePoint, "SurfaceStud", "BasePoint", 14, RO_FEATURE_DATA_POINT, PASS)

/* The rows of the extensible feature (RoExtFeature), before the table's: X(LOOKUP_NAME, ELEMENT), each written
   whole (two of them carry "Feature" under a key that ends in "Custom" or starts with "Tool"). */
#define RO_FEATURE_EXTENSIBLE_ROWS(X)                                                                                 \
    X("CustomCustom", "Custom")                                                                                       \
    X("ToolFeature", "Feature")                                                                                       \
    X("ToolCustom", "Feature")                                                                                        \
    X("CustomFeature", "Custom")

#endif
