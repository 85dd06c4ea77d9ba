/*
 * The accessor forms of the configuration and tool model, and the rows that name them.
 *
 * A class lists its public accessors as one X-macro table, a row per accessor carrying its full public name:
 *     #define RO_LAYOUT_ACCESSORS(X) \
 *         X(RoLayout, GET, RoLayout_XSpacing, k64f, xSpacing.value) \
 *         X(RoLayout, SET, RoLayout_SetXSpacing, k64f, xSpacing.value, RoCheck::Range(sensor, obj->xSpacing, value))
 * The header expands the table with RO_ACCESSOR_DECLARE, the class's source with RO_ACCESSOR_DEFINE. A row's
 * field is an expression on the class record (`obj->`); a setter's check is an expression on `obj`, `sensor`
 * and `value` giving kOK to accept. The sensor of a record is RoModel_Sensor(obj): its `sensor` field, unless
 * the class declares an overload that reaches it through a parent.
 *
 * Forms (sync, cache, configurable and mark are the RoSensor change protocol, RoSensorConfig.h):
 *   GET     getter: sync (status ignored), the field. Limit, system-value and availability getters are
 *           getters of the element's min, max, systemValue or flag.
 *   HANDLE  handle getter: the child handle, no sync.
 *   FIELD   a value returned without a sync (the accessor reads the kept value only).
 *   SET     checked setter: configurable (else kERROR_STATE), cache (its failure), check, store, mark.
 *   SSET    synchronised setter: as SET, with a sync after the cache and before the check (its failure
 *           returned).
 *   PRESYNC pre-synchronised setter: a sync (status ignored), then as SSET.
 *   USET    unchecked setter: store, mark.
 *   PSET    plain setter: store; no state test, no cache, not marked modified.
 *   VSET    validated unchecked setter: check, store, mark.
 *   COUNT   option count: sync, the list's count.
 *   AT      option at: sync; an index at or past the count calls the assertion hook and gives 0 (nothing
 *           outside the list is read).
 *   MGET    modified-first getter: mark (its failure is returned as the value), sync, the field.
 *   TGET    transform getter: transform sync, the field.
 *   TSET    transform setter: store, mark the transform modified, transform sync (each failure returned).
 *   TEXT    text getter: sync, the characters of the kString field (valid until the string next changes).
 *   SETTEXT text setter: the text copied into the kString field (a failing copy returned, nothing marked),
 *           mark; a text holding a control character XML forbids, or bytes that are not UTF-8, is refused
 *           first (RoText.h).
 * A form that synchronises or caches holds its object meanwhile (RoModelHold.h): when a re-read lets the
 * object go, a setter stores nothing and gives kERROR_STATE, a getter its fallback (0, null).
 */
#ifndef RO_RER_CONFIG_RO_ACCESSORS_H
#define RO_RER_CONFIG_RO_ACCESSORS_H

#include <RoRer/RoClass.h>
#include <RoRer/RoOptionList.h>
#include <RoRer/RoSensorConfig.h>
#include <RoRer/RoText.h>
#include <RoRer/Config/RoModelHold.h>
#include <Basis/Data/kArrayList.h>
#include <Basis/Data/kString.h>

#include <cmath>
#include <type_traits>

#define RO_ACCESSOR_DECLARE(CLASS, FORM, NAME, TYPE, ...) xRO_ACCESS_DECLARE_##FORM(CLASS, NAME, TYPE)
#define RO_ACCESSOR_DEFINE(CLASS, FORM, NAME, TYPE, ...) xRO_ACCESS_DEFINE_##FORM(CLASS, NAME, TYPE, __VA_ARGS__)

