// The round-trip properties of the corpus over the model's element classes.
#include "RoConfigFixture.h"

#include <RoRer/Config/RoConfigRows.h>

#include <RoRer/Config/RoAdvanced.h>
#include <RoRer/Config/RoLayout.h>
#include <RoRer/Config/RoProfileGeneration.h>
#include <RoRer/Config/RoSurfaceGeneration.h>
#include <RoRer/Config/RoSections.h>
#include <RoRer/Config/RoTracheid.h>
#include <RoRer/Config/RoTransform.h>
#include <RoRer/Tools/RoExtFeature.h>
#include <RoRer/Tools/RoExtMeasurement.h>
#include <RoRer/Tools/RoExtParams.h>
#include <RoRer/Tools/RoExtTool.h>
#include <RoRer/Tools/RoExtToolDataOutput.h>
#include <RoRer/Tools/RoScript.h>
#include <RoRer/Outputs/RoOutput.h>
#include <RoRer/Tools/RoProfileTools.h>
#include <RoRer/Tools/RoBuiltInToolClasses.h>
#include <RoRer/Tools/RoSurfaceHoleTools.h>
#include <RoRer/Tools/RoSurfaceRegionTools.h>
#include <RoRer/Tools/RoSurfaceShapeTools.h>
#include <RoRer/Tools/RoSurfaceTiltTools.h>
#include <RoRer/Tools/ViZovar.h>
#include <RoRer/Config/RoPartDetection.h>
#include <RoRer/Config/RoPartMatching.h>
#include <RoRer/Config/RoSetup.h>
#include <RoRer/Config/RoPartModel.h>

#include <ConfigCorpus/Corpus.h>
#include <ConfigCorpus/Properties.h>

#include <functional>

using namespace ConfigCorpus;

namespace
{
// The fake sensor's simulator as the properties' sensor: the written document decorated from the master.
kStatus Decorate(kXml master, kXml written, kXml* decorated)
{
    // A new simulator for each call, so that no master is carried over from one document to the
    // next.
    RoConfigSimulator simulator;
    std::string text;

    kCheck(RoConfigSimulator::ToText(master, text));
    simulator.Load(text);
    // Accept changes the document it is given, so it works on a copy and the caller's written
    // document stays as the model wrote it.
    kCheck(kXml_Construct(decorated, kNULL));
    kCheck(kXml_CopyItem(*decorated, kNULL, kNULL, written, kXml_Root(written), kNULL));
    kCheck(simulator.Accept(*decorated));
    // The decorated copy is thrown away and replaced by a parse of the text the simulator kept.
    // The caller thus gets what a client would read back from the sensor, after one more pass
    // through text, and owns the new document.
    kObject_Destroy(*decorated);
    return kXml_FromText(decorated, simulator.Text().c_str(), kNULL);
}

// One element class at a path of the document, on a fake sensor in the ready state.
class ElementModel : public Model
{
public:
    // Plain function pointers, which the model's own functions and lambdas without captures both
    // convert to. A function with further arguments needs such a lambda, or a small wrapper like
    // ReadToolsWithOptions, to fit.
    typedef kStatus (*ConstructFx)(kObject* object, kObject sensor, kAlloc allocator);
    typedef kStatus (*TransferFx)(kObject object, kXml xml, kXmlItem item);

    // Without an objects function the model reports just the element's own object. Set
    // takesDocument for a class whose read takes over the document it is handed, as the transform
    // and the part model do.
    ElementModel(const std::string& path, ConstructFx construct, TransferFx read, TransferFx write,
                 std::function<std::vector<kObject>(kObject)> objects = {}, bool takesDocument = false)
        : path(path), construct(construct), read(read), write(write), objects(objects), takesDocument(takesDocument)
    {
    }

    kStatus Construct(kAlloc allocator) override { return construct(&object, sensor.Handle(), allocator); }

    kStatus Read(kXml document) override
    {
        // Write builds its document under this name, so a Read has to come before the first Write;
        // until then the name is empty.
        rootName = kXml_ItemName(document, kXml_Root(document));
        if (takesDocument)
        {
            // The object takes the document over: it gets a copy, the driver keeps its own.
            kXml copy = kNULL;
            kCheck(kXml_Construct(&copy, kNULL));
            kCheck(kXml_CopyItem(copy, kNULL, kNULL, document, kXml_Root(document), kNULL));
            document = copy;
        }
        // Looked up after the copy is made, because an item belongs to its own document: one found
        // in the driver's document could not be used with the copy. A path that leads nowhere is
        // reported as not found, and the class's read is not called.
        kXmlItem item = Find(document, path);
        return item ? read(object, document, item) : kERROR_NOT_FOUND;
    }

    // Builds a new document with a root named like the one last read, goes to the element at the
    // path, and lets the class write there. For "Setup/Layout" the class gets the Layout item and
    // knows nothing of what lies above it.
    kStatus Write(kXml* written) override
    {
        kXmlItem item = kNULL;
        kCheck(kXml_Construct(written, kNULL));
        kCheck(kXml_AddItem(*written, kNULL, rootName.c_str(), &item));
        // The path "." stands for the root itself and is passed on as null. The same variable goes
        // in as the root and comes out as the element to write to.
        kCheck(RoRows_Element(*written, item, path == "." ? kNULL : path.c_str(), &item));
        return write(object, *written, item);
    }

