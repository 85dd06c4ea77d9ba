/*
 * The profile element library: its assembly and the profile feature detector, which finds one feature point
 * of a profile inside a region (extremes, mean, median, edges, corners).
 */
#ifndef TBX_ELEMENT_LIB_TEL_PROFILE_FEATURE_H
#define TBX_ELEMENT_LIB_TEL_PROFILE_FEATURE_H

#include <Basis/Basis.h>

kBeginHeader()

typedef kObject TelProfileFeature;

extern kExportData(kType) xxTelProfileFeature_type;

/* The feature types the detector finds (the value a tool passes as the type). */
#define TEL_FEATURE_MAX_Z 0
#define TEL_FEATURE_MIN_Z 1
#define TEL_FEATURE_MAX_X 2
#define TEL_FEATURE_MIN_X 3
#define TEL_FEATURE_CORNER 4
#define TEL_FEATURE_AVERAGE 5
#define TEL_FEATURE_RISING_EDGE 6
#define TEL_FEATURE_FALLING_EDGE 7
#define TEL_FEATURE_ANY_EDGE 8
#define TEL_FEATURE_TOP_CORNER 9
#define TEL_FEATURE_BOTTOM_CORNER 10
#define TEL_FEATURE_LEFT_CORNER 11
#define TEL_FEATURE_RIGHT_CORNER 12
#define TEL_FEATURE_MEDIAN 13

/* The kind of detector TelProfileFeature_Construct makes: profile features. */
#define TEL_DETECTOR_PROFILE 1

/* The library's assembly "TbxElementLib": an assembly constructor that a plug-in's assembly adds as a
   dependency. It shares the assembly, which the library builds when it is loaded and holds for the life of
   the process. */
kExportFx(kStatus) TelAsm_Construct(kAssembly* assembly);

/* A detector of the given kind (TEL_DETECTOR_PROFILE; another kind is kERROR_PARAMETER), its memory from the
   allocator (null: the application allocator). Destroy it with kObject_Destroy. */
kExportFx(kStatus) TelProfileFeature_Construct(TelProfileFeature* detector, k32s kind, kAlloc allocator);

/* Whether the detector treats the type as a corner: Corner, Top, Bottom, Left and Right Corner. */
kExportFx(kBool) TelProfileFeature_IsCornerType(k32s type);

/*
 * Finds the feature of the given type among the points that lie in the region (real units; x, y hold the
 * region's x and z; edges included). points: `count` ranges (k16s) of a uniform profile, point j at
 * (j scaleX + offset.x, range scaleZ + offset.y), or `count` raw points (kPoint16s) scaled likewise; -32768
 * in a coordinate is no point. reserved: 0. kOK with the point in real units (x, then z in y) when the
 * feature is found; kOK with both coordinates -DBL_MAX when it is not. kERROR_PARAMETER for a missing
 * detector, region or result, points missing while count is not 0, or an unknown type.
 */
kExportFx(kStatus) TelProfileFeature_Apply(TelProfileFeature detector, const void* points, k32s reserved, kSize count,
                                           const kPoint64f* offset, k64f scaleX, k64f scaleZ, kBool uniform,
                                           k32s type, const kRect64f* region, kPoint64f* point);

kEndHeader()

#endif
