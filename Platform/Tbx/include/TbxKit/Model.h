// Models of the kit's objects: descriptions, configurations, sensor information, frame input and
// output, graphics and features. Parents own their children through references.
#ifndef TBX_KIT_MODEL_H
#define TBX_KIT_MODEL_H

#include <TbxKit/Objects.h>

#include <array>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace TbxKit
{
// A parameter value; the kind says which member holds it.
struct ParamValue
{
    k32s intValue = 0; // integer, boolean (0/1), geometric feature (-1 none)
    k64f floatValue = 0;
    std::string text;
    TbxRegion3d64f surfaceRegion{};
    TbxRegion2d64f surfaceRegion2d{};
    TbxProfileRegion64f profileRegion{};
};

struct ParamOption
{
    k32s value;
    std::string label;
};

struct ParamInfoModel
{
    std::string name;
    std::string label;
    TbxParamKind kind = TBX_PARAM_KIND_INT;
    ParamValue defaultValue;
    bool hasMinInt = false, hasMaxInt = false, hasMinFloat = false, hasMaxFloat = false;
    k32s minInt = 0, maxInt = 0;
    k64f minFloat = 0, maxFloat = 0;
    std::string units;
    bool optional = false;
    bool configOptional = false;
    bool zAngleEnabled = false;
    std::vector<ParamOption> options;
    std::vector<TbxDataType> dataTypes;
};

struct ParamsInfoModel
{
    std::vector<Ref> params; // TbxParamInfo
};

struct MeasurementInfoModel
{
    std::string name;
    std::string label;
    TbxValueType valueType = TBX_VALUE_TYPE_PLAIN;
};

struct FeatureInfoModel
{
    std::string name;
    std::string label;
    TbxFeatureType type = TBX_FEATURE_TYPE_POINT;
};

struct DataOutputInfoModel
{
    TbxDataType type = TBX_DATA_TYPE_NONE;
    std::string name;
    std::string label;
    bool hasIntensity = false;
};

struct DiagnosticInfoModel
{
    std::string name;
    k32s kind = 0;
    k32s flags = 0;
};

struct ToolVersionInfoModel
{
    TbxToolInfo owner = kNULL; // the description that holds this version (not a reference)
};

struct ToolInfoModel
{
    std::string label;
    std::string typeName;
    std::string versionName;
    bool autoVersion = true;
    bool internal = false;
    bool multiRefFrameCompatible = false;
    std::vector<TbxDataType> sourceTypes;
    std::vector<k32s> sourceOptions;
    std::array<bool, TBX_ANCHOR_COMPONENT_COUNT> anchoring{};
    Ref params;                   // TbxParamsInfo
    std::vector<Ref> measurements; // TbxMeasurementInfo
    std::vector<Ref> features;     // TbxFeatureInfo
    std::vector<Ref> dataOutputs;  // TbxToolDataOutputInfo
    std::vector<Ref> diagnostics;  // TbxDiagnosticInfo
    Ref defaultVersion;            // TbxToolVersionInfo
};

struct ParamModel
{
    std::string name;
    TbxParamKind kind = TBX_PARAM_KIND_INT;
    ParamValue value;
    bool used = true;
    Ref editableInfo; // TbxParamInfo, this configuration's copy of the description
};

struct ParamsModel
{
    std::vector<Ref> params; // TbxParam
};

struct MeasurementCfgModel
{
    std::string type;
    std::string name;
    bool enabled = true;
    TbxValueType valueType = TBX_VALUE_TYPE_PLAIN;
};

struct FeatureCfgModel
{
    std::string type;
    std::string name;
    bool enabled = true;
    TbxFeatureType featureType = TBX_FEATURE_TYPE_POINT;
};

struct DataOutputCfgModel
{
    std::string type;
    std::string name;
    bool enabled = true;
    TbxDataType dataType = TBX_DATA_TYPE_NONE;
    bool hasIntensity = false;
};

struct ToolCfgModel
{
    Ref info;   // TbxToolInfo the configuration was made from (shared)
    Ref params; // TbxParams
    k32s source = 0;
    std::vector<Ref> measurements; // TbxMeasurementCfg
    std::vector<Ref> features;     // TbxFeatureCfg
    std::vector<Ref> dataOutputs;  // TbxToolDataOutputCfg
};

struct DataInfoModel
{
    TbxDataType type = TBX_DATA_TYPE_NONE;
    kPoint3d64f scale{1, 1, 1};
    TbxRegion3d64f region{};
    bool hasIntensity = false;
};

struct SensorInfoModel
{
    std::vector<Ref> sources; // TbxDataInfo by data source number
};

// An input item: its data is its message (a surface or a profile message, or a message of another
// kind that only TbxInputItem_InputMsg hands out).
struct InputItemModel
{
    Ref info; // TbxDataInfo
    kPoint3d64f offset{};
    Ref message;
};

struct ToolInputModel
{
    std::array<Ref, 4> items; // TbxInputItem by data source
    k32s source = 0;          // the configured source, for Selected and SelectedSec
    std::array<k64f, TBX_ANCHOR_COMPONENT_COUNT> anchor{};
    std::vector<Ref> features; // TbxFeature by feature input index (null: none chosen)
};

struct MeasurementSlot
{
    bool written = false;
    k64f value = TBX_INVALID_VALUE;
    k8u decision = TBX_DECISION_INVALID_VALUE;
    Ref message; // when the last write went through a measurement message
};

struct ToolOutputModel
{
    Ref config; // TbxToolCfg of the frame (shared)
    kSize measurementCount = 0;
    kSize featureCount = 0;
    kSize dataOutputCount = 0;
    std::vector<bool> enabled;            // by output index, as configured when the frame started
    std::vector<MeasurementSlot> results; // by measurement index
    std::vector<Ref> renderings;          // TbxGraphic by output index
    std::vector<Ref> features;            // TbxFeature by feature index
    std::vector<Ref> data;                // data messages by data-output index
    std::vector<Ref> diagnostics;         // diagnostic messages by diagnostic index
};

struct LineSetModel
{
    k32f width = 0;
    k32u colour = 0;
    std::vector<kPoint3d32f> points;
};

struct PointSetModel
{
    k32f size = 0;
    k32s shape = 0;
    k32u colour = 0;
    std::vector<kPoint3d32f> points;
};

struct GraphicPlaneModel
{
    kPoint3d32f normal{0, 0, 1};
    k32f distance = 0;
};

struct LabelModel
{
    kPoint3d64f position{};
    std::string text;
};

struct GraphicModel
{
    std::vector<Ref> lineSets;
    std::vector<Ref> pointSets;
    std::vector<Ref> planes;
    std::vector<Ref> labels;
    std::unordered_set<kObject> held; // every part of the lists, so a part added twice is refused at once
};

struct FeatureModel
{
    TbxFeatureType type = TBX_FEATURE_TYPE_POINT;
    TbxFeatureFrame frame{};
    k64f radius = 0;
    kPoint3d64f normal{0, 0, 1};
    k64f distance = 0;
    bool written = false;
};

// The kit's state of one tool instance (held in the tool record's toolBlock).
struct ToolStateModel
{
    kAlloc messageAlloc = kNULL;
    k64s liveAtRelease = 0;
};

// X(HANDLE, MODEL): every class of the kit besides TbxTool.
#define TBX_KIT_CLASSES(X)                                                                        \
    X(TbxToolInfo, ToolInfoModel)                                                                 \
    X(TbxToolVersionInfo, ToolVersionInfoModel)                                                   \
    X(TbxParamsInfo, ParamsInfoModel)                                                             \
    X(TbxParamInfo, ParamInfoModel)                                                               \
    X(TbxMeasurementInfo, MeasurementInfoModel)                                                   \
    X(TbxFeatureInfo, FeatureInfoModel)                                                           \
    X(TbxToolDataOutputInfo, DataOutputInfoModel)                                                 \
    X(TbxDiagnosticInfo, DiagnosticInfoModel)                                                     \
    X(TbxToolCfg, ToolCfgModel)                                                                   \
    X(TbxParams, ParamsModel)                                                                     \
    X(TbxParam, ParamModel)                                                                       \
    X(TbxMeasurementCfg, MeasurementCfgModel)                                                     \
    X(TbxFeatureCfg, FeatureCfgModel)                                                             \
    X(TbxToolDataOutputCfg, DataOutputCfgModel)                                                   \
    X(TbxSensorInfo, SensorInfoModel)                                                             \
    X(TbxDataInfo, DataInfoModel)                                                                 \
    X(TbxInputItem, InputItemModel)                                                               \
    X(TbxToolInput, ToolInputModel)                                                               \
    X(TbxToolOutput, ToolOutputModel)                                                             \
    X(TbxGraphic, GraphicModel)                                                                   \
    X(TbxGraphicLineSet, LineSetModel)                                                            \
    X(TbxGraphicPointSet, PointSetModel)                                                          \
    X(TbxGraphicPlane, GraphicPlaneModel)                                                         \
    X(TbxGraphicLabel, LabelModel)                                                                \
    X(TbxFeature, FeatureModel)                                                                   \
    X(TbxToolState, ToolStateModel)
} // namespace TbxKit

#define xTBX_KIT_DECLARE_TYPE(HANDLE, MODEL) extern "C" kExportData(kType) xx##HANDLE##_type;
TBX_KIT_CLASSES(xTBX_KIT_DECLARE_TYPE)
#undef xTBX_KIT_DECLARE_TYPE

namespace TbxKit
{
#define xTBX_KIT_MODEL_TYPE(HANDLE, MODEL)                                                        \
    template <>                                                                                   \
    struct ModelType<MODEL>                                                                       \
    {                                                                                             \
        static kType Get() { return xx##HANDLE##_type; }                                          \
        static constexpr const kChar* name = #HANDLE;                                             \
    };
TBX_KIT_CLASSES(xTBX_KIT_MODEL_TYPE)
#undef xTBX_KIT_MODEL_TYPE
} // namespace TbxKit

#endif
