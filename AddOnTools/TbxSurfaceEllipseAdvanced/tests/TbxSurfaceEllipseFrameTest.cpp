// The ellipse plug-in's frames, driven through the host: the moment ellipse against OpenCV's moments, the angle
// conventions, the bounding box, two surfaces, long scans and the frames that cannot be measured.
#include "EllipseSession.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>

using namespace EllipseTest;

namespace
{
// A filled ellipse centred on pixel (c0, r0) with semi-axes a and b (surface units), its a-axis at `angle`
// degrees. Centred on a pixel, the shape is point-symmetric: its third moments vanish.
Shape Ellipse(int c0, int r0, double a, double b, double angle)
{
    const double t = angle * M_PI / 180;
    return [=](int c, int r) {
        const double x = (c - c0) * testScale.x, y = (r - r0) * testScale.y;
        const double u = x * std::cos(t) + y * std::sin(t), v = -x * std::sin(t) + y * std::cos(t);
        return (u / a) * (u / a) + (v / b) * (v / b) <= 1;
    };
}

// A filled rectangle of length by width (surface units) centred on pixel (c0, r0), its length at `angle` degrees.
Shape Rectangle(int c0, int r0, double length, double width, double angle)
{
    const double t = angle * M_PI / 180;
    return [=](int c, int r) {
        const double x = (c - c0) * testScale.x, y = (r - r0) * testScale.y;
        const double u = x * std::cos(t) + y * std::sin(t), v = -x * std::sin(t) + y * std::cos(t);
        return std::fabs(u) <= length / 2 && std::fabs(v) <= width / 2;
    };
}

// A teardrop along x on rows 0 to 20: wide at +x and pointed at -x, or mirrored.
Shape Teardrop(bool pointLeft)
{
    return [=](int c, int r) {
        const int x = pointLeft ? c : 43 - c;
        return x >= 2 && x < 42 && std::abs(r - 10) <= (x - 2) / 5;
    };
}

class EllipseFrame : public EllipseSession
{
protected:
    // Opens the tool on the frame with the region and every measurement and feature enabled.
    FrameRecord Measure(const Frame& frame, const std::string& region, bool open = true)
    {
        if (open)
            Open(frame);
        Set("Region", region);
        return Run(frame);
    }

    // The measurements against the moment ellipse of the mask.
    static void ExpectEllipse(const FrameRecord& record, const Reference& ref)
    {
        EXPECT_TRUE(Near(Value(record, "Ellipse X"), ref.x));
        EXPECT_TRUE(Near(Value(record, "Ellipse Y"), ref.y));
        EXPECT_TRUE(Near(Value(record, "Major"), ref.major));
        EXPECT_TRUE(Near(Value(record, "Minor"), ref.minor));
    }
};

bool Written(const FrameRecord& record, const char* name)
{
    for (const OutputRecord& output : record.outputs)
        if (output.config.name == name && output.written)
            return true;
    return false;
}

const OutputRecord& Feature(const FrameRecord& record, const char* name)
{
    for (const OutputRecord& output : record.outputs)
        if (output.config.kind == OutputKind::Feature && output.config.name == name)
            return output;
    static const OutputRecord none;
    ADD_FAILURE() << "no feature " << name;
    return none;
}

bool Logged(const FrameRecord& record)
{
    return std::any_of(record.platformLog.begin(), record.platformLog.end(), [](const std::string& line) {
        return line.find("Exception in TbxSurfaceEllipseFit_VProcess") != std::string::npos;
    });
}
} // namespace

