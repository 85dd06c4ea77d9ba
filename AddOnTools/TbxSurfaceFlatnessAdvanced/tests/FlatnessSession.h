// The flatness plug-in in host sessions, on a drive root of the test's own (so the settings file is the test's),
// and the names of its per-region parameters and outputs.
#ifndef TBX_SURFACE_FLATNESS_TEST_SESSION_H
#define TBX_SURFACE_FLATNESS_TEST_SESSION_H

#include <SurfaceSession.h>
#include <TestDrive.h>

#include <map>

namespace FlatnessTest
{
using namespace SurfaceTest;

constexpr const char* SettingsPath = "C:/ViZovar/Settings/TbxToolConfiguration.xml";

// base followed by the region number: "FlexibleRegion3".
inline std::string Numbered(const std::string& base, kSize number)
{
    return base + std::to_string(number);
}

// A sensor of one surface source covering the region.
inline SensorSetup SensorCovering(const TbxRegion3d64f& region)
{
    SourceInfo source;
    source.type = TBX_DATA_TYPE_SURFACE;
    source.region = region;
    return {source};
}

class FlatnessSession : public SurfaceSession
{
protected:
    // Grants the tool `count` regions in the test's settings file; before the plug-in is first opened.
    void GrantRegions(kSize count)
    {
        drive.Write(SettingsPath, "<TbxToolConfiguration><Tool Type=\"SurfaceFlatnessAdvanced\"><MaxRegionCount>" +
                                      std::to_string(count) + "</MaxRegionCount></Tool></TbxToolConfiguration>");
    }

    void Open(const SensorSetup& sensor)
    {
        std::string error;
        session.reset();
        ASSERT_EQ(Plugin::Load(TBX_SURFACE_FLATNESS_PLUGIN, plugin, error), kOK) << error;
        ASSERT_EQ(ToolSession::Open(*plugin, sensor, session, error), kOK) << error;
        ASSERT_EQ(session->ConfigStatus(), kOK);
    }

    void Open(const Frame& frame)
    {
        Open(SensorOf(frame));
    }

    // A stored configuration (a loaded job) of the given parameter values, with the outputs the description
    // gives (named by their labels, all enabled); parameters it does not name take their described defaults
    // ("ToolVersion" 0 among them). Opens no session, so no configuration update runs for it.
    ConfigRecord Stored(const std::map<std::string, std::string>& values)
    {
        using namespace TbxKit;
        std::string error;
        TbxToolInfo info = kNULL;
        ConfigRecord stored;

        EXPECT_EQ(Plugin::Load(TBX_SURFACE_FLATNESS_PLUGIN, plugin, error), kOK) << error;
        EXPECT_EQ(plugin->Describe(&info), kOK);
        const ToolInfoModel& model = ModelOf<ToolInfoModel>(info);
        for (const Ref& m : model.measurements)
            stored.outputs.push_back({0, OutputKind::Measurement, ModelOf<MeasurementInfoModel>(m.Get()).name,
                                      ModelOf<MeasurementInfoModel>(m.Get()).label});
        for (const Ref& f : model.features)
            stored.outputs.push_back({0, OutputKind::Feature, ModelOf<FeatureInfoModel>(f.Get()).name,
                                      ModelOf<FeatureInfoModel>(f.Get()).label});
        for (const Ref& d : model.dataOutputs)
            stored.outputs.push_back({0, OutputKind::DataOutput, ModelOf<DataOutputInfoModel>(d.Get()).name,
                                      ModelOf<DataOutputInfoModel>(d.Get()).label});
        kObject_Destroy(info);

        for (const auto& [name, value] : values)
            stored.params.push_back({name, "", TBX_PARAM_KIND_INT, value, true, {}});
        return stored;
    }

    void OpenStored(const std::map<std::string, std::string>& values, const SensorSetup& sensor)
    {
        std::string error;
        const ConfigRecord stored = Stored(values);
        session.reset();
        ASSERT_EQ(ToolSession::OpenStored(*plugin, sensor, stored, session, error), kOK) << error;
    }

    std::string Value(const std::string& name) const
    {
        const ConfigRecord config = session->Config();
        const ParamRecord* param = config.Param(name);
        return param ? param->value : "<missing " + name + ">";
    }

    TestDrive drive; // first, so that the plug-in reads the test's settings file
};
} // namespace FlatnessTest

#endif
