/* Internal record of the growable text and its verifying cast. */
#ifndef BASIS_K_STRING_X_H
#define BASIS_K_STRING_X_H

#define xkSTRING_X_PATH "../../../Platform/Basis/Basis/Data/kString.x"

kBeginHeader()

typedef kObject kString;

/* chars always holds a terminated text: nullStr while nothing is allocated. */
typedef struct kStringClass
{
    kObjectClass base;
    kSize allocSize;
    kChar* chars;
    kSize length;
    kSize capacity;
    kChar nullStr;
} kStringClass;

extern kExportData(kType) xxkString_type;

kDeclareCastFx(kString, kStringClass, xkSTRING_X_PATH)

kEndHeader()

#endif
