// The measurement and feature bases, through classes of the test registered in an assembly of their own:
// one filterable measurement, one that is not (as a script output), one of the extensible measurement's type,
// and a feature class with its own data type. Reads and writes go through the classes' slots; accessors
// run the change protocol of the fake sensor.
#include "RoConfigFixture.h"

#include <RoRer/Tools/RoFeature.h>
#include <RoRer/Tools/RoMeasurement.h>
#include <BasisTest/kTestAlloc.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Drives construction, XML reading and writing, setters and getters of the measurement and feature
// bases and compares the results with literal expectations. The test types replace the init slot
// alone, so everything after initialisation runs the bases' own code. ConstructAssembly supplies
// the assembly that holds these types, and the fixture destroys the objects its helpers built
// before it lets that assembly go. The tests steer the fake sensor through its state, configValid
// and configModified, which must be set before the accessor under test is called, because they
// decide whether it reads the configuration, is refused or marks a change.
typedef kObject TestFilterable;
typedef kObject TestScriptOutput;
typedef kObject TestExtensible;
typedef kObject TestLineFeature;
typedef struct TestFilterableClass
{
    // The base is the first and only member, so a pointer to this struct also points to the base's
    // fields and the class adds no data of its own.
    RoMeasurementClass base;
} TestFilterableClass;
// The three measurement classes share one layout, which is what lets RegisterMeasurement pass the
// size of TestFilterableClass for each of them.
typedef TestFilterableClass TestScriptOutputClass;
typedef TestFilterableClass TestExtensibleClass;
typedef struct TestLineFeatureClass
{
    RoFeatureClass base;
} TestLineFeatureClass;
} // namespace

RO_DECLARE_CLASS(TestFilterable, RoMeasurement)
RO_DECLARE_CLASS(TestScriptOutput, RoMeasurement)
RO_DECLARE_CLASS(TestExtensible, RoMeasurement)
RO_DECLARE_CLASS(TestLineFeature, RoFeature)

kType xxTestFilterable_type = kNULL;
// These variables start as kNULL and get their value when the matching register function hands
// their address to xRoClass_Register. The assembly must therefore be constructed before a test
// passes one of them to a constructor.
kType xxTestScriptOutput_type = kNULL;
kType xxTestExtensible_type = kNULL;
kType xxTestLineFeature_type = kNULL;

namespace
{
// Each measurement class fixes its type id and whether it is filterable, whatever its constructor asks.
kStatus FilterableInit(RoMeasurement m, kType type, RoSensor sensor, kObject tool, kBool, kAlloc alloc)
{
    // The unnamed kBool is the filterable argument of the constructor.
    // SettersFollowTheChangeProtocol passes kFALSE for this class and still expects SetScale to
    // succeed, because kTRUE is fixed here.
    return RoMeasurement_Init(m, type, RO_MEASUREMENT_PROFILE_AREA_AREA, sensor, tool, kTRUE, alloc);
}

kStatus ScriptOutputInit(RoMeasurement m, kType type, RoSensor sensor, kObject tool, kBool, kAlloc alloc)
{
    // With kFALSE the measurement writes just its id and Name, and its filter setters return
    // kERROR even if the caller asked for a filterable one.
    return RoMeasurement_Init(m, type, RO_MEASUREMENT_RANGE_POSITION_Z, sensor, tool, kFALSE, alloc);
}

kStatus ExtensibleInit(RoMeasurement m, kType type, RoSensor sensor, kObject tool, kBool, kAlloc alloc)
{
    // This class is filterable like the first one, so where the two differ after the same kind of
    // element, as with the extra attribute and the More child, the type id is the cause.
    return RoMeasurement_Init(m, type, RO_MEASUREMENT_EXTENSIBLE, sensor, tool, kTRUE, alloc);
}

kStatus LineFeatureInit(RoFeature f, kType type, RoSensor sensor, kObject tool, kAlloc alloc)
{
    // The 7 is cast because the test needs just a number it can recognise: RoFeature_TypeId must
    // give it back. RO_FEATURE_DATA_LINE is the data type the feature starts with, and the one it
    // still has after a failed read.
    return RoFeature_Init(f, type, (RoFeatureType)7, sensor, tool, RO_FEATURE_DATA_LINE, alloc);
}

// Init is a template parameter with its full signature, so the compiler rejects an init function
// of another shape. The cast to kFunction below would otherwise hide such a mismatch until the
// call.
template <kStatus (*Init)(RoMeasurement, kType, RoSensor, kObject, kBool, kAlloc)>
kStatus RegisterMeasurement(kAssembly assembly, kType* type, const kChar* name)
{
    // Just the init slot is listed. The write and read slots keep the base's functions, which
    // RegistrationBindsTheSlotsAfterTheObjects verifies in the finished tables.
    const xRoMethod methods[] = {{RO_TOOL_SLOT_INIT, (kFunction)Init, "VInit"}};
    // The base is given both as a type and by name, and the type variable is read at this moment,
    // so RoMeasurement has to be registered before its test subclasses.
    return xRoClass_Register(assembly, type, name, xxRoMeasurement_type, "RoMeasurement", sizeof(TestFilterableClass),
                             kNULL, 0, methods, kCountOf(methods));
}
} // namespace