#define xRO_ACCESS_DECLARE_GET(CLASS, NAME, TYPE) TYPE NAME(CLASS object);
#define xRO_ACCESS_DECLARE_HANDLE(CLASS, NAME, TYPE) TYPE NAME(CLASS object);
#define xRO_ACCESS_DECLARE_FIELD(CLASS, NAME, TYPE) TYPE NAME(CLASS object);
#define xRO_ACCESS_DECLARE_MGET(CLASS, NAME, TYPE) TYPE NAME(CLASS object);
#define xRO_ACCESS_DECLARE_TGET(CLASS, NAME, TYPE) TYPE NAME(CLASS object);
#define xRO_ACCESS_DECLARE_SET(CLASS, NAME, TYPE) kStatus NAME(CLASS object, TYPE value);
#define xRO_ACCESS_DECLARE_SSET(CLASS, NAME, TYPE) kStatus NAME(CLASS object, TYPE value);
#define xRO_ACCESS_DECLARE_PRESYNC(CLASS, NAME, TYPE) kStatus NAME(CLASS object, TYPE value);
#define xRO_ACCESS_DECLARE_USET(CLASS, NAME, TYPE) kStatus NAME(CLASS object, TYPE value);
#define xRO_ACCESS_DECLARE_PSET(CLASS, NAME, TYPE) kStatus NAME(CLASS object, TYPE value);
#define xRO_ACCESS_DECLARE_VSET(CLASS, NAME, TYPE) kStatus NAME(CLASS object, TYPE value);
#define xRO_ACCESS_DECLARE_TSET(CLASS, NAME, TYPE) kStatus NAME(CLASS object, TYPE value);
#define xRO_ACCESS_DECLARE_TEXT(CLASS, NAME, TYPE) const kChar* NAME(CLASS object);
#define xRO_ACCESS_DECLARE_SETTEXT(CLASS, NAME, TYPE) kStatus NAME(CLASS object, const kChar* value);
#define xRO_ACCESS_DECLARE_COUNT(CLASS, NAME, TYPE) kSize NAME(CLASS object);
#define xRO_ACCESS_DECLARE_AT(CLASS, NAME, TYPE) TYPE NAME(CLASS object, kSize index);

/* Declares `obj`, OBJECT's record through the verifying cast; a handle of another class (the cast-failure
   handler gives null) is not used: the function returns FALLBACK. */
#define RO_OBJ_OR(CLASS, OBJECT, FALLBACK)                                                                       \
    CLASS##Class* obj = kCast(CLASS, OBJECT);                                                                    \
    if (!obj)                                                                                                    \
        return FALLBACK
#define xRO_ACCESSOR_OBJ(CLASS, FALLBACK) RO_OBJ_OR(CLASS, object, FALLBACK)

#define xRO_ACCESS_DEFINE_GET(CLASS, NAME, TYPE, FIELD)                                                                 \
    TYPE NAME(CLASS object)                                                                                      \
    {                                                                                                            \
        xRO_ACCESSOR_OBJ(CLASS, TYPE{});                                                                         \
        return RoAccess::Get<TYPE>(obj, obj->FIELD);                                             \
    }
#define xRO_ACCESS_DEFINE_HANDLE(CLASS, NAME, TYPE, FIELD)                                                              \
    TYPE NAME(CLASS object)                                                                                      \
    {                                                                                                            \
        xRO_ACCESSOR_OBJ(CLASS, TYPE{});                                                                         \
        return obj->FIELD;                                                                                       \
    }
#define xRO_ACCESS_DEFINE_FIELD(CLASS, NAME, TYPE, FIELD) xRO_ACCESS_DEFINE_HANDLE(CLASS, NAME, TYPE, FIELD)
#define xRO_ACCESS_DEFINE_MGET(CLASS, NAME, TYPE, FIELD)                                                                \
    TYPE NAME(CLASS object)                                                                                      \
    {                                                                                                            \
        xRO_ACCESSOR_OBJ(CLASS, TYPE{});                                                                         \
        return RoAccess::GetModifiedFirst<TYPE>(obj, obj->FIELD);                                \
    }
#define xRO_ACCESS_DEFINE_TGET(CLASS, NAME, TYPE, FIELD)                                                                \
    TYPE NAME(CLASS object)                                                                                      \
    {                                                                                                            \
        xRO_ACCESSOR_OBJ(CLASS, TYPE{});                                                                         \
        return RoAccess::GetTransform<TYPE>(obj, obj->FIELD);                                    \
    }
#define xRO_ACCESS_DEFINE_SET(CLASS, NAME, TYPE, FIELD, CHECK)                                                          \
    kStatus NAME(CLASS object, TYPE value)                                                                       \
    {                                                                                                            \
        xRO_ACCESSOR_OBJ(CLASS, kERROR_PARAMETER);                                                               \
        [[maybe_unused]] RoSensor sensor = RoModel_Sensor(obj);                                                  \
        return RoAccess::SetChecked<TYPE>(obj, obj->FIELD, value, [&]() -> kStatus { return CHECK; });           \
    }
