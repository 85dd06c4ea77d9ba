/*
 * The tool name table: X(ELEMENT, CLASS, TYPE_ID, ADD_ID) per row, in table order. The element name of a
 * tool in "Tools" selects its class (found by its registered name) and its tool type id; ADD_ID is the
 * RoToolType that ViZovar_AddTool maps to the class (-1: none). The extensible tool has two names; "Custom"
 * comes first, so a tool that is not kit-internal is always written as "Custom".
 */
#ifndef RO_RER_TOOLS_RO_TOOL_NAME_TABLE_H
#define RO_RER_TOOLS_RO_TOOL_NAME_TABLE_H

#define RO_TOOL_NAME_TABLE(X)                                                                             \
    X("RangePosition", RoRangePosition, 0, 0)                                                                \
    X("RangeThickness", RoRangeThickness, 1, 1)                                                              \
    X("ProfileArea", RoProfileArea, 2, 2)                                                                    \
    X("ProfileBoundingBox", RoProfileBox, 21, 21)                                                             \
    X("ProfileBridgeValue", RoProfileBridgeValue, 24, 24)                                                     \
    X("ProfileCircle", RoProfileCircle, 3, 3)                                                                \
    X("ProfileDimension", RoProfileDim, 4, 4)                                                                \
    X("ProfileGroove", RoProfileGroove, 5, 5)                                                                \
    X("ProfileIntersect", RoProfileIntersect, 6, 6)                                                          \
    X("ProfileLine", RoProfileLine, 7, 7)                                                                    \
    X("ProfilePanel", RoProfilePanel, 8, 8)                                                                  \
    X("ProfilePosition", RoProfilePosition, 9, 9)                                                            \
    X("ProfileRoundCorner", RoProfileRoundCorner, 26, 26)                                                     \
    X("ProfileStrip", RoProfileStrip, 10, 10)                                                                 \
    X("SurfaceBoundingBox", RoSurfaceBox, 11, 11)                                                             \
    X("SurfaceCsHole", RoSurfaceCountersunkHole, 20, 20)                                                      \
    X("SurfaceDimension", RoSurfaceDim, 25, 25)                                                               \
    X("SurfaceEllipse", RoSurfaceEllipse, 12, 12)                                                             \
    X("SurfaceHole", RoSurfaceHole, 13, 13)                                                                   \
    X("SurfaceOpening", RoSurfaceOpening, 14, 14)                                                             \
    X("SurfacePlane", RoSurfacePlane, 15, 15)                                                                 \
    X("SurfacePosition", RoSurfacePosition, 16, 16)                                                           \
    X("SurfaceStud", RoSurfaceStud, 17, 17)                                                                   \
    X("SurfaceVolume", RoSurfaceVolume, 18, 18)                                                          \
    X("Script", RoScript, 19, 19)                                                                         \
    X("Custom", RoExtTool, 1000, 1000)                                                                    \
    X("Tool", RoExtTool, 1001, -1)

#endif
