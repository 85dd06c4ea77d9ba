// The range tools: the base RoRangeTool through its two classes, their goldens, what reading keeps and where
// it fails, and the setters' tests.
#include "RoConfigFixture.h"
#include "RoToolGoldens.h"
#include "RoToolCollectionFixture.h"

#include <RoRer/Tools/RoMeasurementClasses.h>
#include <RoRer/Tools/RoRangeTools.h>
#include <RoTest/CheckRecorder.h>

#include <string>
#include <vector>

namespace
{
// Gives each test a new position tool and a new thickness tool on the fixture's sensor. Both
// handles belong to this class, so a test must not destroy them; tools that a test builds itself,
// such as those in the reading cases, are its own to destroy.
class RangeTools : public RoConfigFixture
{
protected:
    // The base comes first because Sensor() is used by each call that follows.
    void SetUp() override
    {
        RoConfigFixture::SetUp();
        ASSERT_EQ(RoSensor_CacheConfig(Sensor()), kOK); // the sensor's document, so that changes can be written
        ASSERT_EQ(RoRangePosition_Construct(&position, Sensor(), kNULL), kOK);
        ASSERT_EQ(RoRangeThickness_Construct(&thickness, Sensor(), kNULL), kOK);
    }

    // The reverse of SetUp: the tools go while the sensor they were constructed with is still
    // there, and only then the base fixture.
    void TearDown() override
    {
        EXPECT_EQ(kObject_Destroy(position), kOK);
        EXPECT_EQ(kObject_Destroy(thickness), kOK);
        RoConfigFixture::TearDown();
    }

    // Gives the tool's structure, so that tests can look at zAnchor and at the option lists
    // directly.
    static RoRangeToolClass* Obj(RoRangeTool tool) { return xRoRangeTool_CastRaw(tool); }

    // Copies the items into a vector, which compares with == and prints in a failure. The items
    // are taken as k32u without a check, so the list must hold that type.
    static std::vector<k32u> Options(kArrayList list)
    {
        return std::vector<k32u>(kArrayList_DataT(list, k32u), kArrayList_DataT(list, k32u) + kArrayList_Count(list));
    }

    // The golden "full.xml" of the class's element, edited.
    static std::string Full(const std::string& element, const std::string& from = "", const std::string& to = "")
    {
        const std::string text = RoToolGoldens::Text(element, "full.xml");
        // An empty `from` gives the golden as it is. An empty `to` cuts the matched text out,
        // which is how the failing cases drop an element.
        return from.empty() ? text : RoConfigTest::Edited(text, from, to);
    }

    RoRangePosition position = kNULL;
    RoRangeThickness thickness = kNULL;
};
} // namespace

TEST_F(RangeTools, ClassesWriteTheirGoldens)
{
    RoToolGoldens::Expect(xxRoRangePosition_type, Sensor(), "RangePosition");
    RoToolGoldens::Expect(xxRoRangeThickness_type, Sensor(), "RangeThickness");
}

TEST_F(RangeTools, BaseAloneCannotBeBuilt)
{
    RoTool alone = kNULL;
    // The base type goes to the generic constructor, since there is no constructor of its own to
    // call here. The refusal must also leave the handle null.
    EXPECT_EQ(RoTool_Construct(&alone, xxRoRangeTool_type, Sensor(), kNULL), kERROR_UNIMPLEMENTED);
    EXPECT_EQ(alone, kNULL);
    EXPECT_STREQ(kType_Name(xkType_CastMin(xxRoRangePosition_type)->bases[0]), "RoRangeTool");
}