#define xRO_ACCESS_DEFINE_SSET(CLASS, NAME, TYPE, FIELD, CHECK)                                                   \
    kStatus NAME(CLASS object, TYPE value)                                                                       \
    {                                                                                                            \
        xRO_ACCESSOR_OBJ(CLASS, kERROR_PARAMETER);                                                               \
        [[maybe_unused]] RoSensor sensor = RoModel_Sensor(obj);                                                  \
        return RoAccess::SetSynced<TYPE>(obj, obj->FIELD, value, [&]() -> kStatus { return CHECK; });            \
    }
#define xRO_ACCESS_DEFINE_PRESYNC(CLASS, NAME, TYPE, FIELD, CHECK)                                                \
    kStatus NAME(CLASS object, TYPE value)                                                                       \
    {                                                                                                            \
        xRO_ACCESSOR_OBJ(CLASS, kERROR_PARAMETER);                                                               \
        [[maybe_unused]] RoSensor sensor = RoModel_Sensor(obj);                                                  \
        return RoAccess::SetPreSynced<TYPE>(obj, obj->FIELD, value, [&]() -> kStatus { return CHECK; });         \
    }
#define xRO_ACCESS_DEFINE_USET(CLASS, NAME, TYPE, FIELD)                                                                \
    kStatus NAME(CLASS object, TYPE value)                                                                       \
    {                                                                                                            \
        xRO_ACCESSOR_OBJ(CLASS, kERROR_PARAMETER);                                                               \
        return RoAccess::SetUnchecked<TYPE>(obj, obj->FIELD, value);                                             \
    }
#define xRO_ACCESS_DEFINE_PSET(CLASS, NAME, TYPE, FIELD)                                                          \
    kStatus NAME(CLASS object, TYPE value)                                                                       \
    {                                                                                                            \
        xRO_ACCESSOR_OBJ(CLASS, kERROR_PARAMETER);                                                               \
        obj->FIELD = value;                                                                                      \
        return kOK;                                                                                              \
    }
#define xRO_ACCESS_DEFINE_VSET(CLASS, NAME, TYPE, FIELD, CHECK)                                                         \
    kStatus NAME(CLASS object, TYPE value)                                                                       \
    {                                                                                                            \
        xRO_ACCESSOR_OBJ(CLASS, kERROR_PARAMETER);                                                               \
        [[maybe_unused]] RoSensor sensor = RoModel_Sensor(obj);                                                  \
        return RoAccess::SetValidated<TYPE>(obj, obj->FIELD, value, [&]() -> kStatus { return CHECK; });         \
    }
#define xRO_ACCESS_DEFINE_TSET(CLASS, NAME, TYPE, FIELD)                                                                \
    kStatus NAME(CLASS object, TYPE value)                                                                       \
    {                                                                                                            \
        xRO_ACCESSOR_OBJ(CLASS, kERROR_PARAMETER);                                                               \
        return RoAccess::SetTransform<TYPE>(obj, obj->FIELD, value);                                             \
    }
#define xRO_ACCESS_DEFINE_TEXT(CLASS, NAME, TYPE, FIELD)                                                          \
    const kChar* NAME(CLASS object)                                                                              \
    {                                                                                                            \
        xRO_ACCESSOR_OBJ(CLASS, kNULL);                                                                          \
        return RoAccess::Text(obj, obj->FIELD);                                                                  \
    }
#define xRO_ACCESS_DEFINE_SETTEXT(CLASS, NAME, TYPE, FIELD)                                                       \
    kStatus NAME(CLASS object, const kChar* value)                                                               \
    {                                                                                                            \
        xRO_ACCESSOR_OBJ(CLASS, kERROR_PARAMETER);                                                               \
        kCheck(RoText_Check(value));                                                                             \
        kCheck(kString_Set(obj->FIELD, value));                                                                  \
        return RoSensor_SetConfigModified(RoModel_Sensor(obj));                                                  \
    }
#define xRO_ACCESS_DEFINE_COUNT(CLASS, NAME, TYPE, LIST)                                                                \
    kSize NAME(CLASS object)                                                                                     \
    {                                                                                                            \
        xRO_ACCESSOR_OBJ(CLASS, 0);                                                                              \
        return RoAccess::OptionCount(obj, obj->LIST);                                                            \
    }
