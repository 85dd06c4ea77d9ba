// The ten parameter classes of the kit tools: what each holds besides the base, and how it reads and writes
// the value of its element.
#include <RoRer/Tools/RoExtParamClasses.h>

#include <limits>

namespace
{
// Builds the parameter classes from a few kinds of value. A kind supplies Init, Release, Read and
// Write for the fields a class adds, ParamKind picks the kind for each record, and one macro wraps
// them in the functions that fill the class's slots. The wrappers run the base's part before the
// kind's, except on release, where the kind goes first. Reading a number also fills its options
// and limits, which RoExtParamCheck::Value later tests a proposed number against. The overloads
// that open the file let the number template reach the k32s or k64f call by the type of the value
// alone.
kStatus ReadItem(kXml xml, kXmlItem item, k32s* value)
{
    return kXml_Item32s(xml, item, value);
}

kStatus ReadItem(kXml xml, kXmlItem item, k64f* value)
{
    return kXml_Item64f(xml, item, value);
}

kStatus ReadAttr(kXml xml, kXmlItem item, const kChar* name, k32s* value)
{
    return kXml_Attr32s(xml, item, name, value);
}

kStatus ReadAttr(kXml xml, kXmlItem item, const kChar* name, k64f* value)
{
    return kXml_Attr64f(xml, item, name, value);
}

kStatus WriteItem(kXml xml, kXmlItem item, k32s value)
{
    return kXml_SetItem32s(xml, item, value);
}

kStatus WriteItem(kXml xml, kXmlItem item, k64f value)
{
    return kXml_SetItem64f(xml, item, value);
}

// Both list parsers used for numbers have this signature; the template takes one as an argument,
// so the call is fixed at compile time.
typedef kStatus (*ParseListFx)(kXml xml, kXmlItem item, kArrayList list);

// A number with limits and options: the integer, float and feature parameters. Value is the record's value
// field, OptionType the handle of its option record.
template <class Record, class T, T Record::*Value, kType* OptionType, ParseListFx ParseList>
struct NumberKind
{
    static kStatus Init(Record* obj, RoSensor, kAlloc alloc)
    {
        // Value is a pointer to member, so this line sets value in an integer or float record and
        // featureId in a feature record.
        obj->*Value = 0;
        // Null first, since a failed construction of the list leads to Release, which goes through
        // this field.
        obj->options = kNULL;
        // It has to be lowest() and not min(): for k64f, min() is the smallest positive normal
        // number, which would shut out zero and every negative value. For k32s the two are the
        // same.
        obj->valMin = std::numeric_limits<T>::lowest();
        obj->valMax = std::numeric_limits<T>::max();
        obj->valLimitsUsed = kFALSE;
        // OptionType is the address of the handle and is followed only here, at run time. The
        // handle itself is null until the option record is registered, so the record must be
        // registered before a parameter is constructed.
        return kArrayList_Construct(&obj->options, *OptionType, 0, alloc);
    }

    static kStatus Release(Record* obj) { return xRoClass_ReleaseOwned({RO_DISPOSE(options)}); }

    static kStatus Read(Record* obj, kXml xml, kXmlItem item)
    {
        // The value goes through a local, so text that is not a number leaves the old value in
        // place.
        T value = 0;
        kCheck(ReadItem(xml, item, &value));
        obj->*Value = value;
        // Without the attribute the list keeps the records it had; with it, the parser empties the
        // list before filling it.
        if (kXml_AttrExists(xml, item, "options"))
            kCheck(ParseList(xml, item, obj->options));
        // Both calls share one flag, so a single bound is enough to put the limits in use. After
        // Init, an integer element with only min="5" gives valMin 5 and leaves valMax at
        // 2147483647: 4 is then refused and 5 is accepted.
        kCheck(ReadLimit(xml, item, "min", &obj->valMin, &obj->valLimitsUsed));
        return ReadLimit(xml, item, "max", &obj->valMax, &obj->valLimitsUsed);
    }

    static kStatus Write(Record* obj, kXml xml, kXmlItem item) { return WriteItem(xml, item, obj->*Value); }

