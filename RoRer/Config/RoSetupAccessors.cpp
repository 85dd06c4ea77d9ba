// The setup's accessors: the rows of RoSetupAccessors.h, and those with rules of their own.
#include <RoRer/Config/RoSetup.h>

#include <Basis/Data/kMath.h>

#include <cstdlib>
#include <string>

namespace
{
RoSetupClass* SetupOf(RoSetup setup)
{
    return kCast(RoSetup, setup);
}

// The subsampling option at the index, 0xFFFFFFFF at or past the count (0 without a device).
k32u SubsamplingOptionAt(RoSetup setup, RoRole role, kSize index, bool zAxis)
{
    // Syncing comes before the lookup of options, so both the array and its count belong to the
    // configuration as last read.
    RoSetupNodeClass* node = xRoSetup_SyncedNodeRecord(setup, role);

    if (!node)
        return 0;
    // The node keeps a separate array and count for each axis, and both must be chosen by the same
    // flag. Mixing them would test the index against the other axis's count.
    const k32u* options = zAxis ? node->zSubsamplingOptions : node->xSubsamplingOptions;
    const kSize count = zAxis ? node->zSubsamplingOptionCount : node->xSubsamplingOptionCount;
    // With options 1, 2, 4 and a count of 3, index 2 gives 4 and index 3 gives 0xFFFFFFFF. Unlike
    // RoSetup_ExposureStepAt, an index past the end does not reach the assertion hook.
    return (index < count) ? options[index] : 0xFFFFFFFFu;
}

// The device indexes of a comma-separated text, empty pieces skipped, a piece that is not a number 0.
kStatus ParseCornerDevices(const kChar* devices, kArrayList list)
{
    // A null text counts as an empty one: nothing is added to the list, and the corner ends up
    // with no devices.
    const std::string text = devices ? devices : "";
    size_t begin = 0;

    // For "2,,7" the passes start at 0, 2 and 3, find "2", an empty piece and "7", and leave 2 and
    // 7 in the list. An empty text gets one pass, which finds an empty piece and ends.
    while (begin <= text.size())
    {
        size_t end = text.find(',', begin);
        // The last piece has no comma after it, so it runs to the end of the text.
        if (end == std::string::npos)
            end = text.size();
        const std::string piece = text.substr(begin, end - begin);
        if (!piece.empty())
        {
            // strtol skips leading blanks and stops at the first character that is not a digit, so
            // " 3" gives 3 and "4b" gives 4.
            k32u index = (k32u)std::strtol(piece.c_str(), kNULL, 10);
            // The element type must stay k32u, the type the caller constructs the list with. A
            // failure returns at once with the earlier indexes still in the list, which the caller
            // then destroys.
            kCheck(kArrayList_AddT(list, &index));
        }
        // After the last piece, end equals the text's size, so begin becomes size + 1 and the loop
        // stops.
        begin = end + 1;
    }
    return kOK;
}
} // namespace

// Expands the table of RoSetupAccessors.h into function bodies. A function written by hand below
// must have no row in the table, or it would be defined twice; that is why the flicker-free mode
// and the frame rate have only getter rows there.
RO_SETUP_ACCESSORS(RO_ACCESSOR_DEFINE)

kStatus RoSetup_EnableFlickerFreeMode(RoSetup setup, kBool enable)
{
    RO_OBJ_OR(RoSetup, setup, kERROR_PARAMETER);

    // This getter syncs, so the answer reflects the configuration as last read.
    if (!RoSetup_FlickerFreeModeAvailable(setup))
        return kERROR_UNIMPLEMENTED;
    // Availability was settled above, so the check handed to SetChecked has nothing left to
    // refuse.
    return RoAccess::SetChecked<kBool>(obj, obj->flickerFreeModeEnabled, enable, [] { return kOK; });
}