#define xRO_ACCESS_DEFINE_AT(CLASS, NAME, TYPE, LIST)                                                                   \
    TYPE NAME(CLASS object, kSize index)                                                                         \
    {                                                                                                            \
        xRO_ACCESSOR_OBJ(CLASS, TYPE{});                                                                         \
        return RoAccess::OptionAt<TYPE>(obj, obj->LIST, index);                                                  \
    }

/* The sensor of a configuration record: its own `sensor` field, or its base record's when it has none (the
   records that begin with their base's). Classes below a parent overload it. */
template <class Record>
RoSensor RoModel_Sensor(Record* obj)
{
    if constexpr (requires { obj->sensor; })
        return obj->sensor;
    else
        return RoModel_Sensor(&obj->base);
}

namespace RoAccess
{
/* Each form runs on its object `obj` (a record of the model) under a hold (RoModelHold.h): a re-read that
   lets the object go inside the form's synchronisation or cache step leaves it whole until the form ends;
   the form then stores nothing and answers kERROR_STATE (setters) or the getter's fallback.

   The getters take the field by reference and convert it to the accessor's type only after the sync, so a
   field of another type (a count returned as a double) is read as the sync left it. Without the type, the
   getter gives the field's own. An object let go gives the fallback. */
template <class T = void, class Record, class F, class R = std::conditional_t<std::is_void_v<T>, F, T>>
R Get(Record* obj, const F& field, const std::type_identity_t<R>& fallback = R{})
{
    RoModelHold hold(obj);
    RoSensor_SyncConfig(RoModel_Sensor(obj));
    return hold.Value((R)field, fallback);
}

template <class T, class Record, class F>
T GetModifiedFirst(Record* obj, const F& field)
{
    RoModelHold hold(obj);
    const RoSensor sensor = RoModel_Sensor(obj);
    const kStatus status = RoSensor_SetConfigModified(sensor);

    if (!kSuccess(status))
        return (T)status;
    RoSensor_SyncConfig(sensor);
    return hold.Value((T)field);
}

template <class T, class Record, class F>
T GetTransform(Record* obj, const F& field)
{
    RoModelHold hold(obj);
    RoSensor_SyncTransform(RoModel_Sensor(obj));
    return hold.Value((T)field);
}

template <class Record>
const kChar* Text(Record* obj, const kString& field, const kChar* fallback = kNULL)
{
    RoModelHold hold(obj);
    RoSensor_SyncConfig(RoModel_Sensor(obj));
    return hold.Kept() ? kString_Chars(field) : fallback;
}

/* The checked setter's steps around a store: configurable (else kERROR_STATE), cache (its failure), check
   (its failure), store (its failure), mark. */
template <class Record, class CheckFx, class StoreFx>
kStatus Change(Record* obj, CheckFx check, StoreFx store)
{
    RoModelHold hold(obj);
    const RoSensor sensor = RoModel_Sensor(obj);

    if (!RoSensor_IsConfigurable(sensor))
        return kERROR_STATE;
    kCheck(hold.Status(RoSensor_CacheConfig(sensor)));
    kCheck(hold.Status(check()));
    kCheck(store());
    return RoSensor_SetConfigModified(sensor);
}

/* The setters store the accessor's value into a field that may be of another type of the same size (an
   enumeration kept in an element record's k32u). */
template <class T, class Record, class F, class CheckFx>
kStatus SetChecked(Record* obj, F& field, T value, CheckFx check)
{
    return Change(obj, check, [&] {
        field = (F)value;
        return kOK;
    });
}

template <class T, class Record, class F, class CheckFx>
kStatus SetSynced(Record* obj, F& field, T value, CheckFx check)
{
    return SetChecked<T>(obj, field, value, [&] {
        kCheck(RoSensor_SyncConfig(RoModel_Sensor(obj)));
        return check();
    });
}

template <class T, class Record, class F, class CheckFx>
kStatus SetPreSynced(Record* obj, F& field, T value, CheckFx check)
{
    RoModelHold hold(obj);

    RoSensor_SyncConfig(RoModel_Sensor(obj));
    return hold.Status(SetSynced<T>(obj, field, value, check));
}

template <class T, class Record, class F>
kStatus SetUnchecked(Record* obj, F& field, T value)
{
    field = (F)value;
    return RoSensor_SetConfigModified(RoModel_Sensor(obj));
}

template <class T, class Record, class F, class CheckFx>
kStatus SetValidated(Record* obj, F& field, T value, CheckFx check)
{
    RoModelHold hold(obj);

    kCheck(hold.Status(check()));
    field = (F)value;
    return RoSensor_SetConfigModified(RoModel_Sensor(obj));
}

template <class T, class Record, class F>
kStatus SetTransform(Record* obj, F& field, T value)
{
    RoModelHold hold(obj);
    const RoSensor sensor = RoModel_Sensor(obj);

    field = (F)value;
    kCheck(RoSensor_SetTransformModified(sensor));
    return hold.Status(RoSensor_SyncTransform(sensor));
}

template <class Record>
kSize OptionCount(Record* obj, const kArrayList& list)
{
    RoModelHold hold(obj);
    RoSensor_SyncConfig(RoModel_Sensor(obj));
    return hold.Value(kArrayList_Count(list));
}

/* An index at or past the count: the assertion hook, then the fallback (0). */
template <class T>
T ItemAt(kArrayList list, kSize index, T fallback = T{})
{
    if (index >= kArrayList_Count(list))
    {
        xkCheckIn(__FILE__, kFALSE);
        return fallback;
    }
    return *kArrayList_AtT(list, index, T);
}

template <class T, class Record>
T OptionAt(Record* obj, const kArrayList& list, kSize index, T fallback = T{})
{
    RoModelHold hold(obj);
    RoSensor_SyncConfig(RoModel_Sensor(obj));
    return hold.Kept() ? ItemAt<T>(list, index, fallback) : fallback;
}
} // namespace RoAccess

