/*
 * Turns a finished RunReport into aligned text for people or into one JSON object for programs.
 * Both forms give the description and configuration first and then go frame by frame through the
 * same records. Small helpers shape single values for the table, while the Write helpers append to
 * a shared JsonWriter and close each container they open, so that the caller's nesting still
 * holds. The report's plugin and description pointers must be set and alive when either form is
 * made.
 */
#include "Report.h"

#include "Json.h"

#include <cinttypes>

using namespace TbxHost;

namespace
{
// Both the table and the JSON use these words, so changing one also changes what readers of the
// JSON have to match.
const char* KindName(OutputKind kind)
{
    switch (kind)
    {
    case OutputKind::Measurement:
        return "measurement";
    case OutputKind::Feature:
        return "feature";
    default:
        return "data";
    }
}

// The kind is the index into the names, so their order must follow the numeric values: 2 gives
// "bool". With eight names, 8 and above give "?" instead of reading past the array.
const char* ParamKindName(TbxParamKind kind)
{
    static const char* const names[] = {"int", "float", "bool", "string", "profile region", "surface region",
                                        "surface region 2d", "feature"};
    return (kind >= 0 && kind < (TbxParamKind)(sizeof(names) / sizeof(names[0]))) ? names[kind] : "?";
}

// Joins value and label pairs: 0 "Off" and 1 "On" give "0 Off, 1 On". Each entry adds at least a
// number and a space, so an empty text reliably marks the first one. No options give an empty
// string.
std::string Options(const ParamRecord& param)
{
    std::string text;

    for (const TbxKit::ParamOption& option : param.options)
        text += (text.empty() ? "" : ", ") + std::to_string(option.value) + " " + option.label;
    return text;
}

// %g keeps six significant digits, which is enough for reading; WritePoint gives the JSON the
// exact values.
std::string Point(const kPoint3d64f& p)
{
    char text[128];
    snprintf(text, sizeof(text), "(%g, %g, %g)", p.x, p.y, p.z);
    return text;
}

// The corner comes first and the size after the comma: "x -5 y 0 z 2, 10 x 20 x 4". The angle
// about z appears only in the JSON.
std::string Region(const TbxRegion3d64f& r)
{
    char text[192];
    snprintf(text, sizeof(text), "x %g y %g z %g, %g x %g x %g", r.x, r.y, r.z, r.width, r.length, r.height);
    return text;
}

std::string Rendering(const GraphicRecord& graphic)
{
    char text[128];
    snprintf(text, sizeof(text), "%zu line set(s), %zu point set(s), %zu plane(s), %zu label(s)",
             graphic.lineSets.size(), graphic.pointSets.size(), graphic.planes.size(), graphic.labels.size());

    // Labels are added to a string rather than to the fixed buffer, so their length has no limit
    // here; the buffer holds just the four counts.
    std::string shown = text;
    for (const TbxKit::LabelModel& label : graphic.labels)
        shown += " \"" + label.text + "\"";
    return shown;
}

// A plane is described by its normal and distance, a circle by its origin and radius, and the rest
// by the origin alone. The names are indexed by type from 0 to 3, and another type prints "?" with
// its origin. std::to_string gives six decimals, so a radius of 12.5 reads "12.500000".
std::string FeatureText(const TbxKit::FeatureModel& f)
{
    static const char* const types[] = {"point", "line", "circle", "plane"};
    std::string type = (f.type >= 0 && f.type <= 3) ? types[f.type] : "?";

    if (f.type == TBX_FEATURE_TYPE_PLANE)
        return type + " normal " + Point(f.normal) + " distance " + std::to_string(f.distance);
    if (f.type == TBX_FEATURE_TYPE_CIRCLE)
        return type + " " + Point(f.frame.origin) + " radius " + std::to_string(f.radius);
    return type + " " + Point(f.frame.origin);
}

std::string DataText(const DataRecord& data)
{
    char text[128];

    // The byte form is chosen when there are bytes, or when both dimensions are zero. Data with no
    // bytes and a width of 640 and length of 480 takes the other branch and reads "640 x 480"
    // after its message type. In both, snprintf cuts a very long type name to fit the buffer.
    if (!data.bytes.empty() || (data.width == 0 && data.length == 0))
        snprintf(text, sizeof(text), "%s, %zu byte(s)", data.messageType.c_str(), data.bytes.size());
    else
        snprintf(text, sizeof(text), "%s %zu x %zu%s", data.messageType.c_str(), data.width, data.length,
                 data.intensity.empty() ? "" : ", intensity");
    return text;
}

std::string ResultText(const OutputRecord& out)
{
    char text[64];

    // Tested before the kind, because without a written result there is no value, feature or data
    // to show.
    if (!out.written)
        return "-";
    switch (out.config.kind)
    {
    case OutputKind::Measurement:
        // The invalid marker is an exact value, so an exact comparison is right here; it must come
        // before the formatting, which would print the marker as an ordinary number.
        if (out.value == TBX_INVALID_VALUE)
            return "invalid";
        snprintf(text, sizeof(text), "%.6g", out.value);
        return text;
    case OutputKind::Feature:
        return FeatureText(out.feature);
    default:
        return DataText(out.data);
    }
}

// An empty log still writes its key with an empty array, so readers find the member whether or not
// anything was logged.
void WriteLog(JsonWriter& json, const char* key, const std::vector<std::string>& lines)
{
    json.Key(key).BeginArray();
    for (const std::string& line : lines)
        json.String(line);
    json.EndArray();
}

// Position gives each of the seven numbers its meaning: x, y, z, width, length, height, then the z
// angle. Reordering them would silently change what readers get.
void WriteRegion(JsonWriter& json, const TbxRegion3d64f& r)
{
    json.BeginArray().Number(r.x).Number(r.y).Number(r.z).Number(r.width).Number(r.length).Number(r.height)
        .Number(r.zAngle).EndArray();
}

void WritePoint(JsonWriter& json, const kPoint3d64f& p)
{
    json.BeginArray().Number(p.x).Number(p.y).Number(p.z).EndArray();
}

// Sets are summarised by style and number of points, and planes by their count alone; only the
// labels are written out in full.
void WriteGraphic(JsonWriter& json, const GraphicRecord& graphic)
{
    json.BeginObject().Key("lineSets").BeginArray();
    for (const TbxKit::LineSetModel& set : graphic.lineSets)
        json.BeginObject().Key("width").Number(set.width).Key("colour").Integer(set.colour).Key("points").Integer(
            (long long)set.points.size()).EndObject();
    json.EndArray().Key("pointSets").BeginArray();
    for (const TbxKit::PointSetModel& set : graphic.pointSets)
        json.BeginObject().Key("size").Number(set.size).Key("colour").Integer(set.colour).Key("points").Integer(
            (long long)set.points.size()).EndObject();
    json.EndArray().Key("planes").Integer((long long)graphic.planes.size());
    json.Key("labels").BeginArray();
    for (const TbxKit::LabelModel& label : graphic.labels)
        json.String(label.text);
    json.EndArray().EndObject();
}

// The members depend on the kind and on whether the tool wrote the output. Index, name, kind and
// written are there in each case, so a reader should test "written" before looking for a result.
void WriteOutput(JsonWriter& json, const OutputRecord& out)
{
    json.BeginObject();
    json.Key("index").Integer((long long)out.config.index).Key("name").String(out.config.name);
    json.Key("kind").String(KindName(out.config.kind)).Key("written").Bool(out.written);

    if (out.written && out.config.kind == OutputKind::Measurement)
    {
        json.Key("value").Number(out.value).Key("decision").Integer(out.decision);
        // The value above is written even when it is the invalid marker; this flag spares readers
        // from knowing that marker.
        json.Key("valid").Bool(out.value != TBX_INVALID_VALUE);
    }
    else if (out.written && out.config.kind == OutputKind::Feature)
    {
        json.Key("featureType").Integer(out.feature.type).Key("position");
        WritePoint(json, out.feature.frame.origin);
    }
    else if (out.config.kind == OutputKind::DataOutput)
    {
        if (out.written)
        {
            json.Key("message").String(out.data.messageType);
            json.Key("width").Integer((long long)out.data.width).Key("length").Integer((long long)out.data.length);
            json.Key("intensity").Bool(!out.data.intensity.empty());
            json.Key("bytes").Integer((long long)out.data.bytes.size());
        }
        // Outside the written test, so a data output has its region in the JSON even when it sent
        // nothing in this frame. The table prints the region only for written data.
        json.Key("region");
        WriteRegion(json, out.data.region);
    }
    // Independent of the result: a rendering is reported even for an output that was not written.
    if (out.rendering)
    {
        json.Key("rendering");
        WriteGraphic(json, *out.rendering);
    }
    json.EndObject();
}
// The charts of the frame's diagnostics by index (null: the diagnostic carries none), with every point.
void WriteCharts(JsonWriter& json, const std::vector<std::optional<ChartRecord>>& charts)
{
    json.Key("charts").BeginArray();
    for (const std::optional<ChartRecord>& chart : charts)
    {
        if (!chart)
        {
            // An empty object, not a JSON null, holds the place of a missing chart, so that array
            // position stays equal to the diagnostic's index. With charts at 0 and 2 only, the
            // array has three entries and the middle one is {}.
            json.BeginObject().EndObject();
            continue;
        }
        json.BeginObject().Key("title").String(chart->title);
        json.Key("xAxisTitle").String(chart->xAxisTitle).Key("yAxisTitle").String(chart->yAxisTitle);
        // Four numbers in the order x, y, width, height; the array stays open across the two
        // statements.
        json.Key("world").BeginArray().Number(chart->world.x).Number(chart->world.y);
        json.Number(chart->world.width).Number(chart->world.height).EndArray();
        json.Key("series").BeginArray();
        for (const ChartSeriesRecord& series : chart->series)
        {
            json.BeginObject().Key("label").String(series.label).Key("curveStyle").Integer(series.curveStyle);
            json.Key("pointSize").Number(series.pointSize).Key("lineWidth").Number(series.lineWidth);
            json.Key("colour").Integer(series.colour).Key("points").BeginArray();
            for (const kPoint64f& p : series.points)
                json.BeginArray().Number(p.x).Number(p.y).EndArray();
            json.EndArray().EndObject();
        }
        json.EndArray().EndObject();
    }
    json.EndArray();
}
} // namespace

