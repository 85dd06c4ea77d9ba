// A device's advanced acquisition settings ("Material"), bound as a top-level element of the fake sensor's
// configuration, and their older RoMaterial names.
#include "RoConfigFixture.h"

#include <RoRer/Config/RoAdvanced.h>

#include <cmath>
#include <memory>
#include <functional>
#include <limits>

using RoConfigTest::Document;
using RoConfigTest::Edited;

namespace
{
// The text of an element is the setting and its "value" attribute the system value: "Type" has
// text 3 and value 0, so a getter that mixes the two shows up. The tests look for exact fragments
// of this document and replace the first match, so a changed attribute order, or an earlier
// element holding the same fragment, breaks or redirects their edits.
const char* const materialConfig = R"(<Configuration version="101">
  <Material note="n">
    <Type used="1" value="0">3</Type>
    <SpotThreshold used="1" value="40" min="10" max="200">60</SpotThreshold>
    <SpotWidthMax used="1" value="10" min="1" max="40">12</SpotWidthMax>
    <SpotSelectionType used="1" value="1" options="0,1">2</SpotSelectionType>
    <SpotWidthMin used="1" readonly="1" min="1" max="40">2</SpotWidthMin>
    <WidthThreshold used="1" min="0" max="255">30</WidthThreshold>
    <SpotSumMin used="0" min="0" max="1000">90</SpotSumMin>
    <SobelEdgeWindow used="1" readonly="1" min="3" max="9">5</SobelEdgeWindow>
    <SpotContinuitySorting><MinimumSegmentSize>4</MinimumSegmentSize><SearchWindow><X>3</X><Y>2</Y></SearchWindow>
    </SpotContinuitySorting>
    <SpotTranslucentSorting>
      <OpaqueWidth used="1" value="5" min="1" max="50">6</OpaqueWidth>
      <TranslucentWidth used="0" value="10" min="1" max="50">11</TranslucentWidth>
      <MinLength used="1" value="3" min="1" max="20">4</MinLength>
      <ThreadingMode used="1" value="0" options="0,1">1</ThreadingMode>
    </SpotTranslucentSorting>
    <CameraGainAnalog used="1" value="1" min="1" max="8">2.5</CameraGainAnalog>
    <CameraGainDigital used="1" value="1.25" min="1" max="4">1.5</CameraGainDigital>
    <HDRMode used="1" options="0,1,2">1</HDRMode>
    <HDRParameters used="1" min="0" max="10" countMin="0" countMax="1">2.5,7</HDRParameters>
    <GammaType used="1" value="0">2</GammaType>
    <DynamicSensitivity used="1" value="1" min="0.1" max="10">2</DynamicSensitivity>
    <DynamicThreshold used="1" value="100" min="0" max="1000">150</DynamicThreshold>
    <SensitivityCompensationEnabled used="1" value="1">0</SensitivityCompensationEnabled>
    <SurfaceEncoding used="1" readonly="0" value="0">1</SurfaceEncoding>
    <SurfacePhaseFilter>2</SurfacePhaseFilter>
    <ContrastThreshold used="1" value="8" min="0" max="100">12</ContrastThreshold>
    <MaterialNote a="1"/>
  </Material>
  <Replay/>
</Configuration>)";

// What a "Material" needs: the required settings alone.
const char* const minimalMaterial = R"(<Material>
    <Type used="1" value="1">1</Type>
    <SpotThreshold used="1" value="40">60</SpotThreshold>
    <SpotWidthMax used="1" value="10" min="1" max="40">12</SpotWidthMax>
    <SpotSelectionType used="1" value="0">0</SpotSelectionType>
    <CameraGainAnalog used="1" value="1" min="1" max="8">2.5</CameraGainAnalog>
    <CameraGainDigital used="1" value="1" min="1" max="4">1.5</CameraGainDigital>
    <GammaType used="1" value="0">2</GammaType>
    <DynamicSensitivity used="1" value="1" min="0.1" max="10">2</DynamicSensitivity>
    <DynamicThreshold used="1" value="100" min="0" max="1000">150</DynamicThreshold>
  </Material>)";

