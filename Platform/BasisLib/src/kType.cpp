// Type records: creation, the registration calls that fill them, and the build step that resolves
// bases and field types by name and lays out the virtual tables.
#include "Registry.h"

#include <algorithm>
#include <cstring>

using namespace BasisLib;

namespace
{
// Keeps the runtime descriptions of classes, interfaces and value types. Registration calls create
// a record in an assembly and append methods, interfaces, fields, enumerators and versions to it,
// with bases and field types allowed as bare names. The build step then resolves those names,
// builds a base of the same assembly first, and derives the base list, interface tables and
// virtual table from it. Records expose raw pointers into growing vectors, which are refreshed
// after changes. Static data is set up and released separately.
constexpr kSize objectSlotCount = sizeof(kObjectVTable) / sizeof(kFunction);
constexpr kSize valueSlotCount = sizeof(kValueVTable) / sizeof(kFunction);

// Default equality for value types compares raw bytes, so padding counts as well. A type that
// needs another notion of equality overrides this slot.
kBool ValueVEquals(kType type, const void* value, const void* other)
{
    return kMemEquals(value, other, TypeOf(type)->record.size);
}

// Mixes every byte in order, so values that ValueVEquals calls equal hash alike. A type overriding
// one of the two has to keep them in agreement.
kSize ValueVHashCode(kType type, const void* value)
{
    const kByte* bytes = (const kByte*)value;
    kSize hash = 2166136261u;

    for (kSize i = 0; i < TypeOf(type)->record.size; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

// Copies without conversion: the source must hold a full value in the same layout.
kStatus ValueVImport(kType type, void* value, const void* source)
{
    return kMemCopy(value, source, TypeOf(type)->record.size);
}

// The order is that of the slots in kObjectVTable, and objectSlotNames runs parallel to it. A new
// slot has to be entered at the same position in both.
const kFunction objectSlots[objectSlotCount] = {
    (kFunction)ObjectVRelease,  (kFunction)ObjectVDisposeItems, (kFunction)ObjectVInitClone,
    (kFunction)ObjectVClone,    (kFunction)ObjectVHasShared,    (kFunction)ObjectVHashCode,
    (kFunction)ObjectVEquals,   (kFunction)ObjectVSize,         (kFunction)ObjectVAllocTraits,
};

const kFunction valueSlots[valueSlotCount] = {
    (kFunction)ValueVEquals,
    (kFunction)ValueVHashCode,
    (kFunction)ValueVImport,
};

const char* const objectSlotNames[objectSlotCount] = {"VRelease", "VDisposeItems", "VInitClone",
                                                      "VClone",   "VHasShared",    "VHashCode",
                                                      "VEquals",  "VSize",         "VAllocTraits"};
const char* const valueSlotNames[valueSlotCount] = {"VEquals", "VHashCode", "VImport"};

bool IsValueType(const TypeImpl* type)
{
    return (type->record.flags & kTYPE_FLAGS_VALUE) != 0;
}

// The record gives out raw pointers into the vectors, and any growth may move their memory. Call
// this after each change to fields, enumerators, versions or the method tables.
void RefreshPointers(TypeImpl* type)
{
    kTypeClass& record = type->record;

    record.fieldInfo = type->fields.data();
    record.fieldCount = record.fieldCapacity = type->fields.size();
    record.enumeratorInfo = type->enumerators.data();
    record.enumeratorCount = record.enumeratorCapacity = type->enumerators.size();
    record.versionInfo = type->versions.data();
    record.versionCount = record.versionCapacity = type->versions.size();
    record.vTable = type->vTable.data();
    record.vMethodInfo = type->methodInfo.data();
    record.vMethodCount = type->vTable.size();
}

kStatus CheckType(kType type)
{
    return (type && TypeOf(type)->record.base.tag == xkOBJECT_TAG_ALIVE) ? kOK : kERROR_PARAMETER;
}

kStatus ResolveBase(kAssembly assembly, TypeImpl* type, TypeImpl** base)
{
    // A handle given at registration wins over the name; with neither, the type has no base and
    // that is no error.
    kType found = type->declaredBase;

    *base = kNULL;
    if (!found && !type->baseName.empty())
        found = FindType(assembly, type->baseName.c_str());

    if (!found)
    {
        if (type->baseName.empty())
            return kOK;

        xkLogf(0x2, "xkAssembly_Finalize", "Base type '%s' of '%s' is not registered", type->baseName.c_str(),
               type->record.name);
        return kERROR_NOT_FOUND;
    }
    // The base must be complete before its tables are copied. This recursion is also how BuildType
    // notices a type that derives from itself. A base from another assembly is taken as it is.
    if (TypeOf(found)->record.assembly == assembly)
        kCheck(BuildType(assembly, found));

    *base = TypeOf(found);
    return kOK;
}

kStatus ResolveFields(kAssembly assembly, TypeImpl* type)
{
    for (kSize i = 0; i < type->fields.size(); ++i)
    {
        kFieldInfo& field = type->fields[i];

        // fieldTypeNames has one entry per field at the same index, so both lists must grow
        // together.
        if (!field.type)
            field.type = FindType(assembly, type->fieldTypeNames[i].c_str());

        if (!field.type)
        {
            xkLogf(0x2, "xkAssembly_Finalize", "Field type '%s' of '%s.%s' is not registered",
                   type->fieldTypeNames[i].c_str(), type->record.name, field.name);
            return kERROR_NOT_FOUND;
        }
    }
    return kOK;
}

kStatus FillBases(TypeImpl* type, TypeImpl* base)
{
    // One entry larger than the limit, so that a base with a full list can be added before the
    // count is tested, without writing past the end.
    kType chain[kTYPE_MAX_BASES + 1] = {};
    kSize count = 0;

    if (base)
    {
        // The nearest base comes first: if C derives from B and B from A, the list of C is B, A.
        // This relies on B already having its own complete list.
        chain[count++] = (kType)base;
        for (kSize i = 0; i < base->record.baseCount; ++i)
            chain[count++] = base->record.bases[i];
    }
    if (count > kTYPE_MAX_BASES)
    {
        xkLogf(0x2, "xkAssembly_Finalize", "Type '%s' derives from more than %d types", type->record.name,
               kTYPE_MAX_BASES);
        return kERROR_UNSUPPORTED;
    }
    // Copies the whole array, so unused entries are null. TypeIs scans all of them without looking
    // at baseCount.
    std::copy(chain, chain + kTYPE_MAX_BASES, type->record.bases);
    type->record.baseCount = count;
    return kOK;
}

void BuildVTable(TypeImpl* type, TypeImpl* base)
{
    const bool isValue = IsValueType(type);
    kSize count = isValue ? valueSlotCount : objectSlotCount;

    if (base && !IsValueType(base))
        count = std::max(count, base->vTable.size());
    // The table must reach the highest overridden slot. A base with 14 slots and an override of
    // slot 15 give 16 slots, and slot 14 keeps the stub.
    for (const MethodOverride& entry : type->overrides)
        count = std::max(count, entry.slot + 1);

    // Slots that nobody fills point to UnimplementedMethod instead of null.
    type->vTable.assign(count, (kFunction)UnimplementedMethod);
    type->methodInfo.assign(count, xkMethodInfo{});

    for (kSize i = 0; i < count; ++i)
    {
        xkMethodInfo& info = type->methodInfo[i];

        // A class copies its base's entries, overrides included, along with the names. Value types
        // do not inherit here: they start from the default value methods even when they have a
        // base.
        if (base && !isValue && i < base->vTable.size())
        {
            type->vTable[i] = base->vTable[i];
            info = base->methodInfo[i];
        }
        else if (isValue && i < valueSlotCount)
        {
            type->vTable[i] = valueSlots[i];
            kStrCopy(info.methodName, sizeof(info.methodName), valueSlotNames[i]);
        }
        else if (!isValue && i < objectSlotCount)
        {
            type->vTable[i] = objectSlots[i];
            kStrCopy(info.methodName, sizeof(info.methodName), objectSlotNames[i]);
        }
    }
    // Applied after the inherited entries so that a type's own methods replace them. If a slot was
    // registered twice, the later one wins. For kThread and VRelease the function name becomes
    // "kThread_VRelease".
    for (const MethodOverride& entry : type->overrides)
    {
        xkMethodInfo& info = type->methodInfo[entry.slot];

        type->vTable[entry.slot] = entry.function;
        kStrCopy(info.methodName, sizeof(info.methodName), entry.name.c_str());
        kStrPrintf(info.functionName, sizeof(info.functionName), "%s_%s", type->record.name, entry.name.c_str());
        info.function = entry.function;
    }
}

kStatus BuildInterfaces(kAssembly assembly, TypeImpl* type, TypeImpl* base)
{
    // Work is done on a copy and stored after all checks, so a failed build leaves the registered
    // interfaces unchanged.
    std::vector<InterfaceEntry> entries;

    if (base)
        entries = base->interfaces;

    for (const InterfaceEntry& own : type->interfaces)
    {
        InterfaceEntry entry = own;

        if (!entry.type)
            entry.type = FindType(assembly, entry.name.c_str());
        if (!entry.type)
            return kERROR_NOT_FOUND;

        for (const MethodOverride& method : entry.overrides)
        {
            // Methods may arrive in any slot order: slot 3 on an empty table makes it four long,
            // with stubs in 0 to 2.
            if (entry.table.size() <= method.slot)
                entry.table.resize(method.slot + 1, (kFunction)UnimplementedMethod);
            entry.table[method.slot] = method.function;
        }
        auto same = std::find_if(entries.begin(), entries.end(),
                                 [&](const InterfaceEntry& e) { return e.type == entry.type; });
        // An interface the base also implements is replaced as a whole. Methods the type does not
        // register itself are not taken over from the base's table.
        if (same != entries.end())
            *same = entry;
        else
            entries.push_back(entry);
    }
    if (entries.size() > kTYPE_MAX_INTERFACES)
        return kERROR_UNSUPPORTED;

    type->interfaces = entries;
    for (kSize i = 0; i < kTYPE_MAX_INTERFACES; ++i)
    {
        xkInterfaceInfo& info = type->record.interfaces[i];

        if (i < type->interfaces.size())
        {
            InterfaceEntry& entry = type->interfaces[i];
            // An interface without methods still gets one stub, because TypeIs counts an entry
            // only if its table pointer is not null.
            if (entry.table.empty())
                entry.table.push_back((kFunction)UnimplementedMethod);
            // Points into the table stored in type->interfaces, not into the local copy, so the
            // pointer remains valid after this method returns.
            info = {entry.type, entry.table.data(), kNULL, entry.table.size()};
        }
        else
        {
            info = {};
        }
    }
    type->record.interfaceCount = type->interfaces.size();
    return kOK;
}
} // namespace

namespace BasisLib
{
kStatus CreateType(kAssembly assembly, kType* handle, const kChar* name, kTypeFlags flags, kType base,
                   const kChar* baseName, kSize size)
{
    AssemblyImpl* owner = AssemblyOf(assembly);

    if (!assembly || !handle || !name || !*name || kStrLength(name) >= sizeof(kText64))
        return kERROR_PARAMETER;

    // Names are unique within one assembly; types of other assemblies are not compared here.
    for (kType existing : owner->types)
    {
        if (kStrEquals(TypeOf(existing)->record.name, name))
            return kERROR_ALREADY_EXISTS;
    }

    TypeImpl* type = new TypeImpl();
    kTypeClass& record = type->record;

    record.base.type = xxkType_type;
    record.base.tag = xkOBJECT_TAG_ALIVE;
    record.base.refCount = 1;
    record.assembly = assembly;
    kStrCopy(record.name, sizeof(record.name), name);
    // Remembers the caller's variable so that DeleteType can clear it.
    record.selfReference = handle;
    record.flags = flags;
    // A class or interface is held by handle: as a container item or a field its size is a pointer's.
    record.size = (flags & (kTYPE_FLAGS_CLASS | kTYPE_FLAGS_INTERFACE)) ? sizeof(kPointer) : size;
    // The size of the instance itself. For kTimer, size is that of a pointer while innerSize is
    // sizeof(kTimerClass).
    record.innerSize = size;
    type->declaredBase = base;
    type->baseName = baseName ? baseName : "";
    RefreshPointers(type);

    owner->types.push_back((kType)type);
    // The push may have moved the list, so the pointer exposed by the assembly is renewed each
    // time.
    owner->record.types = owner->types.data();
    owner->record.typeCount = owner->types.size();
    owner->record.nowRegistering = (kType)type;
    *handle = (kType)type;
    return kOK;
}

kStatus BuildType(kAssembly assembly, kType handle)
{
    TypeImpl* type = TypeOf(handle);
    TypeImpl* base = kNULL;

    // A type can be reached several times, on its own and as the base of others; later calls
    // return at once.
    if (type->built)
        return kOK;
    if (type->building)
    {
        xkLogf(0x2, "xkAssembly_Finalize", "Type '%s' derives from itself", type->record.name);
        return kERROR_PARAMETER;
    }
    // Set while the base is being resolved. Meeting a type in this state again means that its
    // chain of bases leads back to it.
    type->building = true;

    kStatus status = ResolveBase(assembly, type, &base);
    if (kSuccess(status))
        status = ResolveFields(assembly, type);
    if (kSuccess(status))
        status = FillBases(type, base);
    if (kSuccess(status))
        status = BuildInterfaces(assembly, type, base);

    // Cleared on failure too, or a second attempt would be mistaken for a cycle.
    type->building = false;
    kCheck(status);

    // Comes after the steps that can fail, and the pointers are refreshed once the new tables
    // exist. The type is marked built only then.
    BuildVTable(type, base);
    RefreshPointers(type);
    type->built = true;
    return kOK;
}

kStatus InitTypeStatic(kType handle)
{
    TypeImpl* type = TypeOf(handle);
    kTypeClass& record = type->record;

    // A type with neither static data nor an init function is never marked initialized, so its
    // release function is not called either.
    if (record.staticInitialized || (record.staticSize == 0 && !record.staticInit))
        return kOK;

    // Storage is zeroed and published before the init function runs, so that function can already
    // use it.
    type->staticStorage.assign(record.staticSize, 0);
    record.staticData = record.staticSize ? type->staticStorage.data() : kNULL;

    // If this fails the flag stays false: ReleaseTypeStatic skips the release function, and
    // another call starts again with zeroed storage.
    if (record.staticInit)
        kCheck(record.staticInit());

    record.staticInitialized = kTRUE;
    return kOK;
}

void ReleaseTypeStatic(kType handle)
{
    kTypeClass& record = TypeOf(handle)->record;

    // Clearing the flag afterwards makes a second call harmless. The storage itself stays with the
    // type.
    if (record.staticInitialized && record.staticRelease)
        record.staticRelease();

    record.staticInitialized = kFALSE;
}

void DeleteType(kType handle)
{
    TypeImpl* type = TypeOf(handle);

    // The variable is cleared only if it still refers to this type; it may have been given another
    // one since.
    if (type->record.selfReference && *type->record.selfReference == handle)
        *type->record.selfReference = kNULL;

    type->record.base.tag = 0;
    delete type;
}

kBool TypeIs(kType type, kType other)
{
    const kTypeClass& record = TypeOf(type)->record;

    if (type == other)
        return kTRUE;

    // The list is already flattened by FillBases, so one pass covers indirect bases and no
    // recursion is needed.
    for (kType base : record.bases)
    {
        if (base == other)
            return kTRUE;
    }
    for (const xkInterfaceInfo& entry : record.interfaces)
    {
        // Unused entries have no table, and the second test keeps them from matching.
        if (entry.type == other && entry.iTable)
            return kTRUE;
    }
    return kFALSE;
}
} // namespace BasisLib

kStatus xkAssembly_AddClass(kAssembly assembly, kType* type, const kChar* name, kType base, const kChar* baseName,
                            kSize instanceSize)
{
    kCheck(FaultCheck("xkAssembly_AddClass"));
    return CreateType(assembly, type, name, kTYPE_FLAGS_CLASS, base, baseName, instanceSize);
}

kStatus xkAssembly_AddInterface(kAssembly assembly, kType* type, const kChar* name)
{
    return CreateType(assembly, type, name, kTYPE_FLAGS_INTERFACE, kNULL, kNULL, 0);
}

kStatus xkAssembly_AddValue(kAssembly assembly, kType* type, const kChar* name, kType base, const kChar* baseName,
                            kSize size, kTypeFlags flags)
{
    kCheck(FaultCheck("xkAssembly_AddValue"));
    // The value flag is added here whatever the caller passes. It selects the value method table
    // and makes CreateType keep the real size instead of a pointer's.
    return CreateType(assembly, type, name, flags | kTYPE_FLAGS_VALUE, base, baseName, size);
}

kStatus xkCheckBase(const kChar* prefix, const kChar* className, const kChar* declaredBaseName,
                    const kChar* registeredBaseName)
{
    // A missing name counts as a mismatch, even if both are missing.
    if (!declaredBaseName || !registeredBaseName || !kStrEquals(declaredBaseName, registeredBaseName))
    {
        xkLogf(0x1, "xkCheckBase", "%s: class '%s' declares base '%s' but registers '%s'", prefix ? prefix : "",
               className ? className : "", declaredBaseName ? declaredBaseName : "",
               registeredBaseName ? registeredBaseName : "");
        return kERROR_PARAMETER;
    }
    return kOK;
}

kStatus xkType_AddVMethod(kType type, kSize slot, kFunction function, const kChar* name)
{
    kCheck(FaultCheck("xkType_AddVMethod"));
    kCheck(CheckType(type));

    TypeImpl* impl = TypeOf(type);

    // Value types have a fixed set of slots. Other types may name any slot, and their table grows
    // to fit.
    if (!function || (IsValueType(impl) && slot >= valueSlotCount))
        return kERROR_PARAMETER;

    impl->overrides.push_back({slot, function, name ? name : ""});

    // Once the type is built its table is patched directly. Derived types that were built earlier
    // hold copies and keep the old entry.
    if (impl->built)
    {
        if (impl->vTable.size() <= slot)
            impl->vTable.resize(slot + 1, (kFunction)UnimplementedMethod);
        impl->methodInfo.resize(impl->vTable.size());
        impl->vTable[slot] = function;
        RefreshPointers(impl);
    }
    return kOK;
}

kStatus xkType_AddInterface(kType type, kType interfaceType, const kChar* interfaceName)
{
    kCheck(CheckType(type));

    // Either a handle or a name is enough; BuildInterfaces looks the name up if the handle is
    // null.
    if (!interfaceType && (!interfaceName || !*interfaceName))
        return kERROR_PARAMETER;

    TypeOf(type)->interfaces.push_back({interfaceType, interfaceName ? interfaceName : "", {}, {}});
    return kOK;
}

kStatus xkType_AddIMethod(kType type, kType interfaceType, kSize slot, kFunction function, const kChar* name)
{
    kCheck(CheckType(type));

    for (InterfaceEntry& entry : TypeOf(type)->interfaces)
    {
        // The interface must have been added to the type with the same handle. The method is only
        // recorded; BuildInterfaces places it in the table.
        if (entry.type == interfaceType)
        {
            entry.overrides.push_back({slot, function, name ? name : ""});
            return kOK;
        }
    }
    return kERROR_NOT_FOUND;
}

kStatus xkType_AddField(kType type, kType fieldType, const kChar* fieldTypeName, kSize fieldSize, kSize offset,
                        kSize count, const kChar* name)
{
    kCheck(FaultCheck("xkType_AddField"));
    kCheck(CheckType(type));

    TypeImpl* impl = TypeOf(type);
    kFieldInfo field = {};

    // The type name is required even with a handle, but it may be empty in that case.
    if (!name || !fieldTypeName || (!fieldType && !*fieldTypeName))
        return kERROR_PARAMETER;

    (void)fieldSize; // the field's size is its type's size, known once the type is resolved
    kStrCopy(field.name, sizeof(field.name), name);
    field.type = fieldType;
    field.offset = offset;
    field.count = count;
    impl->fields.push_back(field);
    impl->fieldTypeNames.push_back(fieldTypeName);
    RefreshPointers(impl);
    return kOK;
}

kStatus xkType_AddEnumerator(kType type, k32s value, const kChar* name)
{
    kCheck(FaultCheck("xkType_AddEnumerator"));
    kCheck(CheckType(type));

    TypeImpl* impl = TypeOf(type);
    kEnumeratorInfo enumerator = {};

    if (!name)
        return kERROR_PARAMETER;

    enumerator.value = value;
    kStrCopy(enumerator.name, sizeof(enumerator.name), name);
    // The display name starts out equal to the name.
    kStrCopy(enumerator.displayName, sizeof(enumerator.displayName), name);
    impl->enumerators.push_back(enumerator);
    RefreshPointers(impl);
    return kOK;
}

kStatus xkType_AddVersion(kType type, const kChar* format, const kChar* formatVersion, const kChar* guid,
                          kFunction serialize, kFunction deserialize, kBool hasLegacyDeserializer)
{
    kCheck(FaultCheck("xkType_AddVersion"));
    kCheck(CheckType(type));

    TypeImpl* impl = TypeOf(type);
    kTypeVersionInfo version = {};

    if (!format || !formatVersion || !guid)
        return kERROR_PARAMETER;

    // Each text is checked before the entry is appended, so a bad version string or GUID leaves
    // the type unchanged.
    kCheck(kStrCopy(version.format, sizeof(version.format), format));
    kCheck(kVersion_Parse(&version.formatVersion, formatVersion));
    kCheck(kStrCopy(version.guid, sizeof(version.guid), guid));
    version.serialize = serialize;
    version.deserialize = deserialize;
    version.hasLegacyDeserializer = hasLegacyDeserializer;
    impl->versions.push_back(version);
    RefreshPointers(impl);
    return kOK;
}

kStatus xkType_AddStatic(kType type, kSize size, kStaticInitFx init, kStaticReleaseFx release)
{
    kCheck(FaultCheck("xkType_AddStatic"));
    kCheck(CheckType(type));

    kTypeClass& record = TypeOf(type)->record;

    // Only records the request; InitTypeStatic allocates the data and calls init. A second
    // registration replaces the first.
    record.staticSize = size;
    record.staticInit = init;
    record.staticRelease = release;
    return kOK;
}

kStatus xkType_AddFlags(kType type, kTypeFlags flags)
{
    kCheck(CheckType(type));
    // Flags can be added but not removed. The record's size was settled from the flags given to
    // CreateType and does not follow later additions.
    TypeOf(type)->record.flags |= flags;
    return kOK;
}
