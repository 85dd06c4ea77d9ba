// The geometric calibration: fetched from the emulated sensor's "GeoCal.xml" and its variants, its accessors,
// and its adaptation to an active area.
#include "RoSensorTestSupport.h"

#include <float.h>
#include <string.h>

#include <string>

using namespace RoSensorTest;
using namespace SensorEmulator;

namespace
{
// Copies the coefficients out so that they can be compared as a vector. A missing list gives an
// empty vector, just as a list of no elements does, so tests that must tell the two apart compare
// the list with kNULL instead.
std::vector<k64f> Values(kArray1 list)
{
    if (!list)
        return {};
    const k64f* values = kArray1_DataT(list, k64f);
    return std::vector<k64f>(values, values + kArray1_Count(list));
}

// The document lives in the emulated sensor. A test changes it with Edited and Store, then Fetch
// reads it back through the sensor connection, so what is tested includes the transfer. SetUp
// keeps the untouched text in fixture, from which the edits start.
class RoGeoCalFixture : public SensorFixture
{
protected:
    void SetUp() override
    {
        SensorFixture::SetUp();
        ASSERT_EQ(Connect(), kOK);
        std::optional<Bytes> file = model->Files().Get(fileName);
        ASSERT_TRUE(file);
        fixture.assign(file->begin(), file->end());
    }

    void TearDown() override
    {
        // Also expected to succeed when geoCal is kNULL, as it is after a refused document. It
        // comes before the base class takes down the sensor the calibration was fetched from.
        EXPECT_EQ(kDestroyRef(&geoCal), kOK);
        SensorFixture::TearDown();
    }

    // The emulator's fixture with one piece of its text replaced.
    std::string Edited(const std::string& from, const std::string& to) const
    {
        std::string text = fixture;
        size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    }

    void Store(const std::string& text) { model->Files().Put(fileName, Bytes(text.begin(), text.end())); }

    // The previous calibration is released first, so a test may fetch repeatedly, and a pointer
    // left over from an earlier success cannot pass for the result of a failed fetch.
    kStatus Fetch()
    {
        kDestroyRef(&geoCal);
        return RoSensor_GeoCal(sensor, &geoCal);
    }