// Starts a test with the sensor holding materialConfig and the object bound to "Material" but not
// yet read. Public getters and setters go through the sensor, while Read and Written call the
// element's functions directly on documents of their own. A test that checks fields through Obj()
// therefore needs a getter, a setter or Read first, or it sees the values from construction.
class RoAdvancedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(RoConfigTestAssembly::Construct(&assembly), kOK);
        sensor.Config().Load(materialConfig);
        ASSERT_EQ(RoAdvanced_Construct(&advanced, sensor.Handle(), kNULL), kOK);
        // Binding reads nothing yet, so a test can still load another document and have its first
        // getter or setter work from that one.
        sensor.Bind("Material", advanced, RoAdvanced_Read, RoAdvanced_Write);
    }
    void TearDown() override
    {
        // The sensor and doc are members, destroyed after TearDown, so the handle given at
        // construction and the borrowed document both outlive the object.
        EXPECT_EQ(kObject_Destroy(advanced), kOK);
        EXPECT_EQ(kObject_Destroy(assembly), kOK);
    }
    // Gives the object's fields themselves, for what has no public getter in use here and for
    // seeing what a read left without asking the sensor.
    RoAdvancedClass* Obj() { return xRoAdvanced_CastRaw(advanced); }
    // Reads the document's "Material"; the document lives until the next read (the object borrows it).
    kStatus Read(const std::string& text)
    {
        // The new document is built before the assignment destroys the old one, and the object
        // still refers to the old one until the read on the next line.
        doc = std::make_unique<Document>(text);
        // The path is looked up below the root, so the text needs an enclosing element; a bare
        // "Material" as the root would not be found.
        return RoAdvanced_Read(advanced, doc->xml, doc->Item("Material"));
    }
    // The element written into a new document.
    std::string Written()
    {
        // Checks use EXPECT because ASSERT returns without a value and does not compile in a
        // function that returns a string.
        kXml xml = kNULL;
        kXmlItem item = kNULL;
        std::string text;
        EXPECT_EQ(kXml_Construct(&xml, kNULL), kOK);
        // With a null parent the item becomes the root, so paths into the written document start
        // at the children, as in "HDRParameters", without "Material" in front.
        EXPECT_EQ(kXml_AddItem(xml, kNULL, "Material", &item), kOK);
        EXPECT_EQ(RoAdvanced_Write(advanced, xml, item), kOK);
        EXPECT_EQ(RoConfigSimulator::ToText(xml, text), kOK);
        kObject_Destroy(xml);
        return text;
    }

    kAssembly assembly = kNULL;
    RoFakeSensor sensor;
    RoAdvanced advanced = kNULL;
    std::unique_ptr<Document> doc;
};

// Names the direct children in document order and does not descend, so a comparison with a list
// checks order, absences and extras at one level.
std::vector<std::string> ChildNames(const Document& doc, kXmlItem item)
{
    std::vector<std::string> names;
    for (kXmlItem child = kXml_FirstChild(doc.xml, item); child; child = kXml_NextSibling(doc.xml, child))
        names.emplace_back(kXml_ItemName(doc.xml, child));
    return names;
}
} // namespace

