// The tool name table: two maps keyed by the whole element name, filled once the assembly is finalised.
#include <RoRer/Tools/ViZovar.h>

namespace
{
constexpr kSize kNameCapacity = sizeof(kText256);

ViZovarStatic* Static()
{
    return (ViZovarStatic*)kType_Static(xxViZovar_type);
}

// The zeroed 256-character key of a name; false (with the assertion hook) for a name over 256 characters.
// A name of exactly 256 characters is cut to 255.
bool Key(const kChar* name, kText256 key)
{
    // Zeroes the whole array first, because the callers pass it uninitialised: two keys built from
    // the same name then agree in all 256 characters, including those after the terminator.
    memset(key, 0, kNameCapacity);
    if (!name || kStrLength(name) > kNameCapacity)
    {
        xkCheckIn(__FILE__, kFALSE);
        return false;
    }
    kStrCopy(key, kNameCapacity, name);
    return true;
}

// The key of the first entry, in insertion order, whose value equals the value given.
template <class T>
kStatus FindKey(kMap map, const T& value, const kChar** name)
{
    // The maps are keyed by name, so finding a name by value means walking the entries one by one.
    // A null map skips the loop and ends in kERROR_NOT_FOUND.
    for (kMapItem item = map ? kMap_First(map) : kNULL; item; item = kMap_Next(map, item))
    {
        // The cast is unchecked: T has to fit the value type the map was constructed with. The
        // name handed back points at the map's own key, so it lasts no longer than that entry.
        if (*(const T*)kMap_Value(map, item) == value)
        {
            *name = (const kChar*)kMap_Key(map, item);
            return kOK;
        }
    }
    return kERROR_NOT_FOUND;
}

// A row's class by its registered name, in the assembly that holds the collection's class.
kType RowClass(const kChar* className)
{
    return kAssembly_FindType(xkType_CastMin(xxViZovar_type)->assembly, className);
}
} // namespace

// Both maps must exist before the fill functions run, since these add through Static(). A failure
// returns at once and leaves what was built in the static fields, where xViZovar_ReleaseStatic
// finds it.
kStatus xViZovar_InitStatic(void)
{
    kCheck(kMap_Construct(&Static()->namekTypeMap, kTypeOf(kText256), kTypeOf(kType), 0, kNULL));
    // Values are stored as k32s but added and read through RoToolType pointers, so the two types
    // must keep the same size.
    kCheck(kMap_Construct(&Static()->nameToolIdMap, kTypeOf(kText256), kTypeOf(k32s), 0, kNULL));
    kCheck(ViZovar_CreateNamekTypeMap());
    return ViZovar_CreateNameToolIdMap();
}

// Destroys the second map even if the first fails; when both fail, the status of the first is
// returned.
kStatus xViZovar_ReleaseStatic(void)
{
    kStatus types = kDestroyRef(&Static()->namekTypeMap);
    kStatus ids = kDestroyRef(&Static()->nameToolIdMap);
    return kSuccess(types) ? ids : types;
}

// An empty map counts as a failure: if not one class of the table is registered, the fill itself
// succeeds but this returns kERROR.
kStatus ViZovar_CreateNamekTypeMap(void)
{
    kCheck(ViZovar_NamekTypeMapInit());
    return ViZovar_NamekTypeMapEntryCount() > 0 ? kOK : kERROR;
}

