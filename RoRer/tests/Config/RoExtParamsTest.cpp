// The kit tools' parameters: registration, option pairing, the ten classes' elements, setters and the
// parameter list's matching on re-reads, over the fake sensor.
#include "RoConfigFixture.h"

#include <RoRer/Tools/RoExtParamClasses.h>
#include <RoRer/Tools/RoExtParams.h>

#include <BasisTest/kTestAlloc.h>
#include <RoTest/CheckRecorder.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Options = std::vector<std::pair<std::string, std::string>>; // value text, description

using RoConfigTest::Dump;

// One parameter list per test, read again and again by the tests. It gets a counting allocator of
// its own, so every test also checks at its end that the list and its parameters gave everything
// back.
class RoExtParamsTest : public RoConfigFixture
{
protected:
    void SetUp() override
    {
        RoConfigFixture::SetUp();
        sensor->configValid = kTRUE; // setters cache without reading
        // The allocator has to exist before the list that is built on it. A failed ASSERT here
        // ends SetUp, and googletest then skips the test body.
        ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);
        ASSERT_EQ(RoExtParams_Construct(&params, Sensor(), alloc), kOK);
    }

    void TearDown() override
    {
        // The order matters: the list goes first, then nothing may be live in its allocator, and
        // only then can the allocator itself go. The base comes last because the list was
        // constructed with the sensor.
        EXPECT_EQ(kObject_Destroy(params), kOK);
        EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0);
        EXPECT_EQ(kObject_Destroy(alloc), kOK);
        RoConfigFixture::TearDown();
    }

    // Reads "<Parameters>children</Parameters>"; the document lives as long as the test.
    kStatus Read(const std::string& children)
    {
        // A second call in one test reads into the same list, which then matches the children with
        // the parameters it already has.
        documents.push_back(std::make_unique<RoConfigTest::Document>("<Parameters>" + children + "</Parameters>"));
        return RoExtParams_Read(params, documents.back()->xml, documents.back()->root);
    }

    std::string Written()
    {
        // Writes into a fresh element, so what appears comes from the list alone and not from the
        // document it was read from.
        RoConfigTest::Document out("<Parameters/>");
        EXPECT_EQ(RoExtParams_Write(params, out.xml, out.root), kOK);
        return Dump(out.xml, out.root);
    }

    // An index past the end gives kNULL, so a test should check the count before it uses the
    // result.
    RoExtParam At(kSize index) { return RoExtParams_ParameterAt(params, index); }

    // The options of an integer (or feature) or float parameter read from the attributes given.
    template <class Option, class ValueAt>
    Options ParsedOptions(kStatus (*parse)(kXml, kXmlItem, kArrayList), kType type, const std::string& attributes,
                          ValueAt toText, kStatus expected = kOK)
    {
        // Calls the class's parse function directly, without a parameter around it, so the options
        // can be checked apart from the rest of the element.
        RoConfigTest::Document in("<P " + attributes + "/>");
        kArrayList list = kNULL;
        EXPECT_EQ(kArrayList_Construct(&list, type, 0, kNULL), kOK);
        // The expected status is checked here, and the options found so far are returned in either
        // case.
        EXPECT_EQ(parse(in.xml, in.root, list), expected);
        Options options;
        for (kSize i = 0; i < kArrayList_Count(list); ++i)
        {
            const Option* option = kArrayList_AtT(list, i, Option);
            // The description goes into a std::string and so is copied before the list is
            // destroyed below. The list must be destroyed here, as one test compares the live
            // allocations before and after such calls.
            options.push_back({toText(option->value), option->description});
        }
        kObject_Destroy(list);
        return options;
    }

    kAlloc alloc = kNULL; // the list's, and so its parameters'
    RoExtParams params = kNULL;
    std::vector<std::unique_ptr<RoConfigTest::Document>> documents;
};

// The two sides of the limit for ids and option descriptions: with its terminator a text of 63
// characters just fills a 64-byte buffer, and one of 64 no longer fits.
const std::string name63 = std::string(63, 'n');
const std::string name64 = std::string(64, 'n');
} // namespace

// The parameter classes differ only through their init, read and write slots, so a wrong entry
// would send a parameter to another class's code.
TEST_F(RoExtParamsTest, RegistrationMarksOnlyTheBaseAbstractAndBindsInitReadWrite)
{
    // Ties the slot constants to the plain numbers used as table indexes below.
    EXPECT_EQ(RO_EXT_PARAM_SLOT_INIT, 9u);
    EXPECT_EQ(RO_EXT_PARAM_SLOT_READ, 10u);
    EXPECT_EQ(RO_EXT_PARAM_SLOT_WRITE, 11u);
    EXPECT_EQ(kType_Flags(xxRoExtParam_type) & kTYPE_FLAGS_ABSTRACT, kTYPE_FLAGS_ABSTRACT);
    kFunction* base = kType_VTable(xxRoExtParam_type);
    EXPECT_EQ(base[9], (kFunction)RoExtParam_VInit);
    EXPECT_EQ(base[10], (kFunction)RoExtParam_VRead);
    EXPECT_EQ(base[11], (kFunction)RoExtParam_VWrite);

    struct Case
    {
        const char* text;
        kType type;
        kFunction init;
        kFunction read;
        kFunction write;
    };
// Makes one row from a class name: the name as text for the trace, its type constant, and its
// three functions, all by pasting tokens. TYPE is required by the list macro's call and isn't
// used.
#define xCASE(CLASS, TYPE)                                                                                       \
    {#CLASS, xx##CLASS##_type, (kFunction)CLASS##_VInit, (kFunction)CLASS##_VRead, (kFunction)CLASS##_VWrite},
    // The rows come from the same list macro as the classes, so a class added there is tested here
    // without another line.
    const Case cases[] = {RO_EXT_PARAM_CLASSES(xCASE)};
#undef xCASE
    // Each class must bind functions of its own in all three slots and have the base as its direct
    // parent, and it must not inherit the abstract flag.
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(kType_Flags(test.type) & kTYPE_FLAGS_ABSTRACT, 0u);
        EXPECT_EQ(xkType_CastMin(test.type)->bases[0], xxRoExtParam_type);
        kFunction* table = kType_VTable(test.type);
        EXPECT_EQ(table[9], test.init);
        EXPECT_EQ(table[10], test.read);
        EXPECT_EQ(table[11], test.write);
    }

    RoExtParam param = kNULL;
    // The abstract flag has to take effect: the base can't be constructed, and the handle stays
    // kNULL.
    EXPECT_EQ(RoExtParam_Construct(&param, xxRoExtParam_type, Sensor(), kNULL), kERROR_UNIMPLEMENTED);
    EXPECT_EQ(param, kNULL);
}