kStatus xxTestFilterable_Register(kAssembly assembly, const kChar*)
{
    return RegisterMeasurement<FilterableInit>(assembly, &xxTestFilterable_type, "TestFilterable");
}

kStatus xxTestScriptOutput_Register(kAssembly assembly, const kChar*)
{
    return RegisterMeasurement<ScriptOutputInit>(assembly, &xxTestScriptOutput_type, "TestScriptOutput");
}

kStatus xxTestExtensible_Register(kAssembly assembly, const kChar*)
{
    return RegisterMeasurement<ExtensibleInit>(assembly, &xxTestExtensible_type, "TestExtensible");
}

// A feature's init function has no filterable argument, so it doesn't fit the template above and
// the registration is written out here.
kStatus xxTestLineFeature_Register(kAssembly assembly, const kChar*)
{
    const xRoMethod methods[] = {{RO_TOOL_SLOT_INIT, (kFunction)LineFeatureInit, "VInit"}};
    return xRoClass_Register(assembly, &xxTestLineFeature_type, "TestLineFeature", xxRoFeature_type, "RoFeature",
                             sizeof(TestLineFeatureClass), kNULL, 0, methods, kCountOf(methods));
}

namespace
{
// This variable has static lifetime and keeps its value from one test to the next, while the
// fixture's testAssembly is obtained and destroyed by each test.
kAssembly sharedAssembly = kNULL;

kStatus ConstructAssembly(kAssembly* assembly)
{
// One argument gives both the name and the register function: xENTRY(TestFilterable) becomes
// {"TestFilterable", xxTestFilterable_Register}, with the comma. That is why the list below has no
// commas between its entries.
#define xENTRY(CLASS) {#CLASS, xx##CLASS##_Register},
    static const std::vector<RoTestAssembly::TypeEntry> types = {
        xENTRY(TestFilterable) xENTRY(TestScriptOutput) xENTRY(TestExtensible) xENTRY(TestLineFeature)};
#undef xENTRY
    // The register functions pass xxRoMeasurement_type and xxRoFeature_type as bases, so the
    // assembly that RoConfigTestAssembly::Construct makes has to exist before the entries in types
    // are run.
    return RoTestAssembly::ConstructShared(assembly, &sharedAssembly, "RoRerToolBaseTest",
                                           RoConfigTestAssembly::Construct, types);
}

// The children of an element in order, each as "Name=text", after its attributes as "@name=value".
std::vector<std::string> Content(kXml xml, kXmlItem item)
{
    // Attributes come first and both groups keep document order, so a comparison with the result
    // checks the order of writing as well as the values.
    std::vector<std::string> content;
    for (kSize i = 0; i < kXml_AttrCount(xml, item); ++i)
    {
        const kChar* name = kXml_AttrNameAt(xml, item, i);
        kText256 value = "";
        kXml_AttrText(xml, item, name, value, sizeof(value));
        content.push_back(std::string("@") + name + "=" + value);
    }
    // The walk covers direct children and doesn't descend. Since text starts empty, a child
    // without text such as <More/> appears as "More=", so its presence can still be checked.
    for (kXmlItem child = kXml_FirstChild(xml, item); child; child = kXml_NextSibling(xml, child))
    {
        kText256 text = "";
        kXml_ItemText(xml, child, text, sizeof(text));
        content.push_back(std::string(kXml_ItemName(xml, child)) + "=" + text);
    }
    return content;
}

// The values differ from the initial ones, for example Scale 3 against 1 and SmoothingWindow -7
// against 1, so a child that was skipped would show. The fractions are exact in binary, so they
// compare equal without a tolerance. PreserveInvalidsEnabled is left out on purpose of the cases
// that expect it to be 0.
const char* const kFilterChildren = "<Name>width</Name><Enabled>1</Enabled><DecisionMin>-1.5</DecisionMin>"
                                    "<DecisionMax>2.5</DecisionMax><HoldEnabled>1</HoldEnabled>"
                                    "<SmoothingEnabled>1</SmoothingEnabled><SmoothingWindow>-7</SmoothingWindow>"
                                    "<Scale>3</Scale><Offset>0.25</Offset>";

// Holds what the tests of both bases share: the assembly with the test types, and the objects
// built by its helpers. A test that destroys an object itself must keep it out of the objects
// list, or TearDown would destroy it again.
class ToolBases : public RoConfigFixture
{
protected:
    void SetUp() override
    {
        RoConfigFixture::SetUp();
        // The base fixture's SetUp runs first because it prepares the sensor used below. If this
        // assertion fails, gtest skips the test body but still runs TearDown.
        ASSERT_EQ(ConstructAssembly(&testAssembly), kOK);
        sensor->configValid = kTRUE; // setters cache without reading
    }

