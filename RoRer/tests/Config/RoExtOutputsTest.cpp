// The outputs of a kit tool: its measurements and features with their parameters, and its data outputs, over
// the fake sensor. Written elements are compared whole, written out by hand.
#include "RoConfigFixture.h"

#include <RoRer/Tools/RoExtFeature.h>
#include <RoRer/Tools/RoExtMeasurement.h>
#include <RoRer/Tools/RoExtParamClasses.h>
#include <RoRer/Tools/RoExtToolDataOutput.h>

#include <functional>
#include <string>
#include <vector>

using RoConfigTest::Dump;

namespace
{
// The filter elements of a new measurement, placed between Name and Parameters in the expected
// text. The smoothing window and Scale start at 1 and the rest at 0; the comparison is of whole
// texts, so element order and number format count too.
const std::string kFilterWritten = "<Enabled>0</Enabled><DecisionMin>0</DecisionMin><DecisionMax>0</DecisionMax>"
                                   "<HoldEnabled>0</HoldEnabled><PreserveInvalidsEnabled>0</PreserveInvalidsEnabled>"
                                   "<SmoothingEnabled>0</SmoothingEnabled><SmoothingWindow>1</SmoothingWindow>"
                                   "<Scale>1</Scale><Offset>0</Offset>";
// Differs from kFilterWritten in all but HoldEnabled and Scale, so a value the read skipped would
// show up as its initial value. The numbers are spelled as the writer spells them, because the
// same text serves as input and as expected output. One failure case cuts the Offset element out
// by its exact text.
const std::string kFilterRead = "<Enabled>1</Enabled><DecisionMin>0.5</DecisionMin><DecisionMax>3</DecisionMax>"
                                "<HoldEnabled>0</HoldEnabled><PreserveInvalidsEnabled>1</PreserveInvalidsEnabled>"
                                "<SmoothingEnabled>1</SmoothingEnabled><SmoothingWindow>4</SmoothingWindow>"
                                "<Scale>1</Scale><Offset>-0.5</Offset>";

// Collects what a test constructs and reads, so that a test can stop at a failed assertion without
// releasing anything itself. Objects go in TearDown; the documents are members and go later, with
// the fixture, so they still exist while the objects are destroyed.
class RoExtOutputsTest : public RoConfigFixture
{
protected:
    void SetUp() override
    {
        // The base comes first because the next line already uses its sensor.
        RoConfigFixture::SetUp();
        sensor->configValid = kTRUE; // setters cache without reading
    }

    void TearDown() override
    {
        // The objects were constructed with the fixture's sensor, so they are destroyed before the
        // base takes its part down. Each destroy must report kOK, which makes every test check
        // release as well.
        for (kObject object : objects)
            EXPECT_EQ(kObject_Destroy(object), kOK);
        RoConfigFixture::TearDown();
    }

    // Registers the new measurement for TearDown. The helpers return a value, so they use EXPECT:
    // googletest's ASSERT macros return from the function and only compile where it returns void.
    RoExtMeasurement Measurement(kBool isFilterable = kTRUE)
    {
        RoExtMeasurement m = kNULL;
        EXPECT_EQ(RoExtMeasurement_Construct(&m, xxRoExtMeasurement_type, Sensor(), kNULL, isFilterable, kNULL), kOK);
        objects.push_back(m);
        return m;
    }

    RoExtFeature Feature()
    {
        // The handle starts as kNULL, so a failed construction hands a null to the test and not an
        // uninitialised value.
        RoExtFeature f = kNULL;
        EXPECT_EQ(RoExtFeature_Construct(&f, xxRoExtFeature_type, Sensor(), kNULL, kNULL), kOK);
        objects.push_back(f);
        return f;
    }

    // Built on the sensor alone, with no allocator given, like the measurement and the feature
    // above.
    RoExtToolDataOutput Output()
    {
        RoExtToolDataOutput o = kNULL;
        EXPECT_EQ(RoExtToolDataOutput_Construct(&o, xxRoExtToolDataOutput_type, Sensor(), kNULL), kOK);
        objects.push_back(o);
        return o;
    }