    // Leaves the handle null after the destruction, so that the same model can be constructed
    // again: the tests below use one model for several checks and several documents.
    void Release() override { kDestroyRef(&object); }

    // The handles a second read has to keep. A class that holds child objects should list them
    // through the objects function, or a child that is rebuilt on each read goes unnoticed.
    std::vector<kObject> Objects() override { return objects ? objects(object) : std::vector<kObject>{object}; }

private:
    // One sensor serves the model for its whole life, so an object constructed after a Release
    // gets the same sensor as the one before it.
    RoFakeSensor sensor;
    std::string path;
    ConstructFx construct;
    TransferFx read;
    TransferFx write;
    std::function<std::vector<kObject>(kObject)> objects;
    bool takesDocument;
    std::string rootName;
    // Owned from Construct to Release. This class has no destructor of its own, so a test that
    // ends in between does not free it here.
    kObject object = kNULL;
};

// A built-in tool class and the children it writes before its base's part.
struct BuiltInTool
{
    // The element's name below "Tools"; it also makes up the path under which the tool is found
    // and traced.
    const char* element;
    ElementModel::ConstructFx construct;
    ElementModel::TransferFx read;
    ElementModel::TransferFx write;
    // The tool's own children alone, since ExpectBuiltInToolsRoundTrip appends the shared ones.
    // Leave those out here, or they would be listed twice.
    std::vector<std::string> children;
};

// Holds the test assembly for the length of one test, so that the model's types are registered
// before a model is constructed, and bundles the property checks that most element classes share.
class RoCorpusProperties : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, which would otherwise construct
    // objects of types that are not registered.
    void SetUp() override { ASSERT_EQ(RoConfigTestAssembly::Construct(&assembly), kOK); }
    void TearDown() override { EXPECT_EQ(kObject_Destroy(assembly), kOK); }

    // The full set of checks, for a document that the class writes back unchanged once the sensor
    // has decorated it. The first two go through Decorate; the re-read check needs neither the
    // sensor nor a path, since it looks at the objects and not at the text.
    void ExpectRoundTrips(Model& model, const std::string& document, const std::string& path)
    {
        SCOPED_TRACE(document);
        ExpectIdentity(model, Decorate, document, path);
        ExpectFixpoint(model, Decorate, document, path);
        ExpectRereadConstructsNothing(model, document);
    }

    // The weaker check, for a document whose first write may differ from the file as long as a
    // further pass changes nothing more. The tool collection and the part model without edges use
    // it in place of the identity check.
    void ExpectFixpointThroughTheSensor(Model& model, const std::string& document, const std::string& path)
    {
        ExpectFixpoint(model, Decorate, document, path);
    }

    void ExpectBuiltInToolsRoundTrip(const std::vector<BuiltInTool>& tools);

    kAssembly assembly = kNULL;
};

// The collection reads "Tools" with the "ToolOptions" beside it.
kStatus ReadToolsWithOptions(kObject tools, kXml xml, kXmlItem item)
{
    // ViZovar_Read takes the options as a fourth argument, which TransferFx has no room for. They
    // are a sibling of "Tools", so they are found by going up to the parent and down again by
    // name.
    return ViZovar_Read(tools, xml, item, kXml_Child(xml, kXml_Parent(xml, item), "ToolOptions"));
}

// Lists the collection, its tools and options, and then the measurements and features of each
// tool. Two options and two tools with three measurements and one feature each give 1 + 4 + 8 = 13
// handles.
std::vector<kObject> ToolObjects(kObject tools)
{
    std::vector<kObject> held = {tools};
    ViZovarClass* obj = xViZovar_CastRaw(tools);
    for (kArrayList list : {obj->tools, obj->toolOptions})
    {
        for (kSize i = 0; i < kArrayList_Count(list); ++i)
            held.push_back(*kArrayList_AtT(list, i, kObject));
    }
    // A second pass over the tools alone: the options are not cast to RoToolClass, so they must
    // not take part in it.
    for (kSize i = 0; i < kArrayList_Count(obj->tools); ++i)
    {
        RoToolClass* tool = xRoTool_CastRaw(*kArrayList_AtT(obj->tools, i, RoTool));
        for (kArrayList list : {tool->measurements, tool->featureOutputs})
        {
            for (kSize j = 0; j < kArrayList_Count(list); ++j)
                held.push_back(*kArrayList_AtT(list, j, kObject));
        }
    }
    return held;
}

// The collection comes first and its sections follow in list order, so three sections give four
// handles.
std::vector<kObject> SectionObjects(kObject sections)
{
    std::vector<kObject> held = {sections};
    kArrayList list = xRoSections_CastRaw(sections)->sections;
    for (kSize i = 0; i < kArrayList_Count(list); ++i)
        held.push_back(*kArrayList_AtT(list, i, RoSection));
    return held;
}
} // namespace