TEST_F(RoAdvancedTest, ReadsTheElement)
{
    // The first getter makes the sensor read the bound element; the checks after it, down to the
    // raw field at the end, rely on that read.
    EXPECT_EQ(RoAdvanced_Type(advanced), RO_ADVANCED_TYPE_REFLECTIVE);
    EXPECT_EQ(RoAdvanced_TypeSystemValue(advanced), RO_ADVANCED_TYPE_CUSTOM);
    EXPECT_EQ(RoAdvanced_SpotThresholdLimitMin(advanced), 10u);
    EXPECT_EQ(RoAdvanced_SpotSelectionTypeOptionCount(advanced), 2u);
    // Options are found by position: index 1 of "0,1" is the value 1.
    EXPECT_EQ(RoAdvanced_SpotSelectionTypeOptionAt(advanced, 1), RO_SPOT_SELECTION_TYPE_TOP);
    EXPECT_EQ(RoAdvanced_SpotContinuitySearchWindowX(advanced), 3u);
    EXPECT_EQ(RoAdvanced_SpotTranslucentMinimumLength(advanced), 4u);
    EXPECT_EQ(RoAdvanced_SpotTranslucentThreadingModeOptionAt(advanced, 1), RO_TRANSLUCENT_THREADING_MODE_BATCHING);
    EXPECT_EQ(RoAdvanced_CameraGainDigitalSystemValue(advanced), 1.25);
    EXPECT_EQ(RoAdvanced_HdrModeOptionCount(advanced), 3u);
    EXPECT_EQ(RoAdvanced_HdrParametersCount(advanced), 1u) << "only the first parameter is kept";
    EXPECT_EQ(RoAdvanced_HdrParameters(advanced, 0), 2.5);
    EXPECT_EQ(RoAdvanced_HdrParametersCountMax(advanced), 1u);
    EXPECT_EQ(RoAdvanced_GammaType(advanced), 2);
    EXPECT_EQ(RoAdvanced_SurfacePhaseFilter(advanced), RO_SURFACE_PHASE_FILTER_TRANSLUCENT);
    EXPECT_EQ(RoAdvanced_ContrastThresholdLimitMax(advanced), 100u);
    EXPECT_EQ(Obj()->widthThreshold.value, 30u);
}

// "used" true with "readonly" true is not used; "readonly" false or absent keeps "used" as read.
TEST_F(RoAdvancedTest, TheReadonlyRule)
{
    // The outcome is "used" and not "readonly". Of the five combinations, the two with used="1"
    // and no readonly="1" come out true.
    const struct
    {
        const char* attributes;
        kBool used;
    } cases[] = {{R"(used="1" readonly="1")", kFALSE},
                 {R"(used="1" readonly="0")", kTRUE},
                 {R"(used="1")", kTRUE},
                 {R"(used="0" readonly="0")", kFALSE},
                 {R"(used="0" readonly="1")", kFALSE}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        // Each edit swaps the start of one opening tag. Where the document already has "readonly",
        // the searched fragment includes it, since leaving it in place would give the tag the same
        // attribute twice.
        std::string text = Edited(materialConfig, R"(<SpotThreshold used="1")", std::string("<SpotThreshold ") + c.attributes);
        text = Edited(text, R"(<SpotWidthMin used="1" readonly="1")", std::string("<SpotWidthMin ") + c.attributes);
        text = Edited(text, R"(<SurfaceEncoding used="1" readonly="0")", std::string("<SurfaceEncoding ") + c.attributes);
        text = Edited(text, R"(<ContrastThreshold used="1")", std::string("<ContrastThreshold ") + c.attributes);
        text = Edited(text, R"(<CameraGainAnalog used="1")", std::string("<CameraGainAnalog ") + c.attributes);
        ASSERT_EQ(Read(text), kOK);

        EXPECT_EQ(Obj()->spotThreshold.enabled, c.used);
        EXPECT_EQ(Obj()->spotWidthMin.enabled, c.used);
        EXPECT_EQ(Obj()->encoding.enabled, c.used);
        EXPECT_EQ(Obj()->contrastThreshold.enabled, c.used);
        // The gains follow "used" alone: the first case, used="1" readonly="1", expects false for
        // the four settings above but true here.
        EXPECT_EQ(Obj()->cameraGainAnalog.enabled, std::string(c.attributes).find("used=\"1\"") != std::string::npos)
            << "no readonly rule for the gains";
    }
}