    // Reads the element with read; the document lives as long as the test.
    kStatus Read(const std::function<kStatus(kXml, kXmlItem)>& read, const std::string& element)
    {
        // The documents are held by pointer, so growth of the vector moves the pointers and leaves
        // each document at its address. The status is returned unchecked because the failure tests
        // expect errors here.
        documents.push_back(std::make_unique<RoConfigTest::Document>(element));
        return read(documents.back()->xml, documents.back()->root);
    }

    // What write puts into a new element of that name.
    std::string Written(const std::function<kStatus(kXml, kXmlItem)>& write, const char* name = "E")
    {
        // The name is only what the element starts with. Measurements and features leave it alone,
        // but a data output sets its own, so an "E" given to it comes back as "ToolDataOutput" or
        // "Custom". The text is dumped before the local document ends.
        RoConfigTest::Document out(std::string("<") + name + "/>");
        EXPECT_EQ(write(out.xml, out.root), kOK);
        return Dump(out.xml, out.root);
    }

    // Destroyed by TearDown in the order of construction; anything a test constructs without the
    // helpers must be pushed here too.
    std::vector<kObject> objects;
    std::vector<std::unique_ptr<RoConfigTest::Document>> documents;
};
} // namespace

// Compares the registered types with the functions and bases they must carry. A slot that still
// held an inherited function would compile and only show as wrong behaviour at a call through the
// base class.
TEST_F(RoExtOutputsTest, RegistrationBindsTheToolModelSlots)
{
    struct Case
    {
        kType type;
        kType base;
        // A type may list fewer slots than four; the loop below compares just those listed.
        std::vector<kFunction> slots; // 0, then 9, 10, 11
    };
    // The measurement and the feature extend the model's own classes and fill the slots for init,
    // write and read. The data output derives directly from kObject, so only its release is
    // compared.
    const std::vector<Case> cases = {
        {xxRoExtMeasurement_type, xxRoMeasurement_type,
         {(kFunction)RoExtMeasurement_VRelease, (kFunction)RoExtMeasurement_VInit, (kFunction)RoExtMeasurement_VWrite,
          (kFunction)RoExtMeasurement_VRead}},
        {xxRoExtFeature_type, xxRoFeature_type,
         {(kFunction)RoExtFeature_VRelease, (kFunction)RoExtFeature_VInit, (kFunction)RoExtFeature_VWrite,
          (kFunction)RoExtFeature_VRead}},
        {xxRoExtToolDataOutput_type, kTypeOf(kObject), {(kFunction)RoExtToolDataOutput_VRelease}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(kType_Name(test.type));
        EXPECT_EQ(xkType_CastMin(test.type)->bases[0], test.base);
        kFunction* table = kType_VTable(test.type);
        EXPECT_EQ(table[0], test.slots[0]);
        // Slots 1 to 8 are passed over: entry 1 of the case is table[9], entry 2 is table[10] and
        // entry 3 is table[11].
        for (size_t i = 1; i < test.slots.size(); ++i)
            EXPECT_EQ(table[8 + i], test.slots[i]);
    }
}

// Pins the state before any read: id -1, empty type and name, disabled. The failure tests below
// rely on these values to tell what a broken read left untouched.
TEST_F(RoExtOutputsTest, NewObjectsWriteTheirInitialValues)
{
    // Asked for without filtering on purpose; the filter elements must appear in the written text
    // all the same.
    RoExtMeasurement m = Measurement(kFALSE);
    EXPECT_EQ(RoMeasurement_Type(m), RO_MEASUREMENT_EXTENSIBLE);
    EXPECT_EQ(RoExtMeasurement_CustomParameterCount(m), 0u);
    EXPECT_EQ(Written([&](kXml xml, kXmlItem item) { return RoExtMeasurement_VWrite(m, xml, item); }),
              R"(<E id="-1" type=""><Name></Name>)" + kFilterWritten + "<Parameters></Parameters></E>")
        << "always filterable";

    RoExtFeature f = Feature();
    EXPECT_EQ(RoFeature_TypeId(f), RO_FEATURE_EXTENSIBLE);
    // An unknown data type writes no dataType attribute at all, as the expected text below shows.
    // This is why a text the feature doesn't know can later come back through the merge without
    // standing there twice.
    EXPECT_EQ(RoFeature_DataType(f), RO_FEATURE_UNKNOWN);
    EXPECT_EQ(Written([&](kXml xml, kXmlItem item) { return RoFeature_Write(f, xml, item); }),
              R"(<E id="-1" type=""><Name></Name><Enabled>0</Enabled><Parameters></Parameters></E>)");

    RoExtToolDataOutput o = Output();
    // A new data output writes dataType 0 as it is. The replacement of unknown types happens on
    // reading, where 0 turns into 1. The kFALSE picks the element name "ToolDataOutput".
    EXPECT_EQ(Written([&](kXml xml, kXmlItem item) { return RoExtToolDataOutput_Write(o, xml, item, kFALSE); }),
              R"(<ToolDataOutput id="-1" type="" dataType="0"><Name></Name><Enabled>0</Enabled></ToolDataOutput>)");
}

TEST_F(RoExtOutputsTest, MeasurementsAreFilterableWhateverTheyAreAskedFor)
{
    // The setter's success shows that the kFALSE given at construction has no effect: the scale is
    // accepted and read back.
    RoExtMeasurement m = Measurement(kFALSE);
    EXPECT_EQ(RoMeasurement_SetScale(m, 2.0), kOK);
    EXPECT_EQ(RoMeasurement_Scale(m), 2.0);

    RoMeasurement viaBase = kNULL;
    // The same request through the base class constructor, which gets the extension type as an
    // argument. The outcome must not depend on which of the two constructors a caller uses.
    ASSERT_EQ(RoMeasurement_Construct(&viaBase, xxRoExtMeasurement_type, Sensor(), kNULL, kFALSE, kNULL), kOK);
    // Not made by the helper, so it is registered by hand for TearDown.
    objects.push_back(viaBase);
    EXPECT_EQ(RoMeasurement_EnableHold(viaBase, kTRUE), kOK);
}

// A read element written back: the model's part only, one "Parameters" holding every parameter element.
TEST_F(RoExtOutputsTest, MeasurementElementsWriteBackWithoutAnyMerge)
{
    RoExtMeasurement m = Measurement();
    // Holds things that must vanish and things that must stay. The extra attribute, the
    // MeasurementNote element and Side's options are not written back. Detail has a type without a
    // parameter class; it is kept as an element but isn't counted as a parameter.
    const std::string element =
        R"(<Custom id="401" type="Gap" extra="dropped"><Name>Gap</Name>)" + kFilterRead +
        R"(<Parameters><Side type="Int" label="Side" options="0,1," optionNames="left,right,">1</Side>)"
        R"(<Detail type="Measurement" label="Detail">302</Detail><Gain type="Float" label="Gain">2.5</Gain>)"
        R"(<Pick type="Bool" label="Pick">1</Pick></Parameters><MeasurementNote/></Custom>)";
    ASSERT_EQ(Read([&](kXml xml, kXmlItem item) { return RoMeasurement_Read(m, xml, item); }, element), kOK);
    EXPECT_STREQ(RoExtMeasurement_Type(m), "Gap");
    EXPECT_EQ(RoMeasurement_Id(m), 401);
    // Four elements give three parameters, since Detail makes none. Index 1 is therefore Gain, the
    // third element, and index 3 is already past the end and yields kNULL.
    ASSERT_EQ(RoExtMeasurement_CustomParameterCount(m), 3u);
    EXPECT_STREQ(RoExtParam_Id(RoExtMeasurement_CustomParameterAt(m, 1)), "Gain");
    EXPECT_EQ(RoExtMeasurement_CustomParameterAt(m, 3), kNULL);

    // Known parameters come first, rewritten with label before type; Detail follows them with its
    // attributes in the order they were read. It stood second in the input and stands last here.
    EXPECT_EQ(Written([&](kXml xml, kXmlItem item) { return RoMeasurement_Write(m, xml, item); }, "Custom"),
              R"(<Custom id="401" type="Gap"><Name>Gap</Name>)" + kFilterRead +
                  R"(<Parameters><Side label="Side" type="Int">1</Side><Gain label="Gain" type="Float">2.5</Gain>)"
                  R"(<Pick label="Pick" type="Bool">1</Pick>)"
                  R"(<Detail type="Measurement" label="Detail">302</Detail></Parameters></Custom>)");

    // Another type and other parameters at the same element: the same object takes them.
    const RoExtParam side = RoExtMeasurement_CustomParameterAt(m, 0);
    // The list shrinks from three parameters to one. Side keeps its type and its place, so its
    // object must survive with the value going from 1 to 0; a caller's handle to it stays usable
    // across the read.
    ASSERT_EQ(Read([&](kXml xml, kXmlItem item) { return RoMeasurement_Read(m, xml, item); },
                   R"(<Custom id="401" type="Flush"><Name>Flush</Name>)" + kFilterRead +
                       R"(<Parameters><Side type="Int" label="Side">0</Side></Parameters></Custom>)"),
              kOK);
    EXPECT_STREQ(RoExtMeasurement_Type(m), "Flush");
    EXPECT_EQ(RoExtMeasurement_CustomParameterCount(m), 1u);
    EXPECT_EQ(RoExtMeasurement_CustomParameterAt(m, 0), side);
    EXPECT_EQ(RoExtParamInt_Value(side), 0);
}

// The type left behind by each failure shows how far the read came. The filter values are read
// before the type and the parameters after it, so a missing Offset leaves the old type while a bad
// parameter leaves the new one.
TEST_F(RoExtOutputsTest, MeasurementReadFailures)
{
    struct Case
    {
        const char* what;
        std::string element;
        kStatus status;
        // Null stands for 63 times 't', the longest type that fits.
        const char* type; // after the read
    };
    const std::string head = "<Name>m</Name>" + kFilterRead;
    // The type's limit is 63 characters: 64 fail with kERROR_INCOMPLETE and leave the earlier text
    // whole, not cut short. A missing Parameters element is an error for a measurement, though a
    // feature accepts it.
    const std::vector<Case> cases = {
        {"no type", "<M>" + head + "<Parameters/></M>", kERROR_NOT_FOUND, "before"},
        {"no Parameters", R"(<M type="T">)" + head + "</M>", kERROR, "T"},
        {"type of 64 characters", R"(<M type=")" + std::string(64, 't') + R"(">)" + head + "<Parameters/></M>",
         kERROR_INCOMPLETE, "before"},
        {"type of 63 characters", R"(<M type=")" + std::string(63, 't') + R"(">)" + head + "<Parameters/></M>", kOK,
         nullptr},
        {"a parameter that does not read", R"(<M type="T">)" + head +
                                               R"(<Parameters><p type="Int" label="p">x</p></Parameters></M>)",
         kERROR_FORMAT, "T"},
        {"no Offset", RoConfigTest::Edited(R"(<M type="T">)" + head + "<Parameters/></M>", "<Offset>-0.5</Offset>", ""),
         kERROR_NOT_FOUND, "before"},
    };
    for (const Case& test : cases)
    {
        RoExtMeasurement m = Measurement();
        // A good read first, so that "before" in the object afterwards proves that the failing
        // read never reached the type.
        ASSERT_EQ(Read([&](kXml xml, kXmlItem item) { return RoMeasurement_Read(m, xml, item); },
                       R"(<M type="before"><Name>m</Name>)" + kFilterRead + "<Parameters/></M>"),
                  kOK);
        EXPECT_EQ(Read([&](kXml xml, kXmlItem item) { return RoMeasurement_Read(m, xml, item); }, test.element),
                  test.status)
            << test.what;
        // One side is a std::string, so the texts are compared and not the pointers.
        EXPECT_EQ(RoExtMeasurement_Type(m), std::string(test.type ? test.type : std::string(63, 't'))) << test.what;
    }
}

// Unlike a measurement, a feature keeps attributes and elements it doesn't know and adds them to
// what it writes.
TEST_F(RoExtOutputsTest, FeatureElementsReadThemselvesAndMergeTheRest)
{
    struct Case
    {
        const char* what;
        std::string element;
        RoFeatureDataType dataType;
        kSize parameters;
        // The feature is written into an element named "Custom" whatever name it was read from.
        std::string written;
    };
    // In the second case dataType moves behind type: the feature holds RO_FEATURE_UNKNOWN and
    // writes no dataType, and the merge then appends the text that was read. The third has no id
    // and is written with -1, and its missing Parameters element comes out as an empty one.
    const std::vector<Case> cases = {
        {"point with parameters and unknown content",
         R"(<Custom id="403" dataType="PointFeature" type="Corner" more="m"><Name>Corner</Name><Enabled>1</Enabled>)"
         R"(<Parameters><Pick type="Bool" label="Pick">0</Pick></Parameters><FeatureNote kept="1"/></Custom>)",
         RO_FEATURE_DATA_POINT, 1,
         R"(<Custom id="403" dataType="PointFeature" type="Corner" more="m"><Name>Corner</Name><Enabled>1</Enabled>)"
         R"(<Parameters><Pick label="Pick" type="Bool">0</Pick></Parameters><FeatureNote kept="1"></FeatureNote></Custom>)"},
        {"unknown data type comes back through the merge",
         R"(<Custom id="7" dataType="UnknownFeature" type="Odd"><Name>o</Name><Enabled>0</Enabled><Parameters/></Custom>)",
         RO_FEATURE_UNKNOWN, 0,
         R"(<Custom id="7" type="Odd" dataType="UnknownFeature"><Name>o</Name><Enabled>0</Enabled>)"
         R"(<Parameters></Parameters></Custom>)"},
        {"no Parameters: written empty", R"(<Feature dataType="PlaneFeature" type="Base"><Name>b</Name><Enabled>1</Enabled></Feature>)",
         RO_FEATURE_DATA_PLANE, 0,
         R"(<Custom id="-1" dataType="PlaneFeature" type="Base"><Name>b</Name><Enabled>1</Enabled>)"
         R"(<Parameters></Parameters></Custom>)"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        RoExtFeature f = Feature();
        ASSERT_EQ(Read([&](kXml xml, kXmlItem item) { return RoFeature_Read(f, xml, item); }, test.element), kOK);
        EXPECT_EQ(RoFeature_DataType(f), test.dataType);
        EXPECT_EQ(RoExtFeature_CustomParameterCount(f), test.parameters);
        EXPECT_EQ(Written([&](kXml xml, kXmlItem item) { return RoFeature_Write(f, xml, item); }, "Custom"),
                  test.written);
    }

    // An element without "Parameters" leaves the parameters read before.
    RoExtFeature f = Feature();
    // The first case gives the feature its parameter Pick; the third case, read next into the same
    // object, has no Parameters element.
    ASSERT_EQ(Read([&](kXml xml, kXmlItem item) { return RoFeature_Read(f, xml, item); }, cases[0].element), kOK);
    const RoExtParam pick = RoExtFeature_CustomParameterAt(f, 0);
    ASSERT_EQ(Read([&](kXml xml, kXmlItem item) { return RoFeature_Read(f, xml, item); }, cases[2].element), kOK);
    EXPECT_STREQ(RoFeature_Type(f), "Base") << "the attribute, not the element name";
    EXPECT_EQ(RoExtFeature_CustomParameterCount(f), 1u);
    // The same handle, so the parameter was left alone and not built again. An empty Parameters
    // element is a different matter from an absent one: absence says nothing about the parameters.
    EXPECT_EQ(RoExtFeature_CustomParameterAt(f, 0), pick);
    EXPECT_EQ(RoExtFeature_CustomParameterAt(f, 1), kNULL);
}

TEST_F(RoExtOutputsTest, FeatureReadFailures)
{
    struct Case
    {
        const char* what;
        std::string element;
        kStatus status;
    };
    // A complete element without Parameters, which a feature doesn't need. Each case edits one
    // thing in it, so the status can only come from that edit.
    const std::string full = R"(<F id="1" dataType="LineFeature" type="Edge"><Name>e</Name><Enabled>1</Enabled></F>)";
    // Type holds up to 63 characters and Name up to 127; one more fails with kERROR_INCOMPLETE.
    // Only the id is lenient: a text that isn't a number still gives kOK.
    const std::vector<Case> cases = {
        {"no Name", RoConfigTest::Edited(full, "<Name>e</Name>", ""), kERROR_NOT_FOUND},
        {"no Enabled", RoConfigTest::Edited(full, "<Enabled>1</Enabled>", ""), kERROR_NOT_FOUND},
        {"no dataType", RoConfigTest::Edited(full, R"(dataType="LineFeature" )", ""), kERROR_NOT_FOUND},
        {"no type", RoConfigTest::Edited(full, R"( type="Edge")", ""), kERROR_NOT_FOUND},
        {"type of 64 characters", RoConfigTest::Edited(full, "Edge", std::string(64, 't')), kERROR_INCOMPLETE},
        {"Name of 128 characters", RoConfigTest::Edited(full, "<Name>e<", "<Name>" + std::string(128, 'n') + "<"),
         kERROR_INCOMPLETE},
        {"a parameter that does not read",
         RoConfigTest::Edited(full, "</F>", R"(<Parameters><p type="Float" label="p">x</p></Parameters></F>)"),
         kERROR_FORMAT},
        {"id that is not a number", RoConfigTest::Edited(full, R"(id="1")", R"(id="one")"), kOK},
    };
    for (const Case& test : cases)
    {
        RoExtFeature f = Feature();
        EXPECT_EQ(Read([&](kXml xml, kXmlItem item) { return RoFeature_Read(f, xml, item); }, test.element),
                  test.status)
            << test.what;
    }
    // The lenient id once more, this time for its value: it ends as -1, the id of a new feature. A
    // data output given such an id fails with kERROR_FORMAT instead.
    RoExtFeature f = Feature();
    ASSERT_EQ(Read([&](kXml xml, kXmlItem item) { return RoFeature_Read(f, xml, item); },
                   RoConfigTest::Edited(full, R"(id="1")", R"(id="one")")),
              kOK);
    EXPECT_EQ(RoFeature_Id(f), -1);
}

TEST_F(RoExtOutputsTest, DataOutputsReplaceDataTypesTheyDoNotKnow)
{
    // Pairs of the value read and the value held afterwards, where 1 is the replacement. Of 511,
    // 512 and 513 only 512 stays, so neighbours don't count as known. Negative values pass
    // unchanged down to the smallest k32s, written as a subtraction because 2147483648 doesn't fit
    // an int literal.
    const std::vector<std::pair<k32s, k32s>> cases = {
        {10, 1}, {0, 1}, {513, 1}, {12, 1}, {511, 1}, {512, 512}, {11, 11}, {-5, -5}, {1, 1}, {9, 9}, {5, 5},
        {-1, -1}, {-2147483647 - 1, -2147483647 - 1},
    };
    for (const auto& test : cases)
    {
        RoExtToolDataOutput o = Output();
        const std::string element = R"(<Custom id="2" type="Out" dataType=")" + std::to_string(test.first) +
                                    R"("><Name>n</Name><Enabled>1</Enabled></Custom>)";
        ASSERT_EQ(Read([&](kXml xml, kXmlItem item) { return RoExtToolDataOutput_Read(o, xml, item, kTRUE); },
                       element),
                  kOK);
        EXPECT_EQ(RoExtToolDataOutput_DataType(o), test.second) << test.first;
        // The validity test and the read must agree: a value is valid exactly when the read keeps
        // it. For 10 the read gives 1 and the test must be false; for 1 both sides are 1 and it
        // must be true.
        EXPECT_EQ(RoExtToolDataOutput_IsValidDataType(test.first), test.first == test.second) << test.first;
    }
}