TEST_F(RoCorpusProperties, Tracheid)
{
    // The element lies inside a device, yet it is read and written on its own here, without the
    // setup or the device around it.
    const char* const path = "Setup/Devices/Device/Tracheid";
    ElementModel model(path, RoTracheid_Construct, RoTracheid_Read, RoTracheid_Write);

    ExpectRoundTrips(model, "full-feature.cfg", path);
    // The level names what the class accounts for at its path: first the children, then the
    // attributes. Other content found there is unknown to the class and has to survive the write.
    // A child added to the class's write belongs in this list too.
    for (const char* document : {"full-feature.cfg", "unknown-below.cfg"})
        ExpectUnknownContentOneLevel(model, document, path,
                                     {{path,
                                       {"TracheidExposureEnabled", "TracheidExposure", "Camera0Threshold",
                                        "Camera1Threshold"},
                                       {"used"}}});
}

TEST_F(RoCorpusProperties, Transform)
{
    // The transform is the root of its file, hence the path ".", and its read takes the document
    // over, hence the last argument. The empty braces leave the transform itself as the one object
    // to compare.
    ElementModel model(".", RoTransform_Construct, RoTransform_Read, RoTransform_Write, {}, true);

    for (const char* document : {"full-feature.tfm", "one-device.tfm"})
    {
        ExpectRoundTrips(model, document, ".");
        ExpectUnknownContentOneLevel(model, document, ".", {{".", {"EncoderResolution", "Speed", "Devices"}, {}}});
    }
}

// The sections write no limits and merge nothing: the limits are left out of what must come back from the
// write itself (the sensor gives them back, which P0 shows), and nothing else may come back.
TEST_F(RoCorpusProperties, SurfaceSections)
{
    const char* const path = "Setup/SurfaceSections";
    // The sections are listed along with their collection, so a read that replaced them with new
    // ones of equal content would still fail the re-read check.
    ElementModel model(path, RoSections_Construct, RoSections_Read, RoSections_Write,
                       SectionObjects);

    ExpectRoundTrips(model, "full-feature.cfg", path);
    // One "Section" covers them all, because the level lists names and not occurrences.
    ExpectUnknownContentOneLevel(model, "full-feature.cfg", path,
                                 {{path, {"Section"}, {"xMin", "xMax", "yMin", "yMax"}}});
}

TEST_F(RoCorpusProperties, ProfileAndSurfaceGeneration)
{
    // The two generations share their child names, so one table and one loop serve both; they
    // differ in the path and in the functions.
    const struct
    {
        const char* path;
        ElementModel::ConstructFx construct;
        ElementModel::TransferFx read;
        ElementModel::TransferFx write;
    } generations[] = {
        {"Setup/ProfileGeneration", RoProfileGeneration_Construct, RoProfileGeneration_Read, RoProfileGeneration_Write},
        {"Setup/SurfaceGeneration", RoSurfaceGeneration_Construct, RoSurfaceGeneration_Read, RoSurfaceGeneration_Write},
    };

    for (const auto& generation : generations)
    {
        SCOPED_TRACE(generation.path);
        ElementModel model(generation.path, generation.construct, generation.read, generation.write);

        ExpectRoundTrips(model, "full-feature.cfg", generation.path);
        for (const char* document : {"full-feature.cfg", "unknown-below.cfg"})
            ExpectUnknownContentOneLevel(model, document, generation.path,
                                         {{generation.path, {"Type", "FixedLength", "VariableLength", "Rotational"}, {}}});
        // Run on the full document alone, which is the one that brings the most of the class's
        // children into play.
        ExpectAllocationFailuresClean(model, "full-feature.cfg");
    }
}

TEST_F(RoCorpusProperties, Layout)
{
    const char* const path = "Setup/Layout";
    ElementModel model(path, RoLayout_Construct, RoLayout_Read, RoLayout_Write);

    ExpectRoundTrips(model, "full-feature.cfg", path);
    // The document with unknown content takes part in this check but not in the round trips above.
    // "Grid" stands for its whole element: no level is given for what lies below it.
    for (const char* document : {"full-feature.cfg", "unknown-below.cfg"})
        ExpectUnknownContentOneLevel(model, document, path,
                                     {{path,
                                       {"Orientation", "MultiplexBuddyEnabled", "MultiplexSingleEnabled",
                                        "MultiplexSingleDelay", "MultiplexSinglePeriod", "Grid"},
                                       {}}});
    ExpectAllocationFailuresClean(model, "full-feature.cfg");
}

TEST_F(RoCorpusProperties, AdvancedAcquisition)
{
    const char* const path = "Setup/Devices/Device/Material";
    // The class is RoAdvanced although the element is called "Material"; the path decides what is
    // read, not the name of the class.
    ElementModel model(path, RoAdvanced_Construct, RoAdvanced_Read, RoAdvanced_Write);

    ExpectRoundTrips(model, "full-feature.cfg", path);
    for (const char* document : {"full-feature.cfg", "unknown-below.cfg"})
        ExpectUnknownContentOneLevel(
            model, document, path,
            {{path,
              {"Type", "SpotThreshold", "SpotWidthMax", "SpotSelectionType", "SpotWidthMin", "WidthThreshold",
               "SpotSumMin", "SobelEdgeWindow", "SpotContinuitySorting", "SpotTranslucentSorting", "CameraGainAnalog",
               "CameraGainDigital", "HDRMode", "HDRParameters", "DynamicSensitivity", "DynamicThreshold", "GammaType",
               "SensitivityCompensationEnabled", "SurfaceEncoding", "SurfacePhaseFilter", "ContrastThreshold"},
              {}}});
    ExpectAllocationFailuresClean(model, "full-feature.cfg");
}