TEST_F(RoAdvancedTest, MissingOrUnreadableContentFailsAfterWhatWasRead)
{
    // A required element that is gone gives kERROR_PARAMETER; a missing attribute or nested child
    // gives kERROR_NOT_FOUND. An empty replacement removes the fragment. "OpaqueWidth" loses "min"
    // alone and fails the read, unlike "SpotThreshold", which reads without its limits.
    const struct
    {
        const char* from;
        const char* to;
        kStatus status;
    } cases[] = {
        {R"(<Type used="1" value="0">3</Type>)", "", kERROR_PARAMETER},
        {R"(<GammaType used="1" value="0">2</GammaType>)", "", kERROR_PARAMETER},
        {R"(<DynamicThreshold used="1" value="100" min="0" max="1000">150</DynamicThreshold>)", "", kERROR_PARAMETER},
        {R"(<CameraGainDigital used="1")", "<CameraGainDigital", kERROR_NOT_FOUND},
        {"<Y>2</Y>", "", kERROR_NOT_FOUND},
        {R"(<OpaqueWidth used="1" value="5" min="1")", "<OpaqueWidth used=\"1\" value=\"5\"", kERROR_NOT_FOUND},
        {R"(options="0,1,2")", "", kERROR_NOT_FOUND},
        {R"(countMax="1")", "", kERROR_NOT_FOUND},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.from);
        // A value the document does not hold: finding REFLECTIVE (text 3) afterwards proves that
        // "Type" was read before the failure and was not rolled back.
        Obj()->type = RO_ADVANCED_TYPE_DIFFUSE;
        EXPECT_EQ(Read(Edited(materialConfig, c.from, c.to)), c.status);
        // The case that removes "Type" itself is left out, since there is nothing to read. The
        // search includes the opening bracket, so "<GammaType" does not match and that case is
        // still checked.
        if (std::string(c.from).find("<Type") == std::string::npos)
            EXPECT_EQ(Obj()->type, RO_ADVANCED_TYPE_REFLECTIVE) << "read before the failure";
    }
}

// Option texts are read through 256 characters: 255 fit, 256 fail the read.
TEST_F(RoAdvancedTest, OptionTextsOfMoreThan255CharactersFailTheRead)
{
    // The text grows from 1 character by 2 at a time and stops at 257. Its first 255 characters
    // end on a digit, a whole list of 128 options; the first 256 end on a comma.
    std::string options = "0";
    while (options.size() < 256)
        options += ",1";
    // The closing quote is part of the fragment, so the first one matches "SpotSelectionType" and
    // not the longer list of "HDRMode", which the second one matches. "ThreadingMode" has the
    // first fragment too but comes later, so it stays as it is.
    for (const char* attribute : {R"(options="0,1")", R"(options="0,1,2")"})
    {
        SCOPED_TRACE(attribute);
        std::string fits = "options=\"" + options.substr(0, 255) + "\"";
        std::string longer = "options=\"" + options.substr(0, 256) + "\"";
        EXPECT_EQ(Read(Edited(materialConfig, attribute, fits)), kOK);
        EXPECT_EQ(Read(Edited(materialConfig, attribute, longer)), kERROR_INCOMPLETE);
    }
}

// The parameter text is read whole, however long; its first number is kept.
TEST_F(RoAdvancedTest, HdrParameterTextsOfAnyLengthRead)
{
    // Lengths on both sides of 256, where a fixed buffer like the one for option texts would end,
    // and two beyond it.
    for (const size_t length : {255u, 256u, 266u, 5000u})
    {
        std::string text = "3.25";
        while (text.size() + 2 <= length)
            text += ",1";
        // Fills an odd length: for 255 the loop stops at 254 and one '0' is added, turning the
        // last piece into 10. Even lengths are already exact. The first number stays 3.25 in both
        // cases.
        text.resize(length, '0');

        EXPECT_EQ(Read(Edited(materialConfig, ">2.5,7<", ">" + text + "<")), kOK) << length;
        EXPECT_EQ(Obj()->hdrParametersCount, 1u) << length;
        EXPECT_EQ(Obj()->hdrParameters[0], 3.25) << length;
        EXPECT_EQ(Obj()->hdrParametersCountMax, 1u) << length << ": the attributes after the text are read";
    }
}