// The table macro expands to one guarded statement per row. After the first failed add the
// remaining rows are skipped, so the status returned is that of the failure.
kStatus ViZovar_NamekTypeMapInit(void)
{
    kStatus status = kOK;
    // A class the assembly does not register has no row: its elements are held as unknown ones.
#define xVI_ZOVAR_TYPE_ROW(ELEMENT, CLASS, TYPE_ID, ADD_ID)                                                  \
    if (kSuccess(status) && RowClass(#CLASS))                                                             \
        status = ViZovar_NamekTypeMapAdd(ELEMENT, RowClass(#CLASS));
    RO_TOOL_NAME_TABLE(xVI_ZOVAR_TYPE_ROW)
#undef xVI_ZOVAR_TYPE_ROW
    if (!kSuccess(status))
        xkCheckIn(__FILE__, kFALSE);
    return status;
}

kStatus ViZovar_NamekTypeMapAdd(const kChar* name, kType type)
{
    kText256 key;
    if (!Key(name, key))
        return kERROR_PARAMETER;
    return kMap_Add(Static()->namekTypeMap, key, &type);
}

kStatus ViZovar_CreateNameToolIdMap(void)
{
    kStatus status = kOK;
// Unlike the class map, this one takes rows whose class is not registered. Such a name has a tool
// type id here while ViZovar_ParseToolType reports kERROR_NOT_FOUND for it.
#define xVI_ZOVAR_ID_ROW(ELEMENT, CLASS, TYPE_ID, ADD_ID)                                                            \
    if (kSuccess(status))                                                                                 \
        status = ViZovar_NameToolIdMapAdd(ELEMENT, (RoToolType)TYPE_ID);
    RO_TOOL_NAME_TABLE(xVI_ZOVAR_ID_ROW)
#undef xVI_ZOVAR_ID_ROW
    kCheck(status);
    return ViZovar_NameToolIdEntryCount() > 0 ? kOK : kERROR;
}

kStatus ViZovar_NameToolIdMapAdd(const kChar* name, RoToolType toolId)
{
    kText256 key;
    if (!Key(name, key))
        return kERROR_PARAMETER;
    return kMap_Add(Static()->nameToolIdMap, key, &toolId);
}

// Gives 0 while the static data or the map does not exist yet, so it can be asked before the
// initializer has run.
kSize ViZovar_NamekTypeMapEntryCount(void)
{
    return Static() && Static()->namekTypeMap ? kMap_Count(Static()->namekTypeMap) : 0;
}

kSize ViZovar_NameToolIdEntryCount(void)
{
    return Static() && Static()->nameToolIdMap ? kMap_Count(Static()->nameToolIdMap) : 0;
}

kStatus ViZovar_ParseToolType(const kChar* name, kType* type)
{
    return ViZovar_ParseToolTypeHelper(name, type);
}

kStatus ViZovar_ParseToolTypeHelper(const kChar* name, kType* type)
{
    kText256 key;
    if (!Key(name, key))
        return kERROR_PARAMETER;
    if (!kSuccess(kMap_Find(Static()->namekTypeMap, key, type)))
    {
        xkCheckIn(__FILE__, kFALSE);
        return kERROR_NOT_FOUND;
    }
    return kOK;
}

// The same lookup as ViZovar_ParseToolTypeHelper without the assertion hook, for names that may
// well be absent, such as those of custom tool options. It builds the key itself because Key()
// raises the hook on a bad name.
kStatus xViZovar_FindToolType(const kChar* name, kType* type)
{
    kText256 key;
    if (!name || kStrLength(name) > kNameCapacity)
        return kERROR_PARAMETER;
    memset(key, 0, kNameCapacity);
    kStrCopy(key, kNameCapacity, name);
    return kSuccess(kMap_Find(Static()->namekTypeMap, key, type)) ? kOK : kERROR_NOT_FOUND;
}

kStatus ViZovar_FormatToolTypeHelper(kType type, const kChar** name)
{
    return FindKey(Static()->namekTypeMap, type, name);
}

kStatus ViZovar_FormatToolTypeGetName(kType type, const kChar** name)
{
    return ViZovar_FormatToolTypeHelper(type, name);
}

kStatus ViZovar_FormatToolType(kType type, kChar* name, kSize capacity)
{
    const kChar* found = kNULL;
    kStatus status = ViZovar_FormatToolTypeGetName(type, &found);
    if (!kSuccess(status))
    {
        if (capacity > 0)
            name[0] = '\0';
        return status;
    }
    return kStrCopy(name, capacity, found);
}

// The internal case does not look at type, so it succeeds even for a class without a row.
kStatus ViZovar_FormatToolTypeExtToolFormat(kType type, kBool isTbxInternal, kChar* name, kSize capacity)
{
    if (isTbxInternal)
        return kStrCopy(name, capacity, "Tool");
    return ViZovar_FormatToolType(type, name, capacity);
}

const kChar* ViZovar_BuiltInToolDefineToString(RoToolType toolId)
{
    const kChar* name = kNULL;
    if (!kSuccess(FindKey(Static()->nameToolIdMap, toolId, &name)))
    {
        xkCheckIn(__FILE__, kFALSE);
        return "TOOL_UNKNOWN";
    }
    return name;
}

// A bad name comes back as kERROR_PARAMETER cast to RoToolType, so callers must tell it apart from
// real ids. An absent name raises no hook and is reported by the initial RO_TOOL_UNKNOWN.
RoToolType ViZovar_StringToBuiltInDefine(const kChar* name)
{
    kText256 key;
    RoToolType toolId = RO_TOOL_UNKNOWN;
    if (!Key(name, key))
        return (RoToolType)kERROR_PARAMETER;
    kMap_Find(Static()->nameToolIdMap, key, &toolId);
    return toolId;
}

// Works in two steps: the first row whose ADD_ID equals toolType gives the element name, and the
// class map gives that name's class. Rows with ADD_ID -1 are passed over even if toolType is -1. A
// missing row and an unregistered class both end in kERROR_PARAMETER.
kStatus ViZovar_AddToolClass(RoToolType toolType, kType* type)
{
    const kChar* element = kNULL;
#define xVI_ZOVAR_ADD_ROW(ELEMENT, CLASS, TYPE_ID, ADD_ID)                                                   \
    if (!element && ADD_ID != -1 && ADD_ID == toolType)                                                   \
        element = ELEMENT;
    RO_TOOL_NAME_TABLE(xVI_ZOVAR_ADD_ROW)
#undef xVI_ZOVAR_ADD_ROW
    kText256 key;
    if (!element || !Key(element, key) || !kSuccess(kMap_Find(Static()->namekTypeMap, key, type)))
        return kERROR_PARAMETER;
    return kOK;
}
