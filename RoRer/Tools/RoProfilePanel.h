/*
 * RoProfilePanel: the gap and flush tool of the profile family, between a left and a right panel edge. It
 * reads the base's part first, then "RefSide" and "MaxGapWidth" (required values: the XML reader's status)
 * and "LeftEdge" and "RightEdge" (required edges: kERROR). A new tool holds the gap and flush measurements
 * only; the ten side measurements (136 to 145, with lookups) and the four side feature outputs (62 to 65,
 * no lookups) are held only when the element read lists them. The reference side is stored untested.
 */
#ifndef RO_RER_TOOLS_RO_PROFILE_PANEL_H
#define RO_RER_TOOLS_RO_PROFILE_PANEL_H

#include <RoRer/Tools/RoProfileElements.h>
#include <RoRer/Tools/RoProfileTool.h>

kBeginHeader()

typedef kObject RoProfilePanel;

typedef struct RoProfilePanelClass
{
    RoProfileToolClass base;
    RoProfilePanelSide refEdgeSide;
    k64f maxGapWidth;
    RoProfileEdge leftEdge;
    RoProfileEdge rightEdge;
} RoProfilePanelClass;

RO_BUILTIN_TOOL_DECLARE(RoProfilePanel, RoProfileTool)

#define RO_PROFILE_PANEL_ACCESSORS(X)                                                                            \
    X(RoProfilePanel, FIELD, RoProfilePanel_RefEdgeSide, RoProfilePanelSide, refEdgeSide)                        \
    X(RoProfilePanel, SET, RoProfilePanel_SetRefEdgeSide, RoProfilePanelSide, refEdgeSide, kOK)                  \
    X(RoProfilePanel, FIELD, RoProfilePanel_MaxGapWidth, k64f, maxGapWidth)                                      \
    X(RoProfilePanel, SET, RoProfilePanel_SetMaxGapWidth, k64f, maxGapWidth, kOK)                                \
    X(RoProfilePanel, HANDLE, RoProfilePanel_LeftEdge, RoProfileEdge, leftEdge)                                  \
    X(RoProfilePanel, HANDLE, RoProfilePanel_RightEdge, RoProfileEdge, rightEdge)
#define RO_PROFILE_PANEL_LOOKUPS(X)                                                                              \
    X(RoProfilePanel, MEASUREMENT, RoProfilePanel_GapMeasurement, 24)                                            \
    X(RoProfilePanel, MEASUREMENT, RoProfilePanel_FlushMeasurement, 25)                                          \
    X(RoProfilePanel, MEASUREMENT, RoProfilePanel_LeftGapXMeasurement, 136)                                      \
    X(RoProfilePanel, MEASUREMENT, RoProfilePanel_LeftGapZMeasurement, 137)                                      \
    X(RoProfilePanel, MEASUREMENT, RoProfilePanel_LeftFlushXMeasurement, 138)                                    \
    X(RoProfilePanel, MEASUREMENT, RoProfilePanel_LeftFlushZMeasurement, 139)                                    \
    X(RoProfilePanel, MEASUREMENT, RoProfilePanel_LeftSurfaceAngleMeasurement, 140)                              \
    X(RoProfilePanel, MEASUREMENT, RoProfilePanel_RightGapXMeasurement, 141)                                     \
    X(RoProfilePanel, MEASUREMENT, RoProfilePanel_RightGapZMeasurement, 142)                                     \
    X(RoProfilePanel, MEASUREMENT, RoProfilePanel_RightFlushXMeasurement, 143)                                   \
    X(RoProfilePanel, MEASUREMENT, RoProfilePanel_RightFlushZMeasurement, 144)                                   \
    X(RoProfilePanel, MEASUREMENT, RoProfilePanel_RightSurfaceAngleMeasurement, 145)

RO_PROFILE_PANEL_ACCESSORS(RO_ACCESSOR_DECLARE)
RO_PROFILE_PANEL_LOOKUPS(RO_TOOL_LOOKUP_DECLARE)

kEndHeader()

#ifdef __cplusplus
RO_BUILTIN_TOOL_DESCRIPTOR_DECLARE(RoProfilePanel)
#endif

#endif
