// The tool options of the collection: the structured and legacy forms of "ToolOptions", options kept by
// position and name, the lookups of the tool classes in the options, and the add of a measurement by name.
#include "RoToolCollectionFixture.h"

#include <RoRer/Tools/RoExtTool.h>
#include <RoRer/Tools/RoFeatureClasses.h>
#include <RoRer/Tools/RoMeasurementClasses.h>
#include <RoRer/Tools/RoProfileTools.h>
#include <RoRer/Tools/RoScript.h>
#include <RoRer/Tools/RoSurfaceHoleTools.h>
#include <RoRer/Tools/RoSurfaceRegionTools.h>
#include <RoRer/Tools/RoSurfaceTiltTools.h>
#include <RoRer/Tools/RoSurfaceRivet.h>
#include <RoRer/Tools/ViZovar.h>

#include <RoTest/CheckRecorder.h>

#include <cstring>

using RoToolCollectionTest::KitTool;
using RoToolCollectionTest::Tool;

namespace
{
// The counts differ on purpose, so that a mixed-up record shows: CentroidX allows 2, Area 1 and
// Gen 3. The measurements carry no display name, while the feature and both data outputs do. Out
// and Gen differ in their data type, one to be replaced on reading and one to be kept.
const std::string areaOption = R"(<ProfileArea isCustom="0">
  <MeasurementOptions><Area minCount="1" maxCount="1"/><CentroidX minCount="0" maxCount="2"/></MeasurementOptions>
  <FeatureOptions><CenterPoint dataType="PointFeature" displayName="Center" minCount="0" maxCount="1"/></FeatureOptions>
  <ToolDataOutputOptions><Out dataType="10" displayName="Bad" minCount="0" maxCount="1"/>
    <Gen dataType="-5" displayName="Generic" minCount="0" maxCount="3"/></ToolDataOutputOptions>
</ProfileArea>)";
// Unlike the area option it has a single measurement and no feature or data output, so the two are
// easy to tell apart when a test swaps them.
const std::string holeOption = R"(<SurfaceHole isCustom="0"><MeasurementOptions><X minCount="0" maxCount="1"/></MeasurementOptions></SurfaceHole>)";

std::string OptionsElement(const std::string& children, const std::string& attrs = "")
{
    return "<ToolOptions" + attrs + ">" + children + "</ToolOptions>";
}

class ToolOptions : public RoToolCollectionFixture
{
};
} // namespace

// Reads both options and checks the first one field by field. The order in the document is the
// order of the indices, so the area option is at 0 and the hole option at 1.
TEST_F(ToolOptions, StructuredFormReadsEveryRecord)
{
    ASSERT_EQ(ReadTools("", OptionsElement(areaOption + holeOption)), kOK);
    ASSERT_EQ(ViZovar_ToolOptionCount(tools), 2u);
    EXPECT_FALSE(Collection()->isToolOptionsLegacy);

    RoToolOption area = ViZovar_ToolOptionAt(tools, 0);
    EXPECT_STREQ(RoToolOption_Name(area), "ProfileArea");
    EXPECT_FALSE(RoToolOption_IsCustom(area));
    ASSERT_EQ(RoToolOption_MeasurementOptionCount(area), 2u);
    // A measurement option has no display name, so its name is the element's own name.
    EXPECT_STREQ(RoToolOption_MeasurementOptionAt(area, 1)->name, "CentroidX");
    EXPECT_EQ(RoToolOption_MeasurementOptionAt(area, 1)->maxCount, 2u);

    ASSERT_EQ(RoToolOption_FeatureOptionCount(area), 1u);
    const RoFeatureOption* feature = RoToolOption_FeatureOptionAt(area, 0);
    // Name and type come from different places here: the name is the displayName attribute,
    // "Center", and the type is the element name, "CenterPoint".
    EXPECT_STREQ(feature->name, "Center");
    EXPECT_STREQ(feature->type, "CenterPoint");
    EXPECT_EQ(feature->dataType, RO_FEATURE_DATA_POINT);

    // A data type outside the valid set is stored as "none"; a generic (negative) one is kept.
    ASSERT_EQ(RoToolOption_ToolDataOutputOptionCount(area), 2u);
    EXPECT_EQ(RoToolOption_ToolDataOutputOptionAt(area, 0)->dataType, RO_DATA_TYPE_NONE);
    EXPECT_EQ(RoToolOption_ToolDataOutputOptionAt(area, 1)->dataType, -5);
    EXPECT_STREQ(RoToolOption_ToolDataOutputOptionAt(area, 1)->type, "Gen");

    // Index 2 is one past the last of the two options. The accessor must return null and also
    // report one failed check, which is taken from the recorder here.
    EXPECT_EQ(RoToolOption_MeasurementOptionAt(area, 2), nullptr);
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);
}

