// The kit's objects as tools use them: descriptions, configurations, the output index rule, frame
// input and output, graphics, and the tool base class.
#include <TbxKit/Kit.h>

#include <cstring>

#include <BasisTest/kTestAlloc.h>
#include <RoTest/CheckRecorder.h>

#include <gtest/gtest.h>

using namespace TbxKit;

namespace
{
// Tool classes of this test: one that counts its class-level configuration calls, one whose VInit
// skips the base initialisation, one whose VInit fails after it.
struct CountingToolClass
{
    // The base comes first, so a pointer to the whole object is also a valid pointer to its tool
    // part, and the base methods can work on it unchanged.
    TbxToolClass base;
    k32s own;
};

// Null until RegisterTestTools runs: xkAssembly_AddClass gets the address of each variable and
// fills it in. Code that reads them has to run after SetUp has built the assembly.
kType xxCountingTool_type = kNULL;
kType xxNoBaseInitTool_type = kNULL;
kType xxFailingInitTool_type = kNULL;

// What one class-level callback saw: how often it ran and the arguments of its latest call. The
// handles are compared by address and hold no reference.
struct ClassCall
{
    int count = 0;
    TbxSensorInfo sensor = kNULL;
    TbxToolCfg config = kNULL;
};
// Kept at file level because the class-level callbacks get an environment and a configuration but
// no tool object to store anything in. The values outlive a test, so a test that counts must reset
// them first.
ClassCall newConfigCalls;
ClassCall updateCalls;

// Takes the sensor from the environment, which lets a test see which sensor the caller put there.
kStatus CountingVNewToolConfig(const TbxToolEnv* env, TbxToolCfg config)
{
    newConfigCalls = {newConfigCalls.count + 1, TbxToolEnv_SensorInfo(env), config};
    return kOK;
}

kStatus CountingVUpdateConfig(const TbxToolEnv* env, TbxToolCfg config)
{
    updateCalls = {updateCalls.count + 1, TbxToolEnv_SensorInfo(env), config};
    // Fails on purpose: the status has to come back unchanged through the instanced operation, and
    // a plain kOK could not show that.
    return kERROR_ABORT;
}

// Reports success without calling TbxTool_VInit. ConstructTool is expected to notice the missing
// base initialisation and answer kERROR_STATE.
kStatus NoBaseInitVInit(TbxTool, kType, kAlloc)
{
    return kOK;
}

// Fails only once the base initialisation has succeeded, so construction has a half-built tool to
// undo, including the reference it took on the configuration.
kStatus FailingInitVInit(TbxTool tool, kType type, kAlloc alloc)
{
    kCheck(TbxTool_VInit(tool, type, alloc));
    return kERROR_ABORT;
}

// For each class the order matters: AddClass sets the type variable that the AddVMethod calls
// after it use. Slots that are not filled here keep the behaviour inherited from TbxTool.
kStatus RegisterTestTools(kAssembly assembly, const kChar*)
{
    // The registered size is that of the whole derived struct. With the base size, the own field
    // would lie outside the memory allocated for an object.
    kCheck(xkAssembly_AddClass(assembly, &xxCountingTool_type, "CountingTool", xxTbxTool_type, "TbxTool",
                               sizeof(CountingToolClass)));
    kCheck(xkType_AddVMethod(xxCountingTool_type, TBX_TOOL_SLOT_VNewToolConfig, (kFunction)CountingVNewToolConfig,
                             "VNewToolConfig"));
    kCheck(xkType_AddVMethod(xxCountingTool_type, TBX_TOOL_SLOT_VUpdateConfig, (kFunction)CountingVUpdateConfig,
                             "VUpdateConfig"));
    kCheck(xkAssembly_AddClass(assembly, &xxNoBaseInitTool_type, "NoBaseInitTool", xxTbxTool_type, "TbxTool",
                               sizeof(TbxToolClass)));
    kCheck(xkType_AddVMethod(xxNoBaseInitTool_type, TBX_TOOL_SLOT_VInit, (kFunction)NoBaseInitVInit, "VInit"));
    kCheck(xkAssembly_AddClass(assembly, &xxFailingInitTool_type, "FailingInitTool", xxTbxTool_type, "TbxTool",
                               sizeof(TbxToolClass)));
    kCheck(xkType_AddVMethod(xxFailingInitTool_type, TBX_TOOL_SLOT_VInit, (kFunction)FailingInitVInit, "VInit"));
    return kOK;
}

// Reads the count straight from the object header, so that tests can compare it before and after
// an operation without changing it.
k32s References(kObject object)
{
    return xkObject_CastRaw(object)->refCount;
}

// The cast is unchecked: the type must derive from TbxTool, or the slots read through the result
// would belong to another table.
TbxToolVTable* VTableOf(kType type)
{
    return (TbxToolVTable*)kType_VTable(type);
}

// A description with outputs of every kind added out of kind order:
// measurements A, B; features P (point), Plane; data outputs Surface, Profile, Result.
class TbxKitFixture : public testing::Test
{
protected:
    // Builds in order of dependence: the assembly with its types, then the description, then the
    // configuration made from it. Anything added to the description after NewToolCfg would not be
    // part of the starting configuration that the tests count on.
    void SetUp() override
    {
        kVersion version = kVersion_Create(1, 0, 0, 0);
        TbxFeatureInfo feature = kNULL;

        ASSERT_EQ(xkAssembly_ConstructInternal(&assembly, &assemblyHolder, "KitTestTools", version, version), kOK);
        // Has to precede the test classes, since RegisterTestTools names xxTbxTool_type as their
        // base and that type comes from the kit's library.
        ASSERT_EQ(xkAssembly_AddDependency(assembly, TbxLib_Construct), kOK);
        ASSERT_EQ(xkAssembly_AddType(assembly, RegisterTestTools, "CountingTool"), kOK);
        ASSERT_EQ(xkAssembly_Finalize(assembly), kOK);

        ASSERT_EQ(NewToolInfo(&info), kOK);
        ASSERT_EQ(TbxToolInfo_AddSourceOption(info, 2), kOK);
        // The outputs are mixed on purpose. Sorted by kind, and by order of adding within a kind,
        // their indices are A 0, B 1, P 2, Plane 3, Surface 4, Profile 5, Result 6. The tests use
        // these numbers directly, so a new output here shifts them.
        ASSERT_EQ(TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_MEASUREMENT, "A", "A Label", kNULL), kOK);
        ASSERT_EQ(TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_SURFACE, "Surface", "Surface Label", kNULL), kOK);
        ASSERT_EQ(TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_POINT_FEATURE, "P", "P Label", kNULL), kOK);
        ASSERT_EQ(TbxToolInfo_AddMeasurement(info, "B", &measurement), kOK);
        ASSERT_EQ(TbxMeasurementInfo_SetValueType(measurement, TBX_VALUE_TYPE_ANGLE), kOK);
        ASSERT_EQ(TbxToolInfo_AddFeature(info, "Plane", TBX_FEATURE_TYPE_PLANE, &feature), kOK);
        ASSERT_EQ(TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_UNIFORM_PROFILE, "Profile", "Profile Label", kNULL), kOK);
        // A type code given as a plain number. The configuration has to hand it back unchanged,
        // and the output takes a generic message.
        ASSERT_EQ(TbxToolInfo_AddOutput(info, 0x80009002u, "Result", "Result Label", kNULL), kOK);
        ASSERT_EQ(TbxToolInfo_AddDiagnostic(info, "Plot", 0, 0), kOK);

        k32s mode = 2;
        k64f ratio = 3.75;
        TbxProfileRegion64f region = {1, 2, 3, 4};
        TbxParamInfo param = kNULL;
        ASSERT_EQ(TbxToolInfo_AddParam(info, TBX_PARAM_KIND_INT, "Mode", "Mode", &mode, &param), kOK);
        ASSERT_EQ(TbxParamInfo_AddOptionInt(param, 2, "Two"), kOK);
        ASSERT_EQ(TbxToolInfo_AddParam(info, TBX_PARAM_KIND_FLOAT, "Ratio", "Ratio", &ratio, kNULL), kOK);
        ASSERT_EQ(TbxToolInfo_AddParam(info, TBX_PARAM_KIND_STRING, "Folder", "Folder", "C:/ViZovar", kNULL), kOK);
        ASSERT_EQ(TbxToolInfo_AddParam(info, TBX_PARAM_KIND_PROFILE_REGION, "Region", "Region", &region, kNULL), kOK);
        // A feature input shows up in the configuration as one more parameter, found by the name
        // Reference.
        ASSERT_EQ(TbxToolInfo_AddInput(info, TBX_DATA_TYPE_PLANE_FEATURE, "Reference", "Reference", kNULL), kOK);

        ASSERT_EQ(NewToolCfg(info, &config), kOK);
        ASSERT_EQ(NewSensorInfo(&sensor), kOK);
        ASSERT_EQ(AddDataSource(sensor, DataInfoModel{}), kOK);
        // Taken last, so the baseline includes the fixture's own objects. A test that cleans up
        // after itself returns to exactly this number.
        liveAtStart = BasisTest_LiveAllocations(kAlloc_App());
    }

    void TearDown() override
    {
        // The objects go before the assembly, because their types, and with them the code that
        // releases them, are registered in it.
        kObject_Destroy(sensor);
        kObject_Destroy(config);
        kObject_Destroy(info);
        xkAssembly_VRelease(assembly);
    }

    // Looks the parameter up afresh on each call and gives kNULL for an unknown name, which some
    // tests use deliberately.
    TbxParam Param(const char* name) { return TbxParams_Find(TbxToolCfg_Parameters(config), name); }

    kAssembly assembly = kNULL;
    kAssembly assemblyHolder = kNULL;
    TbxToolInfo info = kNULL;
    // Part of the description, which owns it, so TearDown does not destroy it separately.
    TbxMeasurementInfo measurement = kNULL;
    TbxToolCfg config = kNULL;
    TbxSensorInfo sensor = kNULL;
    k64s liveAtStart = 0;
};
} // namespace

