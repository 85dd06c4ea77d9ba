// One tool option: its name, custom flag and the three option record lists.
#include <RoRer/Tools/RoToolOption.h>

// Builds, releases and reads the record of one tool option. Registration puts the release method
// into the class's slot table, and construction runs Init, which leaves an empty name, a false
// custom flag and three empty lists. The getters read that record directly, and the three indexed
// ones share one bounds check. The name and the records are handed out as pointers into the
// option's own memory, so a caller must not keep them past the option's life or a change of its
// lists.
kType xxRoToolOption_type = kNULL;

namespace
{
template <class T>
const T* RecordAt(kArrayList list, kSize index)
{
    xkCheckIn(__FILE__, index < kArrayList_Count(list));
    // The range is tested again because the check above only reports: with 3 records, index 3
    // gives null here instead of reaching kArrayList_At.
    return index < kArrayList_Count(list) ? (const T*)kArrayList_At(list, index) : kNULL;
}
} // namespace

kStatus xxRoToolOption_Register(kAssembly assembly, const kChar*)
{
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoToolOption_VRelease, "VRelease"}};
    return xRoClass_Register(assembly, &xxRoToolOption_type, "RoToolOption", xxRoToolOption_Base(),
                             xxRoToolOption_BaseName(), sizeof(RoToolOptionClass), kNULL, 0, methods,
                             kCountOf(methods));
}

kStatus RoToolOption_Construct(RoToolOption* option, kAlloc allocator)
{
    return xRoClass_Construct(option, kTypeOf(RoToolOption), allocator, RoToolOption_Init);
}

kStatus RoToolOption_Init(RoToolOption option, kType type, kAlloc allocator)
{
    RoToolOptionClass* obj = xRoToolOption_CastRaw(option);

    kCheck(kObject_Init(option, type, allocator));
    obj->name[0] = '\0';
    obj->isExtensibleTool = kFALSE;
    // Null before the first construct, because a failure part way through the block below runs
    // RoToolOption_VRelease, which goes over all three handles.
    obj->measurementOptions = kNULL;
    obj->featureOptions = kNULL;
    obj->toolDataOutputOptions = kNULL;
    return xRoClass_InitChecked(option, RoToolOption_VRelease, [&] {
        kCheck(kArrayList_Construct(&obj->measurementOptions, kTypeOf(RoMeasurementOption), 0, allocator));
        kCheck(kArrayList_Construct(&obj->featureOptions, kTypeOf(RoFeatureOption), 0, allocator));
        return kArrayList_Construct(&obj->toolDataOutputOptions, kTypeOf(RoToolDataOutputOption), 0, allocator);
    });
}

kStatus RoToolOption_VRelease(RoToolOption option)
{
    RoToolOptionClass* obj = xRoToolOption_CastRaw(option);

    // The lists go before the base release, which ends the object whose record still holds their
    // handles.
    kCheck(xRoClass_ReleaseOwned(
        {RO_DISPOSE(measurementOptions), RO_DISPOSE(featureOptions), RO_DISPOSE(toolDataOutputOptions)}));
    return kObject_VRelease(option);
}

const kChar* RoToolOption_Name(RoToolOption option)
{
    return kCast(RoToolOption, option)->name;
}

kBool RoToolOption_IsCustom(RoToolOption option)
{
    return kCast(RoToolOption, option)->isExtensibleTool;
}

kSize RoToolOption_MeasurementOptionCount(RoToolOption option)
{
    return kArrayList_Count(kCast(RoToolOption, option)->measurementOptions);
}

const RoMeasurementOption* RoToolOption_MeasurementOptionAt(RoToolOption option, kSize index)
{
    return RecordAt<RoMeasurementOption>(kCast(RoToolOption, option)->measurementOptions, index);
}

kSize RoToolOption_FeatureOptionCount(RoToolOption option)
{
    return kArrayList_Count(kCast(RoToolOption, option)->featureOptions);
}

const RoFeatureOption* RoToolOption_FeatureOptionAt(RoToolOption option, kSize index)
{
    return RecordAt<RoFeatureOption>(kCast(RoToolOption, option)->featureOptions, index);
}

kSize RoToolOption_ToolDataOutputOptionCount(RoToolOption option)
{
    return kArrayList_Count(kCast(RoToolOption, option)->toolDataOutputOptions);
}

const RoToolDataOutputOption* RoToolOption_ToolDataOutputOptionAt(RoToolOption option, kSize index)
{
    return RecordAt<RoToolDataOutputOption>(kCast(RoToolOption, option)->toolDataOutputOptions, index);
}