    // A limit that is present is read and puts the limits in use; an absent one changes nothing.
    static kStatus ReadLimit(kXml xml, kXmlItem item, const kChar* name, T* limit, kBool* used)
    {
        if (!kXml_AttrExists(xml, item, name))
            return kOK;
        T value = 0;
        // The bound and the flag change only after the parse succeeds, so a malformed bound cannot
        // switch the limits on.
        kCheck(ReadAttr(xml, item, name, &value));
        *limit = value;
        *used = kTRUE;
        return kOK;
    }
};

struct BoolKind
{
    static kStatus Init(RoExtParamBoolClass* obj, RoSensor, kAlloc)
    {
        obj->value = kFALSE;
        return kOK;
    }
    // Nothing is owned, but the function must exist, because the wrapper macro calls Release on
    // the kind of every class.
    static kStatus Release(RoExtParamBoolClass*) { return kOK; }
    static kStatus Read(RoExtParamBoolClass* obj, kXml xml, kXmlItem item)
    {
        kBool value = kFALSE;
        kCheck(kXml_ItemBool(xml, item, &value));
        obj->value = value;
        return kOK;
    }
    static kStatus Write(RoExtParamBoolClass* obj, kXml xml, kXmlItem item)
    {
        return kXml_SetItemBool(xml, item, obj->value);
    }
};

struct StringKind
{
    static kStatus Init(RoExtParamStringClass* obj, RoSensor, kAlloc alloc)
    {
        // Null first, for the failed construction, as with the options of a number.
        obj->value = kNULL;
        return kString_Construct(&obj->value, "", alloc);
    }
    static kStatus Release(RoExtParamStringClass* obj) { return xRoClass_ReleaseOwned({RO_DESTROY(value)}); }
    static kStatus Read(RoExtParamStringClass* obj, kXml xml, kXmlItem item)
    {
        // The string made by Init is passed by its handle and filled, so the handle in the record
        // stays the same over repeated reads.
        return kXml_ItemString(xml, item, obj->value);
    }
    static kStatus Write(RoExtParamStringClass* obj, kXml xml, kXmlItem item)
    {
        return kXml_SetItemText(xml, item, kString_Chars(obj->value));
    }
};

struct DataInputKind
{
    static kStatus Init(RoExtParamDataInputClass* obj, RoSensor, kAlloc alloc)
    {
        // The starting id is all zeros, which is not the same as no stream: written before a read,
        // it comes out as "0-0-0" and not as "-1".
        obj->streamId = RoDataStreamId{0, 0, 0};
        obj->options = kNULL;
        return kArrayList_Construct(&obj->options, kTypeOf(RoDataStreamId), 0, alloc);
    }
    static kStatus Release(RoExtParamDataInputClass* obj) { return xRoClass_ReleaseOwned({RO_DISPOSE(options)}); }
    static kStatus Read(RoExtParamDataInputClass* obj, kXml xml, kXmlItem item)
    {
        // Room for 127 characters and the terminator; the parser is given the length without the
        // terminator.
        kText128 text;
        kCheck(kXml_ItemText(xml, item, text, sizeof(text)));
        kCheck(RoUtils_ParseHelperDataStreamId(text, kStrLength(text), &obj->streamId));
        if (kXml_AttrExists(xml, item, "options"))
            kCheck(RoExtParamDataInput_ParseList(xml, item, obj->options));
        return kOK;
    }
    static kStatus Write(RoExtParamDataInputClass* obj, kXml xml, kXmlItem item)
    {
        const RoDataStreamId& id = obj->streamId;
        // The preset text stands for no stream and stays when step is -1, whatever id and source
        // hold. Otherwise the three numbers replace it: step 2, id 1 and source 0 give "2-1-0".
        kText128 text = "-1";
        if (id.step != -1)
            kCheck(kStrPrintf(text, sizeof(text), "%d%c%d%c%d", id.step, '-', id.id, '-', id.source));
        return kXml_SetItemText(xml, item, text);
    }
};

// A function given as a template argument is not converted to another signature, so a region class
// fits RegionKind only if its functions have exactly these parameter types.
typedef kStatus (*RegionConstructFx)(kObject* region, kObject sensor, kAlloc allocator);
typedef kStatus (*RegionXmlFx)(kObject region, kXml xml, kXmlItem item);

// A region element owned by the parameter, reading and writing the parameter element itself.
template <class Record, RegionConstructFx Construct, RegionXmlFx ReadRegion, RegionXmlFx WriteRegion>
struct RegionKind
{
    static kStatus Init(Record* obj, RoSensor sensor, kAlloc alloc)
    {
        // Null first, since Release goes through this field when Construct fails.
        obj->value = kNULL;
        return Construct(&obj->value, sensor, alloc);
    }
    static kStatus Release(Record* obj) { return xRoClass_ReleaseOwned({RO_DESTROY(value)}); }
    static kStatus Read(Record* obj, kXml xml, kXmlItem item) { return ReadRegion(obj->value, xml, item); }
    static kStatus Write(Record* obj, kXml xml, kXmlItem item) { return WriteRegion(obj->value, xml, item); }
};

// Declared without a body on purpose: a class that is put on the class list but has no
// specialisation below stops the build instead of getting a wrong kind.
template <class Record>
struct ParamKind;

// The empty body inherits the static functions of the kind. FIELD becomes the pointer to member,
// and the option handle goes in by address because its value is not known at compile time.
#define xRO_NUMBER_KIND(CLASS, T, FIELD, OPTION, PARSE)                                                          \
    template <>                                                                                                  \
    struct ParamKind<CLASS##Class>                                                                               \
        : NumberKind<CLASS##Class, T, &CLASS##Class::FIELD, &xx##OPTION##_type, PARSE>                           \
    {                                                                                                            \
    };
// The region's function names are pasted from REGION, so the region class must offer _Construct,
// _Read and _Write under that prefix.
#define xRO_REGION_KIND(CLASS, REGION)                                                                           \
    template <>                                                                                                  \
    struct ParamKind<CLASS##Class>                                                                               \
        : RegionKind<CLASS##Class, REGION##_Construct, REGION##_Read, REGION##_Write>                            \
    {                                                                                                            \
    };

// The feature parameter is an integer parameter in all but the field name: it shares the option
// record and the list parser, and keeps its number in featureId.
xRO_NUMBER_KIND(RoExtParamInt, k32s, value, RoExtParamIntOption, RoExtParamInt_ParseList)
xRO_NUMBER_KIND(RoExtParamFloat, k64f, value, RoExtParamFloatOption, RoExtParamFloat_ParseList)
xRO_NUMBER_KIND(RoExtParamFeature, k32s, featureId, RoExtParamIntOption, RoExtParamInt_ParseList)
xRO_REGION_KIND(RoExtParamProfileRegion, RoProfileRegion)
xRO_REGION_KIND(RoExtParamSurfaceRegion2d, RoSurfaceRegion2d)
xRO_REGION_KIND(RoExtParamSurfaceRegion3d, RoRegion3d)
xRO_REGION_KIND(RoExtParamPointSetRegion, RoPointSetRegion)
template <>
struct ParamKind<RoExtParamBoolClass> : BoolKind
{
};
template <>
struct ParamKind<RoExtParamStringClass> : StringKind
{
};
template <>
struct ParamKind<RoExtParamDataInputClass> : DataInputKind
{
};

// The limits in use take min <= value <= max only, so a NaN is refused with them.
template <class T>
kStatus CheckNumber(RoSensor sensor, T value, kBool limitsUsed, const T& min, const T& max, kArrayList options,
                    kBool (*inOptions)(kArrayList, T))
{
    // The sync comes before the tests because it can bring in a new configuration. The two bounds
    // are references, so the comparison sees them as the sync leaves them.
    RoSensor_SyncConfig(sensor);
    // The test is written as a negated range because value < min || value > max is false for a NaN
    // and would let it pass.
    if (limitsUsed && !(min <= value && value <= max))
        return kERROR_PARAMETER;
    // An empty list restricts nothing. With records, a number must pass both tests: with limits 1
    // to 3 and options 1, 2 and 4, the number 3 is refused for not being an option and 4 for being
    // above the limit.
    if (kArrayList_Count(options) > 0 && !inOptions(options, value))
        return kERROR_PARAMETER;
    return kOK;
}

// The option record at index: the assertion hook for an index at or past the count, then the sync; null
// when the index reaches no record, or the parameter was let go.
template <class Option, class Record>
const Option* OptionAt(Record* obj, const kArrayList& options, kSize index)
{
    xkCheckIn(__FILE__, index < kArrayList_Count(options));
    // The hold must be taken before the sync, which can let the parameter go while this function
    // is still using it.
    RoModelHold hold(obj);
    RoSensor_SyncConfig(RoModel_Sensor(obj));
    // The index is tested again because the sync can re-read the list: index 2 passes with three
    // records before the sync and gives null when two are left. Kept() stands first because
    // options is a field of the parameter and must not be read once that is gone.
    return (hold.Kept() && index < kArrayList_Count(options)) ? kArrayList_AtT(options, index, Option) : kNULL;
}

// The four functions arrive as plain kFunction values, so the compiler does not notice a changed
// order; the call in the macro below must keep init, release, read, write.
kStatus RegisterParam(kAssembly assembly, kType* type, const kChar* name, kType base, const kChar* baseName,
                      kSize size, kFunction init, kFunction release, kFunction read, kFunction write)
{
    const xRoMethod methods[] = {
        {RO_SLOT_RELEASE, release, "VRelease"},
        {RO_EXT_PARAM_SLOT_INIT, init, "VInit"},
        {RO_EXT_PARAM_SLOT_READ, read, "VRead"},
        {RO_EXT_PARAM_SLOT_WRITE, write, "VWrite"},
    };
    return xRoClass_Register(assembly, type, name, base, baseName, size, kNULL, 0, methods, kCountOf(methods));
}
} // namespace