TEST_F(TbxKitFixture, OutputIndicesRunOverMeasurementsThenFeaturesThenDataOutputs)
{
    TbxTool tool = kNULL;
    TbxToolOutput output = kNULL;

    ASSERT_EQ(ConstructTool(&tool, xxCountingTool_type, config, sensor, kNULL), kOK);
    ASSERT_EQ(NewToolOutput(config, &output), kOK);

    // Indices 0 and 1 are measurements, 2 and 3 features, and 7 is one past the end (2 + 2 + 3
    // outputs). OutputAt serves data outputs, so all of these give null, as does a negative index.
    for (k64s index : {-1, 0, 1, 2, 3, 7})
        EXPECT_EQ(TbxToolCfg_OutputAt(config, index), kNULL) << index;
    EXPECT_STREQ(TbxToolDataOutputCfg_Type(TbxToolCfg_OutputAt(config, 4)), "Surface");
    EXPECT_STREQ(TbxToolDataOutputCfg_Type(TbxToolCfg_OutputAt(config, 5)), "Profile");
    EXPECT_EQ(TbxToolDataOutputCfg_DataType(TbxToolCfg_OutputAt(config, 6)), 0x80009002u);

    // The lookups count differently. A data output gets its index over all outputs, so Profile is
    // 5 and not 1, while a feature gets its position among the features, so Plane is 1 and not 3.
    EXPECT_EQ(TbxTool_DataOutputIndexByType(tool, "Profile"), 5);
    EXPECT_EQ(TbxTool_DataOutputIndexByType(tool, "P"), -1);
    EXPECT_EQ(TbxTool_MeasurementIndexByType(tool, "B"), 1);
    EXPECT_EQ(TbxTool_FeatureIndexByType(tool, "Plane"), 1);

    // Output index 3 less the two measurements is feature 1, so both calls must return the same
    // object. Output index 1 is still a measurement and has no feature.
    EXPECT_EQ(TbxToolOutput_FeatureAtOutput(output, 3), TbxToolOutput_FeatureAt(output, 1));
    EXPECT_EQ(TbxFeature_Type(TbxToolOutput_FeatureAt(output, 1)), TBX_FEATURE_TYPE_PLANE);
    EXPECT_EQ(TbxToolOutput_FeatureAtOutput(output, 1), kNULL);
    EXPECT_EQ(TbxToolOutput_FeatureAt(output, 2), kNULL);
    // Index 1 is measurement B and takes a result; index 2 is already feature P and is refused.
    EXPECT_EQ(TbxToolOutput_SetResult(output, 1, 5.0, 0), kOK);
    EXPECT_EQ(TbxToolOutput_SetResult(output, 2, 5.0, 0), kERROR_PARAMETER);

    // Removing a measurement moves the data outputs down by one.
    ASSERT_EQ(TbxToolCfg_RemoveMeasurement(config, 0), kOK);
    // Now 1 measurement + 2 features + position 1 among the data outputs = 4. The tool needs no
    // update, since it looks at the configuration it shares with the test.
    EXPECT_EQ(TbxTool_DataOutputIndexByType(tool, "Profile"), 4);

    kObject_Destroy(output);
    kObject_Destroy(tool);
}

