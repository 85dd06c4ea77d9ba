/* Internal access to type records. */
#ifndef BASIS_K_TYPE_X_H
#define BASIS_K_TYPE_X_H

#define xkTYPE_X_PATH "../../../Platform/Basis/Basis/kType.x"

kBeginHeader()

/* Verifies the handle against the kType type; a failure is reported and the handler's result used. */
kInlineFx(kTypeClass*) xkType_CastMin(kType type)
{
    if (!xkCastClass_ObjectIsValid(type, xxkType_type))
        return (kTypeClass*)xBasisLib_CastFailHandler(xkTYPE_X_PATH, __LINE__);

    return (kTypeClass*)type;
}

kEndHeader()

#endif
