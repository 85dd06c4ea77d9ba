/*
 * Guards the corpus itself: that its documents parse and hold the elements, counts and text
 * lengths that give each its purpose. Document turns a file into a Node tree, Child steps down by
 * name, and the tests compare what they find with the name sets and tables here. A failed lookup
 * is reported but yields an empty node, so a chain of steps can go on. Changing a corpus document
 * or one of these tables means changing the other.
 */
#include <ConfigCorpus/Compare.h>
#include <ConfigCorpus/Corpus.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace ConfigCorpus;

namespace
{
// The tree is returned after the document has been destroyed, so it has to stand on its own. A
// failed load is reported and gives an empty root.
Node Document(const std::string& name)
{
    kXml xml = kNULL;
    Node root;
    EXPECT_EQ(Load(&xml, name), kOK) << name;
    if (xml)
        root = ToNode(xml, kXml_Root(xml));
    kObject_Destroy(xml);
    return root;
}

// Returns a reference into the given node, or to a shared empty node when the name is absent. When
// the node is a temporary, as in Child(Document(...), ...), the result has to be copied before the
// statement ends.
const Node& Child(const Node& node, const std::string& name)
{
    static const Node none;
    auto found = std::find_if(node.children.begin(), node.children.end(),
                              [&](const Node& child) { return child.name == name; });
    EXPECT_NE(found, node.children.end()) << node.name << " has no " << name;
    return found == node.children.end() ? none : *found;
}

// A multiset keeps repeated names, so a count of 1 proves that an element is there exactly once.
std::multiset<std::string> ChildNames(const Node& node)
{
    std::multiset<std::string> names;
    for (const Node& child : node.children)
        names.insert(child.name);
    return names;
}

// The element names of the tool name table, the output-source kinds and the kit parameter types.
const std::set<std::string> namedTools = {
    "RangePosition",      "RangeThickness",     "ProfileArea",      "ProfileBoundingBox", "ProfileBridgeValue",
    "ProfileCircle",      "ProfileDimension",   "ProfileGroove",    "ProfileIntersect",   "ProfileLine",
    "ProfilePanel",       "ProfilePosition",    "ProfileRoundCorner", "ProfileStrip",     "SurfaceBoundingBox",
    "SurfaceCsHole",      "SurfaceDimension",   "SurfaceEllipse",   "SurfaceHole",        "SurfaceOpening",
    "SurfacePlane",       "SurfacePosition",    "SurfaceStud",      "SurfaceVolume"};
const std::set<std::string> ethernetKinds = {
    "Videos",           "Ranges",      "Profiles", "Surfaces", "SurfaceSections", "RangeIntensities",
    "ProfileIntensities", "SurfaceIntensities", "SurfaceSectionsIntensities", "Measurements", "Tracheids",
    "Events",           "Features",    "ToolDataOutputs"};
const std::set<std::string> parameterTypes = {"Int",           "Float",           "Bool",
                                              "String",        "ProfileRegion",   "SurfaceRegion3d",
                                              "SurfaceRegion2d", "GeometricFeature", "DataInput",
                                              "PointSetRegion"};

TEST(Corpus, FullFeatureDocumentHoldsEveryNamedToolOnceThenTheKitToolsAndTheUnlisted)
{
    Node tools = Child(Document("full-feature.cfg"), "Tools");
    std::vector<std::string> order;
    for (const Node& tool : tools.children)
        order.push_back(tool.name);
    // Stops the test before the iterators at position 24 below could run past the end; 24 named
    // tools and 5 others make 29.
    ASSERT_EQ(order.size(), namedTools.size() + 5);
    // 24 positions that yield a set of 24 names leave no room for a repeat, so each named tool
    // stands there once, in whatever order. The five behind them are checked in order.
    EXPECT_EQ(std::set<std::string>(order.begin(), order.begin() + 24), namedTools);
    EXPECT_EQ(std::vector<std::string>(order.begin() + 24, order.end()),
              (std::vector<std::string>{"Script", "Custom", "Tool", "SurfaceRivet", "Foo"}));
    EXPECT_EQ(*Attribute(Child(tools, "Custom"), "format"), "1");
    EXPECT_EQ(*Attribute(Child(tools, "Tool"), "format"), "2");
}

TEST(Corpus, FullFeatureDocumentOffersAllFourteenEthernetKinds)
{
    Node ethernet = Child(Child(Document("full-feature.cfg"), "Output"), "Ethernet");
    std::multiset<std::string> names = ChildNames(ethernet);
    // Looks for each kind but does not compare totals, so further elements below Ethernet would
    // not fail the test.
    for (const std::string& kind : ethernetKinds)
        EXPECT_EQ(names.count(kind), 1u) << kind;
    for (const char* composite : {"SurfaceSections", "SurfaceSectionsIntensities"})
        EXPECT_NE(Child(ethernet, composite).text.find('-'), std::string::npos) << composite;
}

TEST(Corpus, FullFeatureKitToolHasTheTenParameterTypesThenAMeasurementAndAnUnknownOne)
{
    Node parameters = Child(Child(Child(Document("full-feature.cfg"), "Tools"), "Custom"), "Parameters");
    std::vector<std::string> types;
    for (const Node& parameter : parameters.children)
        types.push_back(*Attribute(parameter, "type"));
    // Ten known types and two more make 12; the assertion also keeps the "end() - 2" below within
    // the vector.
    ASSERT_EQ(types.size(), parameterTypes.size() + 2);
    EXPECT_EQ(std::set<std::string>(types.begin(), types.end() - 2), parameterTypes);
    EXPECT_EQ(types[types.size() - 2], "Measurement");
    // The last parameter is there to be unknown, so its type is only required to be outside the
    // set.
    EXPECT_EQ(parameterTypes.count(types.back()), 0u);
}

TEST(Corpus, EveryDocumentParsesWithThePlatformReader)
{
    std::vector<std::string> names = Names();
    // Asks for a few documents by name first, since the loop below would pass without checking
    // anything if the list came back empty. The entries with a folder in their name also show that
    // the listing goes into subfolders.
    for (const char* name : {"minimal.cfg", "full-feature.cfg", "full-feature.tfm", "full-feature.mdl.xml",
                             "unknown-below.cfg", "lifecycle/no-replay.cfg", "limits/parameter-options-16384.cfg",
                             "large.cfg"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    for (const std::string& name : names)
    {
        kXml xml = kNULL;
        EXPECT_EQ(Load(&xml, name), kOK) << name;
        kObject_Destroy(xml);
    }
}

struct Trap
{
    const char* document;
    std::vector<std::string> path; // the element the second document lacks
};

// Each lifecycle document is held against the full-feature one at the parent of the element it
// lacks.
TEST(Corpus, LifecycleDocumentsLackExactlyTheirElement)
{
    const Trap traps[] = {
        {"lifecycle/no-output.cfg", {"Output"}},
        {"lifecycle/no-replay.cfg", {"Replay"}},
        {"lifecycle/no-tool-options.cfg", {"ToolOptions"}},
        {"lifecycle/no-material.cfg", {"Setup", "Devices", "Device", "Material"}},
        {"lifecycle/no-kit-parameters.cfg", {"Tools", "Custom", "Parameters"}},
    };
    Node full = Document("full-feature.cfg");
    for (const Trap& trap : traps)
    {
        Node document = Document(trap.document);
        const Node* parent = &document;
        const Node* fullParent = &full;
        // Stops one step before the end, at the parent. For Setup, Devices, Device, Material it
        // takes three steps; for a single name such as Output it takes none and compares the two
        // roots.
        for (std::size_t i = 0; i + 1 < trap.path.size(); ++i)
        {
            parent = &Child(*parent, trap.path[i]);
            fullParent = &Child(*fullParent, trap.path[i]);
        }
        EXPECT_EQ(ChildNames(*parent).count(trap.path.back()), 0u) << trap.document;
        // Together with the zero count above, this shows that one child is gone and that the
        // number of the others is unchanged.
        EXPECT_EQ(parent->children.size() + 1, fullParent->children.size()) << trap.document;
    }
}

// Says where a text of a given length stands: the steps from the root to the element, then an
// attribute of it or its own text.
struct Limit
{
    const char* document;
    std::vector<std::string> path;
    const char* attribute; // null: the element's text
    std::size_t length;
};

TEST(Corpus, LimitDocumentsHoldTextsOfTheirLength)
{
    const std::vector<std::string> surfaces = {"Output", "Ethernet", "Surfaces"};
    const std::vector<std::string> threshold = {"Tools", "Custom", "Parameters", "Threshold"};
    // The lengths count characters of the text, separators included, not entries of the list.
    const Limit limits[] = {
        {"limits/setup-options-127.cfg", {"Setup", "ScanMode"}, "options", 127},
        {"limits/setup-options-128.cfg", {"Setup", "ScanMode"}, "options", 128},
        {"limits/device-options-256.cfg", {"Setup", "Devices", "Device", "ExposureMode"}, "options", 256},
        {"limits/ethernet-options-8191.cfg", surfaces, "options", 8191},
        {"limits/ethernet-selection-8192.cfg", surfaces, nullptr, 8192},
        {"limits/parameter-options-16384.cfg", threshold, "options", 16384},
    };
    for (const Limit& limit : limits)
    {
        Node node = Document(limit.document);
        const Node* element = &node;
        for (const std::string& name : limit.path)
            element = &Child(*element, name);
        // Both branches name an existing string, so the reference binds without a copy and stays
        // valid while node lives.
        const std::string& text = limit.attribute ? *Attribute(*element, limit.attribute) : element->text;
        EXPECT_EQ(text.size(), limit.length) << limit.document;
        // The text may hold nothing but the digit 1 and commas.
        EXPECT_EQ(text.find_first_not_of("1,"), std::string::npos) << limit.document;
    }
}

TEST(Corpus, LargeDocumentHasFourDevicesAndTwoHundredTools)
{
    Node large = Document("large.cfg");
    EXPECT_EQ(Child(Child(large, "Setup"), "Devices").children.size(), 4u);
    Node tools = Child(large, "Tools");
    // Leaves out the two names that close the tool list of the full-feature document, so the 200
    // covers the remaining tools only.
    std::size_t listed = std::count_if(tools.children.begin(), tools.children.end(), [](const Node& tool) {
        return tool.name != "SurfaceRivet" && tool.name != "Foo";
    });
    EXPECT_EQ(listed, 200u);
}
} // namespace
