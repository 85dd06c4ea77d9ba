// The profile generation element: glue and accessors over the generation elements' implementation.
#include <RoRer/Config/RoProfileGeneration.h>

#include <RoRer/Config/RoGenerationRows.h>

// Ties the profile generation class to the implementation in RoGeneration: construction, release,
// reading and writing each pass the handle on, together with the record type or the record itself.
// Only the registration is spelled out here, and its release slot leads back to
// RoProfileGeneration_VRelease.
kType xxRoProfileGeneration_type = kNULL;

kStatus xxRoProfileGeneration_Register(kAssembly assembly, const kChar* name)
{
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoProfileGeneration_VRelease, "VRelease"}};

    return xRoClass_Register(assembly, &xxRoProfileGeneration_type, name, xxRoProfileGeneration_Base(),
                             xxRoProfileGeneration_BaseName(), sizeof(RoProfileGenerationClass), kNULL, 0, methods,
                             kCountOf(methods));
}

kStatus RoProfileGeneration_Construct(RoProfileGeneration* profile, kObject sensor, kAlloc allocator)
{
    return xRoClass_Construct(profile, kTypeOf(RoProfileGeneration), allocator, RoProfileGeneration_Init, sensor);
}

kStatus RoProfileGeneration_Init(RoProfileGeneration profile, kType type, kObject sensor, kAlloc alloc)
{
    // The handle is a plain kObject, so the record type has to be named for the shared code.
    return RoGeneration::Init<RoProfileGenerationClass>(profile, type, sensor, alloc, RoProfileGeneration_VRelease);
}

kStatus RoProfileGeneration_VRelease(RoProfileGeneration profile)
{
    return RoGeneration::Release(profile, kCast(RoProfileGeneration, profile));
}

kStatus RoProfileGeneration_Read(RoProfileGeneration profile, kXml xml, kXmlItem item)
{
    return RoGeneration::Read(profile, kCast(RoProfileGeneration, profile), xml, item);
}

kStatus RoProfileGeneration_Write(RoProfileGeneration profile, kXml xml, kXmlItem item)
{
    return RoGeneration::Write(profile, kCast(RoProfileGeneration, profile), xml, item);
}

// The header expands the same list into declarations, so an accessor added to the list gets both
// its declaration and its definition.
RO_PROFILE_GENERATION_ACCESSORS(RO_ACCESSOR_DEFINE)
