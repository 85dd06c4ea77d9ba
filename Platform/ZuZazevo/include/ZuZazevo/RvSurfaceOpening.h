/* Opening finder: searches a surface for one circular opening (a hole without data, or a depression
   below the surrounding surface) of a nominal radius, and reports its centre, its radius and the samples
   of its rim found along rays from the centre. */
#ifndef ZUZAZEVO_RV_SURFACE_OPENING_H
#define ZUZAZEVO_RV_SURFACE_OPENING_H

#include <Basis/Basis.h>

kBeginHeader()

typedef kObject RvSurfaceOpening;

/* A read-only view of the raw heights of a uniform surface: length rows of width heights, row r starting
   stride heights after row r - 1; -32768 marks a point without data. */
typedef struct RvSurfaceRanges
{
    kSize width;
    kSize length;
    kSSize stride;
    const k16s* heights;
} RvSurfaceRanges;

/* Settings of the finder, 240 bytes; the offsets of the fields are fixed. Lengths in real units (mm),
   angles in degrees; reserved bytes are zero. */
typedef struct RvSurfaceOpeningParams
{
    kRect3d64f region;      /*   0: search region (x, y, z, width, length, height), used when useRegion is set;
                                     heights outside z .. z + height count as no data */
    k32s useRegion;         /*  48 */
    k8u reserved0[4];       /*  52 */
    kPoint3d64f scale;      /*  56: real units per raw step in x, y and z */
    k64f nominalRadius;     /*  80: above 0 */
    k64f radiusTolerance;   /*  88: an opening is found when its radius is within nominal +- tolerance */
    k8u reserved1[32];      /*  96 */
    k32s partialDetection;  /* 128: 0: the whole circle must lie inside the searched area */
    k8u reserved2[20];      /* 132 */
    k64f edgeDepth;         /* 152: depth below the reference surface from which a point is in the opening */
    k64f xAngle;            /* 160: surface tilt when autoTilt is 0: the plane z = 0 turned by xAngle about +X */
    k64f yAngle;            /* 168:   and by yAngle about +Y (dz/dy = tan xAngle, dz/dx = -tan yAngle) */
    k32s autoTilt;          /* 176: non-zero: the tilt of the reference surface is fitted */
    k8u reserved3[4];       /* 180 */
    k64f matchPercentage;   /* 184: least share of rays, in percent, that must find the rim */
    k64f depthLimit;        /* 192: above 0: replaces edgeDepth, so only openings deeper than it count */
    k64f searchRange;       /* 200: rays reach (nominal + tolerance) x (1 + searchRange / 100) */
    k64f referenceWidth;    /* 208: width, in raw x steps, of the ring outside the rim that gives the reference
                                     height when there are no reference rectangles */
    k32s refineIterations;  /* 216: at most this many re-centring and reference-fit rounds, 1 .. 100 */
    k32s rimSampleCount;    /* 220: number of rays, 3 .. 3600 */
    kArray1 referenceRects; /* 224: kRect64f (x, y, width, length) relative to the opening's centre, whose
                                     points give the reference surface; or null */
    k8u reserved4[8];       /* 232 */
} RvSurfaceOpeningParams;

extern kExportData(kType) xxRvSurfaceOpening_type;

/* Copies the settings (and the reference rectangles). Settings out of the ranges above, or reference
   rectangles that are not a kArray1 of kRect64f: kERROR_PARAMETER. The two further arguments must be null. */
kExportFx(kStatus) RvSurfaceOpening_Construct(RvSurfaceOpening* finder, const RvSurfaceOpeningParams* params,
                                              kPointer reserved, kAlloc allocator);

/*
 * Searches ranges, whose raw point (column c, row r, height h) lies at (c x scale.x + offset.x,
 * r x scale.y + offset.y, h x scale.z + offset.z). anchor and mode are not used (mode 0).
 * When an opening is found: centre = its centre at the height of the reference surface there, radius,
 * bottom = the centre at the mean height of the opening's floor points (no floor: the lowest finite double),
 * depth = the reference height minus that floor height; otherwise these keep the lowest finite double.
 * match = the share of rays that found the rim, in percent, and values[6] = the reference plane's slopes
 * dz/dx and dz/dy, the root-mean-square distance of the rim samples from the circle, the number of rim
 * samples, the number of rays and the number of candidate openings tried, whenever a candidate was tried.
 * The reserved pointers must be null. No opening is no failure (kOK).
 */
kExportFx(kStatus) RvSurfaceOpening_Apply(RvSurfaceOpening finder, const RvSurfaceRanges* ranges,
                                          const kPoint3d64f* offset, const kPoint3d64f* anchor, k32s mode,
                                          kPoint3d64f* centre, kPoint3d64f* bottom, k64f* depth, k64f* match,
                                          k64f* radius, k64f* values, kPointer reserved1, kPointer reserved2,
                                          kPointer reserved3, kPointer reserved4);

/* The rim samples of the last Apply, one per ray (ray k at k x 360 / rays degrees from +X towards +Y):
   the rim point (x, y), or x = the lowest finite double when that ray found no rim on the reported circle.
   Owned by the finder; none before the first Apply. */
kExportFx(kStatus) RvSurfaceOpening_RimSamples(RvSurfaceOpening finder, kPoint64f** samples, kSize* count);

kEndHeader()

#endif