// Writes out the functions of one class. _Construct calls the class's own _VInit directly, without
// the table lookup of RoExtParam_Construct. In _VInit a failure in RoExtParam_Init has already
// been cleaned up there, so it just returns; a failure in the kind's Init runs the class's
// _VRelease, which releases the kind's fields and then the base's. In _VRead and _VWrite a failure
// in the base's part returns before the value is touched.
#define xRO_EXT_PARAM_DEFINE(CLASS, TYPE)                                                                        \
    kType xx##CLASS##_type = kNULL;                                                                              \
    kStatus xx##CLASS##_Register(kAssembly assembly, const kChar* name)                                          \
    {                                                                                                            \
        return RegisterParam(assembly, &xx##CLASS##_type, name, xx##CLASS##_Base(), xx##CLASS##_BaseName(),      \
                             sizeof(CLASS##Class), (kFunction)CLASS##_VInit, (kFunction)CLASS##_VRelease,        \
                             (kFunction)CLASS##_VRead, (kFunction)CLASS##_VWrite);                               \
    }                                                                                                            \
    kStatus CLASS##_Construct(CLASS* param, RoSensor sensor, kAlloc allocator)                                   \
    {                                                                                                            \
        return xRoClass_Construct(param, kTypeOf(CLASS), allocator, CLASS##_VInit, sensor);                      \
    }                                                                                                            \
    kStatus CLASS##_VInit(CLASS param, kType type, RoSensor sensor, kAlloc alloc)                                \
    {                                                                                                            \
        CLASS##Class* obj = x##CLASS##_CastRaw(param);                                                           \
        kCheck(RoExtParam_Init(param, type, sensor, alloc));                                                     \
        return xRoClass_InitChecked(param, CLASS##_VRelease,                                                     \
                                    [&] { return ParamKind<CLASS##Class>::Init(obj, sensor, alloc); });          \
    }                                                                                                            \
    kStatus CLASS##_VRelease(CLASS param)                                                                        \
    {                                                                                                            \
        kCheck(ParamKind<CLASS##Class>::Release(x##CLASS##_CastRaw(param)));                                     \
        return RoExtParam_VRelease(param);                                                                       \
    }                                                                                                            \
    kStatus CLASS##_VRead(CLASS param, kXml xml, kXmlItem item)                                                  \
    {                                                                                                            \
        RO_OBJ_OR(CLASS, param, kERROR_PARAMETER);                                                               \
        kCheck(RoExtParam_VRead(param, xml, item));                                                              \
        return ParamKind<CLASS##Class>::Read(obj, xml, item);                                                    \
    }                                                                                                            \
    kStatus CLASS##_VWrite(CLASS param, kXml xml, kXmlItem item)                                                 \
    {                                                                                                            \
        RO_OBJ_OR(CLASS, param, kERROR_PARAMETER);                                                               \
        kCheck(RoExtParam_VWrite(param, xml, item));                                                             \
        return ParamKind<CLASS##Class>::Write(obj, xml, item);                                                   \
    }
// The same class list drives RoExtUtils_GetKType, so a class added to it gets these functions and
// its lookup by type text together. It also needs a ParamKind above.
RO_EXT_PARAM_CLASSES(xRO_EXT_PARAM_DEFINE)

RO_EXT_PARAM_ACCESSORS(RO_ACCESSOR_DEFINE)

kStatus RoExtParamCheck::Value(RoExtParamIntClass* obj, k32s value)
{
    return CheckNumber<k32s>(RoModel_Sensor(obj), value, obj->valLimitsUsed, obj->valMin, obj->valMax, obj->options,
                             RoExtUtils_InParamOptionList32s);
}

kStatus RoExtParamCheck::Value(RoExtParamFloatClass* obj, k64f value)
{
    // Options are matched exactly, with no tolerance: a computed 0.1 + 0.2 is 0.30000000000000004
    // in a k64f and does not match an option read as 0.3.
    return CheckNumber<k64f>(RoModel_Sensor(obj), value, obj->valLimitsUsed, obj->valMin, obj->valMax, obj->options,
                             RoExtUtils_InParamOptionList64f);
}

// A missing record gives 0 or an empty text, and an option can have the value 0 itself, so a
// caller has to compare the index with the count to tell them apart. The description is a pointer
// into the record in the list and not a copy: it must not be used after the list is parsed again
// or the parameter is released.
#define xRO_OPTION_AT(CLASS, T, OPTION)                                                                          \
    T CLASS##_OptionValueAt(CLASS param, kSize index)                                                            \
    {                                                                                                            \
        RO_OBJ_OR(CLASS, param, 0);                                                                              \
        const OPTION* option = OptionAt<OPTION>(obj, obj->options, index);                                       \
        return option ? option->value : 0;                                                                       \
    }                                                                                                            \
    const kChar* CLASS##_OptionDescriptionAt(CLASS param, kSize index)                                           \
    {                                                                                                            \
        RO_OBJ_OR(CLASS, param, "");                                                                             \
        const OPTION* option = OptionAt<OPTION>(obj, obj->options, index);                                       \
        return option ? option->description : "";                                                                \
    }
xRO_OPTION_AT(RoExtParamInt, k32s, RoExtParamIntOption)
xRO_OPTION_AT(RoExtParamFloat, k64f, RoExtParamFloatOption)
xRO_OPTION_AT(RoExtParamFeature, k32s, RoExtParamIntOption)

RoDataStreamId RoExtParamDataInput_OptionValueAt(RoExtParamDataInput param, kSize index)
{
    // No option is told by -1 in each field, not by the zeros that Init sets; a step of -1 is also
    // what Write turns into "-1".
    const RoDataStreamId none = {-1, -1, -1};
    RO_OBJ_OR(RoExtParamDataInput, param, none);
    const RoDataStreamId* option = OptionAt<RoDataStreamId>(obj, obj->options, index);
    // The id is returned by value, so unlike an option description it stays valid when the list
    // changes later.
    return option ? *option : none;
}
