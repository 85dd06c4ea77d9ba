// The contour-matching plug-in's row of data and its description.
#include "ContourSession.h"

#include <DescriptionChecks.h>
#include <PluginRow.h>

using namespace ContourTest;
using namespace TbxKit;

namespace
{
// Adds nothing to ContourSession; it only gives these tests a suite name of their own.
class ContourDescription : public ContourSession
{
};
} // namespace

TEST_F(ContourDescription, PluginRowAndTool)
{
    // Without parts the mask stays 0 and all 50 x 50 heights are invalid. That is enough here, as
    // the description is read without running a frame.
    Open(PartFrame(50, {}));
    ProfileTest::ExpectPluginRow(*plugin, {"1.0.0.0", "AxTools_TbxSurfaceContourMatching", "TbxSurfaceContourMatching",
                                           "TbxSurfaceContourMatching", {TbxLib_Construct},
                                           {0, 9, 10, 11, 19, 20, 21, 22, 23, 26}});
    ProfileTest::ExpectSharedAssembly(*plugin);

    const ToolInfoModel& info = session->Description();
    EXPECT_EQ(info.label, "Surface Contour Matching");
    EXPECT_EQ(info.versionName, "Version00");
    EXPECT_TRUE(info.internal);
    EXPECT_FALSE(info.autoVersion);
    EXPECT_TRUE(info.multiRefFrameCompatible);
    EXPECT_EQ(info.sourceTypes, std::vector<TbxDataType>{TBX_DATA_TYPE_SURFACE});
    // Matches the loop in VDescribe, whose upper end 3 is included.
    EXPECT_EQ(info.sourceOptions, (std::vector<k32s>{0, 1, 2, 3}));
    EXPECT_EQ(info.anchoring, (std::array<bool, 4>{false, false, false, false}));
}

TEST_F(ContourDescription, ParametersAndOutputs)
{
    Open(PartFrame(50, {}));
    const ToolInfoModel& info = session->Description();

    // Names are spelled out rather than taken from the constants the tool uses, so a changed
    // constant shows up here. The rows follow the order of DescribeParams, on which the indices
    // below rely; limits are left empty and checked separately.
    ProfileTest::ExpectParams(info, {
                                        {"MasterFile", "Master File", TBX_PARAM_KIND_INT, 0, true},
                                        {"MasterFilesString", "MasterFilesString", TBX_PARAM_KIND_STRING, 0, true},
                                        {"MasterOperation", "Master Operation", TBX_PARAM_KIND_INT, 0, true},
                                        {"AngleRange", "Angle Range", TBX_PARAM_KIND_FLOAT, 10, true, {}, "deg."},
                                        {"AngleRecision", "Angle Resolution", TBX_PARAM_KIND_FLOAT, 0.1, true, {}, "deg."},
                                        {"SmoothHlfWnd", "Smoothing Kernel", TBX_PARAM_KIND_INT, 4, true, {}, "pts"},
                                        {"DisplayDebug", "Display Contour", TBX_PARAM_KIND_BOOL, 0, true},
                                    });
    // Index 2 is MasterOperation. The values must equal the TBX_CONTOUR_OPERATION constants,
    // because Teach in ContourSession.h writes "1" to ask for a save.
    ProfileTest::ExpectOptions(ProfileTest::ParamInfoAt(info, 2), {{0, "Normal"}, {1, "Save"}, {2, "Delete"}});
    // Index 3 is AngleRange and 4 is AngleRecision, the two parameters made by AddFloat.
    const struct
    {
        kSize index;
        k64f low, high;
    } limits[] = {{3, 0, 360}, {4, 0, 5}};
    for (const auto& l : limits)
    {
        const ParamInfoModel& param = ProfileTest::ParamInfoAt(info, l.index);
        // The limits are small whole numbers, exact in k64f, so they are compared without a
        // tolerance; the name tells which parameter failed.
        EXPECT_EQ(param.minFloat, l.low) << param.name;
        EXPECT_EQ(param.maxFloat, l.high) << param.name;
    }
    // The flag is checked as well, since a minimum of 0 alone could not be told from a field left
    // at zero.
    EXPECT_TRUE(ProfileTest::ParamInfoAt(info, 5).hasMinInt);
    EXPECT_EQ(ProfileTest::ParamInfoAt(info, 5).minInt, 0);

    // The third output is named "Angle" but labelled "Z Angle"; the session's Angle helper looks
    // it up by the label.
    ProfileTest::ExpectMeasurements(info, {{"X", "X", 1}, {"Y", "Y", 2}, {"Angle", "Z Angle", 6}});
    ProfileTest::ExpectFeatures(info, {{"FeatureCenter", TBX_FEATURE_TYPE_POINT}});
}
