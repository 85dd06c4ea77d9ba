// What the host records of a tool: its configuration as the user sees it, and everything it writes in
// a frame. Plain data, independent of the kit's objects.
#ifndef TBX_HOST_RECORDS_H
#define TBX_HOST_RECORDS_H

#include <TbxKit/Model.h>

#include <optional>
#include <string>
#include <vector>

namespace TbxHost
{
struct ParamRecord
{
    std::string name;
    std::string label;
    TbxParamKind kind = TBX_PARAM_KIND_INT;
    std::string value; // as text: "3", "0.5", "1", "abc", "x,y,z,width,length,height,zAngle"
    bool used = true;
    std::vector<TbxKit::ParamOption> options;
};

enum class OutputKind
{
    Measurement,
    Feature,
    DataOutput
};

struct OutputCfgRecord
{
    kSize index = 0; // output index
    OutputKind kind = OutputKind::Measurement;
    std::string type;
    std::string name;
    bool enabled = true;
    TbxDataType dataType = TBX_DATA_TYPE_NONE; // data outputs; the feature data type for features
};

struct ConfigRecord
{
    k32s source = 0;
    std::vector<ParamRecord> params;
    std::vector<OutputCfgRecord> outputs;

    const ParamRecord* Param(const std::string& name) const;
    const OutputCfgRecord* Output(const std::string& name) const;
};

struct GraphicRecord
{
    std::vector<TbxKit::LineSetModel> lineSets;
    std::vector<TbxKit::PointSetModel> pointSets;
    std::vector<TbxKit::GraphicPlaneModel> planes;
    std::vector<TbxKit::LabelModel> labels;
};

// A data output as the tool wrote it: its message's content, and the output's region.
struct DataRecord
{
    std::string messageType; // type name of the message handed over
    kSize width = 0;         // points per row (surfaces) or per profile
    kSize length = 0;        // rows (surfaces); 1 for a profile
    kPoint3d64f offset{};
    kPoint3d64f scale{};
    std::vector<k16s> heights;     // uniform surfaces and profiles
    std::vector<kPoint16s> points; // raw profiles
    std::vector<k8u> intensity;
    std::optional<std::vector<k32u>> startTable; // profiles: the start table, when the message has one
    std::vector<k8u> bytes;  // generic data
    TbxRegion3d64f region{}; // the data output's region, as VCalcDataOutputRegionInstanced left it
};

struct OutputRecord
{
    OutputCfgRecord config;
    bool written = false;
    // Measurements: the value and decision byte (from SetResult, or from the measurement message).
    k64f value = TBX_INVALID_VALUE;
    k8u decision = TBX_DECISION_INVALID_VALUE;
    // Measurements written through their message: the message's result and label positions.
    std::optional<kPoint3d64f> resultPosition;
    std::optional<kPoint3d64f> labelPosition;
    // Features: the output's feature as the tool left it.
    TbxKit::FeatureModel feature;
    // Data outputs.
    DataRecord data;
    std::optional<GraphicRecord> rendering;
};

// One series of a chart: its label, drawing style, colour and points in chart coordinates.
struct ChartSeriesRecord
{
    std::string label;
    k32s curveStyle = 0;
    k64f pointSize = 0;
    k64f lineWidth = 0;
    k32u colour = 0;
    std::vector<kPoint64f> points;
};

// A chart a tool handed over as a diagnostic (a Cadence message holding a plot).
struct ChartRecord
{
    std::string title, xAxisTitle, yAxisTitle;
    kRect64f world{};
    std::vector<ChartSeriesRecord> series;
};

struct FrameRecord
{
    kStatus status = kOK; // what VProcess returned
    std::vector<OutputRecord> outputs;
    std::vector<std::string> diagnostics; // type names of the diagnostic messages handed over, by index
    std::vector<std::optional<ChartRecord>> charts; // by diagnostic index: the chart a diagnostic carries
    std::vector<std::string> log;         // lines the tool logged through the kit during the frame
    std::vector<std::string> platformLog; // lines logged through the platform log during the frame
    k64s leakedBlocks = 0; // per-frame blocks the tool still held after the frame's output was released

    const OutputRecord* Output(const std::string& name) const;
};
} // namespace TbxHost

#endif