/* The checks of a setter; each gives kOK to accept. */
namespace RoCheck
{
/* A NaN is refused wherever a limit is checked: it compares with neither limit, and the sensor would get "nan". */
template <class T>
bool IsNotANumber(T value)
{
    if constexpr (std::is_floating_point_v<T>)
        return std::isnan(value);
    return false;
}

/* Range against the element's limit getters (they sync first): above max, below min or NaN is
   kERROR_PARAMETER, both limits inclusive. */
template <class Element, class T>
kStatus Range(RoSensor sensor, const Element& element, T value)
{
    RoSensor_SyncConfig(sensor);
    return (IsNotANumber(value) || value > element.max || value < element.min) ? kERROR_PARAMETER : kOK;
}

/* As Range, but only min <= value <= max is accepted, so a NaN is refused. */
template <class Element, class T>
kStatus Within(RoSensor sensor, const Element& element, T value)
{
    RoSensor_SyncConfig(sensor);
    return (element.min <= value && value <= element.max) ? kOK : kERROR_PARAMETER;
}

/* Against the limits the model holds, without a further sync. */
template <class T>
kStatus RangeHeld(T min, T max, T value)
{
    return (IsNotANumber(value) || value > max || value < min) ? kERROR_PARAMETER : kOK;
}

template <class T>
kStatus WithinHeld(T min, T max, T value)
{
    return (min <= value && value <= max) ? kOK : kERROR_PARAMETER;
}

inline kBool IsOption(kArrayList list, k32s value)
{
    return RoOptionList_Check32s(kArrayList_DataT(list, k32s), kArrayList_Count(list), value);
}

inline kBool IsOption(kArrayList list, k32u value)
{
    return RoOptionList_Check32u(kArrayList_DataT(list, k32u), kArrayList_Count(list), value);
}

/* Option form A: a value that is not offered is kERROR_PARAMETER. */
template <class T>
kStatus OptionA(kArrayList list, T value)
{
    return IsOption(list, value) ? kOK : kERROR_PARAMETER;
}

/* Option form B: the check's truth taken as a status, so a value that is not offered is kERROR (0). */
template <class T>
kStatus OptionB(kArrayList list, T value)
{
    return (kStatus)IsOption(list, value);
}

/* Availability: a setting the sensor does not offer now is refused with `status`. */
inline kStatus Available(kBool flag, kStatus status = kERROR_PARAMETER)
{
    return flag ? kOK : status;
}

/* Runs checks in order; the first failure is the result. */
template <class... Checks>
kStatus All(Checks... checks)
{
    kStatus status = kOK;
    ((kSuccess(status) ? (void)(status = checks()) : (void)0), ...);
    return status;
}
} // namespace RoCheck

#endif