TEST_F(TbxKitFixture, NewConfigurationFollowsTheDescription)
{
    // The source option added to the description, 2, becomes the selected source.
    EXPECT_EQ(TbxToolCfg_Source(config), 2);
    ASSERT_EQ(TbxToolCfg_MeasurementCount(config), 2u);
    // The description's label becomes the name of the configured item, and the description's name
    // becomes its type. Lookups by type therefore keep working whatever the item is called.
    EXPECT_STREQ(TbxMeasurementCfg_Name(TbxToolCfg_MeasurementAt(config, 0)), "A Label");
    EXPECT_STREQ(TbxMeasurementCfg_Type(TbxToolCfg_MeasurementAt(config, 0)), "A");
    EXPECT_EQ(TbxToolCfg_FeatureCount(config), 2u);
    EXPECT_EQ(TbxToolCfg_ToolDataOutputCount(config), 3u);
    EXPECT_TRUE(TbxToolDataOutputCfg_Enabled(TbxToolCfg_ToolDataOutputAt(config, 0)));

    EXPECT_EQ(TbxParam_AsInt(Param("Mode")), 2);
    EXPECT_STREQ(TbxParam_AsString(Param("Folder")), "C:/ViZovar");
    EXPECT_EQ(TbxParam_AsProfileRegion(Param("Region")).height, 4.0);
    EXPECT_EQ(TbxParam_Kind(Param("Reference")), TBX_PARAM_KIND_GEOMETRIC_FEATURE);
    // An input to which no feature is assigned reads as -1, because 0 would already be a valid
    // index.
    EXPECT_EQ(TbxParam_AsInt(Param("Reference")), -1);
    EXPECT_TRUE(TbxParam_Used(Param("Ratio")));
}

TEST_F(TbxKitFixture, ConfigurationAddsAndRemovesItems)
{
    TbxMeasurementCfg added = kNULL;
    // A marker that is never dereferenced. It shows below that a refused call leaves the caller's
    // handle alone.
    TbxToolDataOutputCfg output = (TbxToolDataOutputCfg)0x1;

    // A measurement type the description does not know is accepted as a plain value.
    ASSERT_EQ(TbxToolCfg_AddMeasurement(config, "AverageHeight", &added), kOK);
    EXPECT_STREQ(TbxMeasurementCfg_Name(added), "AverageHeight");
    EXPECT_EQ(ModelOf<MeasurementCfgModel>(added).valueType, TBX_VALUE_TYPE_PLAIN);
    // B is already configured, yet a second one is accepted: names are unique in the description,
    // but a configuration may hold several items of one type. The count is then 2 + 2 = 4.
    ASSERT_EQ(TbxToolCfg_AddMeasurement(config, "B", &added), kOK);
    EXPECT_EQ(ModelOf<MeasurementCfgModel>(added).valueType, TBX_VALUE_TYPE_ANGLE);
    EXPECT_EQ(TbxToolCfg_MeasurementCount(config), 4u);

    // A data output must be of a described type.
    EXPECT_EQ(TbxToolCfg_AddToolDataOutput(config, "Nothing", &output), kERROR_NOT_FOUND);
    EXPECT_EQ(output, (TbxToolDataOutputCfg)0x1);
    ASSERT_EQ(TbxToolCfg_AddToolDataOutput(config, "Profile", &output), kOK);
    EXPECT_EQ(TbxToolDataOutputCfg_DataType(output), TBX_DATA_TYPE_UNIFORM_PROFILE);
    // New outputs go to the end: three were there, so this one is at position 3.
    EXPECT_EQ(TbxToolCfg_ToolDataOutputAt(config, 3), output);

    // Four data outputs exist, so position 4 is one past the last and nothing is removed.
    EXPECT_EQ(TbxToolCfg_RemoveToolDataOutput(config, 4), kERROR_PARAMETER);
    ASSERT_EQ(TbxToolCfg_RemoveToolDataOutput(config, 0), kOK);
    // With Surface gone from position 0, the later outputs move up. Positions and handles found
    // before a removal have to be looked up again.
    EXPECT_STREQ(TbxToolDataOutputCfg_Type(TbxToolCfg_ToolDataOutputAt(config, 0)), "Profile");
    ASSERT_EQ(TbxToolCfg_RemoveFeature(config, 1), kOK);
    EXPECT_EQ(TbxToolCfg_FeatureCount(config), 1u);
}

