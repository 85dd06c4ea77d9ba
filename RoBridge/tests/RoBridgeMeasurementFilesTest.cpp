// Measurement files of one frame: the CSV byte for byte, the XML read back with a second XML library.
#include "RoBridgeTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cfloat>

namespace
{
// Drives the measurement, stamp and text writers directly with values made here and checks the
// text they leave. Csv and Xml follow the same path: a start call, one save per Result, a stop
// call, then the finished memory copied to a string and destroyed. The tests therefore hold plain
// strings, which are compared whole for CSV and parsed by tinyxml2 for XML. SaveStopToFile takes
// the other output path, through a TestDrive, and the null tests call the save functions without
// any start.
struct Result
{
    k32u id;
    k64f value;
    k8u decision;
};

std::string MemoryText(kMemory memory)
{
    return std::string(static_cast<const char*>(kMemory_At(memory, 0)), kMemory_Length(memory));
}

// The start call yields two objects, and both are destroyed here: the serializer after the stop
// call has run, the memory once its text is copied. EXPECT is used because ASSERT cannot return
// from a function that has a result.
std::string Csv(const std::vector<Result>& results)
{
    kMemory memory = kNULL;
    kSerializer serializer = kNULL;
    EXPECT_EQ(Measurement_SaveCsvStart(&memory, &serializer), kOK);
    for (const Result& result : results)
        EXPECT_EQ(Measurement_SaveCsv(serializer, result.id, result.value, result.decision), kOK);
    EXPECT_EQ(Measurement_SaveCsvStop("", &memory), kOK);
    kObject_Destroy(serializer);

    std::string text = MemoryText(memory);
    kObject_Destroy(memory);
    return text;
}

// The kTRUE of the stop call selects memory as the output, with the path left empty. The document
// is not used again after that call, here or in SaveStopToFile.
std::string Xml(const std::vector<Result>& results)
{
    kXml xml = kNULL;
    kMemory memory = kNULL;
    EXPECT_EQ(Measurement_SaveStart(&xml), kOK);
    EXPECT_NE(xml, kNULL);
    for (const Result& result : results)
        EXPECT_EQ(Measurement_Save(xml, result.id, result.value, result.decision), kOK);
    EXPECT_EQ(Measurement_SaveStop(xml, kTRUE, "", &memory), kOK);

    std::string text = MemoryText(memory);
    kObject_Destroy(memory);
    return text;
}

// "-179769...(309 digits).000000": the "%f" text of the lowest finite double.
std::string InvalidValueText()
{
    // The text takes 317 characters and a terminator, so 400 leaves room and snprintf cuts nothing
    // off.
    char text[400];
    snprintf(text, sizeof(text), "%f", -DBL_MAX);
    return text;
}
} // namespace

TEST(MeasurementCsv, ExactBytes)
{
    std::string invalid = InvalidValueText();
    // One sign, 309 digits, and the point with six decimals.
    ASSERT_EQ(invalid.size(), 1u + 309u + 7u);

    // Six fixed decimals turn 0.0000004 into 0.000000, and the lowest double is written out in
    // full instead of being left blank.
    EXPECT_EQ(Csv({{3, 1.5, 1}, {4, 0.0000004, 0}, {5, 2.5, 1}, {6, -DBL_MAX, 0}}),
              "ID,Value,Decision\n"
              "3,1.500000,1\n"
              "4,0.000000,0\n"
              "5,2.500000,1\n"
              "6," + invalid + ",0\n");
}

TEST(MeasurementCsv, OneLinePerItemWithItsMessageId)
{
    EXPECT_EQ(Csv({{7, 1.0, 1}, {7, 2.0, 0}, {7, 3.0, 1}}),
              "ID,Value,Decision\n7,1.000000,1\n7,2.000000,0\n7,3.000000,1\n");
}

TEST(MeasurementCsv, FrameWithoutMeasurementsIsTheHeaderAlone)
{
    EXPECT_EQ(Csv({}), "ID,Value,Decision\n");
}

TEST(MeasurementCsv, NullSerializerWritesNothing)
{
    EXPECT_EQ(Measurement_SaveCsv(kNULL, 1, 1.0, 1), kOK);
}