// Uses no fixture, so it constructs the assembly itself; the type constants in the table depend on
// it, and it is destroyed after the last lookup.
TEST(RoExtUtils, TypeTextsSelectTheirClassesExactly)
{
    kAssembly assembly = kNULL;
    ASSERT_EQ(RoConfigTestAssembly::Construct(&assembly), kOK);
    // The match is exact: "int" and "Int " with a trailing blank find nothing, and neither do an
    // empty or a null text. "Measurement" has no class, which is why such elements are never
    // counted as parameters.
    const std::vector<std::pair<const char*, kType>> cases = {
        {"Int", xxRoExtParamInt_type},
        {"Float", xxRoExtParamFloat_type},
        {"Bool", xxRoExtParamBool_type},
        {"String", xxRoExtParamString_type},
        {"ProfileRegion", xxRoExtParamProfileRegion_type},
        {"SurfaceRegion3d", xxRoExtParamSurfaceRegion3d_type},
        {"SurfaceRegion2d", xxRoExtParamSurfaceRegion2d_type},
        {"GeometricFeature", xxRoExtParamFeature_type},
        {"DataInput", xxRoExtParamDataInput_type},
        {"PointSetRegion", xxRoExtParamPointSetRegion_type},
        {"Measurement", kNULL},
        {"int", kNULL},
        {"Int ", kNULL},
        {"", kNULL},
        {kNULL, kNULL},
    };
    for (const auto& test : cases)
        EXPECT_EQ(RoExtUtils_GetKType(test.first), test.second) << (test.first ? test.first : "null");
    EXPECT_EQ(kObject_Destroy(assembly), kOK);
}

// The second argument is the length of the piece, so a piece can be taken out of a longer text
// without ending it first: "abc,d" with length 3 gives "abc".
TEST(RoExtUtils, ParseHelperTextBounds)
{
    kText64 value = "untouched";
    EXPECT_EQ(RoOptionList_ParseHelperText("abc,d", 3, value), kOK);
    EXPECT_STREQ(value, "abc");
    EXPECT_EQ(RoOptionList_ParseHelperText(name63.c_str(), 63, value), kOK);
    EXPECT_EQ(value, name63);
    // Reset after the successful calls, so that the last check shows both failures leaving the
    // target alone. A piece too long gives kERROR, an empty one kERROR_PARAMETER.
    kStrCopy(value, sizeof(value), "untouched");
    EXPECT_EQ(RoOptionList_ParseHelperText(name64.c_str(), 64, value), kERROR);
    EXPECT_EQ(RoOptionList_ParseHelperText("x", 0, value), kERROR_PARAMETER);
    EXPECT_STREQ(value, "untouched");
}

