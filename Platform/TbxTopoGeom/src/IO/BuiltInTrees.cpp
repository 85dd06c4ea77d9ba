// The built-in trees as data. A tree's define items are listed as runs of numbered items ("GlobalConfig"
// 30 to 56 is GlobalConfig30 ... GlobalConfig56) and single items, in the tree's order.
#include "BuiltInTrees.h"

#include <initializer_list>

namespace TopoGeom
{
namespace
{
// Items prefix<first> ... prefix<last>, numbers with a default of 0; a run of sensor items repeats for
// sensors 0 to 3 as prefix<100 s + first> ... prefix<100 s + last>.
struct ItemRun
{
    const char* prefix;
    k32s first;
    // Inclusive. In a sensor run it must stay below 100, or one sensor's numbers would run into
    // the next one's; a plain run may go higher, as MeshConfig does with 340.
    k32s last;
    bool perSensor;
};

constexpr k32s SensorCount = 4;

// Appends the run sensor by sensor: SensorConfig 34 to 37 gives 34 to 37, then 134 to 137, 234 to
// 237 and 334 to 337, 16 items. A plain run makes one pass with sensor 0, which adds nothing to
// the numbers.
void AddRun(std::vector<DefineItem>& items, const ItemRun& run)
{
    for (k32s sensor = 0; sensor < (run.perSensor ? SensorCount : 1); ++sensor)
        for (k32s n = run.first; n <= run.last; ++n)
        {
            // A fresh item each time keeps the struct's defaults: a float of 0 without a minimum.
            DefineItem item;
            item.name = run.prefix + std::to_string(sensor * 100 + n);
            item.label = item.name;
            items.push_back(item);
        }
}

// The minimum is also the default, so the value starts at the fewest points the fit can work with:
// 4 for a sphere, 3 for a plane.
DefineItem MinValidPoints(k32s minimum)
{
    DefineItem item;
    item.name = MinValidPointsItem;
    item.label = "Min Valid Points";
    item.kind = TBX_PARAM_KIND_INT;
    item.number = minimum;
    item.hasMinimum = true;
    item.minimum = minimum;
    return item;
}

DefineItem Text(const char* name, const char* label)
{
    DefineItem item;
    item.name = name;
    item.label = label;
    item.kind = TBX_PARAM_KIND_STRING;
    return item;
}

// Puts the items in the order leading, runs, trailing, so tree 7005 holds MinValidPoints, then
// SphereConfig1 to SphereConfig3. Display orders refer to items by their index, so moving an item
// here changes what an existing order table means.
BuiltInTree Tree(k32s number, const char* typeName, const char* label, k32s frameCount, Computation computation,
                 std::vector<MeasurementItem> measurements, std::initializer_list<ItemRun> runs,
                 std::vector<DefineItem> leading = {}, std::vector<DefineItem> trailing = {})
{
    // The values are matched to the struct's fields by position; the leading items become the
    // start of the item list, and the runs are added behind them.
    BuiltInTree tree{number, typeName, label, frameCount, computation, std::move(measurements), std::move(leading)};
    for (const ItemRun& run : runs)
        AddRun(tree.items, run);
    tree.items.insert(tree.items.end(), trailing.begin(), trailing.end());
    return tree;
}

// Copied into the trees on the first call of Trees(), which must therefore come after this file's
// globals are initialised.
const std::vector<MeasurementItem> validPoints = {{"ValidPoints", "Valid Points", TBX_VALUE_TYPE_PLAIN}};

const std::vector<BuiltInTree>& Trees()
{
    // Built once, on first use, and constant from then on, so pointers to its entries stay valid.
    // Tree 7016 alone takes several frames (3); its items are 27 of GlobalConfig and 20 of
    // SensorConfig for each of 4 sensors, 107 in all.
    static const std::vector<BuiltInTree> trees = {
        Tree(7052, "TbxMeshEmulator", "Mesh Emulator", 1, Computation::PassThrough, validPoints,
             {{"MeshConfig", 0, 340, false}}),
        Tree(7016, "SensorAlignmentRxyz", "Sensor Alignment RXYZ", 3, Computation::Alignment,
             {{"FramesUsed", "Frames Used", TBX_VALUE_TYPE_PLAIN}, {"MeanZ", "Mean Z", TBX_VALUE_TYPE_Z}},
             {{"GlobalConfig", 30, 56, false}, {"SensorConfig", 30, 49, true}}),
        Tree(7017, "PolygonizingTool", "Polygonizing", 1, Computation::PassThrough, validPoints,
             {{"GlobalConfig", 20, 57, false}, {"SensorConfig", 34, 37, true}}, {},
             {Text("BcdOutputFileName", "Output File Name")}),
        Tree(7058, "TbxSurfaceDistortionResample", "Surface Distortion Resample", 1, Computation::PassThrough,
             validPoints, {{"DistortionConfig", 0, 22, false}}),
        Tree(7015, "SurfaceImportTrans", "Surface Import Transform", 1, Computation::PassThrough, validPoints,
             {{"TransformConfig", 0, 13, false}}),
        Tree(7037, "PartSegmentationTest", "Part Segmentation", 1, Computation::Summary, validPoints,
             {{"SegmentConfig", 0, 6, false}}),
        Tree(7059, "SurfaceResampleTopView", "Surface Resample Top View", 1, Computation::PassThrough, validPoints,
             {{"ResampleConfig", 0, 4, false}}),
        Tree(7005, "SphereChecker", "Sphere Checker", 1, Computation::SphereFit,
             {{"CenterX", "Center X", TBX_VALUE_TYPE_X},
              {"CenterY", "Center Y", TBX_VALUE_TYPE_Y},
              {"CenterZ", "Center Z", TBX_VALUE_TYPE_Z},
              {"Radius", "Radius", TBX_VALUE_TYPE_PLAIN}},
             {{"SphereConfig", 1, 3, false}}, {MinValidPoints(4)}),
        Tree(7008, "PlaneCheckerTool", "Plane Checker", 1, Computation::PlaneFit,
             {{"NormalX", "Normal X", TBX_VALUE_TYPE_PLAIN},
              {"NormalY", "Normal Y", TBX_VALUE_TYPE_PLAIN},
              {"NormalZ", "Normal Z", TBX_VALUE_TYPE_PLAIN},
              {"Distance", "Distance", TBX_VALUE_TYPE_PLAIN}},
             {{"PlaneConfig", 1, 5, false}}, {MinValidPoints(3)}),
    };
    return trees;
}
} // namespace

// The table is not sorted, hence the linear search; the first match wins, so numbers must be
// unique. The result belongs to the table and must not be freed. No tree has number 0, which can
// therefore stand for no tree.
const BuiltInTree* FindBuiltInTree(k32s number)
{
    for (const BuiltInTree& tree : Trees())
        if (tree.number == number)
            return &tree;
    return nullptr;
}
} // namespace TopoGeom
