// The platform's own assembly: the object model's classes and the value types, registered when the
// library is loaded, before any other code of the process runs.
#include "Registry.h"
#include "ThreadsNetwork.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

using namespace BasisLib;

// Builds the platform's own assembly in static storage while the library loads, and ends the
// process if that fails. The type handles start as null and are filled in by the registration
// functions, which LoadPlatformAssembly queues in order of dependency: the object classes, then
// the scalars, then the structs made of them, then the data and thread classes. BasisLib_Construct
// hands out this one assembly with a reference added, while PlatformAssembly lends it without one.
kType xxkObject_type = kNULL;
kType xxkType_type = kNULL;
kType xxkAlloc_type = kNULL;
kType xxkAssembly_type = kNULL;
kType xxkValue_type = kNULL;

// The two type lists drive both these definitions and the registrations below, so a type added to
// a list gets its handle and its registration together. The variadic tail swallows the flags or
// fields, which are not needed here.
#define xDEFINE_VALUE_HANDLE(TYPE, ...) kType xx##TYPE##_type = kNULL;
kPLATFORM_SCALAR_TYPES(xDEFINE_VALUE_HANDLE)
kPLATFORM_STRUCT_TYPES(xDEFINE_VALUE_HANDLE)
#undef xDEFINE_VALUE_HANDLE

namespace BasisLib
{
kStatus RegisterAllocTypes(kAssembly assembly);
kStatus RegisterDataTypes(kAssembly assembly, const kChar* name);
} // namespace BasisLib

