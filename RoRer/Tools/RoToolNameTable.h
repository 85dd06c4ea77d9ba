/*
 * The tool name table: X(ELEMENT, CLASS, TYPE_ID) per row, in table order. The element name of a tool in
 * "Tools" selects its class and its tool type id. The script tool ("Script", RoScript, 19) and the
 * extensible tool ("Custom" 1000 and "Tool" 1001, RoExtTool) join the table with their classes.
 */
#ifndef RO_RER_TOOLS_RO_TOOL_NAME_TABLE_H
#define RO_RER_TOOLS_RO_TOOL_NAME_TABLE_H

#define RO_TOOL_NAME_TABLE(X)                                                                             \
    X("RangePosition", RoRangePosition, 0)                                                                \
    X("RangeThickness", RoRangeThickness, 1)                                                              \
    X("ProfileArea", RoProfileArea, 2)                                                                    \
    X("ProfileBoundingBox", RoProfileBox, 21)                                                             \
    X("ProfileBridgeValue", RoProfileBridgeValue, 24)                                                     \
    X("ProfileCircle", RoProfileCircle, 3)                                                                \
    X("ProfileDimension", RoProfileDim, 4)                                                                \
    X("ProfileGroove", RoProfileGroove, 5)                                                                \
    X("ProfileIntersect", RoProfileIntersect, 6)                                                          \
    X("ProfileLine", RoProfileLine, 7)                                                                    \
    X("ProfilePanel", RoProfilePanel, 8)                                                                  \
    X("ProfilePosition", RoProfilePosition, 9)                                                            \
    X("ProfileRoundCorner", RoProfileRoundCorner, 26)                                                     \
    X("ProfileStrip", RoProfileStrip, 10)                                                                 \
    X("SurfaceBoundingBox", RoSurfaceBox, 11)                                                             \
    X("SurfaceCsHole", RoSurfaceCountersunkHole, 20)                                                      \
    X("SurfaceDimension", RoSurfaceDim, 25)                                                               \
    X("SurfaceEllipse", RoSurfaceEllipse, 12)                                                             \
    X("SurfaceHole", RoSurfaceHole, 13)                                                                   \
    X("SurfaceOpening", RoSurfaceOpening, 14)                                                             \
    X("SurfacePlane", RoSurfacePlane, 15)                                                                 \
    X("SurfacePosition", RoSurfacePosition, 16)                                                           \
    X("SurfaceStud", RoSurfaceStud, 17)                                                                   \
    X("SurfaceVolume", RoSurfaceVolume, 18)

#endif