    void TearDown() override
    {
        // Objects go before the assembly that defines their types, and both go before the base
        // fixture takes down the sensor they were constructed with.
        for (kObject object : objects)
            EXPECT_EQ(kObject_Destroy(object), kOK);
        EXPECT_EQ(kObject_Destroy(testAssembly), kOK);
        RoConfigFixture::TearDown();
    }

    // Builds a measurement without a source tool and leaves its destruction to TearDown. The
    // filterable argument goes to the constructor unchanged, but the test classes ignore it.
    RoMeasurement Measurement(kType type, kBool filterable = kTRUE)
    {
        RoMeasurement m = kNULL;
        // gtest's ASSERT macros work in void functions alone, so a failed construction is recorded
        // here and the helper carries on.
        EXPECT_EQ(RoMeasurement_Construct(&m, type, Sensor(), kNULL, filterable, kNULL), kOK);
        objects.push_back(m);
        return m;
    }

    RoFeature Feature(kType type)
    {
        RoFeature f = kNULL;
        EXPECT_EQ(RoFeature_Construct(&f, type, Sensor(), kNULL, kNULL), kOK);
        objects.push_back(f);
        return f;
    }

    // Writes the object into a new element "E" and gives its content.
    template <class WriteFx>
    std::vector<std::string> Written(WriteFx write, kObject object, kStatus expected = kOK)
    {
        // Each call starts from a new, empty element, so the result holds what this one write
        // produced and nothing from an earlier one.
        RoConfigTest::Document out("<E/>");
        EXPECT_EQ(write(object, out.xml, out.root), expected);
        return Content(out.xml, out.root);
    }

    kAssembly testAssembly = kNULL;
    std::vector<kObject> objects;
};
} // namespace

// Compares the function tables of a base and a class derived from it. The derived rows expect
// their own init function but the base's write and read functions, which shows both the override
// and the inheritance.
TEST_F(ToolBases, RegistrationBindsTheSlotsAfterTheObjects)
{
    // Fixes the number that the literal indices below rely on: init is at 9, write at 10 and read
    // at 11, so slots 0 to 8 come before them.
    EXPECT_EQ(RO_TOOL_SLOT_INIT, 9u);
    struct Case
    {
        kType type;
        kType base;
        kFunction init;
        kFunction write;
        kFunction read;
    };
    std::vector<Case> cases = {
        {xxRoMeasurement_type, kTypeOf(kObject), (kFunction)RoMeasurement_VInit, (kFunction)RoMeasurement_VWrite,
         (kFunction)RoMeasurement_VRead},
        {xxTestFilterable_type, xxRoMeasurement_type, (kFunction)FilterableInit, (kFunction)RoMeasurement_VWrite,
         (kFunction)RoMeasurement_VRead},
        {xxRoFeature_type, kTypeOf(kObject), (kFunction)RoFeature_VInit, (kFunction)RoFeature_VWrite,
         (kFunction)RoFeature_VRead},
        {xxTestLineFeature_type, xxRoFeature_type, (kFunction)LineFeatureInit, (kFunction)RoFeature_VWrite,
         (kFunction)RoFeature_VRead},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(kType_Name(test.type));
        EXPECT_EQ(xkType_CastMin(test.type)->bases[0], test.base);
        kFunction* table = kType_VTable(test.type);
        EXPECT_EQ(table[9], test.init);
        EXPECT_EQ(table[10], test.write);
        EXPECT_EQ(table[11], test.read);
    }

    RoMeasurement m = kNULL;
    // The two bases differ here. A plain RoMeasurement can't be constructed and leaves m at kNULL,
    // while a plain RoFeature can, and it reports the extensible type and an unknown data type.
    EXPECT_EQ(RoMeasurement_Construct(&m, xxRoMeasurement_type, Sensor(), kNULL, kTRUE, kNULL), kERROR_UNIMPLEMENTED);
    EXPECT_EQ(m, kNULL);
    RoFeature f = Feature(xxRoFeature_type);
    EXPECT_EQ(RoFeature_TypeId(f), RO_FEATURE_EXTENSIBLE);
    EXPECT_EQ(RoFeature_DataType(f), RO_FEATURE_UNKNOWN);
}