TEST_F(TbxKitFixture, ParametersReadAcrossKindsAndRefuseSettingAnotherKind)
{
    // Reading converts between number kinds: 3.75 is cut to 3, not rounded to 4, and a mode of 2
    // reads as true.
    EXPECT_EQ(TbxParam_AsInt(Param("Ratio")), 3);
    EXPECT_EQ(TbxParam_AsFloat(Param("Mode")), 2.0);
    EXPECT_EQ(TbxParam_AsBool(Param("Mode")), kTRUE);

    // Setting is stricter than reading. An integer goes into an integer parameter or a feature
    // reference, but not into a float, although an integer would fit there without loss.
    const std::pair<const char*, kStatus> setInt[] = {
        {"Mode", kOK}, {"Reference", kOK}, {"Ratio", kERROR_PARAMETER}, {"Folder", kERROR_PARAMETER}};
    for (const auto& [name, expected] : setInt)
        EXPECT_EQ(TbxParam_SetInt(Param(name), 1), expected) << name;
    EXPECT_EQ(TbxParam_SetFloat(Param("Mode"), 1.5), kERROR_PARAMETER);
    EXPECT_EQ(TbxParam_SetString(Param("Folder"), "D:/Other"), kOK);
    EXPECT_STREQ(TbxParam_AsString(Param("Folder")), "D:/Other");
    TbxRegion3d64f region = {};
    // The two region kinds are not interchangeable, and a null region is refused rather than taken
    // as a request to clear the value.
    EXPECT_EQ(TbxParam_SetSurfaceRegion(Param("Region"), &region), kERROR_PARAMETER);
    EXPECT_EQ(TbxParam_SetProfileRegion(Param("Region"), kNULL), kERROR_PARAMETER);

    // A parameter the configuration lacks reads as zero and cannot be set, without a report.
    TbxParam missing = Param("Missing");
    EXPECT_EQ(missing, kNULL);
    EXPECT_EQ(TbxParam_AsInt(missing), 0);
    EXPECT_STREQ(TbxParam_AsString(missing), "");
    EXPECT_EQ(TbxParam_AsSurfaceRegion(missing).width, 0.0);
    EXPECT_EQ(TbxParam_SetUsed(missing, kFALSE), kERROR_PARAMETER);
    // Taking the failures also empties the recorder. None may have been recorded by the null
    // handles above.
    EXPECT_TRUE(RoTest::TakeCheckFailures().empty());
}

TEST_F(TbxKitFixture, EditableInfoIsTheConfigurationsOwnCopy)
{
    TbxParamInfo editable = TbxParam_EditableInfo(Param("Mode"));

    // The copy starts with the described option Two. Without clearing, the new option would come
    // second and index 0 would still give 2.
    ASSERT_EQ(TbxParamInfo_ClearOptions(editable), kOK);
    ASSERT_EQ(TbxParamInfo_AddOptionInt(editable, 5, "Five"), kOK);
    // Set through the parameter but read back through the info handle obtained earlier: both reach
    // the same copy, and the handle stays valid across the change.
    ASSERT_EQ(TbxParam_SetLabel(Param("Mode"), "Mode Now"), kOK);
    EXPECT_EQ(TbxParamInfo_OptionValueAt(editable, 0), 5);
    EXPECT_STREQ(TbxParamInfo_Label(editable), "Mode Now");

    // Mode was the first parameter added, hence index 0. The description still has its single
    // option and its old label, so other configurations made from it are unaffected.
    TbxParamInfo described = TbxParamsInfo_At(TbxToolInfo_Params(info), 0);
    EXPECT_EQ(TbxParamInfo_OptionCount(described), 1u);
    EXPECT_STREQ(TbxParamInfo_OptionLabelAt(described, 0), "Two");
    EXPECT_STREQ(TbxParamInfo_Label(described), "Mode");
}

TEST_F(TbxKitFixture, DescriptionRefusesDuplicatesAndUnknownCodes)
{
    // The calls run while the array is being filled, from top to bottom, all on one description.
    // Since each is refused and adds nothing, the name Q can be used more than once.
    const std::pair<const char*, kStatus> cases[] = {
        {"parameter of an existing name", TbxToolInfo_AddParam(info, TBX_PARAM_KIND_INT, "Mode", "x", kNULL, kNULL)},
        {"unknown parameter kind", TbxToolInfo_AddParam(info, 8, "Other", "x", kNULL, kNULL)},
        {"measurement of an existing name", TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_MEASUREMENT, "B", "x", kNULL)},
        {"output without a type", TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_NONE, "Q", "x", kNULL)},
        {"unknown feature type", TbxToolInfo_AddFeature(info, "Q", 4, kNULL)},
        {"input of no feature type", TbxToolInfo_AddInput(info, TBX_DATA_TYPE_SURFACE, "In", "In", kNULL)},
        {"anchor component 4", TbxToolInfo_EnableAnchoring(info, 4, kTRUE)},
        {"source option 6", TbxToolInfo_AddSourceOption(info, 6)},
        {"output without a name", TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_SURFACE, kNULL, "x", kNULL)},
    };
    // Matched to the cases by position: a case added or moved above needs the same change here.
    const kStatus expected[] = {kERROR_ALREADY_EXISTS, kERROR_PARAMETER, kERROR_ALREADY_EXISTS,
                                kERROR_PARAMETER,      kERROR_PARAMETER, kERROR_PARAMETER,
                                kERROR_PARAMETER,      kERROR_PARAMETER, kERROR_PARAMETER};
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].second, expected[i]) << cases[i].first;

    // A versioned description adds to the description itself.
    TbxToolVersionInfo version = TbxToolInfo_DefaultVersion(info);
    // The same handle, not an equal copy, so parameters added through either one appear in both.
    // Likewise Area joins A and B in the description, which makes three measurements.
    EXPECT_EQ(TbxToolVersionInfo_Params(version), TbxToolInfo_Params(info));
    ASSERT_EQ(TbxToolVersionInfo_AddMeasurement(version, "Area", kNULL), kOK);
    EXPECT_EQ(ModelOf<ToolInfoModel>(info).measurements.size(), 3u);
}

