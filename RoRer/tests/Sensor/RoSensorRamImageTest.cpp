// Writing a RAM image: the image the emulator receives, decoded with the platform's object reader, and the
// fitting of the active area against the emulator's camera window rule (16 pixels per unit, windows in
// steps of 16 pixels).
#include "RoMsgTestSupport.h"
#include "RoSensorConnectionFixture.h"

#include <Basis/Data/kImage.h>

#include <filesystem>

using namespace RoSensorTest;

namespace
{
const RoRole mainRole = RO_ROLE_MAIN;

class RoSensorRamImage : public RoSensorConnection
{
protected:
    void SetUp() override
    {
        RoSensorConnection::SetUp();
        std::filesystem::create_directories(folder);
        // The main device's window as the rule derives it from its area (80 x 50 units: 1280 x 800).
        EditStoredText(emulator.Model(), "_live.cfg", "value=\"80\">81</Width>", "value=\"80\">80</Width>");
        EditStoredText(emulator.Model(), "_live.cfg", "<Width>1280</Width>\n          <Height>960</Height>",
                       "<Width>1280</Width>\n          <Height>800</Height>");
        emulator.Model().Update([](SensorState& s) {
            s.cameraWindow = CameraWindowRule{16.0, 16};
            s.ramImageEnabled = 1;
        });
        ASSERT_EQ(RoSensor_Connect(sensor), kOK);
    }

    void TearDown() override
    {
        RoSensorConnection::TearDown();
        std::filesystem::remove_all(folder);
    }

    // A grey image whose pixels are a function of their place, saved as a binary PGM.
    std::string SaveImage(kSize width, kSize height)
    {
        kImage image = kNULL;
        EXPECT_EQ(kImage_Construct(&image, kTypeOf(k8u), width, height, kNULL), kOK);
        k8u* pixels = (k8u*)kImage_Data(image);
        for (kSize i = 0; i < width * height; ++i)
            pixels[i] = (k8u)(i * 7 + i / width);
        std::string path = (folder / "image.pgm").string();
        EXPECT_EQ(kImage_Export(image, path.c_str()), kOK);
        kObject_Destroy(image);
        return path;
    }

    size_t Requests(uint16_t id) { return Control().Requests(id).size(); }

    // The text of a child of the main device's active area in the sensor's stored configuration.
    std::string MainAreaText(const std::string& name)
    {
        std::string text = StoredText(emulator.Model(), "_live.cfg");
        size_t area = text.find("<ActiveArea>");
        size_t start = text.find("<" + name + " ", area);
        size_t begin = text.find('>', start) + 1;
        return area == std::string::npos || start == std::string::npos
                   ? std::string()
                   : text.substr(begin, text.find("</" + name + ">", begin) - begin);
    }