TEST_F(ToolBases, ConstructionThatFailsLeavesNothing)
{
    kAlloc alloc = kNULL;
    ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);
    // With a count of 0 the very next request to this allocator fails, so both constructors below
    // meet the error at their first allocation.
    ASSERT_EQ(kTestAlloc_FailGetAfter(alloc, 0, kERROR_MEMORY), kOK);

    RoMeasurement m = kNULL;
    RoFeature f = kNULL;
    EXPECT_EQ(RoMeasurement_Construct(&m, xxTestFilterable_type, Sensor(), kNULL, kTRUE, alloc), kERROR_MEMORY);
    EXPECT_EQ(RoFeature_Construct(&f, xxTestLineFeature_type, Sensor(), kNULL, alloc), kERROR_MEMORY);
    // This call uses the default allocator, so its error comes from initialisation and not from
    // memory. The output must stay kNULL on this path too.
    EXPECT_EQ(RoMeasurement_Construct(&m, xxRoMeasurement_type, Sensor(), kNULL, kTRUE, kNULL), kERROR_UNIMPLEMENTED);
    EXPECT_EQ(m, kNULL);
    EXPECT_EQ(f, kNULL);

    // Passing -1 ends the simulated failures, so the same call that was refused before now
    // succeeds.
    ASSERT_EQ(kTestAlloc_FailGetAfter(alloc, -1, kOK), kOK);
    EXPECT_EQ(RoMeasurement_Construct(&m, xxTestFilterable_type, Sensor(), kNULL, kTRUE, alloc), kOK);
    // A count of 1 shows two things: the measurement takes a single block, and the refused
    // constructions above left none behind.
    EXPECT_EQ(BasisTest_LiveAllocations(alloc), 1);
    EXPECT_EQ(kObject_Destroy(m), kOK);
    EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0);
    // The allocator is destroyed last, after the measurement has returned its memory to it. That
    // is also why m isn't handed to the fixture's list.
    EXPECT_EQ(kObject_Destroy(alloc), kOK);
}

// An id that isn't set is written as -1. The script output writes no filter children, and the
// plain feature has no dataType attribute because its data type is unknown, whereas the line
// feature writes LineFeature.
TEST_F(ToolBases, NewObjectsWriteTheirInitialValues)
{
    EXPECT_EQ(Written(RoMeasurement_Write, Measurement(xxTestFilterable_type)),
              (std::vector<std::string>{"@id=-1", "Name=", "Enabled=0", "DecisionMin=0", "DecisionMax=0", "HoldEnabled=0",
                                        "PreserveInvalidsEnabled=0", "SmoothingEnabled=0", "SmoothingWindow=1",
                                        "Scale=1", "Offset=0"}));
    EXPECT_EQ(Written(RoMeasurement_Write, Measurement(xxTestScriptOutput_type)),
              (std::vector<std::string>{"@id=-1", "Name="}));
    EXPECT_EQ(Written(RoFeature_Write, Feature(xxTestLineFeature_type)),
              (std::vector<std::string>{"@id=-1", "@dataType=LineFeature", "Name=", "Enabled=0"}));
    EXPECT_EQ(Written(RoFeature_Write, Feature(xxRoFeature_type)), (std::vector<std::string>{"@id=-1", "Name=", "Enabled=0"}));
}