// Values and names come in two separate comma lists, and the n-th value belongs to the n-th name.
// The cases cover lists of unequal length and pieces that can't be used.
TEST_F(RoExtParamsTest, OptionsPairValuesWithNamesByPosition)
{
    struct Case
    {
        const char* what;
        std::string attributes;
        Options options;
    };
    // The last value takes all that remains of the names: "1,2" with "a,b,c,d" gives 2 the name
    // "b,c,d". A name that is empty or too long costs its option in mid-list but only the
    // description at the end. A value that doesn't parse takes its name with it, so "1,x,3" still
    // pairs 3 with "c".
    const std::vector<Case> cases = {
        {"three and three", R"(options="1,2,3" optionNames="a,b,c")", {{"1", "a"}, {"2", "b"}, {"3", "c"}}},
        {"no names: the first value only", R"(options="1,2,3")", {{"1", ""}}},
        {"fewer names: later values dropped", R"(options="1,2,3" optionNames="a,b")", {{"1", "a"}, {"2", "b"}}},
        {"more names: the last takes the rest", R"(options="1,2" optionNames="a,b,c,d")", {{"1", "a"}, {"2", "b,c,d"}}},
        {"empty middle name drops its option", R"(options="1,2,3" optionNames="a,,c")", {{"1", "a"}, {"3", "c"}}},
        {"empty last name keeps its option", R"(options="1,2" optionNames="a,")", {{"1", "a"}, {"2", ""}}},
        {"64 characters mid-list drop the option",
         R"(options="1,2,3" optionNames="a,)" + name64 + R"(,c")", {{"1", "a"}, {"3", "c"}}},
        {"64 characters at the end empty the description", R"(options="1,2" optionNames="a,)" + name64 + R"(")",
         {{"1", "a"}, {"2", ""}}},
        {"63 characters fit", R"(options="1" optionNames=")" + name63 + R"(")", {{"1", name63}}},
        {"trailing commas as the sensor sends them", R"(options="1,2,3," optionNames="low,middle,high,")",
         {{"1", "low"}, {"2", "middle"}, {"3", "high"}}},
        {"a value that does not parse is skipped", R"(options="1,x,3" optionNames="a,b,c")", {{"1", "a"}, {"3", "c"}}},
        {"empty options", R"(options="" optionNames="a")", {}},
        {"negative values", R"(options="-5,-7" optionNames="m,n")", {{"-5", "m"}, {"-7", "n"}}},
    };
    auto intText = [](k32s value) { return std::to_string(value); };
    for (const Case& test : cases)
    {
        // The parser is the one for integers; the pairing rules are checked in full only with it.
        EXPECT_EQ((ParsedOptions<RoExtParamIntOption>(RoExtParamInt_ParseList, kTypeOf(RoExtParamIntOption),
                                                      test.attributes, intText)),
                  test.options)
            << test.what;
    }

    // std::to_string prints a floating-point value with six decimals, hence "0.500000" in the
    // expected list.
    auto floatText = [](k64f value) { return std::to_string(value); };
    // Shows the same rule for floats: three values and two names leave two options, and 2 is
    // dropped. The parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ((ParsedOptions<RoExtParamFloatOption>(RoExtParamFloat_ParseList, kTypeOf(RoExtParamFloatOption),
                                                    R"(options="0.5,1.5,2" optionNames="half,more")", floatText)),
              (Options{{"0.500000", "half"}, {"1.500000", "more"}}));
}

TEST_F(RoExtParamsTest, OptionTextsBeyondTheBufferFailAndFreeTheBuffers)
{
    // Taken from the application allocator and compared again after the failing calls, so a buffer
    // left behind on an error path would raise the count.
    const k64s live = BasisTest_LiveAllocations(kAlloc_App());
    // One digit and 16382 commas make 16383 characters, the longest text that is accepted; 16384
    // characters fail with kERROR_INCOMPLETE. The commas add only empty pieces, so a single option
    // comes out.
    const std::string values = "options=\"7" + std::string(16382, ',') + "\"";
    const std::string tooLong = "options=\"" + std::string(16384, '1') + "\"";
    auto text = [](k32s value) { return std::to_string(value); };

    EXPECT_EQ((ParsedOptions<RoExtParamIntOption>(RoExtParamInt_ParseList, kTypeOf(RoExtParamIntOption), values, text))
                  .size(),
              1u);
    ParsedOptions<RoExtParamIntOption>(RoExtParamInt_ParseList, kTypeOf(RoExtParamIntOption), tooLong, text,
                                       kERROR_INCOMPLETE);
    ParsedOptions<RoExtParamIntOption>(RoExtParamInt_ParseList, kTypeOf(RoExtParamIntOption),
                                       "options=\"1\" optionNames=\"" + std::string(16384, 'a') + "\"", text,
                                       kERROR_INCOMPLETE);
    // Without an options attribute the parse function itself reports kERROR_NOT_FOUND. Reading a
    // whole parameter tolerates that, as many elements in these tests have no options.
    ParsedOptions<RoExtParamIntOption>(RoExtParamInt_ParseList, kTypeOf(RoExtParamIntOption), "", text,
                                       kERROR_NOT_FOUND);
    EXPECT_EQ(BasisTest_LiveAllocations(kAlloc_App()), live);

    // The same failure seen from the list: the status comes through unchanged, and the parameter
    // being built is not left in the list.
    EXPECT_EQ(Read(R"(<n type="Int" label="n" )" + tooLong + ">1</n>"), kERROR_INCOMPLETE);
    EXPECT_EQ(RoExtParams_ParameterCount(params), 0u) << "a new parameter that failed is destroyed";
}

TEST_F(RoExtParamsTest, DataInputOptionsKeepThePiecesThatParse)
{
    // Six pieces, of which three are ids. "x", the empty piece and "1-2" with its missing third
    // number are skipped, and "-1" stands for -1 in all three parts. No names are needed here,
    // while an integer without names keeps only its first value.
    RoConfigTest::Document in(R"(<P options="3-0-0,x,-1,,1-2,4-5-6"/>)");
    kArrayList list = kNULL;
    // Constructed for k32s on purpose: the parse function must set the item type to RoDataStreamId
    // itself, so the caller's choice doesn't matter.
    ASSERT_EQ(kArrayList_Construct(&list, kTypeOf(k32s), 0, kNULL), kOK);
    ASSERT_EQ(RoExtParamDataInput_ParseList(in.xml, in.root, list), kOK);
    EXPECT_EQ(kArrayList_ItemType(list), kTypeOf(RoDataStreamId));
    std::vector<std::string> ids;
    for (kSize i = 0; i < kArrayList_Count(list); ++i)
    {
        const RoDataStreamId* id = kArrayList_AtT(list, i, RoDataStreamId);
        ids.push_back(std::to_string(id->step) + "/" + std::to_string(id->id) + "/" + std::to_string(id->source));
    }
    // Joined with slashes to keep the result apart from the dashed form it was read from.
    EXPECT_EQ(ids, (std::vector<std::string>{"3/0/0", "-1/-1/-1", "4/5/6"}));

    RoConfigTest::Document none("<P/>");
    EXPECT_EQ(RoExtParamDataInput_ParseList(none.xml, none.root, list), kERROR_NOT_FOUND);
    kObject_Destroy(list);
}

