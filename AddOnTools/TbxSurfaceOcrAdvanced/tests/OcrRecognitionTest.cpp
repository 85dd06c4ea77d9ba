// Text the test draws on surfaces, read back by the real engine with the fixture's language data.
#include "OcrSession.h"

using namespace OcrTest;

namespace
{
class OcrRecognition : public OcrSession
{
};
} // namespace

// Every case calls Open again, which resets the session, so no setting carries over to the next
// case. The settings go in after the region and in the listed order.
TEST_F(OcrRecognition, ReadsRaisedEngravedAndPrintedText)
{
    // Dark text needs LightOnDark 0: a relief of -50 puts the engraved letters 0.5 mm below the
    // plane, and the printed ones are 30 against 220 in the intensity while their heights stay
    // flat.
    const struct
    {
        const char* name;
        TextSpec text;
        std::vector<std::pair<std::string, std::string>> settings;
    } cases[] = {
        {"raised", {"AB12"}, {}},
        {"engraved", {"AB12", -50}, {{"LightOnDark", "0"}}},
        {"printed", {"AB12", 0, true}, {{"DataType", "Intensity"}, {"LightOnDark", "0"}}},
        {"digits", {"4096"}, {{"LanguageMode", "Numeric"}}},
        {"local mean", {"AB12"}, {{"ThresholdMode", "Local"}, {"ThresholdMultiplier", "1.2"}}},
        {"resampled", {"AB12"}, {{"ScaleFactor", "1.5"}, {"MorphFilter", "1"}, {"Filter0", "Open"}, {"KernelSizeX0", "2"}, {"KernelSizeY0", "2"}}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Frame frame = TextFrame(c.text);
        OpenOnWholeSurface(frame);
        for (const auto& [name, value] : c.settings)
            Set(name, value);

        const FrameRecord record = Run(frame);
        EXPECT_EQ(Text(record), c.text.text);
    }
}

TEST_F(OcrRecognition, NumericModeWithoutDigitDataFindsNoText)
{
    const Frame frame = TextFrame({"4096"});
    // Removed before the tool is opened, so neither opening nor starting can pick the file up.
    std::filesystem::remove(fixture.DataFolder() + "/digits.traineddata");
    OpenOnWholeSurface(frame);
    Set("LanguageMode", "Numeric");
    Set("UseValidation", "1");
    // The expected string is the drawn text itself, so a successful reading would match it.
    Set("Validation", "4096");

    const FrameRecord record = Run(frame);
    EXPECT_EQ(Text(record), "");
    // An absent output also reads as empty text, so only this check proves that the tool published
    // one.
    EXPECT_TRUE(Output(record, "OutputString").written);
    const OutputRecord& found = Output(record, "StringComparisonResult");
    EXPECT_TRUE(found.written);
    EXPECT_EQ(found.decision, TBX_DECISION_INVALID_VALUE);
    for (const char* type : {"Time", "StringComparisonResult"})
    {
        // The assertions leave the test before a missing rendering or label is dereferenced.
        ASSERT_TRUE(Output(record, type).rendering) << type;
        ASSERT_EQ(Output(record, type).rendering->labels.size(), 1u);
        EXPECT_EQ(Output(record, type).rendering->labels[0].text, "[NULL]");
    }
}
