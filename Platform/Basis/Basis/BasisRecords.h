/*
 * Records of the object model shared by the header layer and the platform library: the object
 * header, type records, allocators and assemblies, with their virtual-table slot orders.
 * Field order is binding: the header layer reads these records field by field.
 */
#ifndef BASIS_RECORDS_H
#define BASIS_RECORDS_H

#include <Basis/BasisDef.h>
#include <Basis/Threads/kAtomic.h>

/* Describes the memory behind the void* handles and declares the calls that fill it. An assembly
   record has room for dependency constructors and type registration functions; a registration
   function receives the assembly, creates its type through xkAssembly_AddClass,
   xkAssembly_AddInterface or xkAssembly_AddValue, then attaches methods, fields, enumerators and
   versions to that type. An object leads back to this data through the type in its header, and the
   type's vTable leads on to the functions. Handles share one C type, so the compiler cannot catch
   a type passed where an allocator is expected. */
kBeginHeader()

typedef kObject kObjectPool;
typedef k32u kAllocTrait;
typedef k32u kTypeFlags;
typedef k32s kMemoryAlignment;
typedef kObject kMap;
typedef kObject kArrayList;
typedef kObject kArray1;

#define xkOBJECT_TAG_ALIVE ((k32u)0x44332211)

/* Type flags. */
#define kTYPE_FLAGS_CLASS ((kTypeFlags)0x01)
#define kTYPE_FLAGS_INTERFACE ((kTypeFlags)0x02)
#define kTYPE_FLAGS_VALUE ((kTypeFlags)0x04)
#define kTYPE_FLAGS_ENUM ((kTypeFlags)0x08)
#define kTYPE_FLAGS_ABSTRACT ((kTypeFlags)0x20)
#define kTYPE_FLAGS_FIELD_COMPATIBLE ((kTypeFlags)0x40) /* pointer-compatible with its first field */
/* Each flag is a single bit, so flags combine with | and are tested with &; 0x10 is not assigned
   here. */
#define kTYPE_FLAGS_PRIMITIVE ((kTypeFlags)0x80)

/* Allocator traits: an allocator can hold objects only when the three low bits are clear. */
#define kALLOC_TRAIT_NON_HEAP ((kAllocTrait)0x01)
#define kALLOC_TRAIT_FOREIGN ((kAllocTrait)0x02)
/* The three low bits together make the mask 0x07: traits of 0 pass the test for holding objects,
   while 0x06 (foreign and serial) fails it. */
#define kALLOC_TRAIT_SERIAL ((kAllocTrait)0x04)

/* Must stay the first member of every record that embeds it, as in kTypeClass, kAllocClass and
   kAssemblyClass: a pointer to such a record is then also a valid pointer to its header. */
typedef struct kObjectClass
{
    kType type;
    kAlloc alloc;
    kObjectPool pool;
    k32u tag;
    /* Atomic, so that threads sharing the object can change the count without losing an update. */
    kAtomic32s refCount;
} kObjectClass;

/* The position of a member is its slot number, counted from 0: VRelease is 0, VEquals is 6,
   VAllocTraits is 8. Tables that extend this one start with it, so a slot inserted here shifts all
   of theirs. */
typedef struct kObjectVTable
{
    kStatus (*VRelease)(kObject object);
    kStatus (*VDisposeItems)(kObject object);
    kStatus (*VInitClone)(kObject object, kObject source, kAlloc allocator);
    kStatus (*VClone)(kObject object, kObject source, kAlloc allocator, kObject context);
    kBool (*VHasShared)(kObject object);
    kSize (*VHashCode)(kObject object);
    kBool (*VEquals)(kObject object, kObject other);
    kSize (*VSize)(kObject object);
    kAllocTrait (*VAllocTraits)(kObject object);
} kObjectVTable;

/* Value operations of value types (structures and enumerations), in slot order. */
typedef struct kValueVTable
{
    /* Values carry no object header, so the type comes as an argument beside the raw address. Slot
       0 is VEquals here but VRelease in kObjectVTable, so the two tables cannot stand in for each
       other. */
    kBool (*VEquals)(kType type, const void* value, const void* other);
    kSize (*VHashCode)(kType type, const void* value);
    kStatus (*VImport)(kType type, void* value, const void* source);
} kValueVTable;