TEST_F(RoAdvancedTest, HdrParametersAreWrittenAsLfOrEmpty)
{
    // This getter also brings about the read that Written depends on; without it the object would
    // be written with its values from construction.
    ASSERT_EQ(RoAdvanced_HdrParametersCount(advanced), 1u);
    EXPECT_EQ(Document(Written()).Text("HDRParameters"), "2.500000");

    // An empty text is not an error: the read succeeds with no parameter, and the element is still
    // written, without text.
    ASSERT_EQ(Read(Edited(materialConfig, ">2.5,7<", "><")), kOK);
    EXPECT_EQ(Obj()->hdrParametersCount, 0u);
    EXPECT_EQ(Document(Written()).Text("HDRParameters"), "");

    ASSERT_EQ(Read(Edited(materialConfig, ">2.5,7<", ">x,4<")), kOK) << "a piece that does not read is left out";
    EXPECT_EQ(Obj()->hdrParametersCount, 1u);
    // The kept parameter is the first piece that reads as a number, so "x,4" puts 4 at index 0.
    EXPECT_EQ(Obj()->hdrParameters[0], 4);
}

// With value limits 0 and 10: epsilon-widened bounds, NaN refused, no mark, one kept parameter.
TEST_F(RoAdvancedTest, TheHdrParameterSetter)
{
    // The order matters, since the cases run on one object: 5.0 is the last value accepted and the
    // NaN after it must leave it in place. With limits 0 and 10 the upper limit itself is taken,
    // but the lower one is refused.
    const std::pair<k64f, kStatus> cases[] = {{10.0, kOK},
                                              {10.5, kERROR_PARAMETER},
                                              {0.0, kERROR_PARAMETER},
                                              {5.0, kOK},
                                              {std::numeric_limits<k64f>::quiet_NaN(), kERROR_PARAMETER}};
    ASSERT_EQ(RoAdvanced_HdrParametersValueMax(advanced), 10);

    for (auto [value, expected] : cases)
        EXPECT_EQ(RoAdvanced_SetHdrParameters(advanced, 0, value), expected) << value;
    EXPECT_EQ(Obj()->hdrParameters[0], 5.0);
    // Unlike the range setters, which set this mark on success, this setter stores the value and
    // leaves the configuration unmarked, so it causes no write by itself.
    EXPECT_FALSE(sensor.configModified) << "the change waits for another one";
    EXPECT_EQ(RoAdvanced_SetHdrParameters(advanced, 1, 5), kERROR_PARAMETER) << "one parameter is kept";
    // Reading past the kept parameter gives 0.0, not an error.
    EXPECT_EQ(RoAdvanced_HdrParameters(advanced, 1), 0.0);

    // The document gave a maximum count of 1, so the difference is 1 - 2, which wraps to a very
    // large number instead of going negative.
    Obj()->hdrParametersCountMin = 2; // the unsigned difference of the count limits wraps: index 0 is still held
    EXPECT_EQ(RoAdvanced_SetHdrParameters(advanced, 0, 6), kOK);
    Obj()->hdrParametersCountMin = Obj()->hdrParametersCountMax = 0;
    EXPECT_EQ(RoAdvanced_SetHdrParameters(advanced, 0, 7), kOK) << "equal count limits";
    EXPECT_EQ(RoAdvanced_HdrParameters(advanced, 0), 7.0);
    EXPECT_EQ(sensor.Count().configWrites, 0) << "nothing went to the sensor";
}