TEST_F(RangeTools, NewToolsHoldTheBaseInitialValuesAndOneMeasurementEach)
{
    // The number in `type` serves twice: as the tool's type and, cast, as the type of its single
    // measurement. `lookedUp` is what the class's own getter gave, to be compared with the generic
    // lookup at index 0.
    struct Case
    {
        RoTool tool;
        RoToolType type;
        kType measurement;
        RoMeasurement lookedUp;
    };
    const Case cases[] = {
        {position, RO_TOOL_RANGE_POSITION, xxRoRangePositionZ_type, RoRangePosition_ZMeasurement(position)},
        {thickness, RO_TOOL_RANGE_THICKNESS, xxRoRangeThicknessThickness_type,
         RoRangeThickness_ThicknessMeasurement(thickness)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(RoTool_Type(c.tool), c.type);
        EXPECT_EQ(RoRangeTool_Stream(c.tool).step, RO_DATA_STEP_RANGE);
        EXPECT_EQ(RoRangeTool_Stream(c.tool).id, 0);
        EXPECT_EQ(RoRangeTool_Source(c.tool), RO_DATA_SOURCE_TOP);
        // -1 is what zAnchor holds until a Z has been read; the reading cases without a Z expect
        // the same number.
        EXPECT_EQ(Obj(c.tool)->zAnchor, -1);
        EXPECT_EQ(RoRangeTool_StreamOptionCount(c.tool), 0u);
        EXPECT_EQ(RoRangeTool_SourceOptionCount(c.tool), 0u);
        EXPECT_EQ(kArrayList_Count(Obj(c.tool)->zAnchorOptions), 0u);
        ASSERT_EQ(RoTool_MeasurementCount(c.tool), 1u);
        EXPECT_EQ(kObject_Type(RoTool_MeasurementAt(c.tool, 0)), c.measurement);
        EXPECT_EQ(RoMeasurement_Type(RoTool_MeasurementAt(c.tool, 0)), (RoMeasurementType)c.type);
        EXPECT_EQ(c.lookedUp, RoTool_MeasurementAt(c.tool, 0));
        EXPECT_EQ(RoTool_FeatureOutputCount(c.tool), 0u);
    }
    EXPECT_FALSE(RoRangeThickness_AbsoluteEnabled(thickness));
    // A position tool is no thickness tool: the cast-failure handler, then null.
    EXPECT_EQ(RoRangeThickness_ThicknessMeasurement(position), kNULL);
    // One failure in all: the wrong cast was reported.
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);
}