// The flag given to read and write decides the element name: "Custom" when kTRUE, "ToolDataOutput"
// when kFALSE. A name that doesn't match the flag is refused with kERROR_STATE.
TEST_F(RoExtOutputsTest, DataOutputElementsAreNamedByTheToolsFormat)
{
    struct Case
    {
        const char* what;
        std::string element;
        kBool isTbxUserTool;
        kStatus status;
        std::string written; // empty: not compared
    };
    // Starts with a space, because each case puts it directly after the tag name.
    const std::string body = R"( id="3" type="SurfaceOut" dataType="5"><Name>Corrected</Name><Enabled>1</Enabled>)";
    const std::vector<Case> cases = {
        {"format 1", "<Custom" + body + "</Custom>", kTRUE, kOK,
         R"(<Custom id="3" type="SurfaceOut" dataType="5"><Name>Corrected</Name><Enabled>1</Enabled></Custom>)"},
        {"other formats", "<ToolDataOutput" + body + "</ToolDataOutput>", kFALSE, kOK,
         R"(<ToolDataOutput id="3" type="SurfaceOut" dataType="5"><Name>Corrected</Name><Enabled>1</Enabled></ToolDataOutput>)"},
        {"extra content does not survive",
         R"(<Custom extra="x" id="3" type="SurfaceOut" dataType="5" more="y"><Name>Corrected</Name><Note/><Enabled>1</Enabled><More/></Custom>)",
         kTRUE, kOK,
         R"(<Custom id="3" type="SurfaceOut" dataType="5"><Name>Corrected</Name><Enabled>1</Enabled></Custom>)"},
        {"format 1 given a ToolDataOutput", "<ToolDataOutput" + body + "</ToolDataOutput>", kTRUE, kERROR_STATE, ""},
        {"other format given a Custom", "<Custom" + body + "</Custom>", kFALSE, kERROR_STATE, ""},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        RoExtToolDataOutput o = Output();
        EXPECT_EQ(Read([&](kXml xml, kXmlItem item) { return RoExtToolDataOutput_Read(o, xml, item, test.isTbxUserTool); },
                       test.element),
                  test.status);
        if (!test.written.empty())
        {
            // The element handed over is named "E", so the name in the result was set by the
            // write, from the same flag the read was given.
            EXPECT_EQ(Written([&](kXml xml, kXmlItem item) {
                          return RoExtToolDataOutput_Write(o, xml, item, test.isTbxUserTool);
                      }),
                      test.written);
        }
        else
        {
            // The element carries id 3, so -1 shows that the name is checked before any field is
            // stored.
            EXPECT_EQ(RoExtToolDataOutput_Id(o), -1) << "nothing read";
        }
    }
}