// Every class read from an element and written back: the value and the base part only.
TEST_F(RoExtParamsTest, ParametersReadTheirElementsAndWriteValueLabelAndType)
{
    // Fourteen children, of which ten become parameters, one of each class. The other four are
    // Source and Extra, whose types have no class, NoType without a type, and Long with a long
    // type text. They are kept to be written back.
    const std::string document =
        R"(<Threshold type="Int" label="Threshold" used="1" units="um" options="1,2,3," optionNames="low,middle,high," min="0" max="10">2</Threshold>)"
        R"(<Gain type="Float" label="Gain" units="" options="0.5,1.5," optionNames="half,more," min="0.25" max="4">1.5</Gain>)"
        R"(<Invert type="Bool" label="Invert" used="0">1</Invert>)"
        R"(<Label type="String" label="Label">Left door, "front"</Label>)"
        R"(<Window type="ProfileRegion" label="Window"><X>-5</X><Z>0.5</Z><Width>10</Width><Height>4</Height></Window>)"
        R"(<Area type="SurfaceRegion3d" label="Area"><X>-10</X><Y>-10</Y><Z>-5</Z><Width>20</Width><Length>20</Length><Height>10</Height><ZAngle used="1">30</ZAngle></Area>)"
        R"(<Footprint type="SurfaceRegion2d" label="Footprint"><X>-4</X><Y>-4</Y><Width>8</Width><Length>8</Length><ZAngle>45</ZAngle></Footprint>)"
        R"(<Source type="Measurement" label="Source measurement" options="301,302">301</Source>)"
        R"(<Reference type="GeometricFeature" label="Reference" options="42,50," optionNames="centre,point," min="0" max="100">42</Reference>)"
        R"(<Input type="DataInput" label="Input" options="3-0-0,3-1-0,">3-1-0</Input>)"
        R"(<Outline type="PointSetRegion" label="Outline"><Point><X>0</X><Y>0</Y><Z>1.5</Z></Point></Outline>)"
        R"(<Extra type="Spectrum" label="From a later kit"><Band>3</Band></Extra>)"
        R"(<NoType label="none"/>)"
        R"(<Long type="ThisTypeTextIsThirtyTwoCharsLong" label="long"/>)";
    ASSERT_EQ(Read(document), kOK);
    ASSERT_EQ(RoExtParams_ParameterCount(params), 10u);

    // Indexes count parameters, not children. Up to the footprint at 6 the two agree; Source then
    // takes no index, so Reference is 7.
    RoExtParam threshold = At(0);
    EXPECT_STREQ(RoExtParam_Id(threshold), "Threshold");
    EXPECT_STREQ(RoExtParam_Label(threshold), "Threshold");
    EXPECT_STREQ(RoExtParam_UnitType(threshold), "um");
    EXPECT_EQ(RoExtParam_Type(threshold), RO_EXT_PARAM_TYPE_INT);
    EXPECT_TRUE(RoExtParam_Used(threshold));
    EXPECT_EQ(RoExtParamInt_Value(threshold), 2);
    // Having min and max in the element is what turns the limits on.
    EXPECT_TRUE(RoExtParamInt_IsValueLimitUsed(threshold));
    EXPECT_EQ(RoExtParamInt_ValueMin(threshold), 0);
    EXPECT_EQ(RoExtParamInt_ValueMax(threshold), 10);
    EXPECT_EQ(RoExtParamInt_OptionCount(threshold), 3u);
    EXPECT_EQ(RoExtParamInt_OptionValueAt(threshold, 2), 3);
    EXPECT_STREQ(RoExtParamInt_OptionDescriptionAt(threshold, 1), "middle");

    RoExtParam gain = At(1);
    EXPECT_TRUE(RoExtParam_Used(gain)) << "absent \"used\" reads as used";
    EXPECT_EQ(RoExtParamFloat_Value(gain), 1.5);
    EXPECT_EQ(RoExtParamFloat_ValueMin(gain), 0.25);
    EXPECT_EQ(RoExtParamFloat_OptionValueAt(gain, 1), 1.5);
    EXPECT_STREQ(RoExtParamFloat_OptionDescriptionAt(gain, 0), "half");
    EXPECT_FALSE(RoExtParam_Used(At(2)));
    EXPECT_TRUE(RoExtParamBool_Value(At(2)));
    EXPECT_STREQ(kString_Chars(RoExtParamString_Value(At(3))), "Left door, \"front\"");
    EXPECT_EQ(RoProfileRegion_Width(RoExtParamProfileRegion_Value(At(4))), 10.0);
    EXPECT_EQ(RoRegion3d_ZAngle(RoExtParamSurfaceRegion3d_Value(At(5))), 30.0);
    EXPECT_EQ(RoSurfaceRegion2d_ZAngle(RoExtParamSurfaceRegion2d_Value(At(6))), 45.0);
    RoExtParam reference = At(7);
    EXPECT_STREQ(RoExtParam_Id(reference), "Reference") << "the Measurement-type element makes no parameter";
    EXPECT_EQ(RoExtParamFeature_FeatureId(reference), 42);
    EXPECT_EQ(RoExtParamFeature_ValueMax(reference), 100);
    EXPECT_EQ(RoExtParamFeature_OptionValueAt(reference, 1), 50);
    EXPECT_STREQ(RoExtParamFeature_OptionDescriptionAt(reference, 0), "centre");
    // The text "3-1-0" reads as step 3, id 1 and source 0.
    RoDataStreamId input = RoExtParamDataInput_Value(At(8));
    EXPECT_EQ(input.step, 3);
    EXPECT_EQ(input.id, 1);
    EXPECT_EQ(RoExtParamDataInput_OptionCount(At(8)), 2u);
    EXPECT_EQ(RoExtParamDataInput_OptionValueAt(At(8), 1).id, 1);
    EXPECT_EQ(RoPointSetRegion_PointCount(RoExtParamPointSetRegion_Value(At(9))), 1u);
    // None of the accessors above may have raised a check. An option index past the count, for
    // example, would have been recorded here.
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 0u);

    // The point-set region writes its points its own way; the rest as one line.
    ConfigCorpus::Node written = ConfigCorpus::Parse(Written());
    ASSERT_EQ(written.children.size(), 14u);
    // A copy, so it stays usable after the child is erased below. Index 9 fits because the ten
    // parameters are written first and the four kept elements behind them.
    const ConfigCorpus::Node outline = written.children[9];
    EXPECT_EQ(outline.name, "Outline");
    EXPECT_EQ(outline.attributes, (std::vector<std::pair<std::string, std::string>>{{"label", "Outline"},
                                                                                  {"type", "PointSetRegion"}}));
    ASSERT_EQ(outline.children.size(), 1u);
    EXPECT_EQ(outline.children[0].name, "Point");
    written.children.erase(written.children.begin() + 9);
    // Of a parameter only label, type and value are written: used, units, options, min and max are
    // gone, and so is the used attribute on Area's ZAngle. The four kept elements retain all they
    // had, such as the options on Source.
    EXPECT_EQ(Dump(written),
              "<Parameters>"
              R"(<Threshold label="Threshold" type="Int">2</Threshold>)"
              R"(<Gain label="Gain" type="Float">1.5</Gain>)"
              R"(<Invert label="Invert" type="Bool">1</Invert>)"
              R"(<Label label="Label" type="String">Left door, "front"</Label>)"
              R"(<Window label="Window" type="ProfileRegion"><X>-5</X><Z>0.5</Z><Width>10</Width><Height>4</Height></Window>)"
              R"(<Area label="Area" type="SurfaceRegion3d"><X>-10</X><Y>-10</Y><Z>-5</Z><Width>20</Width><Length>20</Length><Height>10</Height><ZAngle>30</ZAngle></Area>)"
              R"(<Footprint label="Footprint" type="SurfaceRegion2d"><X>-4</X><Y>-4</Y><Width>8</Width><Length>8</Length><ZAngle>45</ZAngle></Footprint>)"
              R"(<Reference label="Reference" type="GeometricFeature">42</Reference>)"
              R"(<Input label="Input" type="DataInput">3-1-0</Input>)"
              R"(<Source type="Measurement" label="Source measurement" options="301,302">301</Source>)"
              R"(<Extra type="Spectrum" label="From a later kit"><Band>3</Band></Extra>)"
              R"(<NoType label="none"></NoType>)"
              R"(<Long type="ThisTypeTextIsThirtyTwoCharsLong" label="long"></Long>)"
              "</Parameters>");
}