TEST_F(EllipseFrame, UnturnedRegionsGiveTheMomentEllipseOfTheirPixels)
{
    const struct
    {
        const char* name;
        Shape shape;
        int columns, rows;
        std::string region;
    } cases[] = {
        {"an ellipse at 25 degrees", Ellipse(40, 50, 3.0, 1.2, 25), 80, 100, RegionAround(0, 0, 80, 100)},
        {"an ellipse at -60 degrees", Ellipse(30, 40, 2.0, 0.9, -60), 60, 80, RegionAround(2, 1, 57, 78)},
        {"a rectangle", Rectangle(30, 20, 4.0, 1.5, 0), 60, 40, RegionAround(0, 0, 60, 40)},
        {"a rectangle in a region reaching past the surface", Rectangle(2, 3, 2.0, 1.0, 0), 20, 20,
         RegionAround(-10, -10, 25, 25)},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Frame frame = ShapeFrame(c.columns, c.rows, c.shape);
        const Reference ref = ReferenceOf(Mask(frame.sources.at(0).surface));
        const FrameRecord record = Measure(frame, c.region);

        ExpectEllipse(record, ref);
        // Symmetric shapes are never turned by their skew.
        EXPECT_TRUE(Near(Value(record, "Z Angle"), ref.theta));
        for (const char* name : measurementNames)
            EXPECT_EQ(Output(record, name).decision, TBX_DECISION_VALID) << name;
    }
}

TEST_F(EllipseFrame, TurnedRegionAroundTheShapeMeasuresWithinAPixelStep)
{
    const Frame frame = ShapeFrame(120, 140, Ellipse(60, 70, 3.0, 1.5, 20));
    const FrameRecord unturned = Measure(frame, RegionAround(20, 20, 80, 100));
    const FrameRecord turned = Measure(frame, RegionAround(20, 20, 80, 100, 30), false);
    const double step = std::max(testScale.x, testScale.y);

    for (const char* name : {"Ellipse X", "Ellipse Y", "Major", "Minor", "Bounding Box X", "Bounding Box Y", "Length", "Width"})
        EXPECT_NEAR(Value(turned, name), Value(unturned, name), step) << name;
    // The shape is symmetric: the samples' skew, a rounding either way, may turn the direction by 180 degrees.
    EXPECT_NEAR(std::remainder(Value(turned, "Z Angle") - Value(unturned, "Z Angle"), 180.0), 0, 1.0);
}

namespace
{
// The region parameter of a box from (x, y, z) over width by length by height surface units, turned by zAngle
// degrees.
std::string RegionText(k64f x, k64f y, k64f width, k64f length, k64f zAngle, k64f z = -300, k64f height = 600)
{
    char text[256];
    std::snprintf(text, sizeof(text), "%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g", x, y, z, width, length, height,
                  zAngle);
    return text;
}

// The nine measurements of a frame, in index order.
using Values = std::array<double, std::size(measurementNames)>;
} // namespace