    const std::string fileName = "GeoCal.xml";
    std::string fixture;
    RoGeoCal geoCal = kNULL;
};

TEST_F(RoGeoCalFixture, ReadTheSensorsCalibration)
{
    ASSERT_EQ(Fetch(), kOK);
    ASSERT_NE(geoCal, kNULL);
    EXPECT_EQ(RoGeoCal_Id(geoCal), 7u);
    EXPECT_STREQ(RoGeoCal_Timestamp(geoCal), "2024-01-15 10:30:00");
    ASSERT_EQ(RoGeoCal_CameraCount(geoCal), 1u);

    // x and y start at 9 because the expected value is 0: had they started at 0, an output that
    // was never written would go unnoticed.
    k32u x = 9, y = 9, width = 0, height = 0, xSub = 0, ySub = 0;
    ASSERT_EQ(RoGeoCal_CalWindow(geoCal, 0, &x, &y, &width, &height, &xSub, &ySub), kOK);
    EXPECT_EQ(std::vector<k32u>({x, y, width, height, xSub, ySub}), std::vector<k32u>({0, 0, 1280, 1024, 1, 1}));
    // Each output may be left out by passing kNULL.
    EXPECT_EQ(RoGeoCal_CalWindow(geoCal, 0, kNULL, kNULL, &width, kNULL, kNULL, kNULL), kOK);

    // The lists have two or three coefficients, C0 first. Their lengths are independent of each
    // other, even between the x and y axis.
    EXPECT_EQ(Values(RoGeoCal_XCenterFit(geoCal, 0)), std::vector<k64f>({640, 0.01}));
    EXPECT_EQ(Values(RoGeoCal_YCenterFit(geoCal, 0)), std::vector<k64f>({512, -0.02}));
    EXPECT_EQ(Values(RoGeoCal_XResolutionFit(geoCal, 0)), std::vector<k64f>({0.05, 0.0001, 0.000001}));
    EXPECT_EQ(Values(RoGeoCal_YResolutionFit(geoCal, 0)), std::vector<k64f>({0.04, 0.0002}));
    EXPECT_EQ(RoGeoCal_Roll(geoCal, 0), 0.5);
}

TEST_F(RoGeoCalFixture, AnswerASensorWithoutTheFileWithNoCalibration)
{
    model->Files().Remove(fileName);
    // A missing file is a success without a calibration, so callers have to check the pointer as
    // well as the status.
    EXPECT_EQ(Fetch(), kOK);
    EXPECT_EQ(geoCal, kNULL);
}

TEST_F(RoGeoCalFixture, RefuseADocumentThatDoesNotReadAndKeepNothing)
{
    struct Case
    {
        const char* what;
        std::string document;
        // The statuses tell the causes apart: a missing or misnamed element is not found, text
        // that does not parse is a format error, and an unknown version is a plain error. The time
        // stamp of 256 characters is one longer than the longest accepted.
        kStatus status;
    } cases[] = {
        {"version 2", Edited("version=\"1\"", "version=\"2\""), kERROR},
        {"no version", Edited(" version=\"1\"", ""), kERROR_NOT_FOUND},
        {"not XML", "<GeoCal version=\"1\"><Attributes>", kERROR_FORMAT},
        {"no id", Edited("<Id>7</Id>", ""), kERROR_NOT_FOUND},
        {"id not a number", Edited("<Id>7</Id>", "<Id>seven</Id>"), kERROR_FORMAT},
        {"time stamp of 256 characters", Edited("2024-01-15 10:30:00", std::string(256, 't')), kERROR_INCOMPLETE},
        {"window without height", Edited("<Height>1024</Height>", ""), kERROR_NOT_FOUND},
        {"no roll", Edited("<Roll>0.5</Roll>", ""), kERROR_NOT_FOUND},
        {"a coefficient named otherwise", Edited("<C2>0.000001</C2>", "<D2>0.000001</D2>"), kERROR_NOT_FOUND},
        {"a coefficient out of order", Edited("<C1>0.0001</C1>", "<C3>0.0001</C3>"), kERROR_NOT_FOUND},
        {"a coefficient not a number", Edited("<C0>640</C0>", "<C0>x</C0>"), kERROR_FORMAT},
    };
    for (const Case& c : cases)
    {
        Store(c.document);
        EXPECT_EQ(Fetch(), c.status) << c.what;
        EXPECT_EQ(geoCal, kNULL) << c.what;
    }
}

// A list's coefficients are read by name wherever they stand among their siblings, long lists too; a list whose
// names are not C0 to C(n-1) for its n children is refused.
TEST_F(RoGeoCalFixture, ReadCoefficientsByNameWhereverTheyStand)
{
    // Must match the emulator's document including line breaks and indentation, or Edited finds
    // nothing to replace.
    const std::string original = "<XCenterAsZ>\n        <C0>640</C0>\n        <C1>0.01</C1>\n      </XCenterAsZ>";
    // Coefficient Cn gets the value n.5, so a value reveals the name it came from. For {0, 2, 1,
    // 3} the document holds 0.5, 2.5, 1.5, 3.5 and the list read must be 0.5, 1.5, 2.5, 3.5.
    const auto list = [](const std::vector<size_t>& names) {
        std::string text = "<XCenterAsZ>";
        for (size_t name : names)
            text += "<C" + std::to_string(name) + ">" + std::to_string(name) + ".5</C" + std::to_string(name) + ">";
        return text + "</XCenterAsZ>";
    };
    // The names 0 to count - 1; reversed, a count of 3 gives 2, 1, 0.
    const auto upTo = [](size_t count, bool reversed) {
        std::vector<size_t> names;
        for (size_t i = 0; i < count; ++i)
            names.push_back(reversed ? count - 1 - i : i);
        return names;
    };
    struct Case
    {
        const char* what;
        std::vector<size_t> names;
        kStatus status;
    } cases[] = {
        {"in order", {0, 1, 2}, kOK},
        {"two swapped", {0, 2, 1, 3}, kOK},
        {"the last first", {3, 0, 1, 2}, kOK},
        {"a long list in order", upTo(5000, false), kOK},
        {"a long list reversed", upTo(5000, true), kOK},
        {"a name repeated", {0, 1, 1}, kERROR_NOT_FOUND},
        {"a name repeated after the order broke", {1, 0, 0}, kERROR_NOT_FOUND},
        {"a name beyond the count", {0, 3, 1}, kERROR_NOT_FOUND},
    };
    for (const Case& c : cases)
    {
        Store(Edited(original, list(c.names)));
        ASSERT_EQ(Fetch(), c.status) << c.what;
        // A refused document leaves no calibration to look at.
        if (c.status != kOK)
            continue;
        const std::vector<k64f> values = Values(RoGeoCal_XCenterFit(geoCal, 0));
        ASSERT_EQ(values.size(), c.names.size()) << c.what;
        // Halves are exact in binary, so the values can be compared without a tolerance. The
        // assertion stops at the first wrong one instead of reporting up to 5000.
        for (size_t i = 0; i < values.size(); ++i)
            ASSERT_EQ(values[i], i + 0.5) << c.what << ": C" << i;
    }
}

TEST_F(RoGeoCalFixture, KeepATimeStampOf255Characters)
{
    // The longest time stamp accepted; together with the refused one of 256 characters it pins the
    // limit from both sides.
    Store(Edited("2024-01-15 10:30:00", std::string(255, 't')));
    ASSERT_EQ(Fetch(), kOK);
    EXPECT_EQ(std::string(RoGeoCal_Timestamp(geoCal)), std::string(255, 't'));
}

TEST_F(RoGeoCalFixture, LeaveOutWhatTheDocumentLeavesOut)
{
    // A camera without the x-centre list has none.
    Store(Edited("<XCenterAsZ>\n        <C0>640</C0>\n        <C1>0.01</C1>\n      </XCenterAsZ>", ""));
    ASSERT_EQ(Fetch(), kOK);
    EXPECT_EQ(RoGeoCal_XCenterFit(geoCal, 0), kNULL);
    EXPECT_NE(RoGeoCal_YCenterFit(geoCal, 0), kNULL);

    // Without "Cameras": no camera, and every camera accessor out of range.
    size_t begin = fixture.find("  <Cameras>");
    size_t end = fixture.find("</Cameras>") + std::string("</Cameras>").size();
    Store(fixture.substr(0, begin) + fixture.substr(end));
    ASSERT_EQ(Fetch(), kOK);
    EXPECT_EQ(RoGeoCal_CameraCount(geoCal), 0u);
    // The camera index is checked even if no output is asked for.
    EXPECT_EQ(RoGeoCal_CalWindow(geoCal, 0, kNULL, kNULL, kNULL, kNULL, kNULL, kNULL), kERROR_PARAMETER);
    EXPECT_EQ(RoGeoCal_SetCalWindow(geoCal, 0, 0, 0, 1, 1, 1, 1), kERROR_PARAMETER);
    EXPECT_EQ(RoGeoCal_XResolutionFit(geoCal, 0), kNULL);
    EXPECT_EQ(RoGeoCal_YCenterFit(geoCal, 0), kNULL);
    // A kNULL list is itself allowed, as it removes the list of an existing camera, so the error
    // here comes from the index.
    EXPECT_EQ(RoGeoCal_SetXCenterFit(geoCal, 0, kNULL), kERROR_PARAMETER);
    EXPECT_EQ(RoGeoCal_Roll(geoCal, 0), -DBL_MAX);
    EXPECT_EQ(RoGeoCal_SetRoll(geoCal, 0, 1.0), kERROR_PARAMETER);
    // The last argument is the camera index; the six before it are the area's x, y, width, height
    // and its two subsamplings.
    EXPECT_EQ(RoGeoCal_ApplyActiveArea(geoCal, 0, 0, 1, 1, 1, 1, 0), kERROR_PARAMETER);
}

TEST_F(RoGeoCalFixture, ReplaceListsByCopiesAndStoreTheRest)
{
    ASSERT_EQ(Fetch(), kOK);
    kArray1 list = kNULL;
    ASSERT_EQ(kArray1_Construct(&list, kTypeOf(k64f), 2, kNULL), kOK);
    kArray1_AsT(list, 0, k64f) = 1.5;
    kArray1_AsT(list, 1, k64f) = 2.5;

    ASSERT_EQ(RoGeoCal_SetXResolutionFit(geoCal, 0, list), kOK);
    // Changing the caller's list after the call would show through if the calibration had kept the
    // pointer.
    kArray1_AsT(list, 0, k64f) = 99; // the calibration holds its own copy
    EXPECT_NE(RoGeoCal_XResolutionFit(geoCal, 0), list);
    EXPECT_EQ(Values(RoGeoCal_XResolutionFit(geoCal, 0)), std::vector<k64f>({1.5, 2.5}));
    // Passing kNULL removes the list, after which the accessor answers kNULL.
    EXPECT_EQ(RoGeoCal_SetYCenterFit(geoCal, 0, kNULL), kOK);
    EXPECT_EQ(RoGeoCal_YCenterFit(geoCal, 0), kNULL);
    kObject_Destroy(list);

    // Six different values, so that a mixed-up field would be seen in the one read back.
    EXPECT_EQ(RoGeoCal_SetCalWindow(geoCal, 0, 1, 2, 3, 4, 5, 6), kOK);
    k32u ySub = 0;
    EXPECT_EQ(RoGeoCal_CalWindow(geoCal, 0, kNULL, kNULL, kNULL, kNULL, kNULL, &ySub), kOK);
    EXPECT_EQ(ySub, 6u);
    EXPECT_EQ(RoGeoCal_SetRoll(geoCal, 0, -2.25), kOK);
    EXPECT_EQ(RoGeoCal_Roll(geoCal, 0), -2.25);
    EXPECT_EQ(RoGeoCal_SetId(geoCal, 12), kOK);
    EXPECT_EQ(RoGeoCal_Id(geoCal), 12u);
    // Unlike a document, whose long time stamp is refused as a whole, the setter keeps the first
    // 255 characters and reports that the rest was lost.
    EXPECT_EQ(RoGeoCal_SetTimestamp(geoCal, std::string(300, 'x').c_str()), kERROR_INCOMPLETE);
    EXPECT_EQ(strlen(RoGeoCal_Timestamp(geoCal)), 255u);
}

// A calibration of one camera built from a document: the window's x, width and x subsampling, the x
// centre and resolution lists (the y axis: window 0, 100, subsampling 1, lists {10, 1} and {2, 0.5}).
struct Camera
{
    k32u x, width, xSubsampling;
    std::vector<k64f> centre, resolution;
};

// Numbers the elements C0, C1 and so on. std::to_string prints six decimals, so a coefficient with
// more would be rounded. An empty vector gives an element without children, which is not the same
// as a missing list.
std::string List(const char* name, const std::vector<k64f>& values)
{
    std::string text = std::string("<") + name + ">";
    for (size_t i = 0; i < values.size(); ++i)
        text += "<C" + std::to_string(i) + ">" + std::to_string(values[i]) + "</C" + std::to_string(i) + ">";
    return text + "</" + name + ">";
}

std::string Document(const Camera& camera)
{
    return "<GeoCal version=\"1\"><Attributes><Id>1</Id><Timestamp>t</Timestamp></Attributes><Cameras><Camera>"
           "<CalWindow><X>" + std::to_string(camera.x) + "</X><Y>0</Y><Width>" + std::to_string(camera.width) +
           "</Width><Height>100</Height><XSubsampling>" + std::to_string(camera.xSubsampling) +
           "</XSubsampling><YSubsampling>1</YSubsampling></CalWindow>" + List("XCenterAsZ", camera.centre) +
           List("YCenterAsZ", {10, 1}) + List("XResolutionAsZ", camera.resolution) +
           List("YResolutionAsZ", {2, 0.5}) + "<Roll>0</Roll></Camera></Cameras></GeoCal>";
}

// Builds calibrations straight from text and never connects to the sensor, so a test chooses the
// window and the lists freely.
class RoGeoCalArea : public SensorFixture
{
protected:
    void TearDown() override
    {
        EXPECT_EQ(kDestroyRef(&geoCal), kOK);
        SensorFixture::TearDown();
    }

