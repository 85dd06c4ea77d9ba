// The surface generation element (the profile generation's twin) and its encoder resolution, which the
// sensor's transform holds as 360 / value.
#include "RoConfigFixture.h"

#include <RoRer/Config/RoSurfaceGeneration.h>
#include <RoRer/Config/RoTransform.h>

#include <cmath>
#include <limits>

using RoConfigTest::Document;

namespace
{
// Checks the surface generation object against XML held by a fake sensor. The fixture loads this
// configuration, binds the surface and transform objects to the sensor with their read and write
// functions, and the tests then go through the public getters and setters. Length, trigger and
// type live in the configuration, while encoder resolution lives in the separate transform
// document, so a test has to set that text itself before it expects a finite resolution.
const char* const generationConfig = R"(<Configuration version="101">
  <SurfaceGeneration>
    <Type>3</Type>
    <FixedLength>
      <StartTrigger>0</StartTrigger>
      <ExternalInputIndex options="0,1" used="0">1</ExternalInputIndex>
      <Length min="2" max="8000">120</Length>
    </FixedLength>
    <VariableLength><MaxLength min="2" max="16000" value="4000">4500</MaxLength></VariableLength>
    <Rotational><Circumference min="5" max="1000">157.5</Circumference></Rotational>
  </SurfaceGeneration>
  <Replay/>
</Configuration>)";

const char* TransformWith(const char* resolution)
{
    // The text is static so that the returned pointer outlives the call; the next call overwrites
    // it, so two results can't be held at once.
    static std::string text;
    text = std::string(R"(<Transform version="100"><EncoderResolution>)") + resolution +
           "</EncoderResolution><Speed>1</Speed><Devices><Device role=\"0\"><X>0</X><Y>0</Y><Z>0</Z>"
           "<XAngle>0</XAngle><YAngle>0</YAngle><ZAngle>0</ZAngle></Device></Devices></Transform>";
    return text.c_str();
}

class RoSurfaceGenerationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The assembly comes first because the constructors below need its types registered. A
        // failed assertion ends the setup and skips the test body, but TearDown still runs, which
        // is why the handles start as kNULL.
        ASSERT_EQ(RoConfigTestAssembly::Construct(&assembly), kOK);
        sensor.Config().Load(generationConfig);
        ASSERT_EQ(RoSurfaceGeneration_Construct(&surface, sensor.Handle(), kNULL), kOK);
        ASSERT_EQ(RoTransform_Construct(&transform, sensor.Handle(), kNULL), kOK);
        sensor.Bind("SurfaceGeneration", surface, RoSurfaceGeneration_Read, RoSurfaceGeneration_Write);
        sensor.BindTransform(transform, RoTransform_Read, RoTransform_Write);
    }
    void TearDown() override
    {
        EXPECT_EQ(kObject_Destroy(surface), kOK);
        EXPECT_EQ(kObject_Destroy(transform), kOK);
        // Goes last, after the objects whose types it holds.
        EXPECT_EQ(kObject_Destroy(assembly), kOK);
    }

    kAssembly assembly = kNULL;
    RoFakeSensor sensor;
    RoSurfaceGeneration surface = kNULL;
    RoTransform transform = kNULL;
};
} // namespace

TEST_F(RoSurfaceGenerationTest, ReadsAndWritesTheSurfaceElement)
{
    EXPECT_EQ(RoSurfaceGeneration_GenerationType(surface), RO_SURFACE_GENERATION_TYPE_ROTATIONAL);
    EXPECT_EQ(RoSurfaceGenerationFixedLength_TriggerExternalInputIndexOptionCount(surface), 2u);
    // The element's text, 4500, counts here, not its value attribute of 4000.
    EXPECT_EQ(RoSurfaceGenerationVariableLength_MaxLength(surface), 4500);
    EXPECT_EQ(RoSurfaceGenerationRotational_CircumferenceLimitMax(surface), 1000);

    ASSERT_EQ(RoSurfaceGenerationFixedLength_SetStartTrigger(surface, RO_SURFACE_GENERATION_START_TRIGGER_SOFTWARE),
              kOK);
    EXPECT_EQ(RoSurfaceGenerationFixedLength_StartTrigger(surface), RO_SURFACE_GENERATION_START_TRIGGER_SOFTWARE);
    Document stored(sensor.Config().Text());
    // The setter has already put the enum's number into the stored document, with no separate
    // write call in the test.
    EXPECT_EQ(stored.Text("SurfaceGeneration/FixedLength/StartTrigger"), "2");
    // Attributes beside the changed element must survive the rewrite.
    EXPECT_EQ(stored.Attr("SurfaceGeneration/FixedLength/ExternalInputIndex", "options"), "0,1");
    // Just above the max of 8000 that the document gives, so the limit is inclusive at most up to
    // 8000 and the value isn't rounded down to fit.
    EXPECT_EQ(RoSurfaceGenerationFixedLength_SetLength(surface, 8000.5), kERROR_PARAMETER);
}

TEST_F(RoSurfaceGenerationTest, TheEncoderResolutionIsTheTransformsReciprocalOf360)
{
    sensor.TransformText() = TransformWith("0.25");
    // 360 / 0.25 = 1440.
    EXPECT_EQ(RoSurfaceGenerationRotational_EncoderResolution(surface), 1440);

    ASSERT_EQ(RoSurfaceGenerationRotational_SetEncoderResolution(surface, 720), kOK);
    // 360 / 720 = 0.5, which is exact in binary, so both the text and the value read back can be
    // compared for equality.
    EXPECT_EQ(Document(sensor.TransformText()).Text("EncoderResolution"), "0.5");
    EXPECT_EQ(RoSurfaceGenerationRotational_EncoderResolution(surface), 720);
    // Only the transform document changed.
    EXPECT_FALSE(sensor.configModified) << "the configuration is not marked";
}

// 360 / value of these would put "inf", "nan" or 0 into the sensor's transform document.
TEST_F(RoSurfaceGenerationTest, AnEncoderResolutionOfZeroOrNotFiniteLeavesTheTransformUntouched)
{
    sensor.TransformText() = TransformWith("0.25");
    const std::string before = sensor.TransformText();

    for (k64f value : {0.0, -0.0, std::numeric_limits<k64f>::quiet_NaN(), std::numeric_limits<k64f>::infinity(),
                       -std::numeric_limits<k64f>::infinity()})
        EXPECT_EQ(RoSurfaceGenerationRotational_SetEncoderResolution(surface, value), kERROR_PARAMETER) << value;
    // No read either: the value is refused before the transform is touched.
    EXPECT_EQ(sensor.Count().transformReads, 0);
    EXPECT_EQ(sensor.Count().transformWrites, 0);
    EXPECT_EQ(sensor.TransformText(), before);
}

// A transform that holds 0 (here: none was ever read) gives 360 / 0.
TEST_F(RoSurfaceGenerationTest, ANeverReadTransformReadsAsInfinity)
{
    // Floating-point division of 360 by positive zero gives positive infinity, so the getter
    // returns a value callers must be ready for, not an error.
    EXPECT_EQ(RoSurfaceGenerationRotational_EncoderResolution(surface), std::numeric_limits<k64f>::infinity());
}
