// The flatness tool's outputs: every measurement value in the configured unit, the plane features and the
// result record on the "OutputMeasurement" data output.
#include "FlatnessFrame.h"
#include "Result/TbxSurfaceFlatnessAdvancedResult.h"

#include <cfloat>
#include <new>

namespace
{
constexpr k64f NoResult = TBX_FLATNESS_NO_RESULT;

// Micrometres for "Unit" 0, millimetres (the surface's own unit) otherwise.
k64f UnitFactor(const TbxSurfaceFlatnessAdvancedClass* obj)
{
    return obj->unit == 0 ? 1000.0 : 1.0;
}

// Maximum, minimum and flatness at j, j + 1, j + 2; invalid (decision 2) when either value is missing.
kStatus OutputTriple(TbxToolOutput output, kSize j, k64f maximum, k64f minimum, k64f k)
{
    if (maximum == NoResult || minimum == NoResult)
    {
        for (kSize i = j; i < j + 3; ++i)
            kCheck(TbxToolOutput_SetResult(output, i, -DBL_MAX, TBX_DECISION_INVALID_VALUE));
        return kOK;
    }
    kCheck(TbxToolOutput_SetResult(output, j, maximum * k, TBX_DECISION_VALID));
    kCheck(TbxToolOutput_SetResult(output, j + 1, minimum * k, TBX_DECISION_VALID));
    return TbxToolOutput_SetResult(output, j + 2, (maximum - minimum) * k, TBX_DECISION_VALID);
}

// Plane feature j when the configuration has it enabled; a plane that was not fitted goes out as it stands.
kStatus OutputFeature(TbxSurfaceFlatnessAdvancedClass* obj, TbxToolOutput output, kSize j, const kPlane3d64f& plane)
{
    TbxToolCfg config = TbxTool_Config((TbxTool)obj);

    if (j >= TbxToolCfg_FeatureCount(config) || !TbxFeatureCfg_Enabled(TbxToolCfg_FeatureAt(config, j)))
        return kOK;
    TbxFeature feature = TbxToolOutput_FeatureAt(output, j);
    if (!feature || TbxFeature_Type(feature) != TBX_FEATURE_TYPE_PLANE)
        return kERROR;
    const kPoint3d64f& n = plane.normal;
    kCheck(TbxPlaneFeature_SetOriginDistance(feature, n.x * plane.point.x + n.y * plane.point.y + n.z * plane.point.z));
    return TbxPlaneFeature_SetNormal(feature, &n);
}

TbxSurfaceFlatnessAdvancedElement Element(k64f maximum, k64f minimum, k64f k)
{
    // A NaN counts as a value.
    if (maximum != NoResult && minimum != NoResult)
        return {minimum * k, maximum * k, (maximum - minimum) * k};
    return {NoResult, NoResult, NoResult};
}
} // namespace

kStatus TbxSurfaceFlatnessAdvanced_OutputResults(TbxSurfaceFlatnessAdvancedClass* obj, TbxToolOutput output)
{
    const kSize N = TbxSurfaceFlatnessAdvanced_MaxRegionCount();
    const k64f k = UnitFactor(obj);

    kCheck(OutputTriple(output, 0, obj->globalMax, obj->globalMin, k));
    for (kSize i = 0; i < N; ++i)
        kCheck(OutputTriple(output, 3 * i + 3, obj->regionMaxima[i], obj->regionMinima[i], k));
    for (kSize j = 0; j <= N; ++j)
        kCheck(OutputFeature(obj, output, j, obj->planes[j]));
    return kOK;
}

kStatus TbxSurfaceFlatnessAdvanced_OutputResultRecord(TbxSurfaceFlatnessAdvancedClass* obj, TbxToolOutput output,
                                                      k64s dataOutputIndex)
{
    const kSize count = Flatness_ElementCount(obj);
    const k64f k = UnitFactor(obj);
    std::vector<TbxSurfaceFlatnessAdvancedElement> elements;
    kArray1 bytes = kNULL;
    RvGenericMsg message = kNULL;

    if (count == 0)
        kLogf("TbxSurfaceFlatnessAdvanced: Create Element Array for no data.");
    else
    {
        try
        {
            elements.reserve(count + 1);
        }
        catch (const std::bad_alloc&)
        {
            return kERROR_MEMORY;
        }
        elements.push_back(Element(obj->globalMax, obj->globalMin, k));
        for (kSize i = 0; i < count; ++i)
            elements.push_back(Element(obj->regionMaxima[i], obj->regionMinima[i], k));
    }
    kCheck(TbxSurfaceFlatnessAdvancedResult_Write(elements, count, &bytes));

    const kSize size = kArray1_Count(bytes);
    TbxToolOutput_InitGenericDataAt(output, (kSize)dataOutputIndex, 0, size, &message);
    if (message && size > 0)
        RvGenericMsg_SetBuffer(message, kArray1_Data(bytes), size);
    else
        kLogf("TbxSurfaceFlatnessAdvanced: Creating Element Array did not work.");
    kObject_Destroy(bytes);
    return kOK;
}
