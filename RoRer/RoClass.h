/*
 * What every SDK class declares and how it registers.
 *
 * RO_DECLARE_CLASS(CLASS, BASE), after the record CLASSClass (which begins with BASE's record):
 *   xxCLASS_type                        the type handle, null until an assembly has registered the class;
 *   xxCLASS_Register(assembly, name)    the class's registration function;
 *   xxCLASS_Base(), xxCLASS_BaseName()  the base type and its name ("kObject", "RoDataMsg" ...);
 *   xxCLASS_Cast(object, file, line)    the verifying cast, used as kCast(CLASS, object): the record when
 *                                       the object is a live object of the class or of a class derived
 *                                       from it, else the cast-failure handler's result (called with the
 *                                       header's path when the class is not registered, then with the
 *                                       caller's file and line);
 *   xCLASS_CastRaw(object)              the object as CLASSClass*, without a check.
 */
#ifndef RO_RER_RO_CLASS_H
#define RO_RER_RO_CLASS_H

#include <Basis/Basis.h>

kBeginHeader()

#define RO_DECLARE_CLASS(CLASS, BASE)                                                                            \
    extern kType xx##CLASS##_type;                                                                               \
    kStatus xx##CLASS##_Register(kAssembly assembly, const kChar* name);                                         \
    kInlineFx(kType) xx##CLASS##_Base(void)                                                                      \
    {                                                                                                            \
        return xx##BASE##_type;                                                                                  \
    }                                                                                                            \
    kInlineFx(const kChar*) xx##CLASS##_BaseName(void)                                                           \
    {                                                                                                            \
        return #BASE;                                                                                            \
    }                                                                                                            \
    kInlineFx(CLASS##Class*) x##CLASS##_CastRaw(kObject object)                                                  \
    {                                                                                                            \
        return (CLASS##Class*)object;                                                                            \
    }                                                                                                            \
    kDeclareCastFx(CLASS, CLASS##Class, __FILE__)

/* Slots of the object's virtual operations that SDK classes bind. */
#define RO_SLOT_RELEASE ((kSize)0)
#define RO_SLOT_INIT_CLONE ((kSize)2)
#define RO_SLOT_SIZE ((kSize)7)

/* The object operations that a class with its own clone, release and size binds: an initialiser list
   of xRoMethod entries naming CLASS_VInitClone, CLASS_VRelease and CLASS_VSize. */
#define RO_OBJECT_METHODS(CLASS)                                                                                 \
    {RO_SLOT_INIT_CLONE, (kFunction)CLASS##_VInitClone, "VInitClone"},                                           \
        {RO_SLOT_RELEASE, (kFunction)CLASS##_VRelease, "VRelease"}, {RO_SLOT_SIZE, (kFunction)CLASS##_VSize, "VSize"}

/* One virtual operation of a class: its slot, its function and its name ("VRelease"). */
typedef struct xRoMethod
{
    kSize slot;
    kFunction function;
    const kChar* name;
} xRoMethod;

/* One serialization version: format, format version text, guid, write and read functions. */
typedef struct xRoVersion
{
    const kChar* format;
    const kChar* formatVersion;
    const kChar* guid;
    kFunction write;
    kFunction read;
} xRoVersion;

/* The static record of a class: its size and the functions that set it up and release it. */
typedef struct xRoStatic
{
    kSize size;
    kStaticInitFx init;
    kStaticReleaseFx release;
} xRoStatic;

/*
 * Registers a class: the class (name, base, size of its record), its static record when one is given,
 * then its serialization versions in order (each with the legacy-reader flag 1), then its virtual
 * operations in order. Every step is checked; the first failure is returned.
 */
kStatus xRoClass_Register(kAssembly assembly, kType* type, const kChar* name, kType base, const kChar* baseName,
                          kSize size, const xRoVersion* versions, kSize versionCount, const xRoMethod* methods,
                          kSize methodCount, const xRoStatic* statics = kNULL);

kEndHeader()

#ifdef __cplusplus
#include <initializer_list>

/*
 * Lifecycle helpers of the SDK's object classes.
 *
 * xRoClass_Construct(&object, type, allocator, init, args...): allocates an instance of the type from the
 * allocator (null: the application allocator), then calls init(object, type, args..., allocator); when the
 * allocation or init fails the memory is freed, the handle is null and the failure is returned.
 *
 * xRoClass_InitChecked(object, release, build): runs build() (the class's owned children and lists in
 * their fixed order, as one checked sequence); when it fails, release(object) takes the half-built object
 * apart and build's failure is returned.
 *
 * xRoClass_ReleaseOwned({RO_DESTROY(field), RO_DISPOSE(field) ...}): destroys or disposes each owned
 * handle in order and nulls it; the first failure is returned at once and what follows is left.
 */
template <class InitFx, class... Args>
kStatus xRoClass_Construct(kObject* object, kType type, kAlloc allocator, InitFx init, Args... args)
{
    kAlloc alloc = kAlloc_Fallback(allocator);

    *object = kNULL;
    kCheck(kAlloc_GetObject(alloc, type, object));

    kStatus status = init(*object, type, args..., alloc);
    if (!kSuccess(status))
    {
        kAlloc_Free(alloc, *object);
        *object = kNULL;
    }
    return status;
}

template <class BuildFx>
kStatus xRoClass_InitChecked(kObject object, kStatus (*release)(kObject), BuildFx build)
{
    kStatus status = build();
    if (!kSuccess(status))
        release(object);
    return status;
}

/* One owned handle of a class record and how its release gives it back. */
struct xRoOwned
{
    kObject* handle;
    kBool dispose;
};
#define RO_DESTROY(FIELD) xRoOwned{(kObject*)&obj->FIELD, kFALSE}
#define RO_DISPOSE(FIELD) xRoOwned{(kObject*)&obj->FIELD, kTRUE}

kStatus xRoClass_ReleaseOwned(std::initializer_list<xRoOwned> owned);
#endif

#endif