// Sets the frame rate within its limits. The maximum-rate mode is handled inside the check, which
// runs before the rate is stored.
kStatus RoSetup_SetFrameRate(RoSetup setup, k64f frameRate)
{
    RO_OBJ_OR(RoSetup, setup, kERROR_PARAMETER);
    RoSensor sensor = obj->sensor;

    return RoAccess::SetChecked<k64f>(obj, obj->trigger.frameRate.value, frameRate, [&]() -> kStatus {
        // The limits come first: a refused rate returns here, before the maximum-rate mode is
        // touched.
        kCheck(RoCheck::Within(sensor, obj->trigger.frameRate, frameRate));
        // With a maximum of 5000, a rate of 4999 turns the maximum-rate mode off, while 5000
        // itself leaves the mode as it is.
        if (frameRate < RoSetup_FrameRateLimitMax(setup))
            RoSetup_EnableMaxFrameRate(setup, kFALSE);
        return kOK;
    });
}

// Appends one exposure to the device's fixed array of steps, keeping the order of the calls. The
// capacity is tested on both sides of the range check, because that check can reload the node.
kStatus RoSetup_AddExposureStep(RoSetup setup, RoRole role, k64f exposure)
{
    RoSetupNodeClass* node = xRoSetup_CachedNodeRecord(setup, role);

    if (!node)
        return kERROR_PARAMETER;
    // A full array is refused before the exposure is looked at, so a full device gives kERROR even
    // for an exposure outside the limits.
    if (node->exposureStepCount >= RO_SETUP_NODE_EXPOSURE_STEP_CAPACITY)
        return kERROR;

    RoSensor sensor = RoModel_Sensor(node);
    // Steps share the limits of the device's single exposure. The node pointer stays usable across
    // the sync inside this check because a read keeps every node, though the values in it may
    // change.
    kCheck(RoCheck::Within(sensor, node->exposure, exposure));
    // The range check synchronises: the steps may have been read again.
    if (node->exposureStepCount >= RO_SETUP_NODE_EXPOSURE_STEP_CAPACITY)
        return kERROR;
    // With two steps held, the exposure goes to index 2 and the count becomes 3.
    node->exposureSteps[node->exposureStepCount++] = exposure;
    return RoSensor_SetConfigModified(sensor);
}

// Drops the device's steps by resetting the count alone; the next RoSetup_AddExposureStep writes
// at index 0 again.
kStatus RoSetup_ClearExposureSteps(RoSetup setup, RoRole role)
{
    RoSetupNodeClass* node = xRoSetup_CachedNodeRecord(setup, role);

    if (!node)
        return kERROR_PARAMETER;
    // The old values stay in the array but cannot be reached, since RoSetup_ExposureStepAt
    // compares the index with the count.
    node->exposureStepCount = 0;
    return RoSensor_SetConfigModified(RoModel_Sensor(node));
}

// Syncs, then reads one step. The result 0 stands both for a missing device and for an index past
// the count, but only the latter goes through the assertion hook.
k64f RoSetup_ExposureStepAt(RoSetup setup, RoRole role, kSize index)
{
    RoSetupNodeClass* node = xRoSetup_SyncedNodeRecord(setup, role);

    if (!node)
        return 0;
    // The count is the bound, not the array's capacity: slots from the count up may hold values of
    // steps cleared earlier.
    if (index >= node->exposureStepCount)
    {
        xkCheckIn(__FILE__, kFALSE);
        return 0;
    }
    return node->exposureSteps[index];
}

k32u RoSetup_XSubsamplingOptionAt(RoSetup setup, RoRole role, kSize index)
{
    return SubsamplingOptionAt(setup, role, index, false);
}

k32u RoSetup_ZSubsamplingOptionAt(RoSetup setup, RoRole role, kSize index)
{
    return SubsamplingOptionAt(setup, role, index, true);
}

// Passes on the handle of RoSetup_Advanced under another type name, so it syncs in the same way
// and gives null without a device. The handle is not a second object to be destroyed.
RoMaterial RoSetup_Material(RoSetup setup, RoRole role)
{
    return RoSetup_Advanced(setup, role);
}

