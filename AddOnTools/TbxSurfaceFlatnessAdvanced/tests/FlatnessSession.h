// The flatness plug-in in host sessions, on a drive root of the test's own (so the settings file is the test's),
// and the names of its per-region parameters and outputs.
#ifndef TBX_SURFACE_FLATNESS_TEST_SESSION_H
#define TBX_SURFACE_FLATNESS_TEST_SESSION_H

#include <SurfaceSession.h>
#include <TestDrive.h>

#include <cstdio>
#include <cstring>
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

    // Starts, runs the frame and stops; the frame's own status is returned in the record.
    FrameRecord RunAny(const Frame& frame)
    {
        FrameRecord record;
        EXPECT_EQ(session->Start(), kOK);
        EXPECT_EQ(session->Process(frame, record), kOK);
        EXPECT_EQ(record.leakedBlocks, 0);
        EXPECT_EQ(session->Stop(), kOK);
        return record;
    }

    std::string Value(const std::string& name) const
    {
        const ConfigRecord config = session->Config();
        const ParamRecord* param = config.Param(name);
        return param ? param->value : "<missing " + name + ">";
    }

    TestDrive drive; // first, so that the plug-in reads the test's settings file
};
// Surfaces of the frame tests: pixels on a binary pitch (0.25 mm) from the origin, heights of 1/8 mm per raw
// step unless a test chooses another height scale, so every position and most heights are exact.
constexpr k64f Pitch = 0.25;

inline Frame TestSurface(kSize columns, kSize rows, std::vector<k16s> heights, k64f zScale = 0.125)
{
    return SurfaceFrame(columns, rows, std::move(heights), {Pitch, Pitch, zScale}, {0, 0, 0});
}

// A region whose box runs from pixel centre (c0, r0) to pixel centre (c0 + columns - 1, r0 + rows - 1): the
// tool samples exactly those pixels. Z window zLow .. zHigh.
inline std::string Box(k64f c0, k64f r0, k64f columns, k64f rows, k64f zLow = -1000, k64f zHigh = 1000,
                       k64f zAngle = 0)
{
    char text[256];
    std::snprintf(text, sizeof(text), "%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g", c0 * Pitch, r0 * Pitch, zLow,
                  (columns - 1) * Pitch, (rows - 1) * Pitch, zHigh - zLow, zAngle);
    return text;
}

struct Triple
{
    k64f maximum, minimum, flatness;
};

// A result record parsed from its bytes by the layout alone: little-endian 16-bit section size, 32-bit count,
// and with a count the version and (count + 1) x (maximum, minimum, flatness).
struct ParsedRecord
{
    bool ok = false;
    k16u sectionSize = 0;
    k32u count = 0;
    k32s version = 0;
    std::vector<Triple> elements;
};

inline ParsedRecord ParseRecord(const std::vector<k8u>& bytes)
{
    ParsedRecord parsed;
    kSize at = 0;
    auto take = [&](void* value, kSize size) {
        if (at + size > bytes.size())
            return false;
        std::memcpy(value, bytes.data() + at, size);
        at += size;
        return true;
    };
    if (!take(&parsed.sectionSize, 2) || !take(&parsed.count, 4))
        return parsed;
    if (parsed.count != 0)
    {
        if (!take(&parsed.version, 4))
            return parsed;
        parsed.elements.resize(parsed.count + 1);
        for (Triple& t : parsed.elements)
            if (!take(&t.maximum, 8) || !take(&t.minimum, 8) || !take(&t.flatness, 8))
                return parsed;
    }
    parsed.ok = at == bytes.size() && parsed.sectionSize + 2u == bytes.size();
    return parsed;
}
} // namespace FlatnessTest

#endif