// Reads single parameters without a list, so the status is the one the class itself returns.
TEST_F(RoExtParamsTest, DataInputTextsRoundTripAndMalformedOnesFail)
{
    struct Case
    {
        const char* text;
        kStatus status;
        RoDataStreamId id;
        const char* written;
    };
    // "-1" is the short form for all three parts being -1 and is also written that way. An empty
    // text and a malformed one fail with different statuses, and both leave 0-0-0.
    const Case cases[] = {
        {"-1", kOK, {-1, -1, -1}, "-1"},
        {"1-2-3", kOK, {1, 2, 3}, "1-2-3"},
        {"0-0-0", kOK, {0, 0, 0}, "0-0-0"},
        {"", kERROR_PARAMETER, {0, 0, 0}, "0-0-0"},
        {"1-2", kERROR_MALFORMED, {0, 0, 0}, "0-0-0"},
        {"a-b-c", kERROR_MALFORMED, {0, 0, 0}, "0-0-0"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.text);
        // A new parameter for each case, since a failed read would otherwise show the value of the
        // case before.
        RoExtParam param = kNULL;
        ASSERT_EQ(RoExtParam_Construct(&param, xxRoExtParamDataInput_type, Sensor(), kNULL), kOK);
        RoConfigTest::Document in(std::string(R"(<In type="DataInput" label="In">)") + test.text + "</In>");
        EXPECT_EQ(RoExtParam_Read(param, in.xml, in.root), test.status);
        const RoDataStreamId id = RoExtParamDataInput_Value(param);
        EXPECT_EQ(id.step, test.id.step);
        EXPECT_EQ(id.id, test.id.id);
        EXPECT_EQ(id.source, test.id.source);
        RoConfigTest::Document out("<In/>");
        // Writing must work after a failed read too, and then gives the value still held.
        EXPECT_EQ(RoExtParam_Write(param, out.xml, out.root), kOK);
        kText128 written = "";
        EXPECT_EQ(kXml_ItemText(out.xml, out.root, written, sizeof(written)), kOK);
        EXPECT_STREQ(written, test.written);
        // Constructed without the fixture's list, so TearDown doesn't know it and it is destroyed
        // here.
        EXPECT_EQ(kObject_Destroy(param), kOK);
    }
}