// Takes the corner by value, but the device list inside it is a handle, so caller and corner refer
// to the same list.
kStatus RoSetup_AddPolygonCorner(RoSetup setup, RoPolygonCornerParameters corner)
{
    RO_OBJ_OR(RoSetup, setup, kERROR_PARAMETER);

    // If the append fails, the function returns before marking anything, and the corner's device
    // list is still the caller's.
    kCheck(kArrayList_AddT(obj->alignment.polygonCorners, &corner));
    return RoSensor_SetConfigModified(obj->sensor);
}

// Builds the corner and its device list, then hands both to the polygon. Until the append succeeds
// the device list belongs to this function, which destroys it on any failure.
kStatus RoSetup_AddPolygonCornerParams(RoSetup setup, k64f pointx, k64f pointz, const kChar* devices)
{
    RO_OBJ_OR(RoSetup, setup, kERROR_PARAMETER);
    RoPolygonCornerParameters corner{};

    corner.point.x = pointx;
    // The point's second member is y, so the z coordinate is kept there; readers of
    // RoSetup_PolygonCornerAt find it in point.y.
    corner.point.y = pointz;
    // The list comes from the setup's own allocator, since it lives on inside the setup's polygon
    // once the corner is added.
    kCheck(kArrayList_Construct(&corner.deviceIdxs, kTypeOf(k32u), 0, kObject_Alloc(setup)));

    kStatus status = ParseCornerDevices(devices, corner.deviceIdxs);
    // The corner is added only when the whole text was parsed, so the polygon never receives a
    // corner with part of its devices.
    if (kSuccess(status))
        status = kArrayList_AddT(obj->alignment.polygonCorners, &corner);
    if (!kSuccess(status))
    {
        // The corner did not reach the polygon, so nothing else would free its list. After a
        // successful append this must not run, because the polygon then holds the same handle.
        kObject_Destroy(corner.deviceIdxs);
        return status;
    }
    return RoSensor_SetConfigModified(obj->sensor);
}

kSize RoSetup_PolygonCornerCount(RoSetup setup)
{
    RO_OBJ_OR(RoSetup, setup, 0);

    RoSensor_SyncConfig(obj->sensor);
    return kArrayList_Count(obj->alignment.polygonCorners);
}

RoPolygonCornerParameters* RoSetup_PolygonCornerAt(RoSetup setup, kSize index)
{
    RO_OBJ_OR(RoSetup, setup, kNULL);

    RoSensor_SyncConfig(obj->sensor);
    // The index is compared after the sync, so a count the caller fetched earlier may no longer
    // match.
    if (index >= kArrayList_Count(obj->alignment.polygonCorners))
    {
        xkCheckIn(__FILE__, kFALSE);
        return kNULL;
    }
    // Points into the list's own storage. Writing through it does not mark the configuration
    // modified.
    return kArrayList_AtT(obj->alignment.polygonCorners, index, RoPolygonCornerParameters);
}

kStatus RoSetup_SelectBuiltInEnhancedSurfaceFlatnessFilter(RoSetup setup, RoRole role, RoPreFilterType type,
                                                           RoPreFilterLengthOption length)
{
    // When no node is known yet, the configuration is cached to find one, so this works before
    // anything has been read.
    RoSetupNodeClass* node = xRoSetup_CachedNodeRecord(setup, role);

    // The custom type needs coefficients as well and has its own path,
    // RoSetup_SelectCustomEnhancedSurfaceFlatnessFilter.
    if (!node || type == RO_PREFILTER_TYPE_CUSTOM)
        return kERROR_PARAMETER;
    // Type and length are both tested before either is stored, so a refused length leaves the old
    // type in place too.
    kCheck(RoCheck::OptionA(node->preFilter.typeOptions, (k32s)type));
    kCheck(RoCheck::OptionA(node->preFilter.lengthOptions, (k32s)length));
    node->preFilter.type = type;
    node->preFilter.length = length;
    return RoSensor_SetConfigModified(RoModel_Sensor(node));
}