namespace
{
// Raw bytes instead of an AssemblyImpl variable: an ordinary static object could be constructed
// after LoadPlatformAssembly has filled it, which would wipe the registrations, and would be
// destroyed at exit while handles may still be in use.
alignas(AssemblyImpl) kByte platformStorage[sizeof(AssemblyImpl)];
kAssembly platformAssembly = kNULL;

kStatus RegisterObjectTypes(kAssembly assembly, const kChar*)
{
    // kObject comes first because the other classes name it as their base.
    kCheck(xkAssembly_AddClass(assembly, &xxkObject_type, "kObject", kNULL, kNULL, sizeof(kObjectClass)));
    kCheck(xkAssembly_AddClass(assembly, &xxkType_type, "kType", kNULL, "kObject", sizeof(kTypeClass)));
    kCheck(xkAssembly_AddClass(assembly, &xxkAssembly_type, "kAssembly", kNULL, "kObject", sizeof(AssemblyImpl)));
    kCheck(xkType_AddVMethod(xxkAssembly_type, 0, (kFunction)ReleaseAssemblyContent, "VRelease"));
    return RegisterAllocTypes(assembly);
}

kStatus RegisterScalarTypes(kAssembly assembly, const kChar*)
{
    // The root of the value types has size 0 and no base. It must precede the scalars, which pass
    // its handle as their base.
    kCheck(xkAssembly_AddValue(assembly, &xxkValue_type, "kValue", kNULL, kNULL, 0, kTYPE_FLAGS_VALUE));

#define xREGISTER_SCALAR(TYPE, FLAGS)                                                                          \
    kCheck(xkAssembly_AddValue(assembly, &xx##TYPE##_type, #TYPE, xxkValue_type, "kValue", sizeof(TYPE), FLAGS));
    kPLATFORM_SCALAR_TYPES(xREGISTER_SCALAR)
#undef xREGISTER_SCALAR
    return kOK;
}

// Expands M(STRUCT, FIELD_TYPE, FIELD) for each of up to six fields.
#define xFE1(M, S, T, a) M(S, T, a)
#define xFE2(M, S, T, a, ...) M(S, T, a) xFE1(M, S, T, __VA_ARGS__)
#define xFE3(M, S, T, a, ...) M(S, T, a) xFE2(M, S, T, __VA_ARGS__)
#define xFE4(M, S, T, a, ...) M(S, T, a) xFE3(M, S, T, __VA_ARGS__)
#define xFE5(M, S, T, a, ...) M(S, T, a) xFE4(M, S, T, __VA_ARGS__)
#define xFE6(M, S, T, a, ...) M(S, T, a) xFE5(M, S, T, __VA_ARGS__)
// The fields push the xFE names to the right until the one for their number lands on NAME. With
// two fields a and b the arguments are a, b, xFE6, xFE5, xFE4, xFE3, xFE2, and the seventh is
// xFE2. A struct of seven fields needs an xFE7 and one more placeholder.
#define xFE_PICK(_1, _2, _3, _4, _5, _6, NAME, ...) NAME
#define xFOR_EACH_FIELD(M, S, T, ...)                                                                          \
    xFE_PICK(__VA_ARGS__, xFE6, xFE5, xFE4, xFE3, xFE2, xFE1)(M, S, T, __VA_ARGS__)

kStatus RegisterStructTypes(kAssembly assembly, const kChar*)
{
// The fields of one struct share the type T, and each is added as a single value at its offset.
// The handle of T is read here, so T must be registered earlier.
#define xADD_FIELD(S, T, F)                                                                                     \
    kCheck(xkType_AddField(xx##S##_type, xx##T##_type, #T, sizeof(T), offsetof(S, F), 1, #F));
#define xREGISTER_STRUCT(S, T, ...)                                                                            \
    kCheck(xkAssembly_AddValue(assembly, &xx##S##_type, #S, xxkValue_type, "kValue", sizeof(S),               \
                               kTYPE_FLAGS_VALUE));                                                            \
    xFOR_EACH_FIELD(xADD_FIELD, S, T, __VA_ARGS__)
    kPLATFORM_STRUCT_TYPES(xREGISTER_STRUCT)
#undef xREGISTER_STRUCT
#undef xADD_FIELD
    return kOK;
}

void AddRegistration(AssemblyImpl* impl, const kChar* name, kAssemblyRegisterFx call)
{
    xkAssemblyRegCall entry = {};

    kStrCopy(entry.name, sizeof(entry.name), name);
    entry.call = call;
    impl->regCalls.push_back(entry);
}

// Lower priorities run first and those up to 100 are reserved for the implementation, so 101 puts
// this ahead of ordinary static constructors.
__attribute__((constructor(101))) void LoadPlatformAssembly()
{
    AssemblyImpl* impl = new (platformStorage) AssemblyImpl();

    kObject_Init(impl, kNULL, kNULL); // static storage: no allocator; the type is set once it exists
    kStrCopy(impl->record.name, sizeof(impl->record.name), "kBasis");
    kVersion_Parse(&impl->record.version, "6.3.10.10");
    impl->record.platformVersion = impl->record.version;
    impl->record.selfReference = &platformAssembly;

    AddRegistration(impl, "kObject", RegisterObjectTypes);
    AddRegistration(impl, "kValue", RegisterScalarTypes);
    AddRegistration(impl, "kPoint", RegisterStructTypes);
    AddRegistration(impl, "kData", RegisterDataTypes);
    AddRegistration(impl, "kThreadsNetwork", RegisterThreadsNetworkTypes);

    kStatus status = FinalizeAssembly(impl);
    // Nobody can receive a status at load time, so a failure is printed and the process stops.
    if (!kSuccess(status))
    {
        fprintf(stderr, "Basis: the platform assembly could not be built (%s)\n", kStatus_Name(status));
        abort();
    }
    impl->record.base.type = xxkAssembly_type;
}
} // namespace

namespace BasisLib
{
kAssembly PlatformAssembly()
{
    return platformAssembly;
}
} // namespace BasisLib

kStatus BasisLib_Construct(kAssembly* assembly)
{
    // The reference is taken before the output is written, so a failure leaves the caller's handle
    // untouched.
    kCheck(kObject_Share(platformAssembly));
    *assembly = platformAssembly;
    return kOK;
}