// Known codes get a name; others keep their number in hexadecimal, marked "generic" from
// TBX_DATA_TYPE_GENERIC_FIRST up and "type" below it. An unnamed 42 below that bound gives "type
// 0x0000002A".
std::string DataTypeName(TbxDataType type)
{
    switch (type)
    {
    case TBX_DATA_TYPE_UNIFORM_PROFILE:
        return "uniform profile";
    case TBX_DATA_TYPE_RAW_PROFILE:
        return "raw profile";
    case TBX_DATA_TYPE_SURFACE:
        return "surface";
    case TBX_DATA_TYPE_RAW_SURFACE:
        return "raw surface";
    case TBX_DATA_TYPE_MULTI_EXPOSURE:
        return "multi-exposure";
    case TBX_DATA_TYPE_MEASUREMENT:
        return "measurement";
    case TBX_DATA_TYPE_POINT_FEATURE:
        return "point feature";
    case TBX_DATA_TYPE_LINE_FEATURE:
        return "line feature";
    case TBX_DATA_TYPE_CIRCLE_FEATURE:
        return "circle feature";
    case TBX_DATA_TYPE_PLANE_FEATURE:
        return "plane feature";
    }
    char text[32];
    snprintf(text, sizeof(text), "%s 0x%08" PRIX32, type >= TBX_DATA_TYPE_GENERIC_FIRST ? "generic" : "type", type);
    return text;
}