// Four reads in a row on the same collection, each compared with what the earlier ones left.
// Comparing the handles, not the names, is what shows whether an option object was kept.
TEST_F(ToolOptions, OptionsMatchByPositionAndName)
{
    ASSERT_EQ(ReadTools("", OptionsElement(areaOption + holeOption)), kOK);
    std::vector<RoToolOption> first = Options();

    // Same names, other measurement options: the options are kept and not read again.
    std::string changed = areaOption;
    // 9 is the length of "CentroidX", so only that name is replaced and the rest of the option
    // stays as it was.
    changed.replace(changed.find("CentroidX"), 9, "CentroidZ");
    ASSERT_EQ(ReadTools("", OptionsElement(changed + holeOption)), kOK);
    EXPECT_EQ(Options(), first);
    EXPECT_STREQ(RoToolOption_MeasurementOptionAt(first[0], 1)->name, "CentroidX");

    // Now neither position has the name it had before, so both options are read anew. The two
    // measurements of the area option at position 1 show that it was read in full and not just
    // named.
    ASSERT_EQ(ReadTools("", OptionsElement(holeOption + areaOption)), kOK);
    std::vector<RoToolOption> swapped = Options();
    ASSERT_EQ(swapped.size(), 2u);
    EXPECT_STREQ(RoToolOption_Name(swapped[0]), "SurfaceHole");
    EXPECT_STREQ(RoToolOption_Name(swapped[1]), "ProfileArea");
    EXPECT_EQ(RoToolOption_MeasurementOptionCount(swapped[1]), 2u);

    // An element without children is still a list of options, an empty one, and so removes those
    // of the previous read.
    ASSERT_EQ(ReadTools("", OptionsElement("")), kOK);
    EXPECT_TRUE(Options().empty());
}

// With both forms present the attribute decides. The area child has measurement, feature and
// output records, so the zero counts below show that it was not read at all.
TEST_F(ToolOptions, LegacyFormWinsOverChildren)
{
    ASSERT_EQ(ReadTools("", OptionsElement(areaOption, " options=\"ProfileArea,Script\"")), kOK);
    EXPECT_TRUE(Collection()->isToolOptionsLegacy);
    std::vector<RoToolOption> options = Options();
    ASSERT_EQ(options.size(), 2u);
    EXPECT_STREQ(RoToolOption_Name(options[0]), "ProfileArea");
    EXPECT_STREQ(RoToolOption_Name(options[1]), "Script");
    for (RoToolOption option : options)
    {
        EXPECT_FALSE(RoToolOption_IsCustom(option));
        EXPECT_EQ(RoToolOption_MeasurementOptionCount(option), 0u);
        EXPECT_EQ(RoToolOption_FeatureOptionCount(option), 0u);
        EXPECT_EQ(RoToolOption_ToolDataOutputOptionCount(option), 0u);
    }
    // The structured form read next keeps the option of the same name at the same place.
    ASSERT_EQ(ReadTools("", OptionsElement(areaOption)), kOK);
    // The kept option is the one made from the legacy name, by the rule that a matching name at
    // the same position is not read again. "Script" has no counterpart at position 1 and goes
    // away.
    EXPECT_EQ(Options(), std::vector<RoToolOption>{options[0]});
    EXPECT_FALSE(Collection()->isToolOptionsLegacy);
}