TEST(MeasurementXml, ReadsBackAsOneMeasurementPerResultInOrder)
{
    // Id 3 comes twice, so results must not be merged. 4294967295 would become -1 in a signed
    // conversion, and 1e-300 would read back as 0 from six decimals.
    std::vector<Result> results = {{3, 1.5, 1}, {3, -0.25, 0}, {9, -DBL_MAX, 0}, {4294967295u, 1e-300, 1}};
    std::string text = Xml(results);

    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(text.c_str(), text.size()), tinyxml2::XML_SUCCESS) << text;
    tinyxml2::XMLElement* root = document.RootElement();
    ASSERT_STREQ(root->Name(), "Root");

    tinyxml2::XMLElement* measurement = root->FirstChildElement();
    for (const Result& result : results)
    {
        ASSERT_NE(measurement, nullptr);
        EXPECT_STREQ(measurement->Name(), "Measurement");
        std::vector<std::string> children;
        for (auto* child = measurement->FirstChildElement(); child; child = child->NextSiblingElement())
            children.push_back(child->Name());
        EXPECT_EQ(children, (std::vector<std::string>{"ID", "Value", "Decision"}));

        EXPECT_EQ(measurement->FirstChildElement("ID")->UnsignedText(), result.id);
        // Compared without a tolerance: the text must carry enough digits to give back the same
        // double.
        EXPECT_EQ(measurement->FirstChildElement("Value")->DoubleText(), result.value);
        EXPECT_EQ(measurement->FirstChildElement("Decision")->UnsignedText(), result.decision);
        measurement = measurement->NextSiblingElement();
    }
    EXPECT_EQ(measurement, nullptr);
}

TEST(MeasurementXml, FrameWithoutMeasurementsIsAnEmptyRoot)
{
    std::string text = Xml({});
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(text.c_str(), text.size()), tinyxml2::XML_SUCCESS);
    EXPECT_STREQ(document.RootElement()->Name(), "Root");
    // FirstChild rather than FirstChildElement, so stray text or a comment in the root fails too.
    EXPECT_EQ(document.RootElement()->FirstChild(), nullptr);
}

TEST(MeasurementXml, NullDocumentIsLeftAlone)
{
    kMemory memory = kNULL;
    EXPECT_EQ(Measurement_Save(kNULL, 1, 1.0, 1), kOK);
    EXPECT_EQ(Measurement_SaveStop(kNULL, kTRUE, "", &memory), kOK);
    EXPECT_EQ(memory, kNULL);
}

TEST(MeasurementXml, SaveStopToFile)
{
    TestDrive drive;
    kXml xml = kNULL;
    std::filesystem::create_directories(drive.Native("C:/out"));
    ASSERT_EQ(Measurement_SaveStart(&xml), kOK);
    Measurement_Save(xml, 1, 0.5, 1);
    ASSERT_EQ(Measurement_SaveStop(xml, kFALSE, "C:/out/m.xml", kNULL), kOK);

    tinyxml2::XMLDocument document;
    // The writer got the drive's path; Native gives the real one of the same file for tinyxml2.
    ASSERT_EQ(document.LoadFile(drive.Native("C:/out/m.xml").c_str()), tinyxml2::XML_SUCCESS);
    EXPECT_EQ(document.RootElement()->FirstChildElement("Measurement")->FirstChildElement("Value")->DoubleText(), 0.5);
}

TEST(StampXml, HoldsTheStampFields)
{
    RoStamp stamp{};
    // Needs 41 bits, so a cut to 32 bits anywhere on the way would read back as 0.
    stamp.frameIndex = 1ull << 40;
    stamp.timestamp = 123456789;
    stamp.encoder = -5;
    stamp.encoderAtZ = 7;
    stamp.status = 3;
    stamp.id = 9;
    stamp.ptpTime = 42;
    kMemory memory = kNULL;

    ASSERT_EQ(Stamp_Save(&stamp, kTRUE, "", &memory), kOK);
    std::string text = MemoryText(memory);
    kObject_Destroy(memory);

    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(text.c_str(), text.size()), tinyxml2::XML_SUCCESS);
    tinyxml2::XMLElement* root = document.RootElement();
    EXPECT_EQ(root->FirstChildElement("FrameIndex")->Unsigned64Text(), 1ull << 40);
    EXPECT_EQ(root->FirstChildElement("Timestamp")->Unsigned64Text(), 123456789u);
    EXPECT_EQ(root->FirstChildElement("Encoder")->Int64Text(), -5);
    // The tag ends in a small z, unlike the field encoderAtZ, and XML names are case-sensitive.
    EXPECT_EQ(root->FirstChildElement("EncoderAtz")->Int64Text(), 7);
    EXPECT_EQ(root->FirstChildElement("Status")->Unsigned64Text(), 3u);
    EXPECT_EQ(root->FirstChildElement("ID")->UnsignedText(), 9u);
    EXPECT_EQ(root->FirstChildElement("PtpTime")->Unsigned64Text(), 42u);
}

TEST(SerializerText, WritesCharactersWithoutTerminator)
{
    kMemory memory = kNULL;
    kSerializer serializer = kNULL;
    ASSERT_EQ(kMemory_Construct(&memory, kNULL), kOK);
    ASSERT_EQ(kSerializer_Construct(&serializer, memory, kNULL, kNULL), kOK);

    ASSERT_EQ(kSerializer_WriteText_Bridge(serializer, "a,b\n"), kOK);
    // The memory is read while the serializer still exists, so its output is flushed first.
    kSerializer_Flush(serializer);
    EXPECT_EQ(MemoryText(memory), std::string("a,b\n"));
    kObject_Destroy(serializer);
    kObject_Destroy(memory);
}