// One bad element makes the whole read fail with that element's status, but the parameters read
// before it stay.
TEST_F(RoExtParamsTest, ReadFailuresFailTheList)
{
    struct Case
    {
        const char* what;
        std::string element;
        kStatus status;
    };
    // The limits are 127 characters for a label and 63 for an id, which is the element's name. An
    // empty integer is a format error and not 0. Errors in an attribute such as min or used count
    // as much as one in the value.
    const std::vector<Case> cases = {
        {"no label", R"(<p type="Int">1</p>)", kERROR_NOT_FOUND},
        {"label of 128 characters", R"(<p type="Int" label=")" + std::string(128, 'l') + R"(">1</p>)", kERROR_INCOMPLETE},
        {"id of 64 characters", "<" + name64 + R"( type="Int" label="l">1</)" + name64 + ">", kERROR_INCOMPLETE},
        {"integer text", R"(<p type="Int" label="l">one</p>)", kERROR_FORMAT},
        {"empty integer", R"(<p type="Int" label="l"></p>)", kERROR_FORMAT},
        {"float text", R"(<p type="Float" label="l">x</p>)", kERROR_FORMAT},
        {"boolean text", R"(<p type="Bool" label="l">maybe</p>)", kERROR_FORMAT},
        {"min text", R"(<p type="Int" label="l" min="low">1</p>)", kERROR_FORMAT},
        {"region without Height", R"(<p type="ProfileRegion" label="l"><X>1</X><Z>1</Z><Width>1</Width></p>)",
         kERROR_NOT_FOUND},
        {"used text", R"(<p type="Bool" label="l" used="perhaps">1</p>)", kERROR_FORMAT},
    };
    for (const Case& test : cases)
    {
        // The good element in front shows what remains: a count of 1 means it was kept and the
        // failed one removed. The list isn't emptied between cases, so it is the same first
        // parameter each time.
        EXPECT_EQ(Read(R"(<ok type="Bool" label="ok">1</ok>)" + test.element), test.status) << test.what;
        EXPECT_EQ(RoExtParams_ParameterCount(params), 1u) << test.what;
    }
}

// An integer or float must lie within the limits, if there are any, and then be one of the
// options, if there are any. Features, streams and flags are stored without such a test.
TEST_F(RoExtParamsTest, IntegerAndFloatSettersCheckLimitsThenOptions)
{
    // Each element stands for one combination. In "both" the value 3 is inside 0 to 10 but not
    // among 2 and 4, which separates the option check from the limit check. "fmax" gives only an
    // upper limit.
    ASSERT_EQ(Read(R"(<limits type="Int" label="l" min="0" max="10">5</limits>)"
                   R"(<both type="Int" label="b" min="0" max="10" options="2,4" optionNames="two,four">2</both>)"
                   R"(<fmax type="Float" label="f" max="5.0">1</fmax>)"
                   R"(<free type="Int" label="free">1</free>)"
                   R"(<feature type="GeometricFeature" label="g" options="1,2" optionNames="a,b" min="0" max="2">1</feature>)"
                   R"(<input type="DataInput" label="i" options="1-1-1">1-1-1</input>)"
                   R"(<flag type="Bool" label="b">0</flag>)"),
              kOK);
    RoExtParam limits = At(0), both = At(1), fmax = At(2), free = At(3), feature = At(4), input = At(5), flag = At(6);

    struct Case
    {
        const char* what;
        std::function<kStatus()> set;
        kStatus status;
        // Tells whether the parameter now holds the value the case tried to set. For a refused
        // value it must be false, so such a value has to differ from the one held before.
        std::function<bool()> stored;
    };
    // The cases build on each other: 10 is stored before 11 and -1 are refused, so limits still
    // holds 10 at the end. NaN is refused although it is neither below the minimum nor above the
    // maximum. The feature takes 9 despite its limits of 0 to 2.
    const std::vector<Case> cases = {
        {"int 0", [&] { return RoExtParamInt_SetValue(limits, 0); }, kOK, [&] { return RoExtParamInt_Value(limits) == 0; }},
        {"int 10", [&] { return RoExtParamInt_SetValue(limits, 10); }, kOK, [&] { return RoExtParamInt_Value(limits) == 10; }},
        {"int 11", [&] { return RoExtParamInt_SetValue(limits, 11); }, kERROR_PARAMETER, [&] { return RoExtParamInt_Value(limits) == 11; }},
        {"int -1", [&] { return RoExtParamInt_SetValue(limits, -1); }, kERROR_PARAMETER, [&] { return RoExtParamInt_Value(limits) == -1; }},
        {"inside the limits, not an option", [&] { return RoExtParamInt_SetValue(both, 3); }, kERROR_PARAMETER,
         [&] { return RoExtParamInt_Value(both) == 3; }},
        {"an option", [&] { return RoExtParamInt_SetValue(both, 4); }, kOK, [&] { return RoExtParamInt_Value(both) == 4; }},
        {"float below the lowest finite", [&] { return RoExtParamFloat_SetValue(fmax, -3.0); }, kOK,
         [&] { return RoExtParamFloat_Value(fmax) == -3.0; }},
        {"float 0", [&] { return RoExtParamFloat_SetValue(fmax, 0.0); }, kOK, [&] { return RoExtParamFloat_Value(fmax) == 0.0; }},
        {"float 6", [&] { return RoExtParamFloat_SetValue(fmax, 6.0); }, kERROR_PARAMETER,
         [&] { return RoExtParamFloat_Value(fmax) == 6.0; }},
        {"float NaN within limits", [&] { return RoExtParamFloat_SetValue(fmax, std::nan("")); }, kERROR_PARAMETER,
         [&] { return std::isnan(RoExtParamFloat_Value(fmax)); }},
        {"no limits, no options", [&] { return RoExtParamInt_SetValue(free, -2147483647 - 1); }, kOK,
         [&] { return RoExtParamInt_Value(free) == -2147483647 - 1; }},
        {"feature outside its options and limits", [&] { return RoExtParamFeature_SetFeatureId(feature, 9); }, kOK,
         [&] { return RoExtParamFeature_FeatureId(feature) == 9; }},
        {"stream outside its options", [&] { return RoExtParamDataInput_SetValue(input, RoDataStreamId{2, 2, 2}); }, kOK,
         [&] { return RoExtParamDataInput_Value(input).step == 2; }},
        {"flag", [&] { return RoExtParamBool_SetValue(flag, kTRUE); }, kOK, [&] { return RoExtParamBool_Value(flag) == kTRUE; }},
    };
    EXPECT_TRUE(RoExtParamFloat_IsValueLimitUsed(fmax));
    // A single limit is enough to turn the check on; the missing minimum becomes the lowest finite
    // double, so any finite value up to 5 passes.
    EXPECT_EQ(RoExtParamFloat_ValueMin(fmax), -1.7976931348623157e308);
    for (const Case& test : cases)
    {
        // Cleared for each case, so the flag afterwards belongs to this setter: set on success,
        // untouched on refusal.
        sensor->configModified = kFALSE;
        EXPECT_EQ(test.set(), test.status) << test.what;
        EXPECT_EQ(test.stored(), test.status == kOK) << test.what;
        EXPECT_EQ(sensor->configModified, test.status == kOK) << test.what;
    }

    // Not configurable: every setter refuses and nothing changes.
    sensor->SetState(RO_STATE_OFFLINE);
    sensor->configModified = kFALSE;
    // The state is tested before the value: even 11, refused with kERROR_PARAMETER above, now
    // gives kERROR_STATE.
    for (const Case& test : cases)
        EXPECT_EQ(test.set(), kERROR_STATE) << test.what;
    EXPECT_EQ(RoExtParamInt_Value(limits), 10);
    EXPECT_FALSE(sensor->configModified);
}