std::string DecisionName(k8u decision)
{
    switch (decision)
    {
    case TBX_DECISION_VALID:
        return "valid";
    case TBX_DECISION_INVALID_VALUE:
        return "invalid value";
    case TBX_DECISION_INVALID_ANCHOR:
        return "no anchor";
    }
    // An unnamed code keeps its number, so a new decision still shows up distinctly; to_string
    // takes the byte as an integer, not as a character.
    return "decision " + std::to_string(decision);
}

// Column widths in the formats are minimums: a longer name is printed whole and pushes the rest of
// its row to the right. The header rows repeat the widths of their data rows, so the two must be
// changed together.
void PrintTable(const RunReport& report, FILE* out)
{
    const TbxKit::ToolInfoModel& info = *report.description;

    fprintf(out, "Plug-in     %s (assembly %s, platform %s)\n", report.plugin->Path().c_str(),
            report.plugin->AssemblyVersion().c_str(), report.plugin->PlatformVersion().c_str());
    fprintf(out, "Tool        %s \"%s\" (type name %s, version \"%s\")\n", report.typeName.c_str(), info.label.c_str(),
            info.typeName.c_str(), info.versionName.c_str());
    fprintf(out, "Sources    ");
    for (TbxDataType type : info.sourceTypes)
        fprintf(out, " %s;", DataTypeName(type).c_str());
    fprintf(out, " options");
    for (k32s option : info.sourceOptions)
        fprintf(out, " %d", option);
    fprintf(out, "; chosen %d\n", report.config.source);
    fprintf(out, "Input       %s\n", report.input.c_str());
    // Printed only on failure, whereas the JSON gives the status each time.
    if (!kSuccess(report.configStatus))
        fprintf(out, "Configuration status: %s\n", kStatus_Name(report.configStatus));

    fprintf(out, "\nParameters\n  %-28s %-16s %-28s %s\n", "name", "kind", "value", "options");
    for (const ParamRecord& param : report.config.params)
        fprintf(out, "  %-28s %-16s %-28s %s%s\n", param.name.c_str(), ParamKindName(param.kind), param.value.c_str(),
                Options(param).c_str(), param.used ? "" : " (hidden)");

    fprintf(out, "\nOutputs\n  %-5s %-12s %-28s %-24s %s\n", "index", "kind", "name", "type", "enabled");
    for (const OutputCfgRecord& output : report.config.outputs)
        fprintf(out, "  %-5zu %-12s %-28s %-24s %s\n", output.index, KindName(output.kind), output.name.c_str(),
                DataTypeName(output.dataType).c_str(), output.enabled ? "yes" : "no");

    for (const std::string& line : report.log)
        fprintf(out, "  log: %s\n", line.c_str());

    for (size_t f = 0; f < report.frames.size(); ++f)
    {
        const FrameRecord& frame = report.frames[f];

        fprintf(out, "\nFrame %zu (VProcess %s)\n", f, kStatus_Name(frame.status));
        for (const OutputRecord& output : frame.outputs)
        {
            // Only a written measurement has a decision to name; other rows leave the column empty
            // rather than show a meaningless code.
            std::string decision = (output.written && output.config.kind == OutputKind::Measurement)
                                       ? DecisionName(output.decision)
                                       : "";
            // The string made by ResultText lives until the end of this statement, so its c_str()
            // stays valid for the whole fprintf call.
            fprintf(out, "  %-5zu %-28s %-40s %s\n", output.config.index, output.config.name.c_str(),
                    ResultText(output).c_str(), decision.c_str());
            if (output.config.kind == OutputKind::DataOutput && output.written)
                fprintf(out, "        region %s\n", Region(output.data.region).c_str());
            if (output.rendering)
                fprintf(out, "        rendering: %s\n", Rendering(*output.rendering).c_str());
        }
        // Counts by index so that the printed number is the diagnostic's own, even after empty
        // entries have been skipped.
        for (size_t d = 0; d < frame.charts.size(); ++d)
        {
            if (!frame.charts[d])
                continue;
            const ChartRecord& chart = *frame.charts[d];
            fprintf(out, "  chart %zu \"%s\" (%s, %s), world %g, %g, %g x %g:\n", d, chart.title.c_str(),
                    chart.xAxisTitle.c_str(), chart.yAxisTitle.c_str(), chart.world.x, chart.world.y,
                    chart.world.width, chart.world.height);
            for (const ChartSeriesRecord& series : chart.series)
                fprintf(out, "        %-12s style %d, %zu point(s), colour %08X\n", series.label.c_str(),
                        series.curveStyle, series.points.size(), series.colour);
        }
        for (const std::string& line : frame.log)
            fprintf(out, "  log: %s\n", line.c_str());
        if (frame.leakedBlocks > 0)
            fprintf(out, "  leak: %lld per-frame block(s) still held after the frame\n", (long long)frame.leakedBlocks);
    }
}

