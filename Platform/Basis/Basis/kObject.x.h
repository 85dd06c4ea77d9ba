/* Internal access to the object header, and the verifying cast family. */
#ifndef BASIS_K_OBJECT_X_H
#define BASIS_K_OBJECT_X_H

#define xkOBJECT_X_PATH "../../../Platform/Basis/Basis/kObject.x"

kBeginHeader()

kInlineFx(kObjectClass*) xkObject_CastRaw(kObject object)
{
    return (kObjectClass*)object;
}

kInlineFx(kBool) xkObject_RawVerifyTag(kObject object)
{
    return (xkObject_CastRaw(object)->tag == xkOBJECT_TAG_ALIVE) ? kTRUE : kFALSE;
}

/* 1 when a live object's own type is the type or names it among its bases: the common case of the
   verifying cast, settled inline. A 0 proves nothing; the registry decides then (interfaces, dead or
   foreign objects). The type is not null. The own type is compared before it is tested for null, as
   a match already proves it is not: the exact-type case costs three compares. */
kInlineFx(kBool) xkCastClass_ObjectIsQuick(kObject object, kType type)
{
    kObjectClass* obj = xkObject_CastRaw(object);
    kTypeClass* own;

    if (xkUnlikely(object == kNULL || obj->tag != xkOBJECT_TAG_ALIVE))
        return kFALSE;
    if (xkLikely(obj->type == type))
        return kTRUE;
    own = (kTypeClass*)obj->type;
    if (own == kNULL)
        return kFALSE;
    return (own->bases[0] == type || own->bases[1] == type || own->bases[2] == type || own->bases[3] == type)
               ? kTRUE
               : kFALSE;
}

/*
 * Verifying cast: the object as a pointer to its class record when it has the type, else the result of
 * the cast-failure handler called with the caller's file and line. When the type handle is still null
 * (its assembly is not registered), the handler is called with the cast header's path first and its
 * result used as the type. A registered type and a live object of it (or of a type extending it) take
 * the first return; everything else asks the registry.
 */
#define kDeclareCastFx(TYPE, RECORD, HEADER_PATH)                                                 \
    kInlineFx(RECORD*) xx##TYPE##_Cast(kObject object, const kChar* file, k32s line)              \
    {                                                                                             \
        kType type = xx##TYPE##_type;                                                             \
                                                                                                  \
        if (xkLikely(type != kNULL) && xkCastClass_ObjectIsQuick(object, type))                   \
            return (RECORD*)object;                                                               \
        if (type == kNULL)                                                                        \
            type = (kType)xBasisLib_CastFailHandler(HEADER_PATH, __LINE__);                       \
        if (xkCastClass_ObjectIs(object, type))                                                   \
            return (RECORD*)object;                                                               \
                                                                                                  \
        return (RECORD*)xBasisLib_CastFailHandler(file, line);                                    \
    }

/* Casts with the caller's own file and line. */
#define kCast(TYPE, OBJECT) xx##TYPE##_Cast((OBJECT), __FILE__, __LINE__)
/* Casts with the given path of the calling header and the line of the cast: the accessors of this layer
   name their own header, as their checks do. */
#define xkCastIn(PATH, TYPE, OBJECT) xx##TYPE##_Cast((OBJECT), PATH, __LINE__)
/* Declares `obj`, the object as its class record, through the verifying cast. */
#define kObj(TYPE, OBJECT) TYPE##Class* obj = kCast(TYPE, OBJECT)
#define kTypeOf(TYPE) (xx##TYPE##_type)

kDeclareCastFx(kObject, kObjectClass, xkOBJECT_X_PATH)

/* 1 only for a live object of the type (or a type it extends or implements); never reports. */
kInlineFx(kBool) kObject_Is(kObject object, kType type)
{
    kObjectClass* obj = xkObject_CastRaw(object);

    return (object != kNULL && type != kNULL && obj->type != kNULL && xkObject_RawVerifyTag(object) &&
            kType_Is(obj->type, type))
               ? kTRUE
               : kFALSE;
}

kInlineFx(kObjectVTable*) xkObject_VTable(kObject object)
{
    xkCheckIn(xkOBJECT_X_PATH, kObject_Is(object, xxkObject_type));
    return (kObjectVTable*)kType_VTable(xkObject_CastRaw(object)->type);
}

kEndHeader()

#endif