// A failing read doesn't roll back. The fields are stored one by one in the order id, type,
// dataType, Name, Enabled, and the ones ahead of the failure keep their new values.
TEST_F(RoExtOutputsTest, DataOutputReadFailuresKeepWhatWasReadBefore)
{
    struct Case
    {
        const char* what;
        std::string element;
        kStatus status;
        k32s id;
        const char* type;
        RoDataType dataType;
        const char* name;
    };
    const std::string full =
        R"(<Custom id="3" type="Out" dataType="5"><Name>n</Name><Enabled>1</Enabled></Custom>)";
    // Each row breaks a later field and so expects one more to be filled. Without dataType the
    // object has id 3 and type "Out" but still data type 0 and no name; without Name it has data
    // type 5 as well. The type here may be 127 characters long, against 63 for measurements and
    // features.
    const std::vector<Case> cases = {
        {"no id", RoConfigTest::Edited(full, R"(id="3" )", ""), kERROR_NOT_FOUND, -1, "", 0, ""},
        {"id not a number", RoConfigTest::Edited(full, R"(id="3")", R"(id="x")"), kERROR_FORMAT, -1, "", 0, ""},
        {"no type", RoConfigTest::Edited(full, R"(type="Out" )", ""), kERROR_NOT_FOUND, 3, "", 0, ""},
        {"type of 128 characters", RoConfigTest::Edited(full, "Out", std::string(128, 't')), kERROR_INCOMPLETE, 3, "",
         0, ""},
        {"no dataType", RoConfigTest::Edited(full, R"( dataType="5")", ""), kERROR_NOT_FOUND, 3, "Out", 0, ""},
        {"no Name", RoConfigTest::Edited(full, "<Name>n</Name>", ""), kERROR_NOT_FOUND, 3, "Out", 5, ""},
        {"no Enabled", RoConfigTest::Edited(full, "<Enabled>1</Enabled>", ""), kERROR_NOT_FOUND, 3, "Out", 5, "n"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        RoExtToolDataOutput o = Output();
        EXPECT_EQ(Read([&](kXml xml, kXmlItem item) { return RoExtToolDataOutput_Read(o, xml, item, kTRUE); },
                       test.element),
                  test.status);
        EXPECT_EQ(RoExtToolDataOutput_Id(o), test.id);
        EXPECT_STREQ(RoExtToolDataOutput_Type(o), test.type);
        EXPECT_EQ(RoExtToolDataOutput_DataType(o), test.dataType);
        EXPECT_STREQ(RoExtToolDataOutput_Name(o), test.name);
    }
}

// These setters work even while the sensor is offline, whereas the parameter setters answer
// kERROR_STATE then. Success must mark the configuration as modified.
TEST_F(RoExtOutputsTest, DataOutputSettersStoreAndMarkWithoutAStateTest)
{
    RoExtToolDataOutput o = Output();
    sensor->SetState(RO_STATE_OFFLINE);

    struct Case
    {
        const char* what;
        std::function<kStatus()> set;
        kStatus status;
    };
    // The refused name comes last, after "renamed" was stored, so the check at the end also shows
    // that a name too long leaves the old one in place.
    const std::vector<Case> cases = {
        {"id", [&] { return RoExtToolDataOutput_SetId(o, 9); }, kOK},
        {"name", [&] { return RoExtToolDataOutput_SetName(o, "renamed"); }, kOK},
        {"enable", [&] { return RoExtToolDataOutput_SetEnable(o, kTRUE); }, kOK},
        {"name of 128 characters", [&] { return RoExtToolDataOutput_SetName(o, std::string(128, 'n').c_str()); },
         kERROR_INCOMPLETE},
    };
    for (const Case& test : cases)
    {
        // Cleared for each case, or the mark of an earlier success would hide a setter that
        // doesn't set it.
        sensor->configModified = kFALSE;
        EXPECT_EQ(test.set(), test.status) << test.what;
        EXPECT_EQ(sensor->configModified, test.status == kOK) << test.what;
    }
    EXPECT_EQ(RoExtToolDataOutput_Id(o), 9);
    EXPECT_STREQ(RoExtToolDataOutput_Name(o), "renamed");
    EXPECT_TRUE(RoExtToolDataOutput_Enabled(o));
}

TEST_F(RoExtOutputsTest, ConstructionLeavesNothingOnEveryAllocationFailure)
{
    // Each entry constructs with the allocator the helper passes in, where the other tests give
    // kNULL; the helper can only make allocations fail that go through its own.
    const std::vector<std::pair<const char*, std::function<kStatus(kObject*, kAlloc)>>> cases = {
        {"RoExtMeasurement",
         [&](kObject* m, kAlloc alloc) {
             return RoExtMeasurement_Construct(m, xxRoExtMeasurement_type, Sensor(), kNULL, kFALSE, alloc);
         }},
        {"RoExtFeature",
         [&](kObject* f, kAlloc alloc) { return RoExtFeature_Construct(f, xxRoExtFeature_type, Sensor(), kNULL, alloc); }},
    };
    for (const auto& test : cases)
        RoConfigTest::ExpectConstructionCleanOnEveryAllocationFailure(test.first, test.second);
}

TEST_F(RoExtOutputsTest, ADataOutputNameRefusesControlCharactersXmlForbids)
{
    RoExtToolDataOutput o = Output();
    // Stored first so that a refusal has something to preserve; the flag is cleared afterwards
    // because this call sets it.
    ASSERT_EQ(RoExtToolDataOutput_SetName(o, "kept"), kOK);
    sensor->configModified = kFALSE;

    // The literal is split because a hex escape takes every hex digit that follows. Written in one
    // piece, the letters of "bad" would become part of the escape.
    EXPECT_EQ(RoExtToolDataOutput_SetName(o, "\x1f" "bad"), kERROR_PARAMETER);
    EXPECT_STREQ(RoExtToolDataOutput_Name(o), "kept");
    EXPECT_FALSE(sensor->configModified);
}
