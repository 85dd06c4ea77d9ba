/*
 * RoLayout: the setup's "Layout": the sensors' orientation, buddy and single multiplexing with the single
 * multiplexing's timing, the grid column count, and what the sensor computes from the rest of the
 * configuration (spacing counts, transformed data region, exposure duration, the period's minimum).
 *
 * Setters are checked (ready state, cache) and check no value: a period below the minimum is the caller's to
 * refuse. The computed values are read by modified-first getters: the configuration is marked modified (a
 * failed mark is returned as the value), then synchronised, so the sensor's result of any pending change is
 * read back, and a write and a read happen even with nothing pending. The other getters only sync.
 *
 * The computed children, the exposure duration, the period's "min" and the grid's "value" are not written:
 * the read-only children come back whole through the merge, after the written ones; the written
 * "MultiplexSinglePeriod" and "Grid" carry none of what they had beside the written value.
 */
#ifndef RO_RER_CONFIG_RO_LAYOUT_H
#define RO_RER_CONFIG_RO_LAYOUT_H

#include <RoRer/Config/RoAccessors.h>
#include <RoRer/Config/RoRemembered.h>

kBeginHeader()

typedef kObject RoLayout;

typedef struct RoLayoutClass
{
    kObjectClass base;
    kObject sensor;
    RoRemembered remembered; /* xml, xmlItem: the "Layout" element last read */
    RoTransformedDataRegion transformedDataRegion;
    RoOrientation orientation;
    kBool multiplexBuddyEnabled;
    kBool multiplexSingleEnabled;
    k64f multiplexSingleDelay;
    k64f multiplexSingleExposureDuration;
    k64f multiplexSinglePeriod;
    k64f multiplexSinglePeriodMin;
    k32u xSpacingCount;
    k32u ySpacingCount;
    RoElement32u gridColumnCount; /* value and systemValue; the rest stays 0 */
} RoLayoutClass;

RO_DECLARE_CLASS(RoLayout, kObject)

kStatus RoLayout_Construct(RoLayout* layout, kObject sensor, kAlloc allocator);
kStatus RoLayout_Init(RoLayout layout, kType type, kObject sensor, kAlloc alloc);
kStatus RoLayout_VRelease(RoLayout layout);

kStatus RoLayout_Read(RoLayout layout, kXml xml, kXmlItem item);
kStatus RoLayout_Write(RoLayout layout, kXml xml, kXmlItem item);

#define RO_LAYOUT_ACCESSORS(X)                                                                                   \
    X(RoLayout, GET, RoLayout_MultiplexBuddyEnabled, kBool, multiplexBuddyEnabled)                               \
    X(RoLayout, SET, RoLayout_EnableMultiplexBuddy, kBool, multiplexBuddyEnabled, kOK)                           \
    X(RoLayout, GET, RoLayout_MultiplexSingleEnabled, kBool, multiplexSingleEnabled)                             \
    X(RoLayout, SET, RoLayout_EnableMultiplexSingle, kBool, multiplexSingleEnabled, kOK)                         \
    X(RoLayout, GET, RoLayout_MultiplexSingleDelay, k64f, multiplexSingleDelay)                                  \
    X(RoLayout, SET, RoLayout_SetMultiplexSingleDelay, k64f, multiplexSingleDelay, kOK)                          \
    X(RoLayout, GET, RoLayout_MultiplexSinglePeriod, k64f, multiplexSinglePeriod)                                \
    X(RoLayout, GET, RoLayout_MultiplexSinglePeriodMin, k64f, multiplexSinglePeriodMin)                          \
    X(RoLayout, SET, RoLayout_SetMultiplexSinglePeriod, k64f, multiplexSinglePeriod, kOK)                        \
    X(RoLayout, GET, RoLayout_MultiplexSingleExposureDuration, k64f, multiplexSingleExposureDuration)            \
    X(RoLayout, GET, RoLayout_Orientation, RoOrientation, orientation)                                           \
    X(RoLayout, SET, RoLayout_SetOrientation, RoOrientation, orientation, kOK)                                   \
    X(RoLayout, SET, RoLayout_SetGridColumnCount, k32u, gridColumnCount.value, kOK)                              \
    X(RoLayout, MGET, RoLayout_TransformedDataRegionX, k64f, transformedDataRegion.x)                            \
    X(RoLayout, MGET, RoLayout_TransformedDataRegionY, k64f, transformedDataRegion.y)                            \
    X(RoLayout, MGET, RoLayout_TransformedDataRegionZ, k64f, transformedDataRegion.z)                            \
    X(RoLayout, MGET, RoLayout_TransformedDataRegionWidth, k64f, transformedDataRegion.width)                    \
    X(RoLayout, MGET, RoLayout_TransformedDataRegionLength, k64f, transformedDataRegion.length)                  \
    X(RoLayout, MGET, RoLayout_TransformedDataRegionHeight, k64f, transformedDataRegion.height)                  \
    X(RoLayout, MGET, RoLayout_XSpacingCount, k64f, xSpacingCount)                                               \
    X(RoLayout, MGET, RoLayout_YSpacingCount, k64f, ySpacingCount)                                               \
    X(RoLayout, MGET, RoLayout_GridColumnCount, k32u, gridColumnCount.value)                                     \
    X(RoLayout, MGET, RoLayout_GridColumnCountSystemValue, k32u, gridColumnCount.systemValue)

RO_LAYOUT_ACCESSORS(RO_ACCESSOR_DECLARE)

kEndHeader()

#endif
