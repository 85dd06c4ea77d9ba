/*
 * The older names of three message classes: RoProfileMsg (RoProfilePointCloudMsg), RoResampledProfileMsg
 * (RoUniformProfileMsg) and RoSurfaceMsg (RoUniformSurfaceMsg). They are not classes: a handle of a
 * legacy name is a handle of the current class, and every legacy function calls the current function of
 * the same suffix with the same arguments and returns its result. Each family has exactly the functions
 * listed in its table.
 */
#ifndef RO_RER_MESSAGES_RO_LEGACY_MSG_H
#define RO_RER_MESSAGES_RO_LEGACY_MSG_H

#include <RoRer/Messages/RoProfilePointCloudMsg.h>
#include <RoRer/Messages/RoUniformProfileMsg.h>
#include <RoRer/Messages/RoUniformSurfaceMsg.h>

/* Turns tables of function signatures into inline forwarding functions, one per entry. The
   typedefs make the old handle names aliases; RO_LEGACY_FUNCTIONS then goes through the families,
   and the smaller tables it uses hold the signatures that families share. Each table passes its
   entries to the macro given as X, here xRO_LEGACY_FORWARD, which joins name and suffix and writes
   the function. No state is kept, so ownership and errors are those of the current functions. */
kBeginHeader()

typedef RoProfilePointCloudMsg RoProfileMsg;
/* An alias adds no type of its own: handles of both names mix without a cast, and no conversion
   takes place. */
typedef RoUniformProfileMsg RoResampledProfileMsg;
typedef RoUniformSurfaceMsg RoSurfaceMsg;

/* X(LEGACY, CURRENT, RESULT, SUFFIX, PARAMETERS, ARGUMENTS) per legacy function. */
#define RO_LEGACY_OBJECT_FUNCTIONS(X, LEGACY, CURRENT)                                                           \
    X(LEGACY, CURRENT, kStatus, Construct, (LEGACY * msg, kAlloc allocator), (msg, allocator))                   \
    X(LEGACY, CURRENT, kStatus, VInit, (LEGACY msg, kType type, kAlloc allocator), (msg, type, allocator))       \
    X(LEGACY, CURRENT, kStatus, VInitClone, (LEGACY msg, LEGACY source, kAlloc allocator),                       \
      (msg, source, allocator))                                                                                  \
    X(LEGACY, CURRENT, kSize, VSize, (LEGACY msg), (msg))                                                        \
    X(LEGACY, CURRENT, kStatus, VRelease, (LEGACY msg), (msg))                                                   \
    X(LEGACY, CURRENT, RoDataSource, Source, (LEGACY msg), (msg))                                                \
    X(LEGACY, CURRENT, kSize, Width, (LEGACY msg), (msg))                                                        \
    X(LEGACY, CURRENT, k32u, XResolution, (LEGACY msg), (msg))                                                   \
    X(LEGACY, CURRENT, k32u, ZResolution, (LEGACY msg), (msg))                                                   \
    X(LEGACY, CURRENT, k32s, XOffset, (LEGACY msg), (msg))                                                       \
    X(LEGACY, CURRENT, k32s, ZOffset, (LEGACY msg), (msg))                                                       \
    X(LEGACY, CURRENT, k32u, Exposure, (LEGACY msg), (msg))

/* Shared by the two profile families only. The surface family has Length in place of Count and an
   Allocate with length and width, so those entries stand in RO_LEGACY_FUNCTIONS itself. */
#define RO_LEGACY_PROFILE_FUNCTIONS(X, LEGACY, CURRENT)                                                          \
    X(LEGACY, CURRENT, kStatus, Allocate, (LEGACY msg, kSize count, kSize width), (msg, count, width))           \
    X(LEGACY, CURRENT, kSize, Count, (LEGACY msg), (msg))

/* VN is pasted into the middle of a name: with V6, the first entry becomes ReadV6AttrProtoVer1.
   That entry alone hands out rows and columns; the other two readers take just the message and the
   serializer. RoProfileMsg does not use this table, so it has no StreamStep or StreamStepId under
   its old name. */
