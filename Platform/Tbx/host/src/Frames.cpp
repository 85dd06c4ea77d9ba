// Synthetic surfaces and profiles, and the sensor information a frame describes.
#include <TbxHost/Frames.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace TbxHost
{
namespace
{
// A height in millimetres as a raw value of the given scale and offset, kept inside the valid range.
k16s ToRaw(k64f z, k64f scale, k64f offset)
{
    // With scale 0.01 and offset 0, 1.5 mm becomes 150. Clamping comes before the cast, as
    // converting a double that does not fit is undefined, and it stops at -32767 because -32768
    // marks a point without data.
    k64f raw = std::round((z - offset) / scale);
    return (k16s)std::clamp(raw, -32767.0, 32767.0);
}

k64f DomeHeight(const Dome& dome, k64f x, k64f y)
{
    // Dividing the y distance by stretchY turns the elliptic base into a circle: with radius 3 and
    // stretch 0.5, y = 1.5 gives 9, which is just the edge.
    k64f d2 = (x - dome.x) * (x - dome.x) + (y - dome.y) * (y - dome.y) / (dome.stretchY * dome.stretchY);
    k64f r = dome.radius;
    k64f h = std::fabs(dome.height);

    // Also keeps a height of 0 from dividing by zero below.
    if (d2 >= r * r || h <= 0)
        return 0;

    // A spherical cap of base radius r and height h: sphere radius R = (r^2 + h^2) / 2h.
    k64f sphere = (r * r + h * h) / (2 * h);
    // Radius 3 and height 2 give a sphere radius of 13 / 4 = 3.25: the centre gets 3.25 - 1.25 =
    // 2, and the height falls to 1.25 - 1.25 = 0 towards the edge. The root's argument cannot be
    // negative, as d2 is below r * r here.
    k64f cap = std::sqrt(sphere * sphere - d2) - (sphere - h);
    return dome.height < 0 ? -cap : cap;
}

k8u IntensityOf(k16s raw)
{
    // Valid raw values give 1 to 255, since the division rounds towards zero; the no-data value
    // -32768 gives 0.
    return (k8u)(128 + (raw / 256));
}
} // namespace

SurfaceData MakeSurface(const SurfaceSpec& spec)
{
    SurfaceData surface;
    // The generator starts from the spec's seed on each call, so the same spec gives the same
    // surface again.
    std::mt19937 random(spec.seed);
    std::uniform_real_distribution<k64f> unit(0.0, 1.0);

    surface.columns = spec.columns;
    surface.rows = spec.rows;
    surface.scale = spec.scale;
    surface.offset = spec.offset;
    surface.heights.resize(spec.columns * spec.rows);

    for (kSize r = 0; r < spec.rows; ++r)
    {
        for (kSize c = 0; c < spec.columns; ++c)
        {
            // Shapes are evaluated in millimetres with the offset included, so their positions do
            // not depend on the grid's resolution.
            k64f x = spec.offset.x + (k64f)c * spec.scale.x;
            k64f y = spec.offset.y + (k64f)r * spec.scale.y;
            k64f z = spec.z0 + spec.slopeX * x + spec.slopeY * y;
            bool valid = true;

            // Steps add up: a point beyond two of them is raised by both heights. Domes that
            // overlap add up in the same way.
            for (const Step& step : spec.steps)
                z += (x >= step.x) ? step.height : 0;
            for (const Dome& dome : spec.domes)
                z += DomeHeight(dome, x, y);
            // A point exactly on the rim keeps its data.
            for (const Hole& hole : spec.holes)
                valid = valid && ((x - hole.x) * (x - hole.x) + (y - hole.y) * (y - hole.y) >= hole.radius * hole.radius);

            // Points inside holes draw random numbers too, so adding a hole leaves the noise
            // elsewhere unchanged. Turning noise on does shift the draws that choose the missing
            // points.
            if (spec.noise > 0)
                z += (unit(random) * 2 - 1) * spec.noise;
            if (spec.invalidFraction > 0 && unit(random) < spec.invalidFraction)
                valid = false;

            surface.heights[r * spec.columns + c] = valid ? ToRaw(z, spec.scale.z, spec.offset.z) : TBX_INVALID_RANGE;
        }
    }
    // Taken from the finished raw heights, so points without data end up with intensity 0.
    if (spec.intensity)
    {
        surface.intensity.resize(surface.heights.size());
        std::transform(surface.heights.begin(), surface.heights.end(), surface.intensity.begin(), IntensityOf);
    }
    return surface;
}

ProfileData MakeProfile(const ProfileSpec& spec)
{
    ProfileData profile;
    std::mt19937 random(spec.seed);
    std::uniform_real_distribution<k64f> unit(0.0, 1.0);

    profile.raw = spec.raw;
    profile.scale = spec.scale;
    profile.offset = spec.offset;

    for (kSize i = 0; i < spec.count; ++i)
    {
        k64f x = spec.offset.x + (k64f)i * spec.scale.x;
        k64f z = spec.z0 + spec.slope * x;
        bool valid = true;

        for (const Step& step : spec.steps)
            z += (x >= step.x) ? step.height : 0;
        // Passing the arc's own y makes the y distance zero, so only the x distance shapes the
        // arc.
        if (spec.arc)
            z += DomeHeight(*spec.arc, x, spec.arc->y);
        if (spec.noise > 0)
            z += (unit(random) * 2 - 1) * spec.noise;
        if (spec.invalidFraction > 0 && unit(random) < spec.invalidFraction)
            valid = false;

        k16s raw = valid ? ToRaw(z, spec.scale.z, spec.offset.z) : TBX_INVALID_RANGE;
        // A raw point stores its index as x, and scale and offset turn that back into the x
        // computed above. An index has to fit k16s, so a raw profile can have at most 32768
        // points.
        if (spec.raw)
            profile.points.push_back({valid ? (k16s)i : TBX_INVALID_RANGE, raw});
        else
            profile.ranges.push_back(raw);
        if (spec.intensity)
            profile.intensity.push_back(valid ? IntensityOf(raw) : 0);
    }
    return profile;
}

const ProfileData& GeometryProfileOf(const SourceData& source)
{
    // Returned by reference, so the empty profile has to outlive the call. The other results live
    // only as long as the source.
    static const ProfileData none;

    if (source.type != TBX_DATA_TYPE_MULTI_EXPOSURE)
        return source.profile;
    return source.exposures.empty() ? none : source.exposures.front();
}

TbxRegion3d64f RegionOf(const SourceData& source)
{
    if (source.type == TBX_DATA_TYPE_SURFACE || source.type == TBX_DATA_TYPE_RAW_SURFACE)
    {
        const SurfaceData& s = source.surface;
        // The height range is that of the raw type, not of the data: scale 0.01 and offset 0 give
        // a start of -327.68 and a height of 655.35.
        return {s.offset.x,
                s.offset.y,
                s.offset.z - 32768.0 * s.scale.z,
                (k64f)s.columns * s.scale.x,
                (k64f)s.rows * s.scale.y,
                65535.0 * s.scale.z,
                0};
    }

    const ProfileData& p = GeometryProfileOf(source);
    kSize count = p.raw ? p.points.size() : p.ranges.size();
    // Raw points carry their own x, so the region takes the full raw range whatever the data. A
    // uniform profile starts at its offset and is count steps wide: 200 points at 0.1 make 20.
    k64f x = p.raw ? p.offset.x - 32768.0 * p.scale.x : p.offset.x;
    k64f width = p.raw ? 65535.0 * p.scale.x : (k64f)count * p.scale.x;
    return {x, 0, p.offset.z - 32768.0 * p.scale.z, width, 0, 65535.0 * p.scale.z, 0};
}

SensorSetup SensorOf(const Frame& frame)
{
    SensorSetup sensor;

    for (const auto& [number, source] : frame.sources)
    {
        if (number < 0)
            continue;
        // Entries are found by source number, so gaps are filled with default ones: sources 0 and
        // 2 give three entries. The reference below is taken after the resize, which could
        // otherwise leave it dangling.
        if (sensor.size() <= (size_t)number)
            sensor.resize((size_t)number + 1);

        bool surface = source.type == TBX_DATA_TYPE_SURFACE || source.type == TBX_DATA_TYPE_RAW_SURFACE;
        SourceInfo& info = sensor[(size_t)number];
        info.type = source.type;
        info.scale = surface ? source.surface.scale : GeometryProfileOf(source).scale;
        info.region = RegionOf(source);
        info.hasIntensity = surface ? !source.surface.intensity.empty() : !GeometryProfileOf(source).intensity.empty();
    }
    return sensor;
}

namespace
{
// A raw profile of points along a closed outline: outline(t) for t from 0 below 1, in real units.
template <class Outline>
ProfileData OutlineProfile(kSize count, Outline outline)
{
    ProfileData profile;
    // A closed outline has more than one z at the same x, which ranges on a regular grid cannot
    // hold.
    profile.raw = true;
    profile.scale = {0.01, 1, 0.01};
    for (kSize i = 0; i < count; ++i)
    {
        // The parameter stays below 1, so the starting point is not repeated at the end.
        kPoint64f p = outline((k64f)i / (k64f)count);
        profile.points.push_back({ToRaw(p.x, profile.scale.x, 0), ToRaw(p.y, profile.scale.z, 0)});
    }
    return profile;
}

// The outline of a 12 x 4 rectangle turned by 20 degrees about (x0, z0).
ProfileData TiltedRectangle(k64f x0, k64f z0)
{
    const k64f c = std::cos(20 * M_PI / 180), s = std::sin(20 * M_PI / 180);

    return OutlineProfile(240, [&](k64f t) {
        // Along the four sides in turn, each side in proportion to its length.
        k64f d = t * 32, u = 0, v = 0;
        // 32 is the perimeter, 12 + 4 + 12 + 4. Half way round, d = 16 gives u = 6 and v = 2, the
        // corner where the third side starts.
        if (d < 12)
            u = d - 6, v = -2;
        else if (d < 16)
            u = 6, v = d - 14;
        else if (d < 28)
            u = 22 - d, v = 2;
        else
            u = -6, v = 30 - d;
        // Turned about its own centre first and moved afterwards; the other order would swing the
        // centre around the origin.
        return kPoint64f{x0 + u * c - v * s, z0 + u * s + v * c};
    });
}

// The outline of an ellipse with semi-axes 8 and 3, its major axis turned by 25 degrees, centred at (x0, z0).
ProfileData TiltedEllipse(k64f x0, k64f z0)
{
    const k64f c = std::cos(25 * M_PI / 180), s = std::sin(25 * M_PI / 180);

    return OutlineProfile(180, [&](k64f t) {
        // Equal steps of the angle, not of the length, so points lie closer together near the ends
        // of the major axis.
        k64f u = 8 * std::cos(2 * M_PI * t), v = 3 * std::sin(2 * M_PI * t);
        return kPoint64f{x0 + u * c - v * s, z0 + u * s + v * c};
    });
}

// Half of a ring of radius 10 about (x0, z0): the upper half (from angle 0 below 180 degrees) or the lower one.
ProfileData HalfRing(k64f x0, k64f z0, bool upper)
{
    return OutlineProfile(360, [&](k64f t) {
        // The upper half runs from 0 up to but not including pi and the lower one from pi on, so
        // the two halves together close the ring without a shared point.
        k64f angle = M_PI * (t + (upper ? 0 : 1));
        return kPoint64f{x0 + 10 * std::cos(angle), z0 + 10 * std::sin(angle)};
    });
}
} // namespace

std::vector<std::string> NamedFrameKinds()
{
    // Kept by hand: a name added here also needs its branch in MakeNamedFrame.
    return {"plane",     "step",    "dome", "hole", "noisy", "profile", "raw-profile", "rectangle", "ellipse",
            "ring-pair", "multi-exposure", "boss"};
}

bool MakeNamedFrame(const std::string& kind, kSize n, Frame& frame)
{
    SurfaceSpec surface;
    ProfileSpec profile;
    // Each frame number moves the shapes and raises the base by 0.1 mm, so frame 3 is shifted by
    // 0.3.
    k64f shift = 0.1 * (k64f)n;

    if (kind == "multi-exposure")
    {
        // Three exposures of the raw step-and-arc profile, each brighter and a little higher than the one before.
        frame = Frame();
        frame.sources[0].type = TBX_DATA_TYPE_MULTI_EXPOSURE;
        for (k32u e = 0; e < 3; ++e)
        {
            ProfileSpec exposure;
            exposure.raw = true;
            exposure.intensity = true;
            exposure.seed = (k32u)n * 3 + e + 1;
            exposure.z0 = 1.0 + shift + 0.25 * e;
            exposure.steps.push_back({shift, 1.5});
            exposure.arc = Dome{-5, 0, 3, 2};
            ProfileData profile = MakeProfile(exposure);
            // Added as int and capped at 255, because a k8u sum would wrap round to dark values.
            for (k8u& i : profile.intensity)
                i = (k8u)std::min<int>(255, i + 40 * (int)e);
            frame.sources[0].exposures.push_back(profile);
        }
        return true;
    }
    if (kind == "ring-pair")
    {
        frame = Frame();
        for (k32s source : {0, 1})
        {
            frame.sources[source].type = TBX_DATA_TYPE_RAW_PROFILE;
            frame.sources[source].profile = HalfRing(shift, 20 + shift, source == 0);
        }
        return true;
    }
    if (kind == "rectangle" || kind == "ellipse")
    {
        frame = Frame();
        frame.sources[0].type = TBX_DATA_TYPE_RAW_PROFILE;
        frame.sources[0].profile = (kind == "rectangle") ? TiltedRectangle(shift, 1.0 + shift)
                                                         : TiltedEllipse(shift, 1.0 + shift);
        return true;
    }

    // Both specs get the common settings before the name is looked at; only the one that matches
    // the kind is built at the end.
    surface.intensity = true;
    surface.seed = (k32u)(n + 1);
    surface.z0 = 1.0 + shift;
    profile.intensity = true;
    profile.seed = (k32u)(n + 1);
    profile.z0 = 1.0 + shift;

    if (kind == "plane")
    {
        surface.slopeX = 0.05;
    }
    else if (kind == "step")
    {
        surface.steps.push_back({0.5 * shift, 2.0});
    }
    else if (kind == "dome")
    {
        surface.domes.push_back({shift, 0, 3.0, 2.0});
    }
    else if (kind == "boss")
    {
        surface.domes.push_back({shift, 0, 3.0, 2.0, 0.5}); // 6 by 3 at its base
    }
    else if (kind == "hole")
    {
        surface.holes.push_back({shift, 0, 1.5});
    }
    else if (kind == "noisy")
    {
        // Noise of up to 0.05 mm is five raw steps at the default z scale, and about one point in
        // twenty has no data.
        surface.noise = 0.05;
        surface.invalidFraction = 0.05;
    }
    else if (kind == "profile" || kind == "raw-profile")
    {
        profile.raw = (kind == "raw-profile");
        profile.steps.push_back({shift, 1.5});
        profile.arc = Dome{-5, 0, 3, 2};
    }
    else
    {
        // Returns before the frame is reset, so an unknown name leaves the caller's frame as it
        // was.
        return false;
    }

    // Replaces the whole frame, so sources, anchor and features from an earlier use do not carry
    // over.
    frame = Frame();
    SourceData& source = frame.sources[0];
    if (kind == "profile" || kind == "raw-profile")
    {
        source.type = profile.raw ? TBX_DATA_TYPE_RAW_PROFILE : TBX_DATA_TYPE_UNIFORM_PROFILE;
        source.profile = MakeProfile(profile);
    }
    else
    {
        source.type = TBX_DATA_TYPE_SURFACE;
        source.surface = MakeSurface(surface);
    }
    return true;
}
} // namespace TbxHost
