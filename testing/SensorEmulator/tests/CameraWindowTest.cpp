// The camera window a sensor derives from the active area of a written configuration.
#include "TestSupport.h"

#include <SensorEmulator/CameraWindow.h>
#include <SensorEmulator/ControlServer.h>

#include <gtest/gtest.h>

using namespace SensorEmulator;
using namespace EmulatorTest;

namespace
{
// The area sides are passed as text, so a test can also give one that is not a number; an empty
// camera leaves the element out.
std::string Device(const char* role, const char* areaWidth, const char* areaHeight, const char* camera)
{
    return std::string("<Device role=\"") + role + "\"><ActiveArea><Width min=\"1\" max=\"120\">" + areaWidth +
           "</Width><Length>20</Length><Height min=\"1\">" + areaHeight + "</Height></ActiveArea>" + camera +
           "</Device>";
}

// Neither 1280 nor 800 is a size the document tests below expect, so a camera left underived shows
// up.
const char* const Camera = "<FrontCamera><X>0</X><Width>1280</Width><Height>800</Height></FrontCamera>";

// The order of the two roundings matters: 80.0000001 * 16 is just over 1280, and going straight up
// to the step would give 1296. Rounding to whole pixels first gives 1280, which is already a
// multiple of 16. An area of zero or less gives 0.
TEST(CameraWindow, RoundsTheAreaToPixelsThenUpToTheStep)
{
    struct Case
    {
        double pixelsPerUnit;
        uint32_t step;
        double area;
        uint32_t side;
    } cases[] = {
        {16, 16, 80, 1280},       // exact
        {16, 16, 80.0000001, 1280}, // noise of a division is rounded away
        {16, 16, 62.5, 1008},     // 1000 px up to the step
        {16, 16, 62.0, 992},
        {16, 1, 62.45, 999},      // 999.2 px
        {16, 0, 62.47, 1000},     // no step: the rounded pixels
        {16, 16, 0, 0},
        {16, 16, -5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ((CameraWindowRule{c.pixelsPerUnit, c.step}.Side(c.area)), c.side) << c.area;
}

// The expected sizes follow from 16 pixels per unit and a step of 16: 62.5 gives 1000 and then
// 1008, 25 gives 400, 40 gives 640, and 30.03 gives 480.48, rounded to 480. Comparing the whole
// text also shows that X, the area and the rest of the document are unchanged.
TEST(CameraWindow, DerivesEveryDevicesFrontCameraAndKeepsTheRest)
{
    std::string document = "<Configuration><Setup><Devices>" + Device("0", "62.5", "25", Camera) +
                           Device("1", "40", "30.03", Camera) + "</Devices></Setup></Configuration>";
    std::optional<std::string> derived = DeriveCameraWindows(document, CameraWindowRule{});
    // An assertion that ends the test, since the next line dereferences the result.
    ASSERT_TRUE(derived);
    EXPECT_EQ(*derived, "<Configuration><Setup><Devices>" +
                            Device("0", "62.5", "25", "<FrontCamera><X>0</X><Width>1008</Width><Height>400</Height></FrontCamera>") +
                            Device("1", "40", "30.03", "<FrontCamera><X>0</X><Width>640</Width><Height>480</Height></FrontCamera>") +
                            "</Devices></Setup></Configuration>");
}

// With nothing to derive the result is nullopt, not an unchanged copy. The cases are no device at
// all, a device without a camera, a width that is not a number, and a camera beside the device
// instead of inside it.
TEST(CameraWindow, LeavesADocumentWithoutAreaAndCameraAlone)
{
    for (std::string document : {std::string("<Configuration/>"),
                                 "<Devices>" + Device("0", "62.5", "25", "") + "</Devices>",
                                 "<Devices>" + Device("0", "wide", "25", Camera) + "</Devices>",
                                 std::string("<Devices><Device role=\"0\"/><FrontCamera><Width>1</Width>"
                                             "<Height>1</Height></FrontCamera></Devices>")})
        EXPECT_EQ(DeriveCameraWindows(document, CameraWindowRule{}), std::nullopt) << document;
}

// The arguments are the name in a 64-byte field, the text's length as a u32, then the text itself.
Bytes WriteFileArguments(const std::string& name, const std::string& text)
{
    ByteWriter out;
    out.Raw(Field(name, 64)).U32(static_cast<uint32_t>(text.size())).Raw(Bytes(text.begin(), text.end()));
    return out.Take();
}

// Both conditions are tested apart: the live name without a rule, then another name with one, and
// only then the two together.
TEST(CameraWindow, AppliesToTheWrittenLiveConfigurationOnlyWithARule)
{
    auto model = std::make_shared<SensorModel>();
    ControlServer server(model);
    server.Start();
    TcpPeer peer(server.Port());
    std::string document = "<Devices>" + Device("0", "62.5", "25", Camera) + "</Devices>";
    // A missing file reads as empty text, so the comparison fails rather than the test
    // dereferencing an empty optional.
    auto stored = [&](const char* name) {
        std::optional<Bytes> file = model->Files().Get(name);
        return file ? std::string(file->begin(), file->end()) : std::string();
    };

    peer.Exchange(Command::WriteFile, WriteFileArguments("_live.cfg", document));
    EXPECT_EQ(stored("_live.cfg"), document);

    // Set while the server runs, so the rule has to reach writes on the connection that is already
    // open.
    model->Update([](SensorState& s) { s.cameraWindow = CameraWindowRule{}; });
    peer.Exchange(Command::WriteFile, WriteFileArguments("other.cfg", document));
    EXPECT_EQ(stored("other.cfg"), document);
    peer.Exchange(Command::WriteFile, WriteFileArguments("_live.cfg", document));
    EXPECT_NE(stored("_live.cfg").find("<Width>1008</Width><Height>400</Height>"), std::string::npos);
}
} // namespace