    RoSetup SensorSetup() { return RoSensor_Setup(sensor); }

    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ro-sensor-ram-image-" + std::to_string(getpid()));
};

TEST_F(RoSensorRamImage, SendTheImageUnchangedAndLeaveTheConfigurationAlone)
{
    std::string path = SaveImage(24, 10);
    ASSERT_EQ(RoSensor_WriteRamImage(sensor, RO_ROLE_BUDDY, kFALSE, 1, 2, 3, path.c_str()), kOK);

    std::optional<RamImage> written = emulator.Model().Snapshot().ramImage;
    ASSERT_TRUE(written);
    EXPECT_EQ(written->role, RO_ROLE_BUDDY);
    EXPECT_EQ(written->camera, 1u);
    EXPECT_EQ(written->state, 2u);
    EXPECT_EQ(written->frame, 3u);

    kImage sent = kNULL, expected = kNULL;
    ASSERT_EQ(RoMsgTestAssembly::ReadDat6(written->object, &sent), kOK);
    ASSERT_EQ(kImage_Import(&expected, path.c_str(), kNULL), kOK);
    EXPECT_EQ(kImage_PixelType(sent), kTypeOf(k8u));
    ASSERT_EQ(kImage_Width(sent), 24u);
    ASSERT_EQ(kImage_Height(sent), 10u);
    EXPECT_EQ(memcmp(kImage_Data(sent), kImage_Data(expected), 240), 0);
    kObject_Destroy(sent);
    kObject_Destroy(expected);

    EXPECT_EQ(Requests(Command::WriteFile), 0u);
    EXPECT_EQ(Requests(Command::BeginStart), 0u);
}

TEST_F(RoSensorRamImage, TakeNoStepWhenTheWindowAlreadyMatchesTheImage)
{
    std::string path = SaveImage(1280, 800);
    ASSERT_EQ(RoSensor_WriteRamImage(sensor, mainRole, kTRUE, 0, 0, 0, path.c_str()), kOK);

    EXPECT_NEAR(RoSetup_ActiveAreaWidth(SensorSetup(), mainRole), 80.0, 1e-9);
    EXPECT_NEAR(RoSetup_ActiveAreaHeight(SensorSetup(), mainRole), 50.0, 1e-9);
    EXPECT_EQ(RoSetup_FrontCameraWidth(SensorSetup(), mainRole), 1280u);
    EXPECT_EQ(RoSetup_FrontCameraHeight(SensorSetup(), mainRole), 800u);
    EXPECT_EQ(Requests(Command::BeginStart), 1u);
    EXPECT_EQ(Requests(Command::BeginStop), 1u);
    EXPECT_TRUE(emulator.Model().Snapshot().ramImage);
}

TEST_F(RoSensorRamImage, ShrinkALargerWindowInSmallStepsUntilItFits)
{
    // 1000 x 590 pixels scale the area to 62.5 x 36.875 units, whose windows are 1008 x 592: too large.
    std::string path = SaveImage(1000, 590);
    ASSERT_EQ(RoSensor_WriteRamImage(sensor, mainRole, kTRUE, 0, 0, 0, path.c_str()), kOK);

    // The first areas whose windows fit: 62 units (992 pixels) after 10 steps, 36.025 (576.4: 576) after 17.
    k64f width = RoSetup_ActiveAreaWidth(SensorSetup(), mainRole);
    k64f height = RoSetup_ActiveAreaHeight(SensorSetup(), mainRole);
    EXPECT_NEAR(width, 62.5 - 10 * 0.05, 1e-9);
    EXPECT_NEAR(height, 36.875 - 17 * 0.05, 1e-9);
    EXPECT_EQ(RoSetup_FrontCameraWidth(SensorSetup(), mainRole), 992u);
    EXPECT_EQ(RoSetup_FrontCameraHeight(SensorSetup(), mainRole), 576u);
    // The area's Z lowered to its minimum; the sensor started and stopped once.
    EXPECT_EQ(MainAreaText("Z"), "50");
    EXPECT_EQ(Requests(Command::BeginStart), 1u);
    EXPECT_EQ(Requests(Command::BeginStop), 1u);
    EXPECT_TRUE(emulator.Model().Snapshot().ramImage);
}

TEST_F(RoSensorRamImage, StopAtTheFirstRefusedValueWithoutSendingTheImage)
{
    // 8 pixels make an area of half a unit, below the width's minimum of 1.
    std::string path = SaveImage(8, 800);
    EXPECT_EQ(RoSensor_WriteRamImage(sensor, mainRole, kTRUE, 0, 0, 0, path.c_str()), kERROR_PARAMETER);
    EXPECT_EQ(Requests(Command::WriteRamImage), 0u);
    EXPECT_EQ(Requests(Command::BeginStart), 0u);
}

TEST_F(RoSensorRamImage, RefuseAMissingFileOrASensorThatIsNotReady)
{
    std::string path = SaveImage(4, 4);
    EXPECT_EQ(RoSensor_WriteRamImage(sensor, mainRole, kFALSE, 0, 0, 0, (folder / "missing.pgm").string().c_str()),
              kERROR_STATE);

    emulator.Model().Update([](SensorState& s) { s.runState = RunState::Running; });
    ASSERT_EQ(RoSensor_Invalidate(sensor), kOK);
    EXPECT_EQ(RoSensor_WriteRamImage(sensor, mainRole, kFALSE, 0, 0, 0, path.c_str()), kERROR_STATE);
    EXPECT_EQ(Requests(Command::WriteRamImage), 0u);
}
} // namespace