TEST_F(TbxKitFixture, AHandleOfAnotherClassIsReportedWhereItIsUsed)
{
    TbxGraphic graphic = kNULL;

    ASSERT_EQ(TbxGraphic_Construct(&graphic, kNULL), kOK);
    // The compiler accepts a graphic where a configuration is expected, so the class is checked at
    // run time. The call still returns a harmless zero and leaves one report; the setter below
    // leaves the second.
    EXPECT_EQ(TbxToolCfg_MeasurementCount(graphic), 0u);
    EXPECT_EQ(TbxParam_SetInt(graphic, 1), kERROR_PARAMETER);

    std::vector<RoTest::CheckFailure> failures = RoTest::TakeCheckFailures();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].kind, RoTest::CheckFailure::Cast);
    kObject_Destroy(graphic);
}

// One rule for every handle of the kit, the tool's own included: a null handle reads as zero or fails
// without a report (a parameter that is not there is a null handle); another class is reported.
TEST_F(TbxKitFixture, ANullToolReadsAsZeroWithoutAReportAnotherClassIsReported)
{
    TbxGraphic graphic = kNULL;
    TbxRegion3d64f region = {}, anchored = {};
    ASSERT_EQ(TbxGraphic_Construct(&graphic, kNULL), kOK);

    // Both handles go through the same expectations because the results are identical; only the
    // number of reports differs.
    for (TbxTool tool : {(TbxTool)kNULL, (TbxTool)graphic})
    {
        EXPECT_EQ(TbxTool_Config(tool), kNULL);
        EXPECT_EQ(TbxTool_SensorInfo(tool), kNULL);
        EXPECT_EQ(TbxTool_MessageAlloc(tool), kNULL);
        EXPECT_EQ(TbxTool_DiagnosticsRouted(tool), kFALSE);
        EXPECT_EQ(TbxTool_MeasurementIndexByType(tool, "A"), -1);
        EXPECT_EQ(TbxTool_FeatureIndexByType(tool, "P"), -1);
        EXPECT_EQ(TbxTool_DataOutputIndexByType(tool, "Profile"), -1);
        EXPECT_EQ(TbxTool_AnchorSurfaceRegion(tool, &region, &anchored), kERROR_PARAMETER);
        // Refused before anything is released, so the graphic is still whole and can be destroyed
        // normally after the loop.
        EXPECT_EQ(TbxTool_VRelease(tool), kERROR_PARAMETER);

        std::vector<RoTest::CheckFailure> failures = RoTest::TakeCheckFailures();
        // One report for each of the nine calls above. A call added to the loop body changes this
        // number.
        EXPECT_EQ(failures.size(), tool ? 9u : 0u) << (tool ? "another class" : "null");
    }
    kObject_Destroy(graphic);
}

TEST_F(TbxKitFixture, GraphicPartsCopyTheirPointsAndBelongToTheGraphic)
{
    // A separate allocator makes the final count cover just the objects of this test, so it can be
    // compared with 0 instead of a baseline.
    kAlloc alloc = kNULL;
    TbxGraphic graphic = kNULL;
    TbxGraphicLineSet lines = kNULL;
    TbxGraphicPointSet points = kNULL;
    kPoint3d32f corners[2] = {{1, 2, 3}, {4, 5, 6}};

    ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);
    ASSERT_EQ(TbxGraphic_Construct(&graphic, alloc), kOK);
    ASSERT_EQ(TbxGraphicLineSet_Construct(&lines, 2.0f, 0xFF00FF00, corners, 2, alloc), kOK);
    // Changes the caller's array after construction. The line set must still hold 1, which shows
    // that it does not point into that array.
    corners[0].x = 99;
    EXPECT_EQ(ModelOf<LineSetModel>(lines).points[0].x, 1.0f);

    // On success the graphic takes over the caller's reference, which is why lines is not
    // destroyed at the end of the test.
    ASSERT_EQ(TbxGraphic_AddLineSet(graphic, lines), kOK);
    EXPECT_EQ(TbxGraphic_AddLineSet(graphic, lines), kERROR_ALREADY_EXISTS);
    // Refused per graphic: a shared part goes on another graphic, each holding one reference.
    TbxGraphic other = kNULL;
    ASSERT_EQ(TbxGraphic_Construct(&other, alloc), kOK);
    // Adds the reference that the second graphic will take over. Without it both graphics would
    // release the same single reference, the second time on a part already gone.
    kObject_Share(lines);
    EXPECT_EQ(TbxGraphic_AddLineSet(other, lines), kOK);
    kObject_Destroy(other);
    ASSERT_EQ(TbxGraphicPointSet_Construct(&points, 3.0f, 1, 0xFFFFFFFF, corners, 2, alloc), kOK);
    EXPECT_EQ(TbxGraphic_AddPointSet(kNULL, points), kERROR_PARAMETER); // the caller keeps it
    // Refused for its class, so points still belongs to the test. The refusal also leaves a
    // report, which the next line takes out of the recorder.
    EXPECT_EQ(TbxGraphic_AddLineSet(graphic, points), kERROR_PARAMETER);
    RoTest::TakeCheckFailures();
    // Two points are announced but no array is given. The failed call must leave the handle as it
    // was, because the point set made earlier is destroyed through it below.
    EXPECT_EQ(TbxGraphicPointSet_Construct(&points, 3.0f, 1, 0, kNULL, 2, alloc), kERROR_PARAMETER);

    kObject_Destroy(points);
    kObject_Destroy(graphic);
    EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0);
    kObject_Destroy(alloc);
}