// Builds the whole document in one writer and returns a copy of its text, since the writer ends
// with this function. Types and parameter kinds are written as numeric codes here, where the table
// shows names.
std::string ReportJson(const RunReport& report)
{
    const TbxKit::ToolInfoModel& info = *report.description;
    JsonWriter json;

    json.BeginObject();
    json.Key("plugin").String(report.plugin->Path());
    json.Key("assemblyVersion").String(report.plugin->AssemblyVersion());
    json.Key("platformVersion").String(report.plugin->PlatformVersion());
    json.Key("tool").BeginObject();
    json.Key("name").String(report.typeName).Key("label").String(info.label).Key("typeName").String(info.typeName);
    json.Key("versionName").String(info.versionName);
    json.Key("sourceTypes").BeginArray();
    for (TbxDataType type : info.sourceTypes)
        json.Integer(type);
    json.EndArray().Key("sourceOptions").BeginArray();
    for (k32s option : info.sourceOptions)
        json.Integer(option);
    json.EndArray().EndObject();
    json.Key("input").String(report.input);
    json.Key("source").Integer(report.config.source);
    json.Key("configStatus").String(kStatus_Name(report.configStatus));

    json.Key("parameters").BeginArray();
    for (const ParamRecord& param : report.config.params)
    {
        json.BeginObject().Key("name").String(param.name).Key("label").String(param.label);
        // "shown" is the flag that makes the table add "(hidden)" when false.
        json.Key("kind").Integer(param.kind).Key("value").String(param.value).Key("shown").Bool(param.used);
        json.Key("options").BeginArray();
        for (const TbxKit::ParamOption& option : param.options)
            json.BeginObject().Key("value").Integer(option.value).Key("label").String(option.label).EndObject();
        json.EndArray().EndObject();
    }
    json.EndArray();

    json.Key("outputs").BeginArray();
    for (const OutputCfgRecord& output : report.config.outputs)
    {
        json.BeginObject().Key("index").Integer((long long)output.index).Key("kind").String(KindName(output.kind));
        json.Key("type").String(output.type).Key("name").String(output.name).Key("enabled").Bool(output.enabled);
        json.Key("dataType").Integer(output.dataType).EndObject();
    }
    json.EndArray();
    WriteLog(json, "log", report.log);

    json.Key("frames").BeginArray();
    for (const FrameRecord& frame : report.frames)
    {
        json.BeginObject().Key("status").String(kStatus_Name(frame.status));
        json.Key("outputs").BeginArray();
        for (const OutputRecord& output : frame.outputs)
            WriteOutput(json, output);
        json.EndArray();
        WriteCharts(json, frame.charts);
        WriteLog(json, "log", frame.log);
        // The platform's own log lines appear only in the JSON; the table leaves them out.
        WriteLog(json, "platformLog", frame.platformLog);
        // Written even when zero, while the table mentions leaks only for a positive count.
        json.Key("leakedBlocks").Integer(frame.leakedBlocks).EndObject();
    }
    json.EndArray().EndObject();
    return json.Text();
}
