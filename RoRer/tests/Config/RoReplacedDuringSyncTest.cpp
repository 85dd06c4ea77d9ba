// Operations whose own synchronisation replaces the object they were given: the sensor takes the written
// configuration and hands back one whose "Tools" holds another class at the tool's position, so the
// collection's reconciliation lets the tool (and everything it owns) go inside the call. Every call ends on
// the object it holds, stores nothing and answers: setters kERROR_STATE, getters what a handle of another
// class gives (0, null, an empty text).
#include "RoToolCollectionFixture.h"
#include "RoToolGoldens.h"

#include <RoRer/Tools/RoExtParamClasses.h>
#include <RoRer/Tools/RoExtTool.h>
#include <RoRer/Tools/RoProfileElements.h>
#include <RoRer/Tools/RoProfileLine.h>
#include <RoRer/Tools/RoProfilePosition.h>
#include <RoRer/Tools/RoProfileStrip.h>
#include <RoRer/Tools/RoProfileTools.h>
#include <RoRer/Tools/RoRangeTools.h>
#include <RoRer/Tools/RoScript.h>
#include <RoRer/Tools/RoSurfaceTool.h>

#include <cstring>
#include <functional>

using RoToolCollectionTest::Tool;

namespace
{
const std::string script = Tool("Script", "", "<Code>x</Code>");
const std::string line = Tool("ProfileLine");

std::string Full(const std::string& element)
{
    return RoToolGoldens::Text(element, "full.xml");
}

// One call: the tool element it starts from, the object it is given (the tool or something the tool owns,
// taken before the replacement), the call with its answer as a number, and that answer.
struct Case
{
    const char* call;
    std::string element;
    std::function<kObject(RoTool)> target;
    std::function<k64s(kObject)> run;
    k64s answer;
};

kObject TheTool(RoTool tool)
{
    return tool;
}

kObject FirstMeasurement(RoTool tool)
{
    return RoTool_MeasurementAt(tool, 0);
}

k64s Status(kStatus status)
{
    return status;
}

k64s IsSet(const void* handle)
{
    return handle != kNULL;
}

// An addition's status; kOK when it handed back a measurement anyway (one of the tool let go).
k64s Added(kStatus status, RoMeasurement measurement)
{
    return measurement ? kOK : status;
}

class ReplacedDuringSync : public RoToolCollectionFixture
{
protected:
    // From now on the sensor reads `replacement` as the only tool: the cached configuration is no longer
    // valid, a change is pending, and whatever is written comes back with `replacement`.
    void ReplaceToolOnNextRead(const std::string& replacement)
    {
        const std::string text = RoConfigTest::Edited(RoConfigTest::liveConfig, "<ToolOptions/>",
                                                      "<Tools>" + replacement + "</Tools><ToolOptions/>");
        sensor->Config().Load(text);
        sensor->onConfigWrite = [text](RoConfigSimulator& config) { config.Load(text); };
        sensor->configValid = kFALSE;
        sensor->configModified = kTRUE;
    }

    void Expect(const Case& c)
    {
        SCOPED_TRACE(c.call);
        sensor->onConfigWrite = nullptr;
        ASSERT_EQ(ReadTools(c.element), kOK);
        ASSERT_EQ(Tools().size(), 1u);
        kObject target = c.target(Tools()[0]);
        ASSERT_NE(target, kNULL);

        const std::string replacement = (c.element == script) ? line : script;
        ReplaceToolOnNextRead(replacement);
        EXPECT_EQ(c.run(target), c.answer);

        // The call's own synchronisation did the replacement; the collection holds the sensor's tool.
        ASSERT_EQ(Tools().size(), 1u);
        EXPECT_TRUE(kObject_Is(Tools()[0], replacement == script ? kTypeOf(RoScript) : kTypeOf(RoProfileLine)));
    }
};
} // namespace