// Both attributes belong to the sensor's side: they are taken from each element but left out of
// the written text. They differ in what their absence means on a second read.
TEST_F(RoExtParamsTest, UsedAndUnitsAreReadNotWritten)
{
    ASSERT_EQ(Read(R"(<a type="Bool" label="a" units="mm">1</a><b type="Bool" label="b" used="false">1</b>)"), kOK);
    EXPECT_TRUE(RoExtParam_Used(At(0)));
    EXPECT_FALSE(RoExtParam_Used(At(1)));
    EXPECT_STREQ(RoExtParam_UnitType(At(0)), "mm");

    // The two parameters swap roles. Without a used attribute, b goes back to used although it was
    // read as unused before, whereas a keeps "mm" when its units are missing.
    ASSERT_EQ(Read(R"(<a type="Bool" label="a" used="0">1</a><b type="Bool" label="b">1</b>)"), kOK);
    EXPECT_FALSE(RoExtParam_Used(At(0)));
    EXPECT_TRUE(RoExtParam_Used(At(1)));
    EXPECT_STREQ(RoExtParam_UnitType(At(0)), "mm") << "absent units keep the earlier text";
    EXPECT_EQ(Written(), R"(<Parameters><a label="a" type="Bool">1</a><b label="b" type="Bool">1</b></Parameters>)");
}

// The ids are element names and are compared in full and by case, so "gain" and "Gain" are two
// parameters, and neither a prefix nor a trailing blank finds one.
TEST_F(RoExtParamsTest, LookupsByIndexAndId)
{
    ASSERT_EQ(Read(R"(<gain type="Int" label="a">1</gain><Gain type="Int" label="b">2</Gain>)"), kOK);
    EXPECT_EQ(RoExtParams_ParameterAt(params, 2), kNULL);
    EXPECT_EQ(RoExtParams_ParameterAt(params, 99), kNULL);
    EXPECT_EQ(RoExtParams_FindParameterById(params, "Gain"), At(1));
    EXPECT_EQ(RoExtParams_FindParameterById(params, "gain"), At(0));
    EXPECT_EQ(RoExtParams_FindParameterById(params, "Gai"), kNULL);
    EXPECT_EQ(RoExtParams_FindParameterById(params, "Gain "), kNULL);
}

TEST_F(RoExtParamsTest, OptionAtPastTheCountCallsTheHook)
{
    // None of the four has an options attribute, so their option counts are 0 and even index 0 is
    // past the end.
    ASSERT_EQ(Read(R"(<i type="Int" label="i">1</i><f type="Float" label="f">1</f>)"
                   R"(<g type="GeometricFeature" label="g">1</g><d type="DataInput" label="d">1-1-1</d>)"),
              kOK);
    // Each accessor must still return something harmless: zero, an empty text that isn't null, or
    // a stream id with -1 in all parts.
    const std::vector<std::pair<const char*, std::function<bool()>>> cases = {
        {"int value", [&] { return RoExtParamInt_OptionValueAt(At(0), 0) == 0; }},
        {"int description", [&] { return std::string(RoExtParamInt_OptionDescriptionAt(At(0), 0)).empty(); }},
        {"float value", [&] { return RoExtParamFloat_OptionValueAt(At(1), 0) == 0.0; }},
        {"float description", [&] { return std::string(RoExtParamFloat_OptionDescriptionAt(At(1), 3)).empty(); }},
        {"feature value", [&] { return RoExtParamFeature_OptionValueAt(At(2), 0) == 0; }},
        {"feature description", [&] { return std::string(RoExtParamFeature_OptionDescriptionAt(At(2), 0)).empty(); }},
        {"stream", [&] {
             const RoDataStreamId id = RoExtParamDataInput_OptionValueAt(At(3), 0);
             return id.step == -1 && id.id == -1 && id.source == -1;
         }},
    };
    for (const auto& test : cases)
    {
        EXPECT_TRUE(test.second()) << test.first;
        // Taking the failures also empties the record; otherwise the second case would find two
        // and not one.
        const auto failures = RoTest::TakeCheckFailures();
        ASSERT_EQ(failures.size(), 1u) << test.first;
        // An assertion and not some other kind of check failure.
        EXPECT_EQ(failures[0].kind, RoTest::CheckFailure::Assertion) << test.first;
    }
}