TEST_F(RangeTools, ReadingFailsWhereTheRulesSayAndKeepsWhatWasReadBefore)
{
    // `from` is replaced by `to` in the class's golden before the read. The last three fields tell
    // how far the read came, as a failed read doesn't take back what it stored.
    struct Case
    {
        const char* name;
        const char* element;
        const char* from;
        const char* to;
        kStatus status;
        k32s source; // after the read
        k32s streamId;
        k32s zAnchor;
    };
    // The expected values trace the order of reading. A position tool takes Stream, then Source,
    // then Anchor: without the Step all stay initial (0, 0, -1), while without Anchor the source 1
    // and stream id 2 are already stored. A value is stored before its options are looked for, so
    // a Z without options still leaves zAnchor at 3. A missing Anchor gives kERROR, the other gaps
    // kERROR_NOT_FOUND.
    const Case cases[] = {
        {"no Anchor", "RangePosition", "<Anchor><Z options=\"2,3\">3</Z><X options=\"1\">1</X></Anchor>", "", kERROR,
         1, 2, -1},
        {"Z without options", "RangePosition", "<Z options=\"2,3\">", "<Z>", kERROR_NOT_FOUND, 1, 2, 3},
        {"no Z", "RangePosition", "<Z options=\"2,3\">3</Z>", "", kERROR_NOT_FOUND, 1, 2, -1},
        {"Source without options", "RangePosition", "<Source options=\"0,x,1\">", "<Source>", kERROR_NOT_FOUND, 1, 2, -1},
        {"Stream without Step", "RangePosition", "<Step>1</Step>", "", kERROR_NOT_FOUND, 0, 0, -1},
        {"no Absolute", "RangeThickness", "<Absolute>1</Absolute>", "", kERROR_NOT_FOUND, 0, 0, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case needs a new tool: values kept from an earlier partial read would otherwise
        // pass for values of this one.
        RoTool fresh = kNULL;
        const bool isThickness = std::string(c.element) == "RangeThickness";
        ASSERT_EQ(isThickness ? RoRangeThickness_Construct(&fresh, Sensor(), kNULL)
                              : RoRangePosition_Construct(&fresh, Sensor(), kNULL),
                  kOK);
        RoConfigTest::Document document(Full(c.element, c.from, c.to));
        // Going through the type's table lets one call reach the VRead of either class.
        const RoToolVTable* table = (const RoToolVTable*)kType_VTable(kObject_Type(fresh));
        EXPECT_EQ(table->VRead(fresh, document.xml, document.root), c.status);
        EXPECT_EQ(RoRangeTool_Source(fresh), c.source);
        EXPECT_EQ(RoRangeTool_Stream(fresh).id, c.streamId);
        EXPECT_EQ(Obj(fresh)->zAnchor, c.zAnchor);
        if (isThickness) // read before the base: nothing of the base's part, the tool's id neither
        {
            EXPECT_EQ(RoTool_Id(fresh), -1);
            EXPECT_EQ(RoRangeTool_StreamOptionCount(fresh), 0u);
        }
        EXPECT_EQ(kObject_Destroy(fresh), kOK);
    }
}

TEST_F(RangeTools, AbsentStreamKeepsItsValueAndEmptyOptionsGiveEmptyLists)
{
    // Two edits, the inner one first: Stream is cut out whole, then the list of Source is emptied
    // while its attribute stays.
    RoConfigTest::Document document(
        RoConfigTest::Edited(Full("RangePosition", "<Stream><Step>1</Step><Id>2</Id></Stream>", ""),
                             "options=\"0,x,1\"", "options=\"\""));
    // A missing Stream is accepted, whereas a Stream without its Step fails the read.
    ASSERT_EQ(RoRangePosition_VRead(position, document.xml, document.root), kOK);
    EXPECT_EQ(RoRangeTool_Stream(position).step, RO_DATA_STEP_RANGE);
    EXPECT_EQ(RoRangeTool_Stream(position).id, 0);
    EXPECT_EQ(RoRangeTool_SourceOptionCount(position), 0u);
    // The value is not tested against the options on reading: 1 is kept though the list is empty.
    EXPECT_EQ(RoRangeTool_Source(position), 1);
    EXPECT_EQ(Obj(position)->zAnchor, 3);
    EXPECT_EQ(Options(Obj(position)->zAnchorOptions), (std::vector<k32u>{2, 3}));

    // A second read into the same tool fills what the first left empty, so the lists follow the
    // latest document.
    RoConfigTest::Document full(Full("RangePosition"));
    ASSERT_EQ(RoRangePosition_VRead(position, full.xml, full.root), kOK);
    EXPECT_EQ(RoRangeTool_Stream(position).id, 2);
    // The golden has "0,x,1": the entry that is no number is dropped and the ones around it stay.
    EXPECT_EQ(Options(Obj(position)->sourceOptions), (std::vector<k32u>{0, 1}));
    ASSERT_EQ(RoRangeTool_StreamOptionCount(position), 3u);
    EXPECT_EQ(RoRangeTool_StreamOptionAt(position, 2).step, 3);
}

namespace
{
// The stream and source checks ask the sensor's tool collection whether its options list the tool's class:
// a range position tool read from "Tools" beside the options.
class RangeToolsInCollection : public RoToolCollectionFixture
{
protected:
    // The collection's first tool, read from the golden "full.xml" beside the options.
    RoTool ReadPosition(const std::string& options)
    {
        EXPECT_EQ(ReadTools(RoToolGoldens::Text("RangePosition", "full.xml"), options), kOK);
        // The handle belongs to the collection, so the tests don't destroy it.
        RoTool tool = ViZovar_ToolAt(tools, 0);
        EXPECT_TRUE(kObject_Is(tool, xxRoRangePosition_type));
        return tool;
    }
};
} // namespace

TEST_F(RangeToolsInCollection, StreamAndSourceAreTestedOnlyWhenTheToolOptionsListTheClass)
{
    RoTool tool = ReadPosition("<ToolOptions/>");
    // The golden offers only the sources 0 and 1, yet 5 is stored, because the empty ToolOptions
    // doesn't list the class.
    EXPECT_EQ(RoRangeTool_SetSource(tool, 5), kOK);
    EXPECT_EQ(RoRangeTool_Source(tool), 5);
    EXPECT_EQ(RoRangeTool_SetStream(tool, RoDataStream{1, 7}), kOK);

    // The handle is taken again after this second read instead of being used on.
    tool = ReadPosition(R"(<ToolOptions><RangePosition isCustom="0"/></ToolOptions>)");
    ASSERT_TRUE(ViZovar_IsToolInOptionsList(tools, xxRoRangePosition_type));
    EXPECT_FALSE(ViZovar_IsToolInOptionsList(tools, xxRoRangeThickness_type));
    EXPECT_EQ(RoRangeTool_SetSource(tool, 2), kERROR);
    EXPECT_EQ(RoRangeTool_SetStream(tool, RoDataStream{1, 1}), kERROR); // step 1 is offered, id 1 is not
    EXPECT_EQ(RoRangeTool_SetStream(tool, RoDataStream{3, 2}), kERROR); // id 2 is offered, step 3 is not
    // None of the three refused calls leaves a change to be written, and the values stay those of
    // the golden.
    EXPECT_FALSE(sensor->configModified);
    EXPECT_EQ(RoRangeTool_Source(tool), 1);
    EXPECT_EQ(RoRangeTool_Stream(tool).id, 2);

    // Step and id are matched as a pair: {3, 1} passes, though step 3 was refused with id 2 and id
    // 1 with step 1.
    EXPECT_EQ(RoRangeTool_SetStream(tool, RoDataStream{3, 1}), kOK);
    EXPECT_TRUE(sensor->configModified);
}

TEST_F(RangeTools, AbsoluteIsSetPlainlyAndReachesTheNextWrite)
{
    sensor->SetState(RO_STATE_RUNNING);
    // Cleared here, so that the later check shows whether enabling Absolute marks a change.
    sensor->configModified = kFALSE;
    EXPECT_EQ(RoRangeTool_SetSource(thickness, 1), kERROR_STATE);
    EXPECT_EQ(RoRangeTool_SetStream(thickness, RoDataStream{1, 1}), kERROR_STATE);
    EXPECT_EQ(RoRangeTool_Source(thickness), 0);

    // Unlike the two setters above, this one has no state test: it stores the value while the
    // sensor runs and marks no change.
    EXPECT_EQ(RoRangeThickness_EnableAbsolute(thickness, kTRUE), kOK);
    EXPECT_TRUE(RoRangeThickness_AbsoluteEnabled(thickness));
    EXPECT_FALSE(sensor->configModified);

    RoConfigTest::Document out("<RangeThickness/>");
    ASSERT_EQ(RoRangeThickness_VWrite(thickness, out.xml, out.root), kOK);
    EXPECT_EQ(out.Text("Absolute"), "1");
}

TEST_F(RangeTools, OptionGettersPastTheCountReportAndGiveNeutralValues)
{
    RoConfigTest::Document document(Full("RangePosition"));
    ASSERT_EQ(RoRangePosition_VRead(position, document.xml, document.root), kOK);

    EXPECT_EQ(RoRangeTool_SourceOptionAt(position, 1), 1);
    // Two options make index 2 the first one past the end. The 0 given back is also a valid
    // source, so only the recorded failure tells the two apart.
    EXPECT_EQ(RoRangeTool_SourceOptionAt(position, 2), 0);
    const RoDataStream past = RoRangeTool_StreamOptionAt(position, 3);
    EXPECT_EQ(past.step, RO_DATA_STEP_NONE);
    EXPECT_EQ(past.id, -1);
    // One failure for each of the two calls past the end, none for the valid index 1.
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 2u);
}