TEST_F(TbxKitFixture, OutputTakesRenderingsAndDataAndReleasesThemWithIt)
{
    kAlloc alloc = kNULL;
    TbxToolOutput output = kNULL;
    TbxGraphic first = kNULL, second = kNULL, kept = kNULL, data = kNULL, dropped = kNULL;

    ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);
    // Data output 1 is Profile, output index 5. It is switched off before NewToolOutput, so the
    // output is made from a configuration that already has it disabled.
    ASSERT_EQ(TbxToolDataOutputCfg_SetEnabled(TbxToolCfg_ToolDataOutputAt(config, 1), kFALSE), kOK);
    ASSERT_EQ(NewToolOutput(config, &output), kOK);
    for (TbxGraphic* graphic : {&first, &second, &kept, &data, &dropped})
        ASSERT_EQ(TbxGraphic_Construct(graphic, alloc), kOK);

    ASSERT_EQ(TbxToolOutput_SetRendering(output, 0, first), kOK);
    ASSERT_EQ(TbxToolOutput_SetRendering(output, 0, second), kOK); // drops the first
    // Five graphics were made and replacing the first freed it, which leaves four.
    EXPECT_EQ(BasisTest_LiveAllocations(alloc), 4);
    // Index 7 is past the last output. A refused graphic stays with the caller, so kept can be
    // tried again below and has to be destroyed by the test.
    EXPECT_EQ(TbxToolOutput_SetRendering(output, 7, kept), kERROR_PARAMETER);

    EXPECT_EQ(TbxToolOutput_IsEnabled(output, 5), kFALSE);
    EXPECT_EQ(TbxToolOutput_SetData(output, 5, dropped), kOK); // disabled: destroyed at once
    // Index 3 is a feature, which takes no data. The refusal leaves data alive, and the next line
    // hands the same object to Surface at index 4.
    EXPECT_EQ(TbxToolOutput_SetData(output, 3, data), kERROR_PARAMETER);
    ASSERT_EQ(TbxToolOutput_SetData(output, 4, data), kOK);
    // Left are second and data, now held by the output, and kept, still held by the test.
    EXPECT_EQ(BasisTest_LiveAllocations(alloc), 3);
    // The description has one diagnostic, at index 0, so index 1 does not exist.
    EXPECT_EQ(TbxToolOutput_SetDiagnostic(output, 1, kept), kERROR_PARAMETER);

    kObject_Destroy(output);
    // The output released the rendering and the data it had taken; the one left is kept.
    EXPECT_EQ(BasisTest_LiveAllocations(alloc), 1);
    kObject_Destroy(kept);
    kObject_Destroy(alloc);
}

TEST_F(TbxKitFixture, InstancedOperationsRunTheClassOperationsWithTheInstancesSensor)
{
    TbxTool tool = kNULL;
    // Noted before construction, because the tool adds a reference of its own and has to give it
    // back when destroyed.
    k32s configReferences = References(config);

    ASSERT_EQ(ConstructTool(&tool, xxCountingTool_type, config, sensor, kNULL), kOK);
    EXPECT_EQ(TbxTool_Config(tool), config);
    EXPECT_EQ(TbxTool_SensorInfo(tool), sensor);
    EXPECT_EQ(References(config), configReferences + 1);
    EXPECT_NE(TbxTool_MessageAlloc(tool), kNULL);

    TbxToolVTable* table = VTableOf(xxCountingTool_type);
    // Clears what earlier calls may have left, so that a count of 1 means exactly the call below.
    newConfigCalls = {};
    updateCalls = {};
    // The instanced slot is not overridden by the class. Its default builds an environment with
    // the tool's sensor and passes it to the class-level operation, whose status it returns.
    EXPECT_EQ(table->VNewToolConfigInstanced(tool, config), kOK);
    EXPECT_EQ(table->VUpdateConfigInstanced(tool, config), kERROR_ABORT);
    EXPECT_EQ(newConfigCalls.count, 1);
    EXPECT_EQ(newConfigCalls.sensor, sensor);
    EXPECT_EQ(updateCalls.config, config);

    // The defaults of the slots the class leaves.
    EXPECT_STREQ(table->VName(), "TbxTool");
    EXPECT_EQ(table->VIsVisible(kNULL), kTRUE);
    EXPECT_EQ(table->VProcess(tool, kNULL, kNULL), kOK);
    // The table must have room for every slot of the kit; a shorter one would be read past its end
    // by calls through the higher slots.
    EXPECT_GE(xkType_CastMin(xxTbxTool_type)->vMethodCount, (kSize)TBX_TOOL_SLOT_COUNT);

    EXPECT_EQ(kObject_Destroy(tool), kOK);
    EXPECT_EQ(References(config), configReferences);
    EXPECT_EQ(BasisTest_LiveAllocations(kAlloc_App()), liveAtStart);
}

TEST_F(TbxKitFixture, ConstructionFailsCleanly)
{
    // Three different stages of failure: initialisation that succeeds without its base,
    // initialisation that fails after its base, and a type that is not a tool at all.
    const std::pair<kType, kStatus> cases[] = {
        {xxNoBaseInitTool_type, kERROR_STATE},
        {xxFailingInitTool_type, kERROR_ABORT},
        {xxTbxGraphic_type, kERROR_PARAMETER},
    };
    k32s configReferences = References(config);

    for (const auto& [type, expected] : cases)
    {
        // The marker must survive: a failed construction does not write the caller's handle, so it
        // never hands out a half-built tool.
        TbxTool tool = (TbxTool)0x1;

        EXPECT_EQ(ConstructTool(&tool, type, config, sensor, kNULL), expected) << kType_Name(type);
        EXPECT_EQ(tool, (TbxTool)0x1);
        // Checked inside the loop, so a reference or allocation left behind is blamed on the type
        // that caused it.
        EXPECT_EQ(References(config), configReferences);
        EXPECT_EQ(BasisTest_LiveAllocations(kAlloc_App()), liveAtStart);
    }
}