TEST_F(RoAdvancedTest, RangeSettersHoldToTheLimitsAfterTheCache)
{
    // The calls are held as lambdas so that they run in the loop, after the sync, and not while
    // the table is built. Both limits are inclusive: with 10 to 200 for the spot threshold, 10 and
    // 200 are taken, 9 and 201 refused. "HDRMode" and "ThreadingMode" accept listed options alone,
    // whereas the spot selection type takes 3 although "0,1" is offered.
    const struct
    {
        const char* name;
        std::function<kStatus()> set;
        kStatus expected;
    } cases[] = {
        {"spot threshold 10", [&] { return RoAdvanced_SetSpotThreshold(advanced, 10); }, kOK},
        {"spot threshold 200", [&] { return RoAdvanced_SetSpotThreshold(advanced, 200); }, kOK},
        {"spot threshold 9", [&] { return RoAdvanced_SetSpotThreshold(advanced, 9); }, kERROR_PARAMETER},
        {"spot threshold 201", [&] { return RoAdvanced_SetSpotThreshold(advanced, 201); }, kERROR_PARAMETER},
        {"analog gain NaN",
         [&] { return RoAdvanced_SetCameraGainAnalog(advanced, std::numeric_limits<k64f>::quiet_NaN()); },
         kERROR_PARAMETER},
        {"analog gain 8", [&] { return RoAdvanced_SetCameraGainAnalog(advanced, 8); }, kOK},
        {"sensitivity 0.05", [&] { return RoAdvanced_SetDynamicSensitivity(advanced, 0.05); }, kERROR_PARAMETER},
        {"min length 21", [&] { return RoAdvanced_SetSpotTranslucentMinimumLength(advanced, 21); }, kERROR_PARAMETER},
        {"threading mode 2", [&] { return RoAdvanced_SetSpotTranslucentThreadingMode(advanced, 2); }, kERROR_PARAMETER},
        {"threading mode 0", [&] { return RoAdvanced_SetSpotTranslucentThreadingMode(advanced, 0); }, kOK},
        {"spot selection 3, not offered", [&] { return RoAdvanced_SetSpotSelectionType(advanced, 3); }, kOK},
        {"HDR mode 3", [&] { return RoAdvanced_SetHdrMode(advanced, 3); }, kERROR_PARAMETER},
        {"HDR mode 2", [&] { return RoAdvanced_SetHdrMode(advanced, 2); }, kOK},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Clears the mark left by the case before; otherwise a refused value following an accepted
        // one would find configModified still set.
        ASSERT_EQ(RoSensor_SyncConfig(sensor.Handle()), kOK);
        EXPECT_EQ(c.set(), c.expected);
        EXPECT_EQ(sensor.configModified, c.expected == kOK);
    }
}

// The initial limits hold until a read gives both: "min" alone changes nothing; without the element at all
// the contrast threshold keeps 1 to 50.
TEST_F(RoAdvancedTest, LimitsFromConstructionHoldUntilTheSensorGivesBoth)
{
    // The inner edit leaves "SpotThreshold" with min="5" and no "max"; the outer one removes
    // "ContrastThreshold". Loading has to come before the first setter, which is what makes the
    // sensor read.
    sensor.Config().Load(Edited(Edited(materialConfig, R"(min="10" max="200")", R"(min="5")"),
                                R"(<ContrastThreshold used="1" value="8" min="0" max="100">12</ContrastThreshold>)", ""));
    // The value 1 is accepted although the document says min="5", which shows that a lone limit is
    // dropped and 1 to 255 stays in force.
    const std::pair<k32u, kStatus> thresholds[] = {{1, kOK}, {255, kOK}, {0, kERROR_PARAMETER}, {256, kERROR_PARAMETER}};
    const std::pair<k32u, kStatus> contrasts[] = {{1, kOK}, {50, kOK}, {0, kERROR_PARAMETER}, {51, kERROR_PARAMETER}};

    for (auto [value, expected] : thresholds)
        EXPECT_EQ(RoAdvanced_SetSpotThreshold(advanced, value), expected) << value;
    for (auto [value, expected] : contrasts)
        EXPECT_EQ(RoAdvanced_SetContrastThreshold(advanced, value), expected) << value;
}

TEST_F(RoAdvancedTest, ThreadingModeIsRefusedBeforeAnyOptionsWereRead)
{
    // The fragment runs on to the closing tag because "options" with the same list also stands in
    // "SpotSelectionType", which must keep it.
    sensor.Config().Load(Edited(materialConfig, R"(value="0" options="0,1">1</ThreadingMode>)", R"(value="0">1</ThreadingMode>)"));

    // Even mode 0 is refused, though the range test gets it accepted once "0,1" has been read:
    // without options there is nothing for a mode to match.
    for (RoTranslucentThreadingMode mode : {RO_TRANSLUCENT_THREADING_MODE_NONE, RO_TRANSLUCENT_THREADING_MODE_BATCHING})
        EXPECT_EQ(RoAdvanced_SetSpotTranslucentThreadingMode(advanced, mode), kERROR_PARAMETER) << mode;
}