TEST_F(EllipseFrame, TurnedRegionsKeepTheirResults)
{
    // The values the tool gave when it gathered a turned region's points through the helper library and turned
    // them into pixels afterwards. Gathering them in the tool keeps each point's arithmetic, so they stay exact.
    // The last two regions are centred on the point (0, 0) (pixel 30, 40) and sample the same pixel lattice: the
    // smaller one's samples that land on the surface are all the larger one's.
    const Frame ellipse = ShapeFrame(120, 140, Ellipse(60, 70, 3.0, 1.5, 20));
    const Frame teardrop = ShapeFrame(44, 21, Teardrop(true));
    const Frame rectangle = ShapeFrame(80, 120, Rectangle(40, 60, 5.0, 1.2, 30));
    const Frame small = ShapeFrame(60, 80, Ellipse(30, 40, 2.0, 1.0, 35));
    Frame pair = small;
    pair.sources[1] = ShapeFrame(60, 80, [](int c, int r) { return c + r > 50; }).sources.at(0);
    const Values largeSquare = {0, 0, 4.0002061203130284, 2.0150567639172388, -144.85477393855061,
                                -1.815648933047665e-16, -1.2782017092596142e-16, 4.0197545429976191,
                                2.0098772714988091};
    const struct
    {
        const char* name;
        const Frame& frame;
        std::string region;
        Values expected;
    } cases[] = {
        {"an ellipse, turned by 30", ellipse, RegionAround(20, 20, 80, 100, 30),
         {2.9997516849946795, 1.499450159631075, 5.9868993248793858, 2.9945622589137084, -160.22418509799485,
          2.9997957166251572, 1.4950525503743552, 5.9386506843358813, 2.9797743253104132}},
        {"a teardrop, turned by -45", teardrop, RegionAround(-5, -5, 54, 31, -45),
         {-0.6254237288135589, -1.5248587570621468, 2.5159035318869436, 0.51623387408100418, 176.517492504503,
          -0.73677668039182476, -1.4884559043140049, 2.4917797858793538, 0.54745988227458664}},
        {"a rectangle, a quarter turn", rectangle, RegionAround(10, 10, 60, 100, 90),
         {0.99850746268656776, 1.0001658374792708, 5.7846341299704118, 1.3933251538113267, 30.151624896658642,
          1.0001189789776834, 1.0026438094126504, 5.0591309176174235, 1.2693929212637893}},
        {"reaching past the surface, turned by 137.5", small, RegionAround(-20, -20, 70, 90, 137.5),
         {-0.40011363636363617, -0.31670454545454541, 2.837076017974054, 2.0517815476985257, -152.8846894337444,
          -0.46271007680797105, -0.24354717767752776, 2.9007522727724946, 2.0637717980257388}},
        {"two surfaces, turned by 30", pair, RegionAround(5, 5, 50, 70, 30),
         {0.30794768611670031, 0.26468812877263614, 3.2312752205707338, 2.0152416094084882, 26.044286335838795,
          0.28697291904267591, 0.15503166589638667, 3.3438773560822783, 2.1072030776052268}},
        {"120 mm square, turned by 30", small, RegionText(-60, -60, 120, 120, 30), largeSquare},
        {"200 m square, turned by 30", small, RegionText(-1e5, -1e5, 2e5, 2e5, 30), largeSquare},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto start = std::chrono::steady_clock::now();
        const FrameRecord record = Measure(c.frame, c.region);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        for (kSize i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(Value(record, measurementNames[i]), c.expected[i]) << measurementNames[i];
        EXPECT_LT(took.count(), 1.0);
    }
}

namespace
{
// A surface whose shape pixels hold heights sloping along x and y.
Frame SlopedFrame(int columns, int rows, const Shape& shape)
{
    std::vector<k16s> heights((kSize)columns * rows, TBX_INVALID_RANGE);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (shape(c, r))
                heights[(kSize)r * columns + c] = (k16s)(100 + 3 * c - 2 * r);
    return SurfaceFrame(columns, rows, std::move(heights), testScale, testOffset);
}
} // namespace

TEST_F(EllipseFrame, TurnedRegionsOverSlopedHeightsKeepTheirResults)
{
    // Heights that vary over the shape and a height window that leaves part of them out: the points kept, their
    // raw heights and the height range in the centre's z, pinned with the values the tool gave. The larger shape
    // keeps about 40,000 pixels, more than the 64-bit sums take at once.
    const struct
    {
        const char* name;
        Frame frame;
        std::string region;
        Values expected;
        double centreZ;
    } cases[] = {
        {"an ellipse, turned by 30", SlopedFrame(120, 140, Ellipse(60, 70, 3.0, 1.5, 20)),
         RegionText(testOffset.x + 1.95, testOffset.y + 0.95, 8, 7, 30, 1.5, 1.5),
         {3.3461675579322643, 1.3823306595365419, 5.8900163328500703, 2.4869784835654047, -152.49778502084968,
          3.1392799088717274, 1.3059835787402201, 5.933617140812375, 2.6129484112855215},
         2.1150000000000002},
        {"a large ellipse, turned by -30", SlopedFrame(320, 300, Ellipse(160, 150, 12.0, 6.0, 20)),
         RegionText(testOffset.x + 1, testOffset.y - 7.5, 30, 30, -30, 1, 6),
         {13.688668680468577, 5.2555870723740759, 23.909471057773306, 10.970851989346547, -155.4009874170639,
          13.120892493315571, 5.2359358699316534, 23.966478654380957, 11.560810912888158},
         3.8250000000000002},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const FrameRecord record = Measure(c.frame, c.region);
        for (kSize i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(Value(record, measurementNames[i]), c.expected[i]) << measurementNames[i];
        EXPECT_EQ(Feature(record, "Ellipse Center Point").feature.frame.origin.z, c.centreZ);
    }
}

TEST_F(EllipseFrame, AngleConventions)
{
    // Teardrops pointing left (skew along +x negative) and right, and a column of 21 pixels.
    const Frame left = ShapeFrame(44, 21, Teardrop(true));
    const Frame right = ShapeFrame(44, 21, Teardrop(false));
    const Frame column = ShapeFrame(44, 21, [](int c, int) { return c == 5; });
    const struct
    {
        const char *angle360, *positive, *asymmetry;
        double left, right, column;
    } cases[] = {
        // Direction-aware: the major axis's skew turns the left teardrop, into [-180, 180) or [0, 360).
        {"1", "0", "0", -180, 0, 90},
        {"1", "1", "0", 180, 0, 90},
        {"1", "0", "1", -180, 0, 90},
        {"1", "1", "1", 180, 0, 90},
        // Across the major axis the teardrops are symmetric: not turned.
        {"1", "0", "2", 0, 0, 90},
        {"1", "1", "2", 0, 0, 90},
        // Without "Angle360" the asymmetry does nothing: [-90, 90) or [0, 180).
        {"0", "0", "0", 0, 0, -90},
        {"0", "1", "0", 0, 0, 90},
        {"0", "0", "2", 0, 0, -90},
        {"0", "1", "1", 0, 0, 90},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string("Angle360 ") + c.angle360 + ", AnglePositive " + c.positive + ", Asymmetry " +
                     c.asymmetry);
        ConfigRecord stored;
        {
            Open(left);
            stored = session->Config();
        }
        for (ParamRecord& param : stored.params)
        {
            if (param.name == "Angle360")
                param.value = c.angle360;
            if (param.name == "AnglePositive")
                param.value = c.positive;
            if (param.name == "Asymmetry")
                param.value = c.asymmetry;
            if (param.name == "Region")
                param.value = RegionAround(0, 0, 44, 21);
        }
        OpenStored(TBX_SURFACE_ELLIPSE_PLUGIN, left, stored);
        EXPECT_NEAR(Value(Run(left), "Z Angle"), c.left, 1e-9);
        EXPECT_NEAR(Value(Run(right), "Z Angle"), c.right, 1e-9);
        EXPECT_NEAR(Value(Run(column), "Z Angle"), c.column, 1e-9);
    }
}

TEST_F(EllipseFrame, OnePixelAndOneRow)
{
    const Frame pixel = ShapeFrame(10, 10, [](int c, int r) { return c == 4 && r == 6; });
    const FrameRecord one = Measure(pixel, RegionAround(0, 0, 10, 10));
    const kPoint3d64f at = World(pixel.sources.at(0).surface, 4, 6, shapeHeight);

    EXPECT_EQ(Value(one, "Major"), 0);
    EXPECT_EQ(Value(one, "Minor"), 0);
    EXPECT_EQ(Value(one, "Z Angle"), 0); // the skew of one pixel is no number: never turned
    EXPECT_EQ(Value(one, "Length"), 0);
    EXPECT_EQ(Value(one, "Width"), 0);
    EXPECT_TRUE(Near(Value(one, "Ellipse X"), at.x));
    EXPECT_TRUE(Near(Value(one, "Ellipse Y"), at.y));
    EXPECT_TRUE(Near(Value(one, "Bounding Box X"), at.x));
    EXPECT_TRUE(Near(Value(one, "Bounding Box Y"), at.y));

    // One row with its tail towards -x: 4 standard deviations of x long, turned to -180 by the negative skew along
    // it; across it the skew is no number.
    const std::vector<int> columns = {0, 7, 8, 9, 10};
    const Frame row = ShapeFrame(12, 5, [&](int c, int r) {
        return r == 3 && std::find(columns.begin(), columns.end(), c) != columns.end();
    });
    double mean = 0, square = 0;
    for (int c : columns)
        mean += c * testScale.x / columns.size();
    for (int c : columns)
        square += (c * testScale.x - mean) * (c * testScale.x - mean) / columns.size();

    const FrameRecord line = Measure(row, RegionAround(0, 0, 12, 5));
    EXPECT_TRUE(Near(Value(line, "Major"), 4 * std::sqrt(square)));
    EXPECT_EQ(Value(line, "Minor"), 0);
    EXPECT_EQ(Value(line, "Z Angle"), -180);

    Set("Asymmetry", "2");
    EXPECT_EQ(Value(Run(row), "Z Angle"), 0);
}

TEST_F(EllipseFrame, BoundingBoxOfATurnedRectangle)
{
    const Frame frame = ShapeFrame(80, 120, Rectangle(40, 60, 5.0, 1.2, 30));
    const SurfaceData& surface = frame.sources.at(0).surface;
    const Reference ref = ReferenceOf(Mask(surface));
    Open(frame);
    Set("Display", "1");
    const FrameRecord record = Measure(frame, RegionAround(0, 0, 80, 120), false);

    ASSERT_TRUE(Near(Value(record, "Z Angle"), ref.theta));
    EXPECT_NEAR(ref.theta, 30, 1);

    // The extents of the pixels along and across the major axis, about the ellipse's centre.
    const double t = ref.theta * M_PI / 180;
    double minU = DBL_MAX, maxU = -DBL_MAX, minV = DBL_MAX, maxV = -DBL_MAX;
    for (int r = 0; r < (int)surface.rows; ++r)
        for (int c = 0; c < (int)surface.columns; ++c)
            if (surface.heights[(kSize)r * surface.columns + c] != TBX_INVALID_RANGE)
            {
                const kPoint3d64f p = World(surface, c, r, 0);
                const double x = p.x - ref.x, y = p.y - ref.y;
                const double u = x * std::cos(t) + y * std::sin(t), v = -x * std::sin(t) + y * std::cos(t);
                minU = std::min(minU, u), maxU = std::max(maxU, u), minV = std::min(minV, v), maxV = std::max(maxV, v);
            }
    auto back = [&](double u, double v) {
        return std::array<double, 2>{ref.x + u * std::cos(t) - v * std::sin(t), ref.y + u * std::sin(t) + v * std::cos(t)};
    };
    const auto centre = back((minU + maxU) / 2, (minV + maxV) / 2);

    EXPECT_TRUE(Near(Value(record, "Length"), maxU - minU));
    EXPECT_TRUE(Near(Value(record, "Width"), maxV - minV));
    EXPECT_TRUE(Near(Value(record, "Bounding Box X"), centre[0]));
    EXPECT_TRUE(Near(Value(record, "Bounding Box Y"), centre[1]));

    // "Display": the outline (361 vertices) in graphics 0 to 4, the closed box (5 corners) in 5 to 8.
    const std::array<double, 2> corners[] = {back(minU, minV), back(maxU, minV), back(maxU, maxV), back(minU, maxV),
                                             back(minU, minV)};
    for (kSize i = 0; i < 9; ++i)
    {
        const OutputRecord& output = Output(record, measurementNames[i]);
        SCOPED_TRACE(measurementNames[i]);
        EXPECT_EQ(LineSetsWith(output, 361).size(), i < 5 ? 1u : 0u);
        const auto boxes = LineSetsWith(output, 5);
        ASSERT_EQ(boxes.size(), i < 5 ? 0u : 1u);
        for (kSize k = 0; i >= 5 && k < 5; ++k)
        {
            EXPECT_NEAR(boxes[0].points[k].x, corners[k][0], 1e-4);
            EXPECT_NEAR(boxes[0].points[k].y, corners[k][1], 1e-4);
        }
    }
    const auto outline = LineSetsWith(Output(record, "Major"), 361)[0].points;
    EXPECT_EQ(outline.front().x, outline.back().x);
    EXPECT_EQ(outline.front().y, outline.back().y);
}

TEST_F(EllipseFrame, BoxOnlyWhenItsMeasurementsOrItsFeatureAreWanted)
{
    const Frame frame = ShapeFrame(80, 120, Rectangle(40, 60, 5.0, 1.2, 30));
    Open(frame);
    Set("Display", "1");
    Set("Region", RegionAround(0, 0, 80, 120));
    EnableOnly({"Ellipse X", "Ellipse Y", "Major", "Minor", "Z Angle"});

    const FrameRecord ellipseOnly = Run(frame);
    EXPECT_FALSE(Written(ellipseOnly, "Bounding Box Center Point"));
    for (const char* name : {"Bounding Box X", "Bounding Box Y", "Length", "Width"})
    {
        EXPECT_FALSE(Written(ellipseOnly, name)) << name;
        EXPECT_TRUE(LineSetsWith(Output(ellipseOnly, name), 5).empty()) << name;
    }

    Enable("Bounding Box Center Point", true);
    const FrameRecord withFeature = Run(frame);
    EXPECT_TRUE(Written(withFeature, "Bounding Box Center Point"));
    EXPECT_EQ(LineSetsWith(Output(withFeature, "Bounding Box X"), 5).size(), 1u);
    EXPECT_FALSE(Written(withFeature, "Bounding Box X"));
}

TEST_F(EllipseFrame, FeaturesAtTheEllipseAndTheBox)
{
    const Frame frame = ShapeFrame(80, 100, Ellipse(40, 50, 3.0, 1.2, 25));
    const FrameRecord record = Measure(frame, RegionAround(0, 0, 80, 100));
    const double x = Value(record, "Ellipse X"), y = Value(record, "Ellipse Y"), angle = Value(record, "Z Angle");
    const double major = Value(record, "Major"), minor = Value(record, "Minor");
    const double z = shapeHeight * testScale.z + testOffset.z;
    const double a = angle * M_PI / 180, b = (angle + 90) * M_PI / 180;

    const struct
    {
        const char* name;
        kPoint3d64f origin;
        double orientation;
    } features[] = {
        {"Ellipse Center Point", {x, y, z}, 0},
        {"Bounding Box Center Point", {Value(record, "Bounding Box X"), Value(record, "Bounding Box Y"), z}, 0},
        {"Major Axis Line", {x, y, z}, angle},
        {"Minor Axis Line", {x, y, z}, angle + 90},
        {"Major Point", {x + major / 2 * std::cos(a), y + major / 2 * std::sin(a), z}, 0},
        {"Minor Point", {x + minor / 2 * std::cos(b), y + minor / 2 * std::sin(b), z}, 0},
    };
    for (const auto& f : features)
    {
        SCOPED_TRACE(f.name);
        const OutputRecord& output = Feature(record, f.name);
        EXPECT_TRUE(output.written);
        EXPECT_TRUE(Near(output.feature.frame.origin.x, f.origin.x));
        EXPECT_TRUE(Near(output.feature.frame.origin.y, f.origin.y));
        EXPECT_TRUE(Near(output.feature.frame.origin.z, f.origin.z));
        EXPECT_TRUE(Near(output.feature.frame.orientation.z, f.orientation));
    }
}

TEST_F(EllipseFrame, TwoSurfacesCountThePointsValidOnBoth)
{
    const Shape shape = Ellipse(30, 40, 2.0, 1.0, 35);
    Frame frame = ShapeFrame(60, 80, shape);
    // Data source 1: the shape without its left part, and a column of heights above the region.
    frame.sources[1] = ShapeFrame(60, 80, [&](int c, int r) { return c >= 28 && shape(c, r); }).sources.at(0);
    frame.sources[1].surface.heights[(kSize)40 * 60 + 35] = 31000;
    cv::Mat both = Mask(frame.sources.at(0).surface) & Mask(frame.sources.at(1).surface);
    both.at<k8u>(40, 35) = 0;

    const FrameRecord record = Measure(frame, RegionAround(0, 0, 60, 80));
    ExpectEllipse(record, ReferenceOf(both));

    // Source 1 chosen, and the only surface: the pair is that surface twice, the same result as one surface.
    Frame alone = ShapeFrame(60, 80, shape);
    const FrameRecord single = Measure(alone, RegionAround(0, 0, 60, 80));
    alone.sources[1] = alone.sources.at(0);
    alone.sources.erase(0);
    Open(alone);
    ASSERT_EQ(session->SetSource(1), kOK);
    const FrameRecord asPair = Measure(alone, RegionAround(0, 0, 60, 80), false);
    for (const char* name : measurementNames)
        EXPECT_EQ(Value(asPair, name), Value(single, name)) << name;
}

TEST_F(EllipseFrame, SmallerSecondSurfaceIsReadOnlyWithinItsSize)
{
    Frame frame = ShapeFrame(60, 80, Ellipse(30, 40, 2.5, 1.5, 10));
    frame.sources[1] = ShapeFrame(34, 45, [](int, int) { return true; }).sources.at(0);
    cv::Mat overlap = Mask(frame.sources.at(0).surface);
    overlap(cv::Rect(34, 0, 26, 80)) = 0;
    overlap(cv::Rect(0, 45, 60, 35)) = 0;

    ExpectEllipse(Measure(frame, RegionAround(0, 0, 60, 80)), ReferenceOf(overlap));

    // Turned, the points are gathered one by one: still only where both surfaces are.
    const FrameRecord turned = Measure(frame, RegionAround(5, 5, 50, 70, 30), false);
    EXPECT_LT(Value(turned, "Ellipse X"), testOffset.x + 34 * testScale.x);
    EXPECT_LT(Value(turned, "Ellipse Y"), testOffset.y + 45 * testScale.y);
    EXPECT_GT(Value(turned, "Major"), 0);
}

TEST_F(EllipseFrame, LongScanKeepsItsThirdMomentsExact)
{
    // 40,000 rows of 1 to 30 pixels, widening downwards: the third-order row sums pass 2^63.
    constexpr int rows = 40000, columns = 30;
    const Frame frame = ShapeFrame(columns, rows, [](int c, int r) { return c < 1 + (29 * r) / (rows - 1); });
    const Reference ref = ReferenceOf(Mask(frame.sources.at(0).surface));
    const FrameRecord record = Measure(frame, RegionAround(0, 0, columns, rows));

    double expected = ref.theta + (ref.skewMajor < 0 ? 180 : 0);
    expected -= expected >= 180 ? 360 : 0;
    ExpectEllipse(record, ref);
    EXPECT_TRUE(Near(Value(record, "Z Angle"), expected));
    EXPECT_GT(std::fabs(ref.skewMajor), 0.1);
}

TEST_F(EllipseFrame, FramesThatCannotBeMeasured)
{
    const Frame frame = ShapeFrame(20, 20, Ellipse(10, 10, 0.5, 0.3, 0));
    auto unanchored = [&](k32s component) {
        Frame f = frame;
        f.anchor[component] = invalid;
        return f;
    };
    const struct
    {
        const char* name;
        Frame input;
        std::optional<k8u> decision; // of every measurement; none: nothing written
        bool logged;
    } cases[] = {
        {"no item of the source", WithoutSourceZero(frame), std::nullopt, true},
        {"an item that is no surface", ProfileInsteadOfSurface(frame), std::nullopt, true},
        {"no anchor x", unanchored(TBX_ANCHOR_X), TBX_DECISION_INVALID_ANCHOR, true},
        {"no anchor y", unanchored(TBX_ANCHOR_Y), TBX_DECISION_INVALID_ANCHOR, true},
        {"no anchor z", unanchored(TBX_ANCHOR_Z), TBX_DECISION_INVALID_ANCHOR, true},
        {"no anchor Z angle", unanchored(TBX_ANCHOR_Z_ANGLE), TBX_DECISION_INVALID_ANCHOR, true},
        {"a region without heights", ShapeFrame(20, 20, [](int, int) { return false; }), TBX_DECISION_INVALID_VALUE,
         false},
    };

    Open(frame);
    Set("Display", "1");
    Set("Region", RegionAround(0, 0, 20, 20));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const FrameRecord record = Run(c.input);

        EXPECT_EQ(Logged(record), c.logged);
        if (!c.decision)
        {
            EXPECT_TRUE(NothingWritten(record));
            continue;
        }
        const bool graphics = *c.decision == TBX_DECISION_INVALID_VALUE;
        ExpectAllInvalid(record, *c.decision, graphics);
        for (const OutputRecord& output : record.outputs)
        {
            if (output.rendering)
            {
                EXPECT_TRUE(output.rendering->lineSets.empty() && output.rendering->pointSets.empty())
                    << output.config.name << ": no content";
            }
        }
    }
}
