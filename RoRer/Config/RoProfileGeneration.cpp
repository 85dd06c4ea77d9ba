// The profile generation element: glue, read and write tables, accessors.
#include <RoRer/Config/RoProfileGeneration.h>

#include <RoRer/Config/RoConfigRows.h>

kType xxRoProfileGeneration_type = kNULL;

namespace
{
typedef RoProfileGenerationClass Record;

constexpr kChar fixedLength[] = "FixedLength";
constexpr kChar variableLength[] = "VariableLength";
constexpr kChar rotational[] = "Rotational";
const kSize optionCapacity = 128;

// The offered inputs, written first on "ExternalInputIndex" (its text and "used" follow).
kStatus WriteInputOptions(kObject object, kXml xml, kXmlItem item)
{
    kArrayList options = ((Record*)object)->fixedLength.externalInputIndexOptions;
    kChar text[optionCapacity] = "";
    kXmlItem element = kNULL;

    kCheck(RoOptionList_Format32s(kArrayList_DataT(options, k32s), kArrayList_Count(options), text, sizeof(text)));
    kCheck(RoRows_Element(xml, item, "FixedLength/ExternalInputIndex", &element));
    return kXml_SetAttrText(xml, element, "options", text);
}

const RoRow readRows[] = {
    RO_ROW(I32s, "Type", Record, type),
    RO_ROW_HOOK(RoRows_RequireChild<fixedLength>),
    RO_ROW(I32s, "FixedLength/StartTrigger", Record, fixedLength.startTrigger),
    RO_ROW_OPTIONAL(I32s, "FixedLength/ExternalInputIndex", Record, fixedLength.externalInputIndex),
    RO_ROW_OPTIONS_BOUNDED(Options32s, "FixedLength/ExternalInputIndex", IfPresent, Record,
                           fixedLength.externalInputIndexOptions, optionCapacity),
    RO_ROW_ATTR(Bool, "FixedLength/ExternalInputIndex", "used", IfPresent, Record, fixedLength.externalInputIndexUsed),
    RO_ROW_OPTIONAL(Range64f, "FixedLength/Length", Record, fixedLength.length),
    RO_ROW_HOOK(RoRows_RequireChild<variableLength>),
    RO_ROW_OPTIONAL(Range64f, "VariableLength/MaxLength", Record, variableLength.maxLength),
    RO_ROW_HOOK(RoRows_RequireChild<rotational>),
    RO_ROW_OPTIONAL(Range64f, "Rotational/Circumference", Record, rotational.circumference),
};

const RoRow writeRows[] = {
    RO_ROW(I32s, "Type", Record, type),
    RO_ROW(I32s, "FixedLength/StartTrigger", Record, fixedLength.startTrigger),
    RO_ROW_HOOK(WriteInputOptions),
    RO_ROW(I32s, "FixedLength/ExternalInputIndex", Record, fixedLength.externalInputIndex),
    RO_ROW_ATTR(Bool, "FixedLength/ExternalInputIndex", "used", Required, Record, fixedLength.externalInputIndexUsed),
    RO_ROW(Range64f, "FixedLength/Length", Record, fixedLength.length),
    RO_ROW(Range64f, "VariableLength/MaxLength", Record, variableLength.maxLength),
    RO_ROW(Range64f, "Rotational/Circumference", Record, rotational.circumference),
};
} // namespace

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
    RoProfileGenerationClass* obj = xRoProfileGeneration_CastRaw(profile);

    kCheck(kObject_Init(profile, type, alloc));
    obj->sensor = sensor;
    RoRemembered_Clear(&obj->remembered);
    obj->type = RO_PROFILE_GENERATION_TYPE_CONTINUOUS;
    obj->fixedLength = RoProfileGenerationFixedLength{};
    obj->variableLength = RoProfileGenerationVariableLength{};
    obj->rotational = RoProfileGenerationRotational{};

    return xRoClass_InitChecked(profile, RoProfileGeneration_VRelease, [&] {
        return kArrayList_Construct(&obj->fixedLength.externalInputIndexOptions, kTypeOf(k32s), 0, alloc);
    });
}

kStatus RoProfileGeneration_VRelease(RoProfileGeneration profile)
{
    RoProfileGenerationClass* obj = kCast(RoProfileGeneration, profile);

    kCheck(xRoClass_ReleaseOwned({RO_DISPOSE(fixedLength.externalInputIndexOptions)}));
    return kObject_VRelease(profile);
}

kStatus RoProfileGeneration_Read(RoProfileGeneration profile, kXml xml, kXmlItem item)
{
    RoProfileGenerationClass* obj = kCast(RoProfileGeneration, profile);

    RoRemembered_Set(&obj->remembered, obj->sensor, xml, item);
    return RoRows_Read(profile, xml, item, readRows);
}

kStatus RoProfileGeneration_Write(RoProfileGeneration profile, kXml xml, kXmlItem item)
{
    RoProfileGenerationClass* obj = kCast(RoProfileGeneration, profile);

    kCheck(RoRows_Write(profile, xml, item, writeRows));
    return RoRemembered_Merge(&obj->remembered, obj->sensor, xml, item);
}

RO_PROFILE_GENERATION_ACCESSORS(RO_ACCESSOR_DEFINE)