TEST_F(ToolOptions, BadOptionsFailTheRead)
{
    // One required attribute is missing in each of the first four cases: isCustom, a measurement's
    // maxCount, a feature's dataType and an output's displayName. The last two give a name of 64
    // characters, too long in the structured as well as in the legacy form.
    const struct
    {
        std::string options;
        kStatus status;
    } cases[] = {
        {OptionsElement("<ProfileArea/>"), kERROR_NOT_FOUND},
        {OptionsElement("<ProfileArea isCustom=\"0\"><MeasurementOptions><Area minCount=\"1\"/></MeasurementOptions></ProfileArea>"),
         kERROR_NOT_FOUND},
        {OptionsElement("<ProfileArea isCustom=\"0\"><FeatureOptions><P displayName=\"d\" minCount=\"0\" maxCount=\"1\"/>"
                 "</FeatureOptions></ProfileArea>"),
         kERROR_NOT_FOUND},
        {OptionsElement("<ProfileArea isCustom=\"0\"><ToolDataOutputOptions><O dataType=\"2\" minCount=\"0\" maxCount=\"1\"/>"
                 "</ToolDataOutputOptions></ProfileArea>"),
         kERROR_NOT_FOUND},
        {OptionsElement("<" + std::string(64, 'N') + " isCustom=\"1\"/>"), kERROR_INCOMPLETE},
        {OptionsElement("", " options=\"" + std::string(64, 'N') + "\""), kERROR_INCOMPLETE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.options);
        // The document does hold a ProfileArea tool, so an empty tool list means that the read
        // stopped at the options.
        EXPECT_EQ(ReadTools(Tool("ProfileArea"), c.options), c.status);
        // The tools are not read when their options fail.
        EXPECT_TRUE(Tools().empty());
    }
}

// Looks options up by class instead of by name. Only "ProfileArea" and the custom option are
// offered, so both surface classes must come out as not listed.
TEST_F(ToolOptions, ToolClassesInTheOptions)
{
    ASSERT_EQ(ReadTools("", OptionsElement(areaOption + "<Custom isCustom=\"1\"/>")), kOK);
    EXPECT_TRUE(ViZovar_IsToolInOptionsList(tools, xxRoProfileArea_type));
    EXPECT_TRUE(ViZovar_IsToolInOptionsList(tools, xxRoExtTool_type));
    EXPECT_FALSE(ViZovar_IsToolInOptionsList(tools, xxRoSurfaceHole_type));
    EXPECT_FALSE(ViZovar_IsToolInOptionsList(tools, xxRoSurfaceRivet_type));

    const RoMeasurementOption* area =
        ViZovar_FindMeasurementOption(tools, xxRoProfileArea_type, xxRoProfileAreaCentroidX_type);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->maxCount, 2u);
    // Null has two causes in these two lines: the area option has no CentroidZ measurement, and
    // the rivet has no option in which a measurement could be looked up.
    EXPECT_EQ(ViZovar_FindMeasurementOption(tools, xxRoProfileArea_type, xxRoProfileAreaCentroidZ_type), nullptr);
    EXPECT_EQ(ViZovar_FindMeasurementOption(tools, xxRoSurfaceRivet_type, xxRoProfileAreaArea_type), nullptr);
    // The class matches the option by its type, "CenterPoint"; what comes back carries the display
    // name "Center".
    const RoFeatureOption* feature =
        ViZovar_FindFeatureOption(tools, xxRoProfileArea_type, xxRoProfileAreaCenterPoint_type);
    ASSERT_NE(feature, nullptr);
    EXPECT_STREQ(feature->name, "Center");
}

