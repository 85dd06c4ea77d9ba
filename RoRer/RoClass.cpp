// Registration of an SDK class from its lists of versions and virtual operations.
#include <RoRer/RoClass.h>

// Turns a class's tables into platform registration calls and, when an object is released, gives
// back the handles its record owns. Both functions walk the caller's lists in order, stop at the
// first failure and undo nothing already done.
kStatus xRoClass_Register(kAssembly assembly, kType* type, const kChar* name, kType base, const kChar* baseName,
                          kSize size, const xRoVersion* versions, kSize versionCount, const xRoMethod* methods,
                          kSize methodCount, const xRoStatic* statics)
{
    kCheck(xkAssembly_AddClass(assembly, type, name, base, baseName, size));
    // From here on the steps use *type, which the class registration above fills in, so that call
    // must stay first.
    if (statics)
        kCheck(xkType_AddStatic(*type, statics->size, statics->init, statics->release));

    for (kSize i = 0; i < versionCount; ++i)
    {
        const xRoVersion& version = versions[i];
        kCheck(xkType_AddVersion(*type, version.format, version.formatVersion, version.guid, version.write,
                                 version.read, kTRUE));
    }
    for (kSize i = 0; i < methodCount; ++i)
        kCheck(xkType_AddVMethod(*type, methods[i].slot, methods[i].function, methods[i].name));

    return kOK;
}

kStatus xRoClass_ReleaseOwned(std::initializer_list<xRoOwned> owned)
{
    // Each item carries the address of a record's field, so the call acts on the field itself, not
    // on a copy of the handle.
    for (const xRoOwned& item : owned)
        kCheck(item.dispose ? kDisposeRef(item.handle) : kDestroyRef(item.handle));
    return kOK;
}