// Each case reads an element into a new measurement, checks the fields and, if the case lists any,
// compares the content written afterwards. Attributes and children the class doesn't know, such as
// extra and More, are kept and written again, except by the extensible type.
TEST_F(ToolBases, MeasurementElementsReadAndWriteBack)
{
    struct Case
    {
        const char* name;
        kType type;
        std::string element;
        kStatus readStatus;
        std::function<void(RoMeasurement)> check;
        std::vector<std::string> written; // empty: not written
    };
    const std::string filter = kFilterChildren;
    // The first case puts PreserveInvalidsEnabled behind Offset in the input, yet it is written
    // between HoldEnabled and SmoothingEnabled. The writer sets the order of its own children, and
    // the unknown child More follows them.
    std::vector<Case> cases = {
        {"filterable", xxTestFilterable_type,
         "<M id=\"12\" extra=\"x\">" + filter + "<PreserveInvalidsEnabled>1</PreserveInvalidsEnabled><More/></M>", kOK,
         [](RoMeasurement m) {
             EXPECT_EQ(RoMeasurement_Id(m), 12);
             EXPECT_EQ(RoMeasurement_SmoothingWindow(m), -7);
             EXPECT_EQ(RoMeasurement_DecisionMin(m), -1.5);
             EXPECT_TRUE(RoMeasurement_XSmoothingPreserveInvalidEnabled(m));
         },
         {"@id=12", "@extra=x", "Name=width", "Enabled=1", "DecisionMin=-1.5", "DecisionMax=2.5", "HoldEnabled=1",
          "PreserveInvalidsEnabled=1", "SmoothingEnabled=1", "SmoothingWindow=-7", "Scale=3", "Offset=0.25", "More="}},
        {"id not a number", xxTestFilterable_type, "<M id=\"twelve\">" + filter + "</M>", kOK,
         [](RoMeasurement m) {
             // An id that isn't a number doesn't fail the read, it just counts as no id and is
             // written as -1. The missing PreserveInvalidsEnabled is accepted as well and gives
             // false.
             EXPECT_FALSE(RoMeasurement_HasId(m));
             EXPECT_FALSE(RoMeasurement_XSmoothingPreserveInvalidEnabled(m));
         },
         {"@id=-1", "Name=width", "Enabled=1", "DecisionMin=-1.5", "DecisionMax=2.5", "HoldEnabled=1",
          "PreserveInvalidsEnabled=0", "SmoothingEnabled=1", "SmoothingWindow=-7", "Scale=3", "Offset=0.25"}},
        {"no Offset", xxTestFilterable_type, RoConfigTest::Edited("<M>" + filter + "</M>", "<Offset>0.25</Offset>", ""),
         kERROR_NOT_FOUND,
         [](RoMeasurement m) {
             EXPECT_EQ(RoMeasurement_Scale(m), 3.0); // read before the failure
             // Fields are stored one by one and aren't rolled back. Offset is missing, so it keeps
             // its initial 0 while Scale already holds 3.
             EXPECT_EQ(RoMeasurement_Offset(m), 0.0);
         },
         {}},
        {"malformed Scale", xxTestFilterable_type, RoConfigTest::Edited("<M>" + filter + "</M>", "<Scale>3<", "<Scale>big<"),
         kERROR_FORMAT, [](RoMeasurement m) { EXPECT_EQ(RoMeasurement_Scale(m), 1.0); }, {}},
        {"no Name", xxTestFilterable_type, "<M id=\"3\"><Enabled>1</Enabled></M>", kERROR_NOT_FOUND,
         [](RoMeasurement m) { EXPECT_EQ(RoMeasurement_Id(m), 3); }, {}},
        {"Name of 128 characters", xxTestScriptOutput_type, "<M><Name>" + std::string(128, 'n') + "</Name></M>",
         kERROR_INCOMPLETE, [](RoMeasurement m) { EXPECT_STREQ(RoMeasurement_Name(m), ""); }, {}},
        {"script output keeps its filter children through the merge", xxTestScriptOutput_type,
         "<M id=\"4\"><Name>out</Name><Enabled>1</Enabled><Scale>9</Scale></M>", kOK,
         [](RoMeasurement m) {
             // The element says Enabled 1 and Scale 9, but a measurement that isn't filterable
             // doesn't take them in and the getters still give the initial values. The 1 and 9
             // expected in the written content therefore come from the kept element and not from
             // the fields.
             EXPECT_FALSE(RoMeasurement_Enabled(m));
             EXPECT_EQ(RoMeasurement_Scale(m), 1.0);
         },
         {"@id=4", "Name=out", "Enabled=1", "Scale=9"}},
        {"the extensible type merges nothing", xxTestExtensible_type, "<M id=\"5\" extra=\"x\">" + filter + "<More/></M>",
         kOK, [](RoMeasurement) {},
         {"@id=5", "Name=width", "Enabled=1", "DecisionMin=-1.5", "DecisionMax=2.5", "HoldEnabled=1",
          "PreserveInvalidsEnabled=0", "SmoothingEnabled=1", "SmoothingWindow=-7", "Scale=3", "Offset=0.25"}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        RoConfigTest::Document in(test.element);
        RoMeasurement m = Measurement(test.type);
        EXPECT_EQ(RoMeasurement_Read(m, in.xml, in.root), test.readStatus);
        // The check runs after failed reads too, since those cases state which fields had been
        // stored before the error.
        test.check(m);
        if (!test.written.empty())
        {
            EXPECT_EQ(Written(RoMeasurement_Write, m), test.written);
        }
    }
}

// Reads elements into line features and checks the data type after success and failure alike. An
// unknown data type text isn't an error: the type becomes unknown, and the original text is
// written back.
TEST_F(ToolBases, FeatureElementsReadAndWriteBack)
{
    struct Case
    {
        const char* name;
        std::string element;
        kStatus readStatus;
        RoFeatureDataType dataType;
        std::vector<std::string> written; // empty: not written
    };
    std::vector<Case> cases = {
        {"line", "<Line id=\"2\" dataType=\"LineFeature\"><Name>l</Name><Enabled>1</Enabled></Line>", kOK,
         RO_FEATURE_DATA_LINE, {"@id=2", "@dataType=LineFeature", "Name=l", "Enabled=1"}},
        {"unknown data type comes back through the merge",
         "<Pt dataType=\"SphereFeature\" more=\"m\"><Name>p</Name><Enabled>0</Enabled><Extra/></Pt>", kOK, RO_FEATURE_UNKNOWN,
         {"@id=-1", "@dataType=SphereFeature", "@more=m", "Name=p", "Enabled=0", "Extra="}},
        {"lower case is unknown", "<Pt dataType=\"pointfeature\"><Name>p</Name><Enabled>0</Enabled></Pt>", kOK,
         RO_FEATURE_UNKNOWN, {"@id=-1", "@dataType=pointfeature", "Name=p", "Enabled=0"}},
        {"no dataType", "<Pt id=\"1\"><Name>p</Name><Enabled>1</Enabled></Pt>", kERROR_NOT_FOUND, RO_FEATURE_DATA_LINE, {}},
        {"no Enabled", "<Pt dataType=\"PointFeature\"><Name>p</Name></Pt>", kERROR_NOT_FOUND, RO_FEATURE_DATA_LINE, {}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        RoConfigTest::Document in(test.element);
        RoFeature f = Feature(xxTestLineFeature_type);
        EXPECT_EQ(RoFeature_Read(f, in.xml, in.root), test.readStatus);
        // In the case without Enabled the element says PointFeature, but the feature still reports
        // a line. A read that fails on a child therefore doesn't change the data type.
        EXPECT_EQ(RoFeature_DataType(f), test.dataType);
        if (test.readStatus == kOK)
        {
            // The feature's type text is the name of the element it was read from, "Line" or "Pt"
            // here, and is independent of the dataType attribute.
            EXPECT_STREQ(RoFeature_Type(f), kXml_ItemName(in.xml, in.root));
        }
        if (!test.written.empty())
        {
            EXPECT_EQ(Written(RoFeature_Write, f), test.written);
        }
    }
}

TEST(RoFeatures, DataTypeTexts)
{
    struct ParseCase
    {
        const char* text;
        RoFeatureDataType type;
    };
    // Matching is exact: a different case or a trailing space gives the unknown type. The status
    // is kOK for unmatched text too, so a caller has to look at the type and not at the status.
    for (const ParseCase& test : std::vector<ParseCase>{{"PointFeature", RO_FEATURE_DATA_POINT},
                                                        {"LineFeature", RO_FEATURE_DATA_LINE},
                                                        {"CircleFeature", RO_FEATURE_DATA_CIRCLE},
                                                        {"PlaneFeature", RO_FEATURE_DATA_PLANE},
                                                        {"pointfeature", RO_FEATURE_UNKNOWN},
                                                        {"PointFeature ", RO_FEATURE_UNKNOWN},
                                                        {"UnknownFeature", RO_FEATURE_UNKNOWN},
                                                        {"", RO_FEATURE_UNKNOWN}})
    {
        // Starts at a value that most rows don't expect, so a parser that left the output alone
        // would be noticed.
        RoFeatureDataType type = RO_FEATURE_DATA_PLANE;
        EXPECT_EQ(RoFeatures_ParseDataType(test.text, &type), kOK) << test.text;
        EXPECT_EQ(type, test.type) << test.text;
    }

    struct FormatCase
    {
        RoFeatureDataType type;
        kSize capacity;
        kStatus status;
        const char* text;
    };
    // The capacity includes the terminator and shortening isn't an error: with 5, "LineFeature"
    // becomes "Line" plus the terminator, and with 1 just the terminator fits. The values 4 and -2
    // name no data type and are refused.
    for (const FormatCase& test : std::vector<FormatCase>{{RO_FEATURE_UNKNOWN, 64, kOK, "UnknownFeature"},
                                                          {RO_FEATURE_DATA_CIRCLE, 64, kOK, "CircleFeature"},
                                                          {RO_FEATURE_DATA_LINE, 64, kOK, "LineFeature"},
                                                          {RO_FEATURE_DATA_LINE, 5, kOK, "Line"},
                                                          {RO_FEATURE_DATA_LINE, 1, kOK, ""},
                                                          {(RoFeatureDataType)4, 64, kERROR_PARAMETER, "untouched"},
                                                          {(RoFeatureDataType)-2, 64, kERROR_PARAMETER, "untouched"}})
    {
        // The buffer starts with a known text, so a refused call can be shown to have written
        // nothing.
        kText64 text = "untouched";
        EXPECT_EQ(RoFeatures_FormatDataType(test.type, text, test.capacity), test.status) << test.type;
        EXPECT_STREQ(text, test.text) << test.type;
    }
}

// Runs each setter with the sensor running and then ready, and checks the status, the modified
// flag and the written content. The two measurements are constructed with the opposite of what
// their classes fix, to show that the argument has no effect.
TEST_F(ToolBases, SettersFollowTheChangeProtocol)
{
    RoMeasurement filterable = Measurement(xxTestFilterable_type, kFALSE);
    RoMeasurement script = Measurement(xxTestScriptOutput_type, kTRUE);
    RoFeature feature = Feature(xxTestLineFeature_type);

    // The class decides whether a measurement is filterable.
    EXPECT_EQ(RoMeasurement_SetScale(filterable, 2.0), kOK);
    EXPECT_EQ(RoMeasurement_SetDecisionMax(filterable, 1.0), kOK);
    EXPECT_EQ(RoMeasurement_SetDecisionMin(filterable, 5.0), kOK); // an inverted window is not refused
    EXPECT_EQ(RoMeasurement_Type(filterable), RO_MEASUREMENT_PROFILE_AREA_AREA);

    struct Case
    {
        const char* name;
        // The setter is stored as a closure because it runs twice, once for each state. It
        // captures the objects and names by reference, so these must stay in scope until the loop
        // ends.
        std::function<kStatus()> set;
        kStatus ready;    // status when the sensor is ready
        kStatus notReady; // status when it is not
    };
    // A name may have 127 characters, which with the terminator makes 128. One more no longer fits
    // and gives kERROR_INCOMPLETE.
    const std::string name127(127, 'n');
    const std::string name128(128, 'n');
    // The expected statuses also fix the order of the checks. The script output gives kERROR in
    // both states, so filterability is checked before the state. The name of 128 gives
    // kERROR_STATE while running, so the state is checked before the length.
    std::vector<Case> cases = {
        {"script SetDecisionMin", [&] { return RoMeasurement_SetDecisionMin(script, 5.0); }, kERROR, kERROR},
        {"script SetScale", [&] { return RoMeasurement_SetScale(script, 2.0); }, kERROR, kERROR},
        {"script Enable", [&] { return RoMeasurement_Enable(script, kTRUE); }, kERROR, kERROR},
        {"script SetName", [&] { return RoMeasurement_SetName(script, "s"); }, kOK, kERROR_STATE},
        {"SetSmoothingWindow", [&] { return RoMeasurement_SetSmoothingWindow(filterable, -3); }, kOK, kERROR_STATE},
        {"SetXSmoothingPreserveInvalidEnabled",
         [&] { return RoMeasurement_SetXSmoothingPreserveInvalidEnabled(filterable, kTRUE); }, kOK, kERROR_STATE},
        {"SetId", [&] { return RoMeasurement_SetId(filterable, 0x80000000u); }, kOK, kERROR_STATE},
        {"measurement name of 127", [&] { return RoMeasurement_SetName(filterable, name127.c_str()); }, kOK, kERROR_STATE},
        {"measurement name of 128", [&] { return RoMeasurement_SetName(filterable, name128.c_str()); },
         kERROR_INCOMPLETE, kERROR_STATE},
        {"feature SetId", [&] { return RoFeature_SetId(feature, 9); }, kOK, kERROR_STATE},
        {"feature Enable", [&] { return RoFeature_Enable(feature, kTRUE); }, kOK, kERROR_STATE},
        {"feature name of 128", [&] { return RoFeature_SetName(feature, name128.c_str()); }, kERROR_INCOMPLETE,
         kERROR_STATE},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Ready comes last, so the sensor is left in the state that ClearId needs after the loop.
        for (RoState state : {RO_STATE_RUNNING, RO_STATE_READY})
        {
            sensor->SetState(state);
            sensor->configValid = kTRUE;
            // Both flags are set again for each run, because an accepted setter leaves
            // configModified on and the next check would then see an old change.
            sensor->configModified = kFALSE;
            std::vector<std::string> before = Written(RoMeasurement_Write, filterable);
            std::vector<std::string> featureBefore = Written(RoFeature_Write, feature);

            kStatus status = test.set();
            EXPECT_EQ(status, state == RO_STATE_READY ? test.ready : test.notReady);
            // The configuration counts as modified exactly when the setter succeeded, so a refused
            // call mustn't set the flag.
            EXPECT_EQ(sensor->configModified, kSuccess(status));
            if (!kSuccess(status))
            {
                EXPECT_EQ(Written(RoMeasurement_Write, filterable), before);
                EXPECT_EQ(Written(RoFeature_Write, feature), featureBefore);
            }
        }
    }
    // The setter takes the id as unsigned and the getter returns it as signed, so 0x80000000 comes
    // back as -2147483648.
    EXPECT_EQ(RoMeasurement_Id(filterable), (k32s)0x80000000u);
    // The name of 128 was tried after this one and refused, so the 127 characters must still be
    // there.
    EXPECT_EQ(RoMeasurement_Name(filterable), name127);
    EXPECT_EQ(RoFeature_Id(feature), 9);
    EXPECT_EQ(RoMeasurement_ClearId(filterable), kOK);
    EXPECT_FALSE(RoMeasurement_HasId(filterable));
}

TEST_F(ToolBases, GettersSyncExceptThePlainOnes)
{
    // The tests just compare this address with what the source tool getters return.
    kObject tool = (kObject)0x1234;
    RoMeasurement m = kNULL;
    RoFeature f = kNULL;
    ASSERT_EQ(RoMeasurement_Construct(&m, xxTestFilterable_type, Sensor(), tool, kTRUE, kNULL), kOK);
    // Each object is listed as soon as it exists, so the measurement is still destroyed if
    // constructing the feature fails.
    objects.push_back(m);
    ASSERT_EQ(RoFeature_Construct(&f, xxTestLineFeature_type, Sensor(), tool, kNULL), kOK);
    objects.push_back(f);

    struct Case
    {
        const char* name;
        std::function<void()> get;
        bool syncs;
    };
    // The two bases don't agree on which getters are plain: the source tool and the type id come
    // without a read from a measurement, but with one from a feature.
    std::vector<Case> cases = {
        {"RoMeasurement_Sensor", [&] { EXPECT_EQ(RoMeasurement_Sensor(m), Sensor()); }, false},
        {"RoMeasurement_SourceTool", [&] { EXPECT_EQ(RoMeasurement_SourceTool(m), tool); }, false},
        {"RoMeasurement_Type", [&] { RoMeasurement_Type(m); }, false},
        {"RoFeature_Sensor", [&] { EXPECT_EQ(RoFeature_Sensor(f), Sensor()); }, false},
        {"RoMeasurement_Name", [&] { RoMeasurement_Name(m); }, true},
        {"RoMeasurement_Offset", [&] { RoMeasurement_Offset(m); }, true},
        {"RoFeature_SourceTool", [&] { EXPECT_EQ(RoFeature_SourceTool(f), tool); }, true},
        {"RoFeature_TypeId", [&] { EXPECT_EQ(RoFeature_TypeId(f), 7); }, true},
    };
    for (const Case& test : cases)
    {
        // Marking the configuration as invalid before each getter forces one that synchronises to
        // read it. Without this reset the first read could serve the later cases.
        sensor->configValid = kFALSE;
        int reads = sensor->Count().configReads;
        test.get();
        // The counter keeps growing, so the difference is compared. It has to be exactly 1 for a
        // synchronising getter, so reading twice would fail as well.
        EXPECT_EQ(sensor->Count().configReads - reads, test.syncs ? 1 : 0) << test.name;
    }
}

// Names holding a control character XML forbids or bytes that are not UTF-8 are refused with kERROR_PARAMETER,
// nothing changed.
TEST_F(ToolBases, NamesRefuseControlCharactersXmlForbidsAndBytesThatAreNotUtf8)
{
    RoMeasurement measurement = Measurement(xxTestFilterable_type);
    RoFeature feature = Feature(xxTestLineFeature_type);
    ASSERT_EQ(RoMeasurement_SetName(measurement, "m"), kOK);
    ASSERT_EQ(RoFeature_SetName(feature, "f"), kOK);
    // The two accepted names above marked the configuration as modified. The flag is cleared so
    // that the last check covers the refused calls alone.
    sensor->configModified = kFALSE;

    EXPECT_EQ(RoMeasurement_SetName(measurement, "m\x1b"), kERROR_PARAMETER);
    // The literal is split because a hexadecimal escape takes in all the hex digits that follow:
    // "\x01f" would be the single character 0x1F.
    EXPECT_EQ(RoFeature_SetName(feature, "\x01" "f"), kERROR_PARAMETER);
    // In UTF-8 the byte E9 opens a sequence of three bytes, but here the string ends after it.
    EXPECT_EQ(RoMeasurement_SetName(measurement, "Caf\xE9"), kERROR_PARAMETER);
    // The bytes ED A0 80 follow the three-byte pattern and would decode to U+D800, which UTF-8
    // excludes, so checking the pattern alone isn't enough.
    EXPECT_EQ(RoFeature_SetName(feature, "f\xED\xA0\x80"), kERROR_PARAMETER) << "a surrogate";

    EXPECT_STREQ(RoMeasurement_Name(measurement), "m");
    EXPECT_STREQ(RoFeature_Name(feature), "f");
    EXPECT_FALSE(sensor->configModified);
}
