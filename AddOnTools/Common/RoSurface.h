// One surface held in memory, as the surface data tools write it to and read it from disk: width x length
// heights row after row (-32768 without data), optional intensity in the same order, and the scale and
// offset that turn column, row and height into millimetres. The record owns both buffers (kMemAlloc) and
// frees them when it is destroyed; it is empty while it holds no heights.
#ifndef RO_SURFACE_H
#define RO_SURFACE_H

#include <Basis/Basis.h>

struct RoSurface
{
    k16s* heights = kNULL;
    k8u* intensity = kNULL;
    k32u width = 0;
    k32u length = 0;
    kPoint3d64f scale = {0, 0, 0};
    kPoint3d64f offset = {0, 0, 0};

    RoSurface() = default;
    RoSurface(const RoSurface&) = delete;
    RoSurface& operator=(const RoSurface&) = delete;
    virtual ~RoSurface();

    // Frees both buffers; the record is then empty (sizes, scale and offset stay as they were).
    void Release();

    bool IsEmpty() const
    {
        return heights == kNULL;
    }
};

// The point count width x length; kERROR_PARAMETER when it does not fit 32 bits, which neither file format
// can describe.
kStatus RoSurface_PointCount(k64u width, k64u length, k32u* count);

#endif