TEST_F(RoCorpusProperties, ToolsAndToolOptions)
{
    // Reading goes through the wrapper that fetches the options, while writing calls ViZovar_Write
    // directly, since it fits the signature as it is.
    ElementModel model("Tools", ViZovar_Construct, ReadToolsWithOptions, ViZovar_Write, ToolObjects);

    for (const char* document : {"full-feature.cfg", "tools-order.cfg", "legacy-tool-options.cfg"})
    {
        SCOPED_TRACE(document);
        // The identity check is left out for these three documents. What is asked is that the
        // written form settles, not that it equals the file.
        ExpectFixpointThroughTheSensor(model, document, "Tools");
        ExpectRereadConstructsNothing(model, document);
        // No levels are passed here, in contrast to the tests of single elements, which name the
        // children they write.
        ExpectUnknownContentOneLevel(model, document, "Tools");
    }
    ExpectAllocationFailuresClean(model, "full-feature.cfg");
}

// The number of outputs is fixed, so the list is too: the output itself, three single ones and two
// digital ones, six handles in all.
std::vector<kObject> OutputObjects(kObject output)
{
    const RoOutputClass* obj = xRoOutput_CastRaw(output);
    return {output, obj->ethernet, obj->serial, obj->analog, obj->digital[0], obj->digital[1]};
}

// The written children of each output; the "used" attributes and everything else come back through the merges.
TEST_F(RoCorpusProperties, Output)
{
    // Shared by "Digital0" and "Digital1", whose written children have the same names.
    const std::vector<std::string> digital = {"Measurements", "Event",    "SignalType", "ScheduleEnabled", "PulseWidth",
                                              "PassMode",     "Delay",    "DelayDomain", "Inverted"};
    std::vector<std::string> ethernet = {"Protocol", "TimeoutEnabled", "Timeout", "Ascii", "EIP", "Modbus"};
    // The source kinds come from the model's own map, so a kind added there is expected here
    // without a change to this test. That is why this list is not const while the digital one is.
    for (const RoValueNamePair& kind : g_EthernetOutputSourceTypeMap)
        ethernet.emplace_back(kind.name);
    // Each level speaks for its own path. The top one names the five outputs, and the content of
    // each is covered by the level with the longer path, so a new child of "Serial" goes into the
    // "Output/Serial" level.
    const std::vector<MergeLevel> levels = {
        {"Output", {"Ethernet", "Serial", "Analog", "Digital0", "Digital1"}, {}},
        {"Output/Ethernet", ethernet, {}},
        {"Output/Serial", {"Protocol", "Measurements", "Selcom", "Ascii"}, {}},
        {"Output/Analog",
         {"Measurement", "Event", "ScheduleEnabled", "CurrentMin", "CurrentMax", "CurrentInvalidEnabled",
          "CurrentInvalid", "DataScaleMin", "DataScaleMax", "Delay", "DelayDomain"},
         {}},
        {"Output/Digital0", digital, {}},
        {"Output/Digital1", digital, {}}};
    ElementModel model("Output", RoOutput_Construct, RoOutput_Read, RoOutput_Write, OutputObjects);

    ExpectRoundTrips(model, "full-feature.cfg", "Output");
    for (const char* document : {"full-feature.cfg", "unknown-below.cfg", "archive-road.cfg"})
        ExpectUnknownContentOneLevel(model, document, "Output", levels);
    ExpectRereadConstructsNothing(model, "minimal.cfg");
    ExpectNoLeakAfterRelease(model, "full-feature.cfg");
    // The check returns a count, and asking for more than 40 keeps the test from passing on a run
    // that tried next to nothing.
    EXPECT_GT(ExpectAllocationFailuresClean(model, "full-feature.cfg"), 40);
}

// The kit tool's parameters: every kind, a "Measurement"-type and an unknown-type element kept whole.
TEST_F(RoCorpusProperties, KitToolParameters)
{
    const char* const path = "Tools/Custom/Parameters";
    // The parameters are reached through the class's count and index functions, not its raw struct
    // as in the tool lists. Five parameters give six handles, the collection being the first.
    ElementModel model(path, RoExtParams_Construct, RoExtParams_Read, RoExtParams_Write, [](kObject params) {
        std::vector<kObject> held = {params};
        for (kSize i = 0; i < RoExtParams_ParameterCount(params); ++i)
            held.push_back(RoExtParams_ParameterAt(params, i));
        return held;
    });

    ExpectRoundTrips(model, "full-feature.cfg", path);
    ExpectNoLeakAfterRelease(model, "full-feature.cfg");
    ExpectAllocationFailuresClean(model, "full-feature.cfg");
}