// On a read the n-th known child meets the n-th parameter. Where the class agrees the object is
// read again, where it differs the object is replaced, and parameters left over are disposed of.
// Callers may keep a handle only as long as position and class stay the same.
TEST_F(RoExtParamsTest, RereadsKeepReplaceOrDisposeByPositionAmongKnownChildren)
{
    const std::string intA = R"(<a type="Int" label="a">1</a>)";
    const std::string floatB = R"(<b type="Float" label="b">2</b>)";
    const std::string boolC = R"(<c type="Bool" label="c">1</c>)";
    const std::string unknown = R"(<x type="Measurement" label="x">7</x>)";
    ASSERT_EQ(Read(intA + floatB + boolC), kOK);
    // Kept to be compared with the handles after the later reads; equal handles mean the object
    // was reused.
    const RoExtParam a = At(0), b = At(1);
    const k64s live = BasisTest_LiveAllocations(alloc);

    // The same document again: the same objects, nothing allocated.
    ASSERT_EQ(Read(intA + floatB + boolC), kOK);
    // The live count is compared along with the handles, since an object built and thrown away
    // again should leave no trace either.
    EXPECT_EQ(At(0), a);
    EXPECT_EQ(At(1), b);
    EXPECT_EQ(BasisTest_LiveAllocations(alloc), live);

    // Unclassed children before and between the known ones: one object per known child, the same ones.
    ASSERT_EQ(Read(unknown + intA + unknown + floatB + boolC), kOK);
    // Children of unknown type don't take part in the count, so a still meets a although it is now
    // the second child. In the written text they move behind the parameters, one for each time
    // they occurred.
    EXPECT_EQ(RoExtParams_ParameterCount(params), 3u);
    EXPECT_EQ(At(0), a);
    EXPECT_EQ(At(1), b);
    EXPECT_EQ(Written(), R"(<Parameters><a label="a" type="Int">1</a><b label="b" type="Float">2</b>)"
                         R"(<c label="c" type="Bool">1</c>)"
                         R"(<x type="Measurement" label="x">7</x><x type="Measurement" label="x">7</x></Parameters>)");

    // A float where the integer stood replaces it; a new value re-reads the same object.
    const k64s beforeReplace = BasisTest_LiveAllocations(alloc);
    // Position 0 changes from Int to Float and gets a new object, position 1 stays Float and keeps
    // b, and c has no child any more.
    ASSERT_EQ(Read(R"(<a type="Float" label="a">3.5</a><b type="Float" label="b">4</b>)"), kOK);
    EXPECT_EQ(RoExtParams_ParameterCount(params), 2u) << "the surplus parameter is disposed";
    // `a` is freed by now (its address may be taken again by the new object): its class tells the two apart.
    EXPECT_FALSE(kObject_Is(At(0), xxRoExtParamInt_type));
    EXPECT_TRUE(kObject_Is(At(0), xxRoExtParamFloat_type));
    EXPECT_EQ(RoExtParamFloat_Value(At(0)), 3.5);
    EXPECT_EQ(At(1), b);
    // The same object with a new value: b went from 2 to 4.
    EXPECT_EQ(RoExtParamFloat_Value(b), 4.0);
    EXPECT_EQ(BasisTest_LiveAllocations(alloc), beforeReplace - 2) << "c gone; a replaced by one of the same size";

    // An empty element removes every parameter, and the written text shows that no unknown
    // children are left over from earlier reads either.
    ASSERT_EQ(Read(""), kOK);
    EXPECT_EQ(RoExtParams_ParameterCount(params), 0u);
    EXPECT_EQ(Written(), "<Parameters></Parameters>");
}

// Allocation N failing, N = 1, 2 ...: a status and nothing left, for the list and each class with owned parts.
TEST_F(RoExtParamsTest, ConstructionLeavesNothingOnEveryAllocationFailure)
{
    // The lambda's alloc hides the fixture's member of the same name, so the construction draws on
    // the allocator passed in by the helper. The macro adds one entry for each parameter class
    // after the entry for the list.
    const std::vector<std::pair<const char*, std::function<kStatus(kObject*, kAlloc)>>> cases = {
        {"RoExtParams", [&](kObject* object, kAlloc alloc) { return RoExtParams_Construct(object, Sensor(), alloc); }},
#define xCASE(CLASS, TYPE)                                                                                       \
    {#CLASS, [&](kObject* object, kAlloc alloc) { return RoExtParam_Construct(object, xx##CLASS##_type, Sensor(), alloc); }},
        RO_EXT_PARAM_CLASSES(xCASE)
#undef xCASE
    };
    // The class name goes along so that a failure can be traced to its class.
    for (const auto& test : cases)
        RoConfigTest::ExpectConstructionCleanOnEveryAllocationFailure(test.first, test.second);
}