    // Overwrites geoCal, so a loop has to destroy the previous one before calling it. The document
    // is destroyed right after construction, which the calibration must survive.
    void Build(const Camera& camera)
    {
        kXml xml = kNULL;
        ASSERT_EQ(kXml_FromText(&xml, Document(camera).c_str(), kNULL), kOK);
        ASSERT_EQ(RoGeoCal_Construct(&geoCal, xml, kNULL), kOK);
        kObject_Destroy(xml);
    }

    RoGeoCal geoCal = kNULL;
};

TEST_F(RoGeoCalArea, ShiftTheCentreAndScaleTheResolution)
{
    // With size = width x subsampling, difference = (area size - window size) / 2 + (area x -
    // window x) and scale = area subsampling / window subsampling. The worked example has a
    // difference of 50 and a scale of 2: the centre becomes 20 + 50 x 0.1 = 25 and 3 + 50 x 0.01 =
    // 3.5, the resolution 0.2, 0.02, 0.002.
    struct Case
    {
        const char* what;
        Camera camera;
        k32u areaX, areaWidth, areaSubsampling;
        k64f difference, scale;
    } cases[] = {
        // (500 x 2 - 1000) / 2 + (150 - 100) = 50
        {"the worked example", {100, 1000, 1, {20, 3}, {0.1, 0.01, 0.001}}, 150, 500, 2, 50, 2},
        // a finer area than the calibration: the resolution halves (not zero)
        {"finer subsampling", {0, 1000, 2, {20, 3}, {0.1, 0.01}}, 0, 2000, 1, 0, 0.5},
        // left of the window: (800 - 1000) / 2 + (40 - 100) = -160
        {"left of the window", {100, 1000, 1, {20, 3}, {0.1, 0.01}}, 40, 800, 1, -160, 1},
        // a scale of 3 / 2 where a whole quotient would give 1
        {"uneven subsampling", {0, 900, 2, {5, 1}, {0.2, 0.02}}, 0, 600, 3, 0, 1.5},
    };
    for (const Case& c : cases)
    {
        kDestroyRef(&geoCal);
        Build(c.camera);
        ASSERT_EQ(RoGeoCal_ApplyActiveArea(geoCal, c.areaX, 0, c.areaWidth, 100, c.areaSubsampling, 1, 0), kOK)
            << c.what;

        // The inputs are kept apart from the results because the shift uses the resolution from
        // before the scaling. With the scaled 0.2 the worked example would give 20 + 50 x 0.2 = 30
        // instead of 25.
        const std::vector<k64f>& centre = c.camera.centre;
        const std::vector<k64f>& resolution = c.camera.resolution;
        std::vector<k64f> shiftedCentre = Values(RoGeoCal_XCenterFit(geoCal, 0));
        std::vector<k64f> scaledResolution = Values(RoGeoCal_XResolutionFit(geoCal, 0));
        // The centre keeps its two coefficients even where the resolution has a third.
        ASSERT_EQ(shiftedCentre.size(), centre.size()) << c.what;
        EXPECT_DOUBLE_EQ(shiftedCentre[0], centre[0] + c.difference * resolution[0]) << c.what;
        EXPECT_NEAR(shiftedCentre[1], centre[1] + c.difference * resolution[1], 1e-12) << c.what;
        ASSERT_EQ(scaledResolution.size(), resolution.size()) << c.what;
        for (size_t i = 0; i < resolution.size(); ++i)
            EXPECT_DOUBLE_EQ(scaledResolution[i], resolution[i] * c.scale) << c.what << " C" << i;
        // The y axis: an area the size of its window, at its place, with its subsampling.
        EXPECT_EQ(Values(RoGeoCal_YCenterFit(geoCal, 0)), std::vector<k64f>({10, 1})) << c.what;
        EXPECT_EQ(Values(RoGeoCal_YResolutionFit(geoCal, 0)), std::vector<k64f>({2, 0.5})) << c.what;
    }
}

TEST_F(RoGeoCalArea, ApplyTheSameAreaTwiceAsTwoChanges)
{
    // The scale of 2 applies on each call, so 0.1 becomes 0.2 and then 0.4. A caller who adapts to
    // a new area must therefore start from the original calibration. Doubling is exact in binary,
    // hence the exact comparison.
    Build({100, 1000, 1, {20, 3}, {0.1, 0.01}});
    ASSERT_EQ(RoGeoCal_ApplyActiveArea(geoCal, 150, 0, 500, 100, 2, 1, 0), kOK);
    ASSERT_EQ(RoGeoCal_ApplyActiveArea(geoCal, 150, 0, 500, 100, 2, 1, 0), kOK);
    EXPECT_EQ(Values(RoGeoCal_XResolutionFit(geoCal, 0)), std::vector<k64f>({0.4, 0.04}));
}

TEST_F(RoGeoCalArea, RefuseACameraItCannotAdaptAndChangeNothing)
{
    struct Case
    {
        const char* what;
        // The window subsampling is the divisor of the scale, so 0 is refused, and both lists need
        // at least two coefficients.
        Camera camera;
    } cases[] = {
        {"window subsampling 0", {0, 1000, 0, {20, 3}, {0.1, 0.01}}},
        {"one centre coefficient", {0, 1000, 1, {20}, {0.1, 0.01}}},
        {"one resolution coefficient", {0, 1000, 1, {20, 3}, {0.1}}},
        {"an empty list", {0, 1000, 1, {}, {0.1, 0.01}}},
    };
    for (const Case& c : cases)
    {
        kDestroyRef(&geoCal);
        Build(c.camera);
        // For a valid camera of this window the area would shift the x centre and double the x
        // resolution, so a change made before the refusal would show in the lists compared below.
        EXPECT_EQ(RoGeoCal_ApplyActiveArea(geoCal, 10, 0, 500, 100, 2, 1, 0), kERROR_PARAMETER) << c.what;
        EXPECT_EQ(Values(RoGeoCal_XCenterFit(geoCal, 0)), c.camera.centre) << c.what;
        EXPECT_EQ(Values(RoGeoCal_XResolutionFit(geoCal, 0)), c.camera.resolution) << c.what;
        EXPECT_EQ(Values(RoGeoCal_YResolutionFit(geoCal, 0)), std::vector<k64f>({2, 0.5})) << c.what;
    }

    // A camera without a list, and one past the count.
    kDestroyRef(&geoCal);
    Build({0, 1000, 1, {20, 3}, {0.1, 0.01}});
    // The fault is on the y axis while the x axis is in order. The x centre must still be
    // unchanged, so both axes have to be checked before either is written.
    ASSERT_EQ(RoGeoCal_SetYResolutionFit(geoCal, 0, kNULL), kOK);
    EXPECT_EQ(RoGeoCal_ApplyActiveArea(geoCal, 10, 0, 500, 100, 2, 1, 0), kERROR_PARAMETER);
    EXPECT_EQ(Values(RoGeoCal_XCenterFit(geoCal, 0)), std::vector<k64f>({20, 3}));
    EXPECT_EQ(RoGeoCal_ApplyActiveArea(geoCal, 10, 0, 500, 100, 2, 1, 1), kERROR_PARAMETER);
}
} // namespace