// The kit tool's outputs: its first measurement and feature with their parameters, and its first data output.
TEST_F(RoCorpusProperties, KitToolOutputs)
{
    // The constructors differ in their further arguments, so each row wraps its own in a lambda.
    // The lambdas capture nothing; with a capture they would no longer convert to the function
    // pointers below.
    struct Case
    {
        const char* path;
        ElementModel::ConstructFx construct;
        ElementModel::TransferFx read;
        ElementModel::TransferFx write;
    };
    const Case cases[] = {
        {"Tools/Custom/Measurements/Custom",
         [](kObject* m, kObject sensor, kAlloc alloc) {
             return RoExtMeasurement_Construct(m, xxRoExtMeasurement_type, sensor, kNULL, kTRUE, alloc);
         },
         RoMeasurement_Read, RoMeasurement_Write},
        {"Tools/Custom/Features/Custom",
         [](kObject* f, kObject sensor, kAlloc alloc) {
             return RoExtFeature_Construct(f, xxRoExtFeature_type, sensor, kNULL, alloc);
         },
         RoFeature_Read, RoFeature_Write},
        {"Tools/Custom/ToolDataOutputs/Custom",
         [](kObject* o, kObject sensor, kAlloc alloc) {
             // For data outputs the read and the write also take a fourth argument, so all three
             // functions are wrapped, where the measurement and the feature need a lambda just for
             // the constructor.
             return RoExtToolDataOutput_Construct(o, xxRoExtToolDataOutput_type, sensor, alloc);
         },
         [](kObject o, kXml xml, kXmlItem item) { return RoExtToolDataOutput_Read(o, xml, item, kTRUE); },
         [](kObject o, kXml xml, kXmlItem item) { return RoExtToolDataOutput_Write(o, xml, item, kTRUE); }},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.path);
        // The element is constructed and read without the tool that holds it in the document, so
        // it has to manage with the sensor alone.
        ElementModel model(test.path, test.construct, test.read, test.write);
        ExpectRoundTrips(model, "full-feature.cfg", test.path);
        ExpectNoLeakAfterRelease(model, "full-feature.cfg");
        ExpectAllocationFailuresClean(model, "full-feature.cfg");
    }
}

// Each tool element of the corpus comes back whole, with what the class does not write (stream options,
// unknown children and measurements) merged after the tool model's part.
void RoCorpusProperties::ExpectBuiltInToolsRoundTrip(const std::vector<BuiltInTool>& tools)
{
    // The part the built-in tools have in common, appended after a tool's own children. For
    // "ProfilePosition" the result is Feature, Stream, Source, Anchor, Name, Measurements,
    // Features.
    const std::vector<std::string> base = {"Stream", "Source", "Anchor", "Name", "Measurements", "Features"};
    for (const BuiltInTool& tool : tools)
    {
        const std::string path = std::string("Tools/") + tool.element;
        SCOPED_TRACE(path);
        // No objects function is given, so the re-read check compares the tool's own handle and
        // not those of its measurements. ToolsAndToolOptions lists those for the whole collection.
        ElementModel model(path, tool.construct, tool.read, tool.write);
        std::vector<std::string> written = tool.children;
        written.insert(written.end(), base.begin(), base.end());

        ExpectRoundTrips(model, "full-feature.cfg", path);
        ExpectUnknownContentOneLevel(model, "full-feature.cfg", path, {{path, written, {"id", "format"}}});
    }
}

// The script tool and the two kit tools (a user tool, format 1, and a kit-internal one, format 2), each
// read alone: what the model does not write ("StreamOptions", unknown children and attributes) comes back
// after what it writes.
TEST_F(RoCorpusProperties, ScriptAndKitTools)
{
    // Shorter than the shared list of the built-in tools. "Stream", "Source" and "Anchor" are in
    // the kit tools' own list instead, because the script tool does not write them: it comes to
    // Code, Name, Measurements, Features.
    const std::vector<std::string> base = {"Name", "Measurements", "Features"};
    const std::vector<std::string> kit = {"Source", "Anchor", "Parameters", "Stream", "ToolDataOutputs"};
    // Attributes are listed per tool because the kit tools write "type" and "version" besides the
    // "id" and "format" that the script tool has too.
    const struct
    {
        const char* element;
        ElementModel::ConstructFx construct;
        std::vector<std::string> children;
        std::vector<std::string> attributes;
    } tools[] = {
        {"Script",
         [](kObject* tool, kObject sensor, kAlloc allocator) {
             return RoTool_Construct(tool, kTypeOf(RoScript), sensor, allocator);
         },
         {"Code"}, {"id", "format"}},
        {"Custom",
         [](kObject* tool, kObject sensor, kAlloc allocator) {
             return RoTool_Construct(tool, kTypeOf(RoExtTool), sensor, allocator);
         },
         kit, {"type", "version", "id", "format"}},
        {"Tool",
         [](kObject* tool, kObject sensor, kAlloc allocator) {
             return RoTool_Construct(tool, kTypeOf(RoExtTool), sensor, allocator);
         },
         kit, {"type", "version", "id", "format"}},
    };
    for (const auto& tool : tools)
    {
        const std::string path = std::string("Tools/") + tool.element;
        SCOPED_TRACE(path);
        // RoTool_Read and RoTool_Write serve all three tools, so the type passed at construction
        // is what decides how an element is read and written.
        ElementModel model(path, tool.construct, RoTool_Read, RoTool_Write, [](kObject object) {
            RoToolClass* obj = xRoTool_CastRaw(object);
            std::vector<kObject> held = {object};
            for (kArrayList list : {obj->measurements, obj->featureOutputs})
            {
                for (kSize i = 0; i < kArrayList_Count(list); ++i)
                    held.push_back(*kArrayList_AtT(list, i, kObject));
            }
            // The list of data outputs belongs to RoExtTool, and a script tool is not one, so the
            // type has to be tested before the cast.
            if (RoTool_IsRoExtTool(object))
            {
                kArrayList outputs = xRoExtTool_CastRaw(object)->toolDataOutputs;
                for (kSize i = 0; i < kArrayList_Count(outputs); ++i)
                    held.push_back(*kArrayList_AtT(outputs, i, kObject));
            }
            return held;
        });
        // Copied into a new list, since the table is const and the shared names have to follow the
        // tool's own.
        std::vector<std::string> written = tool.children;
        written.insert(written.end(), base.begin(), base.end());

        ExpectRoundTrips(model, "full-feature.cfg", path);
        ExpectUnknownContentOneLevel(model, "full-feature.cfg", path, {{path, written, tool.attributes}});
        ExpectNoLeakAfterRelease(model, "full-feature.cfg");
        ExpectAllocationFailuresClean(model, "full-feature.cfg");
    }
}

