// The engine's built-in definition trees: for each tree number its tool's names, its define items, its
// measurements, how many frames a computation takes and what it computes.
#ifndef TBX_TOPO_GEOM_IO_BUILT_IN_TREES_H
#define TBX_TOPO_GEOM_IO_BUILT_IN_TREES_H

#include <Tbx/TbxDef.h>

#include <string>
#include <vector>

namespace TopoGeom
{
// What a tree computes from its frames.
enum class Computation
{
    PassThrough, // the surface unchanged, and its count of valid points
    Summary,     // an empty surface, and the count of valid points
    Alignment,   // an empty surface, the frames used and the mean height over them
    SphereFit,   // the surface unchanged, and the sphere through its valid points
    PlaneFit,    // the surface unchanged, and the plane through its valid points
};

struct DefineItem
{
    std::string name;
    std::string label;
    TbxParamKind kind = TBX_PARAM_KIND_FLOAT; // integer, float, boolean or text
    k64f number = 0;                          // default of a number or boolean
    std::string text;                         // default of a text
    bool hasMinimum = false;
    k64f minimum = 0;
};

struct MeasurementItem
{
    std::string name;
    std::string label;
    TbxValueType valueType = TBX_VALUE_TYPE_PLAIN;
};

struct BuiltInTree
{
    k32s number = 0;
    std::string typeName;
    std::string label;
    k32s frameCount = 1;
    Computation computation = Computation::PassThrough;
    std::vector<MeasurementItem> measurements;
    std::vector<DefineItem> items;
};

// The tree of that number; null for a number the engine does not know.
const BuiltInTree* FindBuiltInTree(k32s number);

// The define item that sets the fewest valid points a fit takes.
inline const char* const MinValidPointsItem = "MinValidPoints";
} // namespace TopoGeom

#endif