TEST_F(TbxKitFixture, AnchorSurfaceRegionMovesTheRegionByTheFrameAnchor)
{
    // The anchor holds x, y, z and an angle. In the first case they are added to the region: the
    // corner moves from 0, 0, 0 to 1, 2, 3, the angle from 7 to 7 + 10 = 17, and the sizes stay.
    // If one component is invalid, or there is no current input, nothing is moved.
    struct Case
    {
        std::array<k64f, 4> anchor;
        bool withInput;
        kStatus status;
        TbxRegion3d64f anchored;
    } cases[] = {
        {{1, 2, 3, 10}, true, kOK, {1, 2, 3, 4, 5, 6, 17}},
        {{TBX_INVALID_VALUE, 2, 3, 10}, true, kERROR_STATE, {0, 0, 0, 4, 5, 6, 7}},
        {{1, 2, 3, TBX_INVALID_VALUE}, true, kERROR_STATE, {0, 0, 0, 4, 5, 6, 7}},
        {{1, 2, 3, 10}, false, kERROR_STATE, {0, 0, 0, 4, 5, 6, 7}},
    };
    TbxTool tool = kNULL;
    const TbxRegion3d64f region = {0, 0, 0, 4, 5, 6, 7};

    ASSERT_EQ(ConstructTool(&tool, xxCountingTool_type, config, sensor, kNULL), kOK);
    for (const Case& c : cases)
    {
        TbxToolInput input = kNULL;
        // Starts as zeros, while the failing cases expect the sizes and angle of the region. So
        // even with kERROR_STATE the function writes the unmoved region to the result.
        TbxRegion3d64f anchored = {};

        ASSERT_EQ(NewToolInput(0, &input), kOK);
        ModelOf<ToolInputModel>(input).anchor = c.anchor;
        SetCurrentInput(tool, c.withInput ? input : kNULL);

        EXPECT_EQ(TbxTool_AnchorSurfaceRegion(tool, &region, &anchored), c.status);
        // Compares all fields at once and bit for bit. That works here because the sums are small
        // whole numbers, which floating point holds exactly.
        EXPECT_EQ(memcmp(&anchored, &c.anchored, sizeof(anchored)), 0);
        // Detaches the input before it is destroyed, so the tool is not left with an input that no
        // longer exists.
        SetCurrentInput(tool, kNULL);
        kObject_Destroy(input);
    }
    kObject_Destroy(tool);
}

TEST_F(TbxKitFixture, InputSelectsTheConfiguredSourceOrPair)
{
    // Source, then the expected first and second item, with -1 for no second. Sources up to 3 name
    // one item directly; 4 stands for the pair 0 and 1, and 5 for the pair 2 and 3.
    const std::tuple<k32s, k32s, k32s> cases[] = {{0, 0, -1}, {3, 3, -1}, {4, 0, 1}, {5, 2, 3}};
    TbxInputItem items[4] = {};

    for (const auto& [source, first, second] : cases)
    {
        TbxToolInput input = kNULL;

        ASSERT_EQ(NewToolInput(source, &input), kOK);
        for (k32s i = 0; i < 4; ++i)
        {
            ASSERT_EQ(NewInputItem(DataInfoModel{}, &items[i]), kOK);
            // Reset hands the item over to the input, so destroying the input also frees the four
            // items.
            ModelOf<ToolInputModel>(input).items[(size_t)i].Reset(items[i]);
        }
        EXPECT_EQ(TbxToolInput_Selected(input), items[first]) << source;
        EXPECT_EQ(TbxToolInput_SelectedSec(input), second < 0 ? kNULL : items[second]) << source;
        EXPECT_EQ(TbxToolInput_Find(input, 4), kNULL);
        kObject_Destroy(input);
    }
}

TEST_F(TbxKitFixture, InputItemsServeTheDataOfTheirMessages)
{
    DataInfoModel surfaceInfo;
    surfaceInfo.type = TBX_DATA_TYPE_SURFACE;
    DataInfoModel rawInfo;
    rawInfo.type = TBX_DATA_TYPE_RAW_PROFILE;
    TbxInputItem surface = kNULL, raw = kNULL;
    RvSurfaceMsg surfaceMsg = kNULL;
    RvProfileMsg rawMsg = kNULL;

    ASSERT_EQ(RvSurfaceMsg_ConstructSimple(&surfaceMsg, 3, 2, kNULL), kOK);
    const k16s heights[6] = {1, 2, 3, 4, 5, 6};
    // Three columns and two rows stored row after row: row 1 starts at element 3, whose value is
    // 4.
    memcpy(kArray2_Data(RvSurfaceMsg_PointsArray(surfaceMsg, 0)), heights, sizeof(heights));
    ASSERT_EQ(NewInputItem(surfaceInfo, &surface), kOK);
    // The item now owns the message. The test goes on using surfaceMsg, which is valid as long as
    // the item lives.
    ModelOf<InputItemModel>(surface).message.Reset(surfaceMsg);

    EXPECT_EQ(TbxSurfaceInput_RowCount(surface), 2u);
    EXPECT_EQ(TbxSurfaceInput_RangeRowAt(surface, 1)[0], 4);
    EXPECT_EQ(TbxSurfaceInput_RangeRowAt(surface, 1), TbxSurfaceInput_RangeRowAt(surface, 0) + 3); // contiguous
    EXPECT_EQ(TbxSurfaceInput_RangeRowAt(surface, 2), kNULL);
    // Null until the message has an intensity array. Once it is allocated, the same item serves it
    // without being set up again.
    EXPECT_EQ(TbxSurfaceInput_IntensityRowAt(surface, 0), kNULL);
    ASSERT_EQ(RvSurfaceMsg_AllocateIntensity(surfaceMsg, xxk8u_type), kOK);
    EXPECT_EQ(TbxSurfaceInput_IntensityRowAt(surface, 1), RvSurfaceMsg_Intensity(surfaceMsg) + 3);
    // The accessors go by the item's kind: asked for profile ranges, a surface item gives null
    // instead of its own data under a wrong layout.
    EXPECT_EQ(TbxProfileInput_Ranges(surface), kNULL);

    ASSERT_EQ(RvProfileMsg_Construct(&rawMsg, xxkPoint16s_type, 1, 3, kNULL), kOK);
    const kPoint16s points[3] = {{0, 1}, {1, 2}, {2, 3}};
    memcpy(kArray1_Data(RvProfileMsg_PointsArray(rawMsg, 0)), points, sizeof(points));
    ASSERT_EQ(NewInputItem(rawInfo, &raw), kOK);
    ModelOf<InputItemModel>(raw).message.Reset(rawMsg);
    EXPECT_EQ(TbxProfileInput_Count(raw), 3u); // the point count of a raw profile
    EXPECT_EQ(TbxProfileInput_Ranges(raw), kNULL);
    EXPECT_EQ(TbxRawProfileInput_Ranges(raw)[2].y, 3);
    EXPECT_EQ(TbxRawProfileInput_Intensities(raw), kNULL);
    EXPECT_EQ(TbxSurfaceInput_RangeRowAt(raw, 0), kNULL);

    TbxToolInput input = kNULL;
    kObject message = kNULL;
    ASSERT_EQ(NewToolInput(0, &input), kOK);
    // Ownership of raw passes to the input here, so only the surface item is destroyed separately
    // at the end.
    ModelOf<ToolInputModel>(input).items[2].Reset(raw);
    EXPECT_EQ(TbxToolInput_InputDataAt(input, 0, 2, &message), kOK);
    EXPECT_EQ(message, rawMsg);
    // Item 0 was never filled, and the next call asks for something other than 0 in its second
    // argument; both are reported as not found.
    EXPECT_EQ(TbxToolInput_InputDataAt(input, 0, 0, &message), kERROR_NOT_FOUND);
    EXPECT_EQ(TbxToolInput_InputDataAt(input, 1, 2, &message), kERROR_NOT_FOUND);
    // The anchor has four components, so index 5 gives the invalid marker rather than a number
    // that could pass for a position.
    EXPECT_EQ(TbxToolInput_AnchorValue(input, 5), TBX_INVALID_VALUE);

    kObject_Destroy(input);
    kObject_Destroy(surface);
}