// The built-in profile tools on the engine.
TEST_F(RoCorpusProperties, BuiltInProfileTools)
{
    // The constructors are cast to the one signature the table holds. The rows name each class's
    // own VRead and VWrite, where the test of the script and kit tools goes through RoTool_Read
    // and RoTool_Write. A row lists its children without the shared part, so "ProfileDimension"
    // has just two.
    ExpectBuiltInToolsRoundTrip({
        {"ProfileBoundingBox", (ElementModel::ConstructFx)RoProfileBox_Construct, RoProfileBox_VRead,
         RoProfileBox_VWrite, {"RegionEnabled", "Region"}},
        {"ProfileBridgeValue", (ElementModel::ConstructFx)RoProfileBridgeValue_Construct, RoProfileBridgeValue_VRead,
         RoProfileBridgeValue_VWrite,
         {"WindowSize", "WindowSkip", "MaxInvalid", "MaxDifferential", "NormalizeEnabled", "RegionEnabled", "Region"}},
        {"ProfileCircle", (ElementModel::ConstructFx)RoProfileCircle_Construct, RoProfileCircle_VRead,
         RoProfileCircle_VWrite, {"RegionEnabled", "Region"}},
        {"ProfileDimension", (ElementModel::ConstructFx)RoProfileDim_Construct, RoProfileDim_VRead,
         RoProfileDim_VWrite, {"RefFeature", "Feature"}},
        {"ProfileIntersect", (ElementModel::ConstructFx)RoProfileIntersect_Construct, RoProfileIntersect_VRead,
         RoProfileIntersect_VWrite, {"RefType", "RefLine", "Line"}},
        {"ProfileLine", (ElementModel::ConstructFx)RoProfileLine_Construct, RoProfileLine_VRead, RoProfileLine_VWrite,
         {"RegionEnabled", "Region", "FittingRegionsEnabled", "FittingRegions"}},
        {"ProfilePanel", (ElementModel::ConstructFx)RoProfilePanel_Construct, RoProfilePanel_VRead,
         RoProfilePanel_VWrite, {"RefSide", "MaxGapWidth", "LeftEdge", "RightEdge"}},
        {"ProfilePosition", (ElementModel::ConstructFx)RoProfilePosition_Construct, RoProfilePosition_VRead,
         RoProfilePosition_VWrite, {"Feature"}},
        {"ProfileRoundCorner", (ElementModel::ConstructFx)RoProfileRoundCorner_Construct, RoProfileRoundCorner_VRead,
         RoProfileRoundCorner_VWrite, {"RefDirection", "Edge"}},
        {"ProfileStrip", (ElementModel::ConstructFx)RoProfileStrip_Construct, RoProfileStrip_VRead,
         RoProfileStrip_VWrite,
         {"BaseType", "LeftEdge", "RightEdge", "TiltEnabled", "SupportWidth", "TransitionWidth", "MinWidth",
          "MinHeight", "MaxVoidWidth", "RegionEnabled", "Region"}},
    });
}

