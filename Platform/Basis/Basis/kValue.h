/* Value types of the platform: scalars, fixed texts, points, rectangles and planes, with their type
   handles. Containers name their item types through these handles. */
#ifndef BASIS_K_VALUE_H
#define BASIS_K_VALUE_H

#include <Basis/BasisRecords.h>

/* Defines plain structures and names the value types in two macro lists, so that other code can
   run one macro over a whole list. An entry carries the flags of a scalar or fixed text, or the
   shared field type and field names of a structure. The lists are expanded here to declare an
   external type handle per entry. kIpAddress is in neither list, as its fields differ in type, and
   gets its handle separately. Structures and entries are kept in step by hand, so a changed member
   has to be changed in the list too. */
kBeginHeader()

typedef struct kPoint16s { k16s x; k16s y; } kPoint16s;
typedef struct kPoint32s { k32s x; k32s y; } kPoint32s;
/* A k32f holds consecutive whole numbers only up to 16777216: the coordinate 16777217 of a
   kPoint32s becomes 16777216 here, while kPoint64f keeps it. */
typedef struct kPoint32f { k32f x; k32f y; } kPoint32f;
typedef struct kPoint64f { k64f x; k64f y; } kPoint64f;
/* Three 2-byte fields need no padding, so array items lie 6 bytes apart, not 8. */
typedef struct kPoint3d16s { k16s x; k16s y; k16s z; } kPoint3d16s;
typedef struct kPoint3d32s { k32s x; k32s y; k32s z; } kPoint3d32s;
typedef struct kPoint3d32f { k32f x; k32f y; k32f z; } kPoint3d32f;
typedef struct kPoint3d64f { k64f x; k64f y; k64f z; } kPoint3d64f;
/* Holds an extent, not a second corner: x 10 with width 5 ends at 15. That sum can leave the k32s
   range when x is near 2147483647, so widen before adding. The signed type also admits negative
   extents. */
typedef struct kRect32s { k32s x; k32s y; k32s width; k32s height; } kRect32s;
typedef struct kRect64f { k64f x; k64f y; k64f width; k64f height; } kRect64f;
/* The order is width, length, height, whereas kRect64f has height straight after width, so
   positional initialisers cannot be carried over from one to the other. */
typedef struct kRect3d64f { k64f x; k64f y; k64f z; k64f width; k64f length; k64f height; } kRect3d64f;
/* A plane as a point on it and its normal. */
typedef struct kPlane3d64f { kPoint3d64f point; kPoint3d64f normal; } kPlane3d64f;
/* A colour word: blue, green, red and an unused byte, in memory order. */
typedef struct kRgb { k8u b; k8u g; k8u r; k8u x; } kRgb;
/* An IP address: its version (4 or 6) and 16 address bytes. */
typedef k32s kIpVersion;
/* The version is a plain k32s, so the compiler accepts numbers other than 4 and 6. Assigning the
   structure copies all 16 bytes, whichever version is set. */
typedef struct kIpAddress { kIpVersion version; kByte address[16]; } kIpAddress;

