// The kit's objects an engine object works on in a test: descriptions, configurations, sensors, frame
// inputs and outputs, made with the kit's own constructors, and what a test reads back from them.
#ifndef TBX_TOPO_GEOM_TESTS_ENGINE_KIT_H
#define TBX_TOPO_GEOM_TESTS_ENGINE_KIT_H

#include <TbxHost/ToolSession.h>
#include <TbxKit/Kit.h>
#include <TbxTopoGeomIO/TbxTopoGeomIO.h>
#include <TbxTopoGeomIOTest/TgIoTest.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace EngineTest
{
using TbxKit::ModelOf;
using TbxKit::Ref;

// An engine object; destroyed with the holder.
inline Ref NewEngine()
{
    TbxTopoGeomIO io = kNULL;
    EXPECT_EQ(TbxTopoGeomIO_Construct(&io, kNULL), kOK);
    return Ref(io);
}

// An engine object with a tree loaded and its items exported.
inline Ref EngineWithTree(k32s tree, bool exported = true)
{
    Ref io = NewEngine();
    EXPECT_EQ(TbxTopoGeomIO_CreateBuildInTree(io.Get(), tree), kOK);
    EXPECT_EQ(TbxTopoGeomIO_ExportDefineItems(io.Get(), exported ? kTRUE : kFALSE), kOK);
    return io;
}

// The description the object writes.
inline Ref Describe(TbxTopoGeomIO io)
{
    TbxToolInfo info = kNULL;
    EXPECT_EQ(TbxKit::NewToolInfo(&info), kOK);
    EXPECT_EQ(TbxTopoGeomIO_WriteToolInfo(io, info), kOK) << TbxTopoGeomIO_ErrorMessage(io);
    return Ref(info);
}

// A new configuration of the description, filled by the object.
inline Ref NewConfig(TbxTopoGeomIO io, TbxToolInfo info)
{
    TbxToolCfg config = kNULL;
    EXPECT_EQ(TbxKit::NewToolCfg(info, &config), kOK);
    EXPECT_EQ(TbxTopoGeomIO_UpdateConfig(io, config, kFALSE), kOK);
    return Ref(config);
}

inline std::vector<std::string> ParamNames(TbxToolInfo info)
{
    std::vector<std::string> names;
    for (const Ref& param : ModelOf<TbxKit::ParamsInfoModel>(ModelOf<TbxKit::ToolInfoModel>(info).params.Get()).params)
        names.push_back(ModelOf<TbxKit::ParamInfoModel>(param.Get()).name);
    return names;
}

inline std::vector<std::string> MeasurementNames(TbxToolInfo info)
{
    std::vector<std::string> names;
    for (const Ref& m : ModelOf<TbxKit::ToolInfoModel>(info).measurements)
        names.push_back(ModelOf<TbxKit::MeasurementInfoModel>(m.Get()).name);
    return names;
}

// The names of the configuration's parameters that are shown (or hidden).
inline std::vector<std::string> ParamsShown(TbxToolCfg config, bool shown)
{
    std::vector<std::string> names;
    TbxParams params = TbxToolCfg_Parameters(config);
    for (kSize i = 0; i < TbxParams_Count(params); ++i)
        if ((TbxParam_Used(TbxParams_At(params, i)) != kFALSE) == shown)
            names.push_back(TbxParam_Name(TbxParams_At(params, i)));
    return names;
}

// A frame of one surface as data source 0, and the kit's input for it.
inline TbxHost::Frame SurfaceFrame(const TbxHost::SurfaceData& surface)
{
    TbxHost::Frame frame;
    frame.sources[0].type = TBX_DATA_TYPE_SURFACE;
    frame.sources[0].surface = surface;
    return frame;
}

inline Ref NewInput(const TbxHost::Frame& frame)
{
    TbxToolInput input = kNULL;
    EXPECT_EQ(TbxHost::NewFrameInput(frame, 0, &input), kOK);
    return Ref(input);
}

inline Ref NewOutput(TbxToolCfg config)
{
    TbxToolOutput output = kNULL;
    EXPECT_EQ(TbxKit::NewToolOutput(config, &output), kOK);
    return Ref(output);
}

// A measurement the object wrote, by its index in the configuration.
inline const TbxKit::MeasurementSlot& Result(TbxToolOutput output, kSize index)
{
    return ModelOf<TbxKit::ToolOutputModel>(output).results.at(index);
}

// The surface message of the output's only data output; null when none was written.
inline RvSurfaceMsg SurfaceOutput(TbxToolOutput output)
{
    return ModelOf<TbxKit::ToolOutputModel>(output).data.at(0).Get();
}

// A synthetic surface: columns x rows heights from a function of (column, row), -32768 where it says so.
template <class Height>
TbxHost::SurfaceData Surface(kSize columns, kSize rows, kPoint3d64f scale, kPoint3d64f offset, Height height)
{
    TbxHost::SurfaceData surface;
    surface.columns = columns;
    surface.rows = rows;
    surface.scale = scale;
    surface.offset = offset;
    for (kSize r = 0; r < rows; ++r)
        for (kSize c = 0; c < columns; ++c)
            surface.heights.push_back(height((k64f)c, (k64f)r));
    return surface;
}

// Hands one frame to the object, computes and writes all results into a new output of the configuration.
inline kStatus RunFrame(TbxTopoGeomIO io, TbxToolCfg config, const TbxHost::SurfaceData& surface, Ref& output)
{
    Ref input = NewInput(SurfaceFrame(surface));
    output = NewOutput(config);
    kCheck(TbxTopoGeomIO_CheckInputData(io, config, input.Get(), output.Get()));
    kCheck(TbxTopoGeomIO_Apply(io));
    return TbxTopoGeomIO_OutputMeasurements(io, TBX_TOPO_GEOM_IO_OUTPUT_ALL);
}
} // namespace EngineTest

#endif