#define RO_LEGACY_LAYER_FUNCTIONS(X, LEGACY, CURRENT, VN)                                                        \
    X(LEGACY, CURRENT, kStatus, Read##VN##AttrProtoVer1,                                                         \
      (LEGACY msg, kSerializer serializer, k32u * rows, k32u * columns), (msg, serializer, rows, columns))        \
    X(LEGACY, CURRENT, kStatus, Read##VN##AttrProtoVer2, (LEGACY msg, kSerializer serializer), (msg, serializer)) \
    X(LEGACY, CURRENT, kStatus, Read##VN##AttrProtoVer3, (LEGACY msg, kSerializer serializer), (msg, serializer)) \
    X(LEGACY, CURRENT, RoDataStep, StreamStep, (LEGACY msg), (msg))                                              \
    X(LEGACY, CURRENT, k32s, StreamStepId, (LEGACY msg), (msg))

/* VN differs per family: V5 for RoProfileMsg, V6 for RoResampledProfileMsg, V8 for RoSurfaceMsg.
   It must match a Write and a Read function of the current class, or the forwarding function does
   not compile. */
#define RO_LEGACY_BODY_FUNCTIONS(X, LEGACY, CURRENT, VN)                                                         \
    X(LEGACY, CURRENT, kStatus, Write##VN, (LEGACY msg, kSerializer serializer), (msg, serializer))              \
    X(LEGACY, CURRENT, kStatus, Read##VN, (LEGACY msg, kSerializer serializer, kAlloc allocator),                \
      (msg, serializer, allocator))

/* Entries written out here differ between families: At gives kPoint16s pointers for RoProfileMsg
   but k16s pointers for RoResampledProfileMsg, while RoSurfaceMsg has RowAt. With the shared
   tables the families come to 18, 22 and 24 functions. An entry added to a shared table appears in
   each family that uses it. */
#define RO_LEGACY_FUNCTIONS(X)                                                                                   \
    RO_LEGACY_OBJECT_FUNCTIONS(X, RoProfileMsg, RoProfilePointCloudMsg)                                          \
    RO_LEGACY_PROFILE_FUNCTIONS(X, RoProfileMsg, RoProfilePointCloudMsg)                                         \
    RO_LEGACY_BODY_FUNCTIONS(X, RoProfileMsg, RoProfilePointCloudMsg, V5)                                        \
    X(RoProfileMsg, RoProfilePointCloudMsg, kPoint16s*, At, (RoProfileMsg msg, kSize index), (msg, index))       \
    X(RoProfileMsg, RoProfilePointCloudMsg, k8u, CameraIndex, (RoProfileMsg msg), (msg))                         \
    RO_LEGACY_OBJECT_FUNCTIONS(X, RoResampledProfileMsg, RoUniformProfileMsg)                                    \
    RO_LEGACY_PROFILE_FUNCTIONS(X, RoResampledProfileMsg, RoUniformProfileMsg)                                   \
    RO_LEGACY_BODY_FUNCTIONS(X, RoResampledProfileMsg, RoUniformProfileMsg, V6)                                  \
    RO_LEGACY_LAYER_FUNCTIONS(X, RoResampledProfileMsg, RoUniformProfileMsg, V6)                                 \
    X(RoResampledProfileMsg, RoUniformProfileMsg, k16s*, At, (RoResampledProfileMsg msg, kSize index),           \
      (msg, index))                                                                                              \
    RO_LEGACY_OBJECT_FUNCTIONS(X, RoSurfaceMsg, RoUniformSurfaceMsg)                                             \
    RO_LEGACY_BODY_FUNCTIONS(X, RoSurfaceMsg, RoUniformSurfaceMsg, V8)                                           \
    RO_LEGACY_LAYER_FUNCTIONS(X, RoSurfaceMsg, RoUniformSurfaceMsg, V8)                                          \
    X(RoSurfaceMsg, RoUniformSurfaceMsg, kStatus, Allocate, (RoSurfaceMsg msg, kSize length, kSize width),       \
      (msg, length, width))                                                                                      \
    X(RoSurfaceMsg, RoUniformSurfaceMsg, kSize, Length, (RoSurfaceMsg msg), (msg))                               \
    X(RoSurfaceMsg, RoUniformSurfaceMsg, k32u, YResolution, (RoSurfaceMsg msg), (msg))                           \
    X(RoSurfaceMsg, RoUniformSurfaceMsg, k32s, YOffset, (RoSurfaceMsg msg), (msg))                               \
    X(RoSurfaceMsg, RoUniformSurfaceMsg, k16s*, RowAt, (RoSurfaceMsg msg, kSize index), (msg, index))

/* PARAMETERS and ARGUMENTS arrive with their own parentheses, which keep their commas from
   splitting the macro's arguments and serve directly as the parameter list and the call. For
   example, suffix Count for RoProfileMsg gives RoProfileMsg_Count(RoProfileMsg msg), which returns
   RoProfilePointCloudMsg_Count(msg). */
#define xRO_LEGACY_FORWARD(LEGACY, CURRENT, RESULT, SUFFIX, PARAMETERS, ARGUMENTS)                               \
    kInlineFx(RESULT) LEGACY##_##SUFFIX PARAMETERS                                                               \
    {                                                                                                            \
        return CURRENT##_##SUFFIX ARGUMENTS;                                                                     \
    }

/* All 64 functions are defined by this one line, so a debugger shows it for each of them; their
   signatures are found in the tables above. */
RO_LEGACY_FUNCTIONS(xRO_LEGACY_FORWARD)

kEndHeader()

#endif
