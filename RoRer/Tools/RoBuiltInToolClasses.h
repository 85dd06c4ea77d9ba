/*
 * The built-in tool classes built on the engine, and the family bases: X(CLASS, ACCESSORS, LOOKUPS) with the
 * class's accessor and lookup tables, and X(BASE, FIELDS, ACCESSORS) with a base's fields and accessors. The
 * tests compare them with the class tables; each class adds its row here once it is built.
 */
#ifndef RO_RER_TOOLS_RO_BUILT_IN_TOOL_CLASSES_H
#define RO_RER_TOOLS_RO_BUILT_IN_TOOL_CLASSES_H

#include <RoRer/Tools/RoProfileTool.h>
#include <RoRer/Tools/RoProfileTools.h>
#include <RoRer/Tools/RoRangeTools.h>
#include <RoRer/Tools/RoSurfaceHoleTools.h>
#include <RoRer/Tools/RoSurfaceRegionTools.h>
#include <RoRer/Tools/RoSurfaceRivet.h>
#include <RoRer/Tools/RoSurfaceShapeTools.h>
#include <RoRer/Tools/RoSurfaceTiltTools.h>
#include <RoRer/Tools/RoSurfaceTool.h>

/* Supplies two row tables that produce code only when a caller passes a macro as X, which is then
   expanded once for each row. The second and third arguments are themselves names of table macros,
   so a row can be handed on to a further macro that walks a class's accessors, lookups or fields.
   Those tables must be defined where the expansion happens, which is why the tool headers are
   included above. Nothing separates the rows, so X has to bring its own semicolon, comma or
   operator: with X giving "+ 1", "0 RO_BUILTIN_TOOL_FAMILIES(X)" becomes 0 + 1 + 1 + 1, which is
   3. */
#define RO_BUILTIN_TOOL_FAMILIES(X)                                                                              \
    X(RoProfileTool, RO_PROFILE_TOOL_FIELDS, RO_PROFILE_TOOL_ACCESSORS)                                          \
    X(RoRangeTool, RO_RANGE_TOOL_FIELDS, RO_RANGE_TOOL_ACCESSORS)                                                \
    X(RoSurfaceTool, RO_SURFACE_TOOL_FIELDS, RO_SURFACE_TOOL_ACCESSORS)

/* The second argument here is the accessor table, while in the family rows it is the fields table
   and the accessors come third. Both lists take a three-parameter macro, so one written for the
   other list would still be accepted but would bind the wrong table. Expansion follows the order
   of the rows, and a class left out is silently absent from every use. Each row but the last needs
   its trailing backslash, or the list ends there. */
#define RO_BUILTIN_TOOL_CLASSES(X)                                                                               \
    X(RoProfileArea, RO_PROFILE_AREA_ACCESSORS, RO_PROFILE_AREA_LOOKUPS)                                         \
    X(RoProfileBox, RO_PROFILE_BOX_ACCESSORS, RO_PROFILE_BOX_LOOKUPS)                                            \
    X(RoProfileBridgeValue, RO_PROFILE_BRIDGE_VALUE_ACCESSORS, RO_PROFILE_BRIDGE_VALUE_LOOKUPS)                  \
    X(RoProfileCircle, RO_PROFILE_CIRCLE_ACCESSORS, RO_PROFILE_CIRCLE_LOOKUPS)                                   \
    X(RoProfileDim, RO_PROFILE_DIM_ACCESSORS, RO_PROFILE_DIM_LOOKUPS)                                            \
    X(RoProfileGroove, RO_PROFILE_GROOVE_ACCESSORS, RO_PROFILE_GROOVE_LOOKUPS)                                   \
    X(RoProfileIntersect, RO_PROFILE_INTERSECT_ACCESSORS, RO_PROFILE_INTERSECT_LOOKUPS)                          \
    X(RoRangePosition, RO_RANGE_POSITION_ACCESSORS, RO_RANGE_POSITION_LOOKUPS)                                   \
    X(RoRangeThickness, RO_RANGE_THICKNESS_ACCESSORS, RO_RANGE_THICKNESS_LOOKUPS)                                \
    X(RoSurfaceBox, RO_SURFACE_BOX_ACCESSORS, RO_SURFACE_BOX_LOOKUPS)                                            \
    X(RoSurfaceCountersunkHole, RO_SURFACE_COUNTERSUNK_HOLE_ACCESSORS, RO_SURFACE_COUNTERSUNK_HOLE_LOOKUPS)      \
    X(RoSurfaceDim, RO_SURFACE_DIM_ACCESSORS, RO_SURFACE_DIM_LOOKUPS)                                            \
    X(RoSurfaceEllipse, RO_SURFACE_ELLIPSE_ACCESSORS, RO_SURFACE_ELLIPSE_LOOKUPS)                                \
    X(RoSurfaceHole, RO_SURFACE_HOLE_ACCESSORS, RO_SURFACE_HOLE_LOOKUPS)                                         \
    X(RoSurfaceOpening, RO_SURFACE_OPENING_ACCESSORS, RO_SURFACE_OPENING_LOOKUPS)                                \
    X(RoSurfacePlane, RO_SURFACE_PLANE_ACCESSORS, RO_SURFACE_PLANE_LOOKUPS)                                      \
    X(RoSurfacePosition, RO_SURFACE_POSITION_ACCESSORS, RO_SURFACE_POSITION_LOOKUPS)                             \
    X(RoSurfaceStud, RO_SURFACE_STUD_ACCESSORS, RO_SURFACE_STUD_LOOKUPS)                                         \
    X(RoSurfaceVolume, RO_SURFACE_VOLUME_ACCESSORS, RO_SURFACE_VOLUME_LOOKUPS)                                   \
    X(RoSurfaceRivet, RO_SURFACE_RIVET_ACCESSORS, RO_SURFACE_RIVET_LOOKUPS)

#endif