TEST_F(RoAdvancedTest, SettersOutsideTheChangeProtocol)
{
    // Fills the cache while the sensor is still ready, so that the results below come from the
    // setters' own state tests and not from a read while running.
    ASSERT_EQ(RoSensor_CacheConfig(sensor.Handle()), kOK);
    sensor.SetState(RO_STATE_RUNNING);
    EXPECT_EQ(RoAdvanced_SetType(advanced, RO_ADVANCED_TYPE_CUSTOM), kERROR_STATE);
    EXPECT_FALSE(sensor.configModified);

    EXPECT_EQ(RoAdvanced_SetHdrMode(advanced, 2), kOK) << "no ready-state test";
    EXPECT_TRUE(sensor.configModified);

    // This setting stands outside "Material" and has its own read function. The two documents
    // differ in "used", which decides whether the setter accepts a value.
    Document used(R"(<Device><IntensityCompatibilityModeEnabled used="1">0</IntensityCompatibilityModeEnabled></Device>)");
    Document unused(R"(<Device><IntensityCompatibilityModeEnabled used="0">1</IntensityCompatibilityModeEnabled></Device>)");
    ASSERT_EQ(RoAdvanced_ReadIntensityCompatibility(advanced, used.xml, used.Item("IntensityCompatibilityModeEnabled")),
              kOK);
    // Accepted although the sensor is still running: this setter asks for "used", not for the
    // ready state.
    EXPECT_EQ(RoAdvanced_SetIntensityCompatibilityMode(advanced, kTRUE), kOK);
    EXPECT_TRUE(Obj()->famCCompatibilityMode.value);
    ASSERT_EQ(RoAdvanced_ReadIntensityCompatibility(advanced, unused.xml,
                                                    unused.Item("IntensityCompatibilityModeEnabled")),
              kOK);
    EXPECT_TRUE(Obj()->famCCompatibilityMode.value);
    // With used="0" the setter refuses with kERROR_STATE and must leave the value, read as 1,
    // untouched.
    EXPECT_EQ(RoAdvanced_SetIntensityCompatibilityMode(advanced, kFALSE), kERROR_STATE);
    EXPECT_TRUE(Obj()->famCCompatibilityMode.value);
}

// Every child is written, as text, whatever was read; then the merge adds what the model does not know.
TEST_F(RoAdvancedTest, AMinimalMaterialWritesEveryChild)
{
    // The wrapper gives Read a root to search below.
    ASSERT_EQ(Read(std::string("<Configuration>") + minimalMaterial + "</Configuration>"), kOK);
    Document written(Written());

    // The write has its own fixed order, not that of the document read: "GammaType" follows
    // "DynamicThreshold" here but comes before "DynamicSensitivity" in both documents above. A
    // child added to the write function has to be added here in its place.
    const std::vector<std::string> expected = {
        "Type", "SpotThreshold", "SpotWidthMax", "SpotSelectionType", "SpotWidthMin", "WidthThreshold", "SpotSumMin",
        "SobelEdgeWindow", "SpotContinuitySorting", "SpotTranslucentSorting", "CameraGainAnalog", "CameraGainDigital",
        "HDRMode", "HDRParameters", "DynamicSensitivity", "DynamicThreshold", "GammaType",
        "SensitivityCompensationEnabled", "SurfaceEncoding", "SurfacePhaseFilter", "ContrastThreshold"};
    EXPECT_EQ(ChildNames(written, written.root), expected);
    EXPECT_EQ(ChildNames(written, written.Item("SpotTranslucentSorting")),
              (std::vector<std::string>{"OpaqueWidth", "TranslucentWidth", "MinLength", "ThreadingMode"}));
    // Nothing was read for this child, so it is written with 0 instead of being left out.
    EXPECT_EQ(written.Text("SpotContinuitySorting/SearchWindow/Y"), "0");
    EXPECT_EQ(written.Text("HDRParameters"), "");
    EXPECT_EQ(written.Attr("SpotThreshold", "used"), "<none>") << "no attribute is written";
}