TEST_F(TbxKitFixture, OutputMakesMessagesOfTheRightKindForEnabledOutputs)
{
    TbxToolOutput output = kNULL;
    // Starts as a non-null marker, so the check for null below proves that the call cleared it.
    // Since a disabled output also returns kOK, callers must test the handle and not just the
    // status.
    RvMeasureMsg measure = (RvMeasureMsg)0x1;
    RvSurfaceMsg surface = kNULL;
    RvProfileMsg profile = (RvProfileMsg)0x1;
    RvGenericMsg generic = kNULL;

    ASSERT_EQ(TbxMeasurementCfg_SetEnabled(TbxToolCfg_MeasurementAt(config, 1), kFALSE), kOK);
    ASSERT_EQ(NewToolOutput(config, &output), kOK);
    ToolOutputModel& model = ModelOf<ToolOutputModel>(output);

    // Disabled: no message and kOK; not a measurement: refused.
    EXPECT_EQ(TbxToolOutput_InitMeasurementAt(output, 1, &measure), kOK);
    EXPECT_EQ(measure, kNULL);
    EXPECT_EQ(TbxToolOutput_InitMeasurementAt(output, 2, &measure), kERROR_PARAMETER);

    ASSERT_EQ(TbxToolOutput_InitMeasurementAt(output, 0, &measure), kOK);
    EXPECT_EQ(RvMeasureMsg_Status(measure), 2);
    // The caller's handle is the very message stored in the output, which owns it. The test fills
    // and reads it but does not destroy it.
    EXPECT_EQ(model.results[0].message.Get(), measure);
    ASSERT_EQ(TbxToolOutput_SetResult(output, 0, 7.0, 0), kOK); // the later write counts
    EXPECT_FALSE(model.results[0].message);

    // Each call uses a valid kind at the wrong index. Surface belongs at 4, Profile at 5 and
    // Result at 6; 3 is a feature and 7 is past the end.
    const std::tuple<const char*, kStatus> wrongKind[] = {
        {"surface at the profile output", TbxToolOutput_InitSurfaceAt(output, 5, 2, 2, &surface)},
        {"profile at the surface output", TbxToolOutput_InitProfileAt(output, 4, 2, &profile)},
        {"generic at a feature", TbxToolOutput_InitGenericDataAt(output, 3, 0, 4, &generic)},
        {"surface past the outputs", TbxToolOutput_InitSurfaceAt(output, 7, 2, 2, &surface)},
    };
    for (const auto& [name, status] : wrongKind)
        EXPECT_EQ(status, kERROR_PARAMETER) << name;

    ASSERT_EQ(TbxToolOutput_InitSurfaceAt(output, 4, 3, 2, &surface), kOK);
    EXPECT_EQ(RvSurfaceMsg_Width(surface), 3u);
    EXPECT_EQ(RvSurfaceMsg_PointType(surface), xxk16s_type);
    ASSERT_EQ(TbxToolOutput_InitProfileAt(output, 5, 9, &profile), kOK);
    EXPECT_EQ(RvProfileMsg_PointCount(profile), 9u);
    ASSERT_EQ(TbxToolOutput_InitGenericDataAt(output, 6, 0, 16, &generic), kOK);
    EXPECT_EQ(RvGenericMsg_BufferSize(generic), 16u);
    // Data slots count from the first data output: index 6 less 2 measurements and 2 features is
    // slot 2.
    EXPECT_EQ(model.data[2].Get(), generic);

    kObject_Destroy(output);
    // Destroying the output frees the messages it made, so the count is back at the fixture's
    // baseline without any further clean-up.
    EXPECT_EQ(BasisTest_LiveAllocations(kAlloc_App()), liveAtStart);
}