kBool RoSetup_IsEnhancedSurfaceFlatnessFilterCoefficientsValid(RoSetup setup, RoRole role,
                                                              const k64f* coefficientsArray, kSize numCoefficients)
{
    // Uses the limits as held, without a sync, like the DFIELD getters that report them; a caller
    // who reads those getters first is judged by the same numbers.
    RoSetupNodeClass* node = xRoSetup_NodeRecord(setup, role);
    k64f sum = 0;

    // A null array is accepted only with a count of 0. The sum is then 0 and is compared with the
    // expected sum like any other.
    if (!node || (!coefficientsArray && numCoefficients > 0))
        return kFALSE;

    const RoPreFilterConfig& preFilter = node->preFilter;
    for (kSize i = 0; i < numCoefficients; ++i)
    {
        const k64f value = coefficientsArray[i];
        // The range is written as a negated "inside" test so that a NaN is refused: both
        // comparisons are false for it, and the negation returns kFALSE.
        if (!(value >= preFilter.coefficientValueMin && value <= preFilter.coefficientValueMax))
            return kFALSE;
        sum += value;
    }
    // An exact comparison could fail through rounding in the additions. With an expected sum of 1,
    // the values 0.25, 0.5, 0.25 pass, and 0.25, 0.5, 0.5 (sum 1.25) do not.
    return kMath_NearlyEquals64f(sum, preFilter.coefficientsExpectedSum);
}

kStatus RoSetup_SelectCustomEnhancedSurfaceFlatnessFilterMode(RoSetup setup, RoRole role)
{
    RoSetupNodeClass* node = xRoSetup_CachedNodeRecord(setup, role);

    if (!node)
        return kERROR_PARAMETER;
    // The type held is asked first, without a sync; only when it is not custom does the getter
    // sync and ask again. If either is custom, nothing is stored or marked.
    if (node->preFilter.type == RO_PREFILTER_TYPE_CUSTOM ||
        RoSetup_EnhancedSurfaceFlatnessFilterType(setup, role) == RO_PREFILTER_TYPE_CUSTOM)
        return kOK;

    RoSensor sensor = RoModel_Sensor(node);
    node->preFilter.type = RO_PREFILTER_TYPE_CUSTOM;
    kCheck(RoSensor_SetConfigModified(sensor));
    // The getter would ignore a write the sensor refused and read back the type just stored.
    kCheck(RoSensor_SyncConfig(sensor));
    // The getter reads the type as it stands after the sync, which is what tells a kept custom
    // type from one that was replaced.
    return (RoSetup_EnhancedSurfaceFlatnessFilterType(setup, role) == RO_PREFILTER_TYPE_CUSTOM) ? kOK : kERROR_STATE;
}

kStatus RoSetup_SelectCustomEnhancedSurfaceFlatnessFilter(RoSetup setup, RoRole role, RoPreFilterLengthOption length,
                                                          const k64f* coefficientsArray)
{
    RoSetupNodeClass* node = xRoSetup_CachedNodeRecord(setup, role);

    // The upper bound protects the copy loop below: the node's coefficient array holds
    // RO_PREFILTER_COEFFICIENT_CAPACITY values, and a longer filter would write past it.
    if (!node || length < 0 || length > RO_PREFILTER_COEFFICIENT_CAPACITY || !coefficientsArray)
        return kERROR_PARAMETER;
    kCheck(RoCheck::OptionA(node->preFilter.lengthOptions, (k32s)length));
    // The coefficients are tested before the mode changes, so a bad set leaves the current filter
    // selected.
    if (!RoSetup_IsEnhancedSurfaceFlatnessFilterCoefficientsValid(setup, role, coefficientsArray, (kSize)length))
        return kERROR_PARAMETER;
    // Must come before the length and coefficients are stored: selecting the mode can sync and
    // read the node again, which could replace values stored earlier.
    kCheck(RoSetup_SelectCustomEnhancedSurfaceFlatnessFilterMode(setup, role));
    node->preFilter.length = length;
    // Writes the first `length` entries only; entries beyond them keep what they held, so the
    // length decides how many count.
    for (k32s i = 0; i < length; ++i)
        node->preFilter.coefficients[i] = coefficientsArray[i];
    // Marks a second time, because the mode selection above marked and synchronised before the
    // length and coefficients were stored.
    return RoSensor_SetConfigModified(RoModel_Sensor(node));
}