// RoMaterial_SUFFIX gives what RoAdvanced_SUFFIX gives; a RoMaterial setter changes the RoAdvanced value.
TEST_F(RoAdvancedTest, EveryOlderNameForwards)
{
// Makes one table entry, a name and a comparison. Both results are cast to k64f so that
// enumerations, flags, integers and gains can share one form.
#define GETTER(SUFFIX) {#SUFFIX, [&] { return (k64f)RoMaterial_##SUFFIX(advanced) == (k64f)RoAdvanced_##SUFFIX(advanced); }}
// Makes six entries for a setting with limits: the setter, then five getters. The setter is given
// the maximum, which is inclusive and so accepted: 200 for SpotThreshold. The name is pasted
// before GETTER expands, so the entries read "SpotThresholdLimitMin" and so on.
#define RANGE(NAME)                                                                                              \
    {"Set" #NAME, [&] {                                                                                          \
         return RoMaterial_Set##NAME(advanced, RoAdvanced_##NAME##LimitMax(advanced)) == kOK &&                  \
                RoAdvanced_##NAME(advanced) == RoAdvanced_##NAME##LimitMax(advanced);                            \
     }},                                                                                                         \
        GETTER(NAME), GETTER(NAME##LimitMin), GETTER(NAME##LimitMax), GETTER(Is##NAME##Used),                  \
        GETTER(NAME##SystemValue)
    const std::pair<const char*, std::function<bool()>> forwarders[] = {
        {"SetType", [&] { return RoMaterial_SetType(advanced, RO_MATERIAL_TYPE_CUSTOM) == kOK &&
                                 RoAdvanced_Type(advanced) == RO_ADVANCED_TYPE_CUSTOM; }},
        GETTER(Type), GETTER(TypeSystemValue), GETTER(IsTypeUsed),
        RANGE(SpotThreshold), RANGE(SpotWidthMax),
        {"SetSpotSelectionType", [&] { return RoMaterial_SetSpotSelectionType(advanced, RO_SPOT_SELECTION_TYPE_NONE) == kOK &&
                                              RoAdvanced_SpotSelectionType(advanced) == RO_SPOT_SELECTION_TYPE_NONE; }},
        GETTER(SpotSelectionType), GETTER(IsSpotSelectionTypeUsed), GETTER(SpotSelectionTypeSystemValue),
        GETTER(SpotSelectionTypeOptionCount),
        {"SpotSelectionTypeOptionAt", [&] { return RoMaterial_SpotSelectionTypeOptionAt(advanced, 1) == RoAdvanced_SpotSelectionTypeOptionAt(advanced, 1); }},
        RANGE(CameraGainAnalog), RANGE(CameraGainDigital), RANGE(DynamicSensitivity), RANGE(DynamicThreshold),
        {"SetGammaType", [&] { return RoMaterial_SetGammaType(advanced, 1) == kOK && RoAdvanced_GammaType(advanced) == 1; }},
        GETTER(GammaType), GETTER(IsGammaTypeUsed), GETTER(GammaTypeSystemValue),
        {"EnableSensitivityCompensation", [&] { return RoMaterial_EnableSensitivityCompensation(advanced, kTRUE) == kOK &&
                                                       RoAdvanced_SensitivityCompensationEnabled(advanced); }},
        GETTER(SensitivityCompensationEnabled), GETTER(IsSensitivityCompensationEnabledUsed),
        GETTER(SensitivityCompensationEnabledSystemValue),
    };
#undef GETTER
#undef RANGE
    // Six entries for each of the 6 ranges and 18 written singly make 54. The count has to change
    // with the table, so an entry lost by accident is noticed.
    EXPECT_EQ(kCountOf(forwarders), 54u);

    // The entries run in table order on one object, so the getters after a setter compare the
    // changed value.
    for (const auto& [suffix, forwards] : forwarders)
        EXPECT_TRUE(forwards()) << "RoMaterial_" << suffix;
}