typedef struct kFieldInfo
{
    /* Held inline, so a name has at most 63 characters plus the terminator. */
    kText64 name;
    kType type;
    kSize offset;
    kSize count;
} kFieldInfo;

typedef struct kEnumeratorInfo
{
    k32s value;
    kText64 name;
    kText64 displayName;
} kEnumeratorInfo;

typedef struct xkMethodInfo
{
    kText64 methodName;
    kText64 functionName;
    /* Stored under a generic signature; it must be cast back to its real one before it is called. */
    kFunction function;
} xkMethodInfo;

typedef struct xkInterfaceInfo
{
    kType type;
    kFunction* iTable;
    xkMethodInfo* iMethodInfo;
    kSize iMethodCount;
} xkInterfaceInfo;

typedef struct kTypeVersionInfo
{
    kText16 format;
    kVersion formatVersion;
    kText64 guid;
    kFunction serialize;
    kFunction deserialize;
    kBool hasLegacyDeserializer;
} kTypeVersionInfo;

/* A plain pointer to a record without an object header, so it must not be passed where a kObject
   is expected. */
typedef kTypeVersionInfo* kTypeVersion;

typedef kStatus (*kStaticInitFx)(void);
typedef kStatus (*kStaticReleaseFx)(void);

/* These limits size arrays inside kTypeClass. Changing one moves the fields after its array, so
   all code that reads the record has to be compiled again. */
#define kTYPE_MAX_BASES 4
#define kTYPE_MAX_INTERFACES 4

typedef struct kTypeClass
{
    kObjectClass base;
    kAssembly assembly;
    kText64 name;
    /* Address of a handle variable, not a handle: one more dereference is needed to reach the
       type. */
    kType* selfReference;
    kTypeFlags flags;
    kSize size;
    kSize innerSize;
    kType bases[kTYPE_MAX_BASES];
    /* Only the first baseCount entries of bases count; it must not exceed kTYPE_MAX_BASES. */
    kSize baseCount;
    kFunction frameworkConstructor;
    /* An untyped array indexed by slot; reading it as kObjectVTable or kAllocVTable works only
       while their members keep slot order. */
    kFunction* vTable;
    xkMethodInfo* vMethodInfo;
    kSize vMethodCount;
    xkMethodInfo* cMethodInfo;
    kSize cMethodCount;
    /* Count is the entries in use and capacity the room for them, so count never may pass
       capacity; the other count and capacity pairs follow the same rule. */
    kSize cMethodCapacity;
    kFieldInfo* fieldInfo;
    kSize fieldCount;
    kSize fieldCapacity;
    kEnumeratorInfo* enumeratorInfo;
    kSize enumeratorCount;
    kSize enumeratorCapacity;
    kPointer staticData;
    kSize staticSize;
    kStaticInitFx staticInit;
    kStaticReleaseFx staticRelease;
    kBool staticInitialized;
    k32u staticPriority;
    xkInterfaceInfo interfaces[kTYPE_MAX_INTERFACES];
    kSize interfaceCount;
    kTypeVersionInfo* versionInfo;
    kSize versionCount;
    kSize versionCapacity;
} kTypeClass;

typedef struct kAllocClass
{
    kObjectClass base;
    kAllocTrait traits;
} kAllocClass;

typedef struct kAllocVTable
{
    /* Takes slots 0 to 8, which puts VGet at 9, VFree at 10 and VCopy at 11. */
    kObjectVTable base;
    /* The return value is the status, so the block comes back through mem, which takes the address
       of the caller's pointer. Being void*, it also accepts the pointer itself without a compiler
       warning; VFree is the one that takes the block. */
    kStatus (*VGet)(kAlloc alloc, kSize size, void* mem, kMemoryAlignment alignment);
    kStatus (*VFree)(kAlloc alloc, void* mem);
    /* Names an allocator for each side, since source and destination may belong to different ones. */
    kStatus (*VCopy)(kAlloc alloc, kAlloc destAlloc, void* dest, kAlloc srcAlloc, const void* src, kSize size,
                     kObject context);
} kAllocVTable;

typedef struct kAllocStatic
{
    kAlloc systemAlloc;
    kAlloc appAlloc;
    kAssembly assembly;
} kAllocStatic;

/* Registration function of one type, called by the assembly while it is built. */
typedef kStatus (*kAssemblyRegisterFx)(kAssembly assembly, const kChar* name);
/* Library constructor handed over as an assembly dependency. */
typedef kStatus (*kAssemblyConstructFx)(kAssembly* assembly);