// The built-in surface tools.
TEST_F(RoCorpusProperties, BuiltInSurfaceTools)
{
// Builds the three function names from the class: RoSurfaceDim gives RoSurfaceDim_Construct,
// RoSurfaceDim_VRead and RoSurfaceDim_VWrite. The element name is an argument of its own because
// it does not follow from the class, as "SurfaceCsHole" and RoSurfaceCountersunkHole show. The
// remaining arguments become the list of children.
#define xSURFACE_TOOL(ELEMENT, CLASS, ...)                                                                        \
    BuiltInTool{ELEMENT, (ElementModel::ConstructFx)CLASS##_Construct, CLASS##_VRead, CLASS##_VWrite, {__VA_ARGS__}}
    ExpectBuiltInToolsRoundTrip({
        xSURFACE_TOOL("SurfaceBoundingBox", RoSurfaceBox, "ZRotationEnabled", "RegionEnabled", "Region",
                      "AsymmetryDetectionType"),
        xSURFACE_TOOL("SurfaceCsHole", RoSurfaceCountersunkHole, "Shape", "NominalBevelAngle", "BevelAngleTolerance",
                      "NominalOuterRadius", "OuterRadiusTolerance", "NominalInnerRadius", "InnerRadiusTolerance",
                      "BevelRadiusOffset", "PartialDetectionEnabled", "RegionEnabled", "Region", "RefRegionsEnabled",
                      "RefRegionCount", "RefRegions", "AutoTiltEnabled", "TiltXAngle", "TiltYAngle", "CurveFitEnabled",
                      "CurveOrientation", "PlaneFitRangeEnabled", "PlaneFitRange"),
        xSURFACE_TOOL("SurfaceDimension", RoSurfaceDim, "RefFeature", "Feature"),
        xSURFACE_TOOL("SurfaceEllipse", RoSurfaceEllipse, "RegionEnabled", "Region", "AsymmetryDetectionType"),
        xSURFACE_TOOL("SurfaceHole", RoSurfaceHole, "NominalRadius", "RadiusTolerance", "PartialDetectionEnabled",
                      "RegionEnabled", "Region", "RefRegionsEnabled", "RefRegionCount", "RefRegions", "AutoTiltEnabled",
                      "TiltXAngle", "TiltYAngle", "DepthLimitEnabled", "DepthLimit"),
        xSURFACE_TOOL("SurfaceOpening", RoSurfaceOpening, "Type", "NominalWidth", "NominalLength", "NominalAngle",
                      "NominalRadius", "WidthTolerance", "LengthTolerance", "AngleTolerance", "PartialDetectionEnabled",
                      "RegionEnabled", "Region", "RefRegionsEnabled", "RefRegionCount", "RefRegions", "AutoTiltEnabled",
                      "TiltXAngle", "TiltYAngle", "DepthLimitEnabled", "DepthLimit"),
        xSURFACE_TOOL("SurfacePlane", RoSurfacePlane, "RegionsEnabled", "RegionCount", "Regions"),
        xSURFACE_TOOL("SurfacePosition", RoSurfacePosition, "Feature"),
        xSURFACE_TOOL("SurfaceStud", RoSurfaceStud, "StudRadius", "StudHeight", "BaseHeight", "TipHeight",
                      "RegionEnabled", "Region", "RefRegionsEnabled", "RefRegionCount", "RefRegions", "AutoTiltEnabled",
                      "TiltXAngle", "TiltYAngle"),
        xSURFACE_TOOL("SurfaceVolume", RoSurfaceVolume, "RegionEnabled", "Region"),
    });
#undef xSURFACE_TOOL
}

TEST_F(RoCorpusProperties, PartDetection)
{
    const char* const path = "Setup/PartDetection";
    ElementModel model(path, RoPartDetection_Construct, RoPartDetection_Read, RoPartDetection_Write);

    ExpectRoundTrips(model, "full-feature.cfg", path);
    // "FrameOfReference" and "EdgeFiltering" are named like the plain values beside them; this
    // level says nothing about content below them.
    for (const char* document : {"full-feature.cfg", "unknown-below.cfg"})
        ExpectUnknownContentOneLevel(model, document, path,
                                     {{path,
                                       {"Enabled", "Threshold", "ThresholdDirection", "IncludeSinglePointsEnabled",
                                        "GapWidth", "GapLength", "PaddingWidth", "PaddingLength", "MinLength",
                                        "MaxLength", "MinArea", "FrameOfReference", "EdgeFiltering"},
                                       {}}});
    ExpectNoLeakAfterRelease(model, "full-feature.cfg");
    ExpectAllocationFailuresClean(model, "full-feature.cfg");
}

TEST_F(RoCorpusProperties, PartMatching)
{
    const char* const path = "Setup/PartMatching";
    // Without an objects function, the check that a second read constructs nothing compares the
    // handle of the part matching itself and none of the objects it may hold.
    ElementModel model(path, RoPartMatching_Construct, RoPartMatching_Read, RoPartMatching_Write);

    ExpectRoundTrips(model, "full-feature.cfg", path);
    for (const char* document : {"full-feature.cfg", "unknown-below.cfg"})
        ExpectUnknownContentOneLevel(model, document, path,
                                     {{path, {"Enabled", "MatchAlgo", "Edge", "BoundingBox", "Ellipse"}, {}}});
    ExpectNoLeakAfterRelease(model, "full-feature.cfg");
    ExpectAllocationFailuresClean(model, "full-feature.cfg");
}

// Seven handles belong to the setup itself and its fixed parts, and each device adds three: the
// node, its advanced settings and its tracheid. A setup with two devices gives 13. The single
// sections are not listed; SurfaceSections does that.
std::vector<kObject> SetupObjects(kObject setup)
{
    const RoSetupClass* obj = xRoSetup_CastRaw(setup);
    std::vector<kObject> held = {setup, obj->layout, obj->profileGeneration, obj->surfaceGeneration,
                                 obj->partDetection, obj->partMatching, obj->sections};
    for (kSize i = 0; i < kArrayList_Count(obj->nodes); ++i)
    {
        RoSetupNode node = *kArrayList_AtT(obj->nodes, i, RoSetupNode);
        held.insert(held.end(), {node, xRoSetupNode_CastRaw(node)->advanced, xRoSetupNode_CastRaw(node)->tracheid});
    }
    return held;
}

// The setup with its devices and sub-elements: the setup's and the device's written children. (The surface
// sections take every child for a section, so the document with unknown content below the written children
// is not one the setup reads; the setup's own tests show what is lost below "Trigger" and "Alignment".)
TEST_F(RoCorpusProperties, Setup)
{
    const char* const path = "Setup";
    // The setup has a read and a write of its own for the configuration, and these two are the
    // ones that fit the signature.
    ElementModel model(path, RoSetup_Construct, RoSetup_ReadConfig, RoSetup_WriteConfig, SetupObjects);
    // The "Layout" here is the device's and has nothing to do with the "Layout" among the setup's
    // children below. "Material" and "Tracheid" are named as children here and have tests of their
    // own with their inner names.
    const std::vector<std::string> device = {
        "Layout", "ActiveArea", "ExposureMode", "Exposure", "DynamicExposureMin", "DynamicExposureMax",
        "ExposureSteps", "IntensityStepIndex", "PatternSequenceType", "PatternSequenceIndex", "XSubsampling",
        "XSubsamplingDefaultEnabled", "ZSubsampling", "ZSubsamplingDefaultEnabled", "SpacingInterval",
        "SpacingIntervalType", "Tracking", "Material", "Tracheid", "IndependentExposures", "IntensitySource",
        "IntensityMode", "PreFilter", "IntensityCompatibilityModeEnabled"};
    // Two levels are checked, the setup and its devices. The other sub-elements, such as
    // "PartDetection", appear by name alone, since their content is covered at their own paths. A
    // child newly written by the setup or by the device has to be added to the matching list.
    const std::vector<MergeLevel> levels = {
        {path,
         {"TemperatureSafetyEnabled", "ScanMode", "UniformSpacingEnabled", "IntensityEnabled",
          "FlickerFreeModeEnabled", "OcclusionReductionEnabled", "OcclusionReductionAlg", "TransmitLimit",
          "ExternalInputZPulseEnabled", "ExternalInputZPulseIndex", "PreferMasterTimeEncoderEnabled",
          "BackgroundSuppression", "Filters", "Trigger", "Layout", "Alignment", "Devices", "ProfileGeneration",
          "SurfaceGeneration", "PartDetection", "PartMatching", "SurfaceSections"},
         {}},
        {"Setup/Devices/Device", device, {"index", "role"}}};

    ExpectRoundTrips(model, "full-feature.cfg", path);
    ExpectUnknownContentOneLevel(model, "full-feature.cfg", path, levels);
    ExpectNoLeakAfterRelease(model, "full-feature.cfg");
    ExpectAllocationFailuresClean(model, "full-feature.cfg");
}

// A model file: the model takes the document over; its edges are the objects a re-read must keep.
TEST_F(RoCorpusProperties, PartModel)
{
    // The constructor also wants a name for the model, which the lambda supplies, so that the rest
    // of the signature fits.
    ElementModel model(
        ".",
        [](kObject* partModel, kObject sensor, kAlloc allocator) {
            return RoPartModel_Construct(partModel, sensor, "Sample", allocator);
        },
        RoPartModel_Read, RoPartModel_Write,
        [](kObject partModel) {
            std::vector<kObject> held = {partModel};
            kArrayList edges = xRoPartModel_CastRaw(partModel)->edges;
            for (kSize i = 0; i < kArrayList_Count(edges); ++i)
                held.push_back(*kArrayList_AtT(edges, i, RoPartModelEdge));
            return held;
        },
        true);

    ExpectRoundTrips(model, "full-feature.mdl.xml", ".");
    // Paths are relative to the root, so the second level is "Edges/Edge" with no leading dot. It
    // makes the check look inside the edges as well, where the class writes "RemovedPoints" and
    // other content has to be kept.
    ExpectUnknownContentOneLevel(
        model, "full-feature.mdl.xml", ".",
        {{".", {"Edges", "ImageType", "TargetEdgeSensitivity", "EdgeSensitivity", "ZAngle"}, {}},
         {"Edges/Edge", {"RemovedPoints"}, {}}});
    // Without edges the write adds an empty "Edges": the file is no fixed point of itself, its write is.
    ExpectFixpointThroughTheSensor(model, "minimal.mdl.xml", ".");
    // This check still holds for the file without edges, because it compares the objects between
    // two reads and not the text; the list then has the model's handle alone.
    ExpectRereadConstructsNothing(model, "minimal.mdl.xml");
    ExpectNoLeakAfterRelease(model, "full-feature.mdl.xml");
    ExpectAllocationFailuresClean(model, "full-feature.mdl.xml");
}