// Goes through the refusals first and the success last: no options, options of another tool only,
// a running sensor, and then a ready one. The refused calls must send no command, which the count
// of one at the end also confirms for the running state.
TEST_F(ToolOptions, AddMeasurementByNameNeedsTheToolsOption)
{
    const std::string areaTool = Tool("ProfileArea", "id=\"4\"", "", "Area:0");
    // Fetches the tool at every call instead of keeping the handle, so that it works on the tool
    // of the latest read.
    auto addMeasurement = [this](RoMeasurement* added) {
        RoTool tool = ViZovar_ToolAt(tools, 0);
        return ViZovar_AddMeasurementByName(tools, tool, "CentroidX", "Centroid", added);
    };

    ASSERT_EQ(ReadTools(areaTool, "<ToolOptions/>"), kOK);
    EXPECT_EQ(addMeasurement(kNULL), kERROR_PARAMETER);
    ASSERT_EQ(ReadTools(areaTool, OptionsElement(holeOption)), kOK);
    EXPECT_EQ(addMeasurement(kNULL), kERROR_PARAMETER);
    EXPECT_TRUE(sensor->AddCommands().empty());

    ASSERT_EQ(ReadTools(areaTool, OptionsElement(holeOption + areaOption)), kOK);
    // The option is there by now, so the state is the only thing left that can refuse the add.
    sensor->SetState(RO_STATE_RUNNING);
    EXPECT_EQ(addMeasurement(kNULL), kERROR_STATE);
    sensor->SetState(RO_STATE_READY);
    // Plays the sensor's side of the command: it puts the new measurement after the Area element
    // of its own configuration. Without this edit the sensor's document would have no CentroidX
    // for the returned handle to stand for.
    sensor->onAddCommand = [&](const RoFakeSensor::AddCommand& command, RoConfigSimulator& config) {
        config.Load(RoConfigTest::Edited(config.Text(), "</Area>",
                                         "</Area>" + RoToolCollectionTest::Measurement(command.type, "-1", command.name)));
    };
    RoMeasurement added = kNULL;
    ASSERT_EQ(addMeasurement(&added), kOK);
    ASSERT_EQ(sensor->AddCommands().size(), 1u);
    // The command names the tool by its id, 4, and not by its position in the list, which is 0.
    EXPECT_EQ(sensor->AddCommands()[0].index, 4u);
    EXPECT_EQ(sensor->AddCommands()[0].type, "CentroidX");
    EXPECT_TRUE(kObject_Is(added, xxRoProfileAreaCentroidX_type));
    EXPECT_STREQ(RoMeasurement_Name(added), "Centroid");
}

// Offers the same "Kit" option once as custom and once as built-in. The tool's element is named
// "Custom" and its type is "Kit", so the option has to be found by the type, and only the custom
// one counts.
TEST_F(ToolOptions, ExtensibleToolsOptionIsTheCustomOneOfItsType)
{
    const std::string kitTool = KitTool("Custom", "type=\"Kit\" id=\"2\"");
    for (const char* isCustom : {"1", "0"})
    {
        SCOPED_TRACE(isCustom);
        const std::string option = std::string("<Kit isCustom=\"") + isCustom +
                                   "\"><MeasurementOptions><Value minCount=\"0\" maxCount=\"1\"/></MeasurementOptions></Kit>";
        // An option of the same name at the same place is never read again: start from none.
        ASSERT_EQ(ReadTools(kitTool), kOK);
        ASSERT_EQ(ReadTools(kitTool, OptionsElement(option)), kOK);
        RoTool tool = ViZovar_ToolAt(tools, 0);
        const kStatus expected = (strcmp(isCustom, "1") == 0) ? kOK : kERROR_PARAMETER;
        EXPECT_EQ(ViZovar_AddMeasurementByName(tools, tool, "Value", "v", kNULL), expected);
    }
    // Only the pass with isCustom 1 reached the sensor; the refused one sent nothing.
    EXPECT_EQ(sensor->AddCommands().size(), 1u);
}

// "Tools" without "ToolOptions" is not read: a write after a change elsewhere gives the sensor back its own
// tools.
TEST_F(ToolOptions, UnreadToolsAreNotWritten)
{
    // "Foo" stands beside a known tool, so the check covers a tool element of either kind.
    const std::string sensorTools = Tool("ProfileArea", "id=\"1\"") + Tool("Foo");
    ASSERT_EQ(ReadTools(sensorTools, ""), kOK);
    EXPECT_TRUE(Tools().empty());
    // This change has nothing to do with the tools, but it gives the sync below something to
    // write.
    ASSERT_EQ(RoTestElement_SetCount(element, 6), kOK);
    ASSERT_EQ(RoSensor_SyncConfig(Sensor()), kOK);
    EXPECT_EQ(ChildNames(Stored().xml, Stored().Item("Tools")), (std::vector<std::string>{"ProfileArea", "Foo"}));
    EXPECT_EQ(Stored().Attr("Tools/ProfileArea", "id"), "1");
}