// The calls found to crash or to write into the freed tool, and one of each setter form.
TEST_F(ReplacedDuringSync, SettersStoreNothingAndAnswerNotConfigurable)
{
    RoMeasurement added = kNULL;
    const Case cases[] = {
        {"RoScript_AddOutput", script, TheTool, [](kObject t) { return Status(RoScript_AddOutput(t, 7)); },
         kERROR_STATE},
        {"RoProfileGroove_AddMeasurement", Full("ProfileGroove"), TheTool,
         [&](kObject t) {
             return Added(RoProfileGroove_AddMeasurement(t, RO_MEASUREMENT_PROFILE_GROOVE_WIDTH, &added), added);
         },
         kERROR_STATE},
        {"RoProfileStrip_AddMeasurement", Full("ProfileStrip"), TheTool,
         [&](kObject t) {
             return Added(RoProfileStrip_AddMeasurement(t, RO_MEASUREMENT_PROFILE_STRIP_WIDTH, &added), added);
         },
         kERROR_STATE},
        {"RoExtTool_SetSource", Full("Custom"), TheTool, [](kObject t) { return Status(RoExtTool_SetSource(t, 1)); },
         kERROR_STATE},
        {"RoProfileTool_SetXAnchor (option-guarded)", Full("ProfileGroove"), TheTool,
         [](kObject t) { return Status(RoProfileTool_SetXAnchor(t, 1)); }, kERROR_STATE},
        {"RoRangeTool_SetSource (option-guarded)", Full("RangePosition"), TheTool,
         [](kObject t) { return Status(RoRangeTool_SetSource(t, 0)); }, kERROR_STATE},
        {"RoSurfaceTool_SetXAnchor (option-guarded)", Full("SurfaceHole"), TheTool,
         [](kObject t) { return Status(RoSurfaceTool_SetXAnchor(t, -1)); }, kERROR_STATE},
        {"RoProfileGroove_SetMinWidth (guarded)", Full("ProfileGroove"), TheTool,
         [](kObject t) { return Status(RoProfileGroove_SetMinWidth(t, 0.75)); }, kERROR_STATE},
        {"RoProfileStrip_SetTransitionWidth (limit-guarded)", Full("ProfileStrip"), TheTool,
         [](kObject t) { return Status(RoProfileStrip_SetTransitionWidth(t, 1.0)); }, kERROR_STATE},
        {"RoProfileStrip_SetSupportWidth (guarded, then synchronised)", Full("ProfileStrip"), TheTool,
         [](kObject t) { return Status(RoProfileStrip_SetSupportWidth(t, 3.0)); }, kERROR_STATE},
        {"RoProfilePosition_EnableRegion (owned element's field)", Full("ProfilePosition"), TheTool,
         [](kObject t) { return Status(RoProfilePosition_EnableRegion(t, kFALSE)); }, kERROR_STATE},
        {"RoTool_SetName (text)", Full("ProfileGroove"), TheTool,
         [](kObject t) { return Status(RoTool_SetName(t, "renamed")); }, kERROR_STATE},
        {"RoProfileRegion_SetX (element the tool owns)", Full("ProfileGroove"),
         [](RoTool t) { return (kObject)RoProfileGroove_Region(t); },
         [](kObject region) { return Status(RoProfileRegion_SetX(region, 2.0)); }, kERROR_STATE},
        {"RoMeasurement_SetScale (measurement of the tool)", Full("ProfileGroove"), FirstMeasurement,
         [](kObject m) { return Status(RoMeasurement_SetScale(m, 3.0)); }, kERROR_STATE},
        {"RoMeasurement_SetName (measurement text)", Full("ProfileGroove"), FirstMeasurement,
         [](kObject m) { return Status(RoMeasurement_SetName(m, "renamed")); }, kERROR_STATE},
        {"RoFeature_Enable (feature output of the tool)", Full("Custom"),
         [](RoTool t) { return (kObject)RoTool_FeatureOutputAt(t, 0); },
         [](kObject f) { return Status(RoFeature_Enable(f, kFALSE)); }, kERROR_STATE},
        {"RoExtParamFloat_SetValue (parameter of the tool)", Full("Custom"),
         [](RoTool t) { return (kObject)RoExtTool_ParameterAt(t, 1); },
         [](kObject p) { return Status(RoExtParamFloat_SetValue(p, 1.5)); }, kERROR_STATE},
    };
    for (const Case& c : cases)
        Expect(c);
}

TEST_F(ReplacedDuringSync, GettersAnswerAsForAHandleOfAnotherClass)
{
    const Case cases[] = {
        {"RoTool_MeasurementCount", Full("ProfileGroove"), TheTool,
         [](kObject t) { return (k64s)RoTool_MeasurementCount(t); }, 0},
        {"RoTool_MeasurementAt", Full("ProfileGroove"), TheTool,
         [](kObject t) { return IsSet(RoTool_MeasurementAt(t, 0)); }, 0},
        {"RoProfileTool_XAnchor", Full("ProfileGroove"), TheTool,
         [](kObject t) { return (k64s)RoProfileTool_XAnchor(t); }, 0},
        {"RoProfileTool_XAnchorEnabled", Full("ProfileGroove"), TheTool,
         [](kObject t) { return (k64s)RoProfileTool_XAnchorEnabled(t); }, 0},
        {"RoProfileTool_SourceOptionCount", Full("ProfileGroove"), TheTool,
         [](kObject t) { return (k64s)RoProfileTool_SourceOptionCount(t); }, 0},
        {"RoExtTool_Type (empty text)", Full("Custom"), TheTool,
         [](kObject t) { return (k64s)std::strlen(RoExtTool_Type(t)); }, 0},
        {"RoMeasurement_Scale", Full("ProfileGroove"), FirstMeasurement,
         [](kObject m) { return (k64s)RoMeasurement_Scale(m); }, 0},
    };
    for (const Case& c : cases)
        Expect(c);
}