typedef struct xkAssemblyRegCall
{
    kText64 name;
    kAssemblyRegisterFx call;
    k32u priority;
} xkAssemblyRegCall;

typedef struct kAssemblyClass
{
    kObjectClass base;
    kText64 name;
    kVersion version;
    kVersion platformVersion;
    kAssembly* selfReference;
    kBool isRegistered;
    kAssemblyConstructFx* dependCalls;
    kSize dependCallCount;
    kSize dependCallCapacity;
    xkAssemblyRegCall* regCalls;
    kSize regCallCount;
    kSize regCallCapacity;
    kBool reordered;
    kType nowRegistering;
    kAssembly* dependencies;
    kSize dependencyCount;
    kType* types;
    kSize typeCount;
    kMap typeMap;
} kAssemblyClass;

/* Type handles of the object model (null until the platform's assembly is registered). */
extern kExportData(kType) xxkObject_type;
extern kExportData(kType) xxkType_type;
extern kExportData(kType) xxkAlloc_type;
extern kExportData(kType) xxkAssembly_type;
extern kExportData(kType) xxkValue_type;

/* Container types, registered by name so that value structures can hold container handles. */
extern kExportData(kType) xxkArrayList_type;
extern kExportData(kType) xxkArray1_type;

/* Platform object model. */
kExportFx(kStatus) xkObject_DestroyImpl(kObject object, kBool dispose);
kExportFx(kStatus) xkObject_CloneImpl(kObject* result, kObject source, kAlloc objectAlloc, kAlloc valueAlloc,
                                      kObject context);
kExportFx(kBool) xkCastClass_ObjectIs(kObject object, kType type);
kExportFx(kBool) xkCastClass_ObjectIsValid(kObject object, kType type);

/* Type registry. */
kExportFx(kStatus) xkAssembly_ConstructInternal(kAssembly* assembly, kAssembly* staticReference, const kChar* name,
                                                kVersion version, kVersion platformVersion);
kExportFx(kStatus) xkAssembly_AddDependency(kAssembly assembly, kAssemblyConstructFx construct);
kExportFx(kStatus) xkAssembly_AddType(kAssembly assembly, kAssemblyRegisterFx registerFx, const kChar* name);
kExportFx(kStatus) xkAssembly_Finalize(kAssembly assembly);
kExportFx(kStatus) xkAssembly_VRelease(kAssembly assembly);
kExportFx(kStatus) xkAssembly_AddClass(kAssembly assembly, kType* type, const kChar* name, kType base,
                                       const kChar* baseName, kSize instanceSize);
kExportFx(kStatus) xkAssembly_AddInterface(kAssembly assembly, kType* type, const kChar* name);
kExportFx(kStatus) xkAssembly_AddValue(kAssembly assembly, kType* type, const kChar* name, kType base,
                                       const kChar* baseName, kSize size, kTypeFlags flags);
kExportFx(kStatus) xkCheckBase(const kChar* prefix, const kChar* className, const kChar* declaredBaseName,
                               const kChar* registeredBaseName);
kExportFx(kStatus) xkType_AddVMethod(kType type, kSize slot, kFunction function, const kChar* name);
kExportFx(kStatus) xkType_AddInterface(kType type, kType interfaceType, const kChar* interfaceName);
kExportFx(kStatus) xkType_AddIMethod(kType type, kType interfaceType, kSize slot, kFunction function,
                                     const kChar* name);
/* The size is passed in here, but kFieldInfo keeps only type, offset and count. */
kExportFx(kStatus) xkType_AddField(kType type, kType fieldType, const kChar* fieldTypeName, kSize fieldSize,
                                   kSize offset, kSize count, const kChar* name);
kExportFx(kStatus) xkType_AddEnumerator(kType type, k32s value, const kChar* name);
kExportFx(kStatus) xkType_AddVersion(kType type, const kChar* format, const kChar* formatVersion,
                                     const kChar* guid, kFunction serialize, kFunction deserialize,
                                     kBool hasLegacyDeserializer);
kExportFx(kStatus) xkType_AddStatic(kType type, kSize size, kStaticInitFx init, kStaticReleaseFx release);
kExportFx(kStatus) xkType_AddFlags(kType type, kTypeFlags flags);

kEndHeader()

#endif
