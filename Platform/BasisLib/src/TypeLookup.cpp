// Lookups of registered fields and enumerators, and value equality through a value type's table.
#include "Registry.h"

#include <BasisTest/kTypeLookup.h>

using namespace BasisLib;

namespace
{
// The registry's record of a live type, or null for anything else.
const TypeImpl* Registered(kType type)
{
    // TypeOf is a bare reinterpret_cast, so the handle must pass this check before the registry
    // record is read through it.
    return kObject_Is(type, xxkType_type) ? TypeOf(type) : kNULL;
}
} // namespace

// Counts only the list in the type's own record, without following declaredBase; zero also stands
// for a handle that is no type.
kSize BasisTest_FieldCount(kType type)
{
    const TypeImpl* impl = Registered(type);

    return impl ? impl->fields.size() : 0;
}

const kFieldInfo* BasisTest_FieldAt(kType type, kSize index)
{
    const TypeImpl* impl = Registered(type);

    // The result points into the record's vector, so it lasts only while that vector is neither
    // changed nor released. With 3 fields, index 2 is the last and index 3 gives null.
    return (impl && index < impl->fields.size()) ? &impl->fields[index] : kNULL;
}

const kFieldInfo* BasisTest_FindField(kType type, const kChar* name)
{
    const TypeImpl* impl = Registered(type);

    // Testing impl in the condition lets an unregistered type skip the loop and end in the null
    // return.
    for (kSize i = 0; impl && i < impl->fields.size(); ++i)
    {
        const kFieldInfo& field = impl->fields[i];

        if (kStrEquals(field.name, name))
            return &field;
    }
    return kNULL;
}

kSize BasisTest_EnumeratorCount(kType type)
{
    const TypeImpl* impl = Registered(type);

    return impl ? impl->enumerators.size() : 0;
}

const kEnumeratorInfo* BasisTest_EnumeratorAt(kType type, kSize index)
{
    const TypeImpl* impl = Registered(type);

    return (impl && index < impl->enumerators.size()) ? &impl->enumerators[index] : kNULL;
}

const kEnumeratorInfo* BasisTest_FindEnumeratorByName(kType type, const kChar* name)
{
    const TypeImpl* impl = Registered(type);

    for (kSize i = 0; impl && i < impl->enumerators.size(); ++i)
    {
        const kEnumeratorInfo& enumerator = impl->enumerators[i];
        if (kStrEquals(enumerator.name, name))
            return &enumerator;
    }
    return kNULL;
}

const kEnumeratorInfo* BasisTest_FindEnumeratorByValue(kType type, k32s value)
{
    const TypeImpl* impl = Registered(type);

    for (kSize i = 0; impl && i < impl->enumerators.size(); ++i)
    {
        const kEnumeratorInfo& enumerator = impl->enumerators[i];
        // When enumerators share a value, the one stored first is returned.
        if (enumerator.value == value)
            return &enumerator;
    }
    return kNULL;
}

kBool BasisTest_ValueEquals(kType type, const void* value, const void* other)
{
    const TypeImpl* impl = Registered(type);

    // kFALSE therefore means "not comparable" as well as "not equal".
    if (!impl || !(impl->record.flags & kTYPE_FLAGS_VALUE) || impl->vTable.empty())
        return kFALSE;

    // The slots are read through the kValueVTable layout; the type goes along because the values
    // arrive as untyped pointers.
    return ((const kValueVTable*)impl->vTable.data())->VEquals(type, value, other);
}