/* X(TYPE, FLAGS): every value type of the platform, in registration order. */
#define kPLATFORM_SCALAR_TYPES(X)                                                                 \
    X(k8u, kTYPE_FLAGS_VALUE | kTYPE_FLAGS_PRIMITIVE)                                             \
    X(k8s, kTYPE_FLAGS_VALUE | kTYPE_FLAGS_PRIMITIVE)                                             \
    X(k16u, kTYPE_FLAGS_VALUE | kTYPE_FLAGS_PRIMITIVE)                                            \
    X(k16s, kTYPE_FLAGS_VALUE | kTYPE_FLAGS_PRIMITIVE)                                            \
    X(k32u, kTYPE_FLAGS_VALUE | kTYPE_FLAGS_PRIMITIVE)                                            \
    X(k32s, kTYPE_FLAGS_VALUE | kTYPE_FLAGS_PRIMITIVE)                                            \
    X(k64u, kTYPE_FLAGS_VALUE | kTYPE_FLAGS_PRIMITIVE)                                            \
    X(k64s, kTYPE_FLAGS_VALUE | kTYPE_FLAGS_PRIMITIVE)                                            \
    X(k32f, kTYPE_FLAGS_VALUE | kTYPE_FLAGS_PRIMITIVE)                                            \
    X(k64f, kTYPE_FLAGS_VALUE | kTYPE_FLAGS_PRIMITIVE)                                            \
    X(kBool, kTYPE_FLAGS_VALUE | kTYPE_FLAGS_PRIMITIVE)                                           \
    X(kSize, kTYPE_FLAGS_VALUE | kTYPE_FLAGS_PRIMITIVE)                                           \
    X(kSSize, kTYPE_FLAGS_VALUE | kTYPE_FLAGS_PRIMITIVE)                                          \
    X(kChar, kTYPE_FLAGS_VALUE | kTYPE_FLAGS_PRIMITIVE)                                           \
    X(kByte, kTYPE_FLAGS_VALUE | kTYPE_FLAGS_PRIMITIVE)                                           \
    X(kPointer, kTYPE_FLAGS_VALUE | kTYPE_FLAGS_PRIMITIVE)                                        \
    X(kStatus, kTYPE_FLAGS_VALUE | kTYPE_FLAGS_PRIMITIVE)                                         \
    X(kVersion, kTYPE_FLAGS_VALUE | kTYPE_FLAGS_PRIMITIVE)                                        \
    X(kDateTime, kTYPE_FLAGS_VALUE | kTYPE_FLAGS_PRIMITIVE)                                       \
    X(kText16, kTYPE_FLAGS_VALUE)                                                                 \
    X(kText32, kTYPE_FLAGS_VALUE)                                                                 \
    X(kText64, kTYPE_FLAGS_VALUE)                                                                 \
    X(kText128, kTYPE_FLAGS_VALUE)                                                                \
    X(kText256, kTYPE_FLAGS_VALUE)

/* X(TYPE, FIELD_TYPE, FIELD...): structures whose fields all have one type. */
#define kPLATFORM_STRUCT_TYPES(X)                                                                 \
    X(kPoint16s, k16s, x, y)                                                                      \
    X(kPoint32s, k32s, x, y)                                                                      \
    X(kPoint32f, k32f, x, y)                                                                      \
    X(kPoint64f, k64f, x, y)                                                                      \
    X(kPoint3d16s, k16s, x, y, z)                                                                 \
    X(kPoint3d32s, k32s, x, y, z)                                                                 \
    X(kPoint3d32f, k32f, x, y, z)                                                                 \
    X(kPoint3d64f, k64f, x, y, z)                                                                 \
    X(kRect32s, k32s, x, y, width, height)                                                        \
    X(kRect64f, k64f, x, y, width, height)                                                        \
    X(kRect3d64f, k64f, x, y, z, width, length, height)                                           \
    X(kPlane3d64f, kPoint3d64f, point, normal)                                                    \
    X(kRgb, k8u, b, g, r, x)

/* The variadic tail swallows the flags or field names, so one macro serves both lists:
   X(kPoint32s, k32s, x, y) becomes the declaration of xxkPoint32s_type. The semicolon is part of
   the macro because the lists put none between entries. */
#define xkDECLARE_VALUE_HANDLE(TYPE, ...) extern kExportData(kType) xx##TYPE##_type;
/* These are declarations only, and each handle needs one definition elsewhere. A handle is a
   variable that stays null until its assembly is registered. */
kPLATFORM_SCALAR_TYPES(xkDECLARE_VALUE_HANDLE)
kPLATFORM_STRUCT_TYPES(xkDECLARE_VALUE_HANDLE)
xkDECLARE_VALUE_HANDLE(kIpAddress)
#undef xkDECLARE_VALUE_HANDLE

kEndHeader()

#endif
