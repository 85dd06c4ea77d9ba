/*
 * The classes of the configuration and tool model, in registration order: X(CLASS, ...) for each (rows
 * taken from a class table carry the table's other columns after the class), with its registration
 * function xxCLASS_Register. An assembly holding the model (the SDK's, a test assembly) adds
 * them in this order; each class of the model adds its row here.
 */
#ifndef RO_RER_CONFIG_RO_MODEL_TYPES_H
#define RO_RER_CONFIG_RO_MODEL_TYPES_H

#include <RoRer/Config/RoAdvanced.h>
#include <RoRer/Config/RoLayout.h>
#include <RoRer/Config/RoProfileGeneration.h>
#include <RoRer/Config/RoSurfaceGeneration.h>
#include <RoRer/Config/RoReplay.h>
#include <RoRer/Config/RoSections.h>
#include <RoRer/Config/RoTracheid.h>
#include <RoRer/Config/RoTransform.h>
#include <RoRer/Tools/RoExtParamClasses.h>
#include <RoRer/Tools/RoExtParams.h>
#include <RoRer/Tools/RoExtFeature.h>
#include <RoRer/Tools/RoExtMeasurement.h>
#include <RoRer/Tools/RoExtToolDataOutput.h>
#include <RoRer/Tools/RoFeature.h>
#include <RoRer/Tools/RoFeatureClasses.h>
#include <RoRer/Tools/RoFeatures.h>
#include <RoRer/Tools/RoMeasurement.h>
#include <RoRer/Tools/RoMeasurementClasses.h>
#include <RoRer/Tools/RoMeasurements.h>
#include <RoRer/Tools/RoExtTool.h>
#include <RoRer/Tools/RoScript.h>
#include <RoRer/Tools/RoTool.h>
#include <RoRer/Tools/RoProfileTool.h>
#include <RoRer/Tools/RoProfileTools.h>
#include <RoRer/Tools/RoToolOption.h>
#include <RoRer/Tools/ViZovar.h>
#include <RoRer/Tools/RoRangeTools.h>
#include <RoRer/Tools/RoSurfaceTool.h>
#include <RoRer/Tools/RoSurfaceHoleTools.h>
#include <RoRer/Tools/RoSurfaceShapeTools.h>
#include <RoRer/Tools/RoSurfaceRegionTools.h>
#include <RoRer/Tools/RoSurfaceTiltTools.h>
#include <RoRer/Tools/RoSurfaceRivet.h>
#include <RoRer/Tools/RoProfileElements.h>
#include <RoRer/Tools/RoSurfaceElements.h>
#include <RoRer/Outputs/RoOutput.h>
#include <RoRer/Config/RoPartDetection.h>
#include <RoRer/Config/RoPartMatching.h>
#include <RoRer/Config/RoSetup.h>
#include <RoRer/Config/RoPartModel.h>

/* The order matters because a class's registration is given its base's type, as
   xxRoLayout_Register shows, and that type is null until the base itself is registered. A base
   therefore stands before the classes built on it: RoTool comes before RoProfileTool, and
   RoProfileTool before RoProfileArea. A new row goes below its base, and the class's header joins
   the includes above. The rows have no separators between them, so X brings its own punctuation:
   an X that pastes xx, CLASS and _Register and ends in a semicolon turns X(RoLayout) into one
   statement calling xxRoLayout_Register. */
#define RO_CONFIG_MODEL_TYPES(X)                                                                                 \
    RO_PROFILE_ELEMENT_CLASSES(X)                                                                                \
    RO_SURFACE_ELEMENT_CLASSES(X)                                                                                \
    X(RoTracheid)                                                                                                \
    X(RoTransform)                                                                                               \
    X(RoSection)                                                                                                 \
    X(RoSections)                                                                                                \
    X(RoProfileGeneration)                                                                                       \
    X(RoSurfaceGeneration)                                                                                       \
    X(RoLayout)                                                                                                  \
    X(RoAdvanced)                                                                                                \
    X(RoMeasurement)                                                                                             \
    X(RoFeature)                                                                                                 \
    X(RoMeasurements)                                                                                            \
    RO_MEASUREMENT_MAPPED_CLASSES(X) RO_MEASUREMENT_UNMAPPED_CLASSES(X)                                           \
    X(RoFeatures)                                                                                                \
    RO_FEATURE_CLASSES(X)                                                                                        \
    X(RoTool)                                                                                                    \
    X(RoProfileTool)                                                                                             \
    X(RoProfileArea)                                                                                             \
    X(RoProfileBox)                                                                                              \
    X(RoProfileBridgeValue)                                                                                      \
    X(RoProfileCircle)                                                                                           \
    X(RoProfileDim)                                                                                              \
    X(RoProfileGroove)                                                                                           \
    X(RoProfileIntersect)                                                                                        \
    X(RoRangeTool)                                                                                               \
    X(RoRangePosition)                                                                                           \
    X(RoRangeThickness)                                                                                          \
    X(RoSurfaceTool)                                                                                             \
    X(RoSurfaceBox)                                                                                              \
    X(RoSurfaceCountersunkHole)                                                                                  \
    X(RoSurfaceDim)                                                                                              \
    X(RoSurfaceEllipse)                                                                                          \
    X(RoSurfaceHole)                                                                                             \
    X(RoSurfaceOpening)                                                                                          \
    X(RoSurfacePlane)                                                                                            \
    X(RoSurfacePosition)                                                                                         \
    X(RoSurfaceStud)                                                                                             \
    X(RoSurfaceVolume)                                                                                           \
    X(RoSurfaceRivet)                                                                                            \
    X(RoExtParamIntOption)                                                                                       \
    X(RoExtParamFloatOption)                                                                                     \
    X(RoExtParam)                                                                                                \
    RO_EXT_PARAM_CLASSES(X)                                                                                      \
    X(RoExtParams)                                                                                               \
    X(RoExtMeasurement)                                                                                          \
    X(RoExtFeature)                                                                                              \
    X(RoExtToolDataOutput)                                                                                       \
    RO_REPLAY_TYPES(X)                                                                                           \
    RO_OUTPUT_TYPES(X)                                                                                           \
    X(RoScript)                                                                                                  \
    X(RoExtTool)                                                                                                 \
    X(RoToolOption)                                                                                              \
    X(ViZovar)                                                                                                   \
    X(RoPartDetection)                                                                                           \
    X(RoPartMatching)                                                                                            \
    X(RoSetupNode)                                                                                               \
    X(RoSetup)                                                                                                   \
    X(RoPartModelEdge)                                                                                           \
    X(RoPartModel)

#endif
