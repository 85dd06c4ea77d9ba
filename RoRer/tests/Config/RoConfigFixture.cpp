#include "RoConfigFixture.h"

#include <BasisTest/kTestAlloc.h>

namespace RoConfigTest
{
const char* const liveConfig = R"(<Configuration version="101" note="kept">
  <Setup unknownAttr="u">
    <Trigger>
      <FrameRate min="10" max="5000" maxSource="1" value="200">100</FrameRate>
      <Unknown>t</Unknown>
    </Trigger>
    <Exposure min="15" max="1000">500</Exposure>
    <Spacing min="0.5" max="2" used="1">1</Spacing>
    <Mode options="0,1,3">1</Mode>
    <Source options="1,2,4">2</Source>
    <Count>5</Count>
    <Region><X>1.5</X></Region>
    <Name>first</Name>
    <Extra a="1"><Inner>x</Inner></Extra>
  </Setup>
  <ToolOptions/>
  <Replay/>
</Configuration>)";

const char* const liveTransform = R"(<Transform version="100"><Speed>25</Speed><Devices/></Transform>)";

std::string Edited(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);

    EXPECT_NE(at, std::string::npos) << from;
    // A missing fragment has already failed the test; the guard keeps replace from throwing on
    // npos, and the text comes back unchanged.
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

Document::Document(const std::string& text)
{
    EXPECT_EQ(kXml_FromText(&xml, text.c_str(), kNULL), kOK) << text;
    root = kXml_Root(xml);
}

Document::~Document()
{
    kObject_Destroy(xml);
}

std::string Document::Attr(const char* path, const char* name) const
{
    kText256 text = "";
    // A null path means the root itself.
    kXmlItem item = path ? Item(path) : root;

    if (!item || !kSuccess(kXml_AttrText(xml, item, name, text, sizeof(text))))
        return "<none>";
    return text;
}

std::string Document::Text(const char* path) const
{
    kText256 text = "";
    kXmlItem item = Item(path);

    // An element that exists without text gives "", which tells it apart from a missing one.
    if (!item || !kSuccess(kXml_ItemText(xml, item, text, sizeof(text))))
        return "<none>";
    return text;
}

std::string Dump(const ConfigCorpus::Node& node)
{
    std::string text = "<" + node.name;
    for (const auto& attribute : node.attributes)
        text += " " + attribute.first + "=\"" + attribute.second + "\"";
    text += ">" + node.text;
    for (const auto& child : node.children)
        text += Dump(child);
    return text + "</" + node.name + ">";
}

std::string Dump(kXml xml, kXmlItem item)
{
    return Dump(ConfigCorpus::ToNode(xml, item));
}

void ExpectConstructionCleanOnEveryAllocationFailure(const std::string& what,
                                                     const std::function<kStatus(kObject*, kAlloc)>& construct,
                                                     const std::function<void(kObject)>& use)
{
    kAlloc alloc = kNULL;
    ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);
    kStatus status = kERROR;
    k64s successes = 0;
    // The counter is the number of allocations let through: a construct that needs three fails at
    // 0, 1 and 2 and succeeds at 3.
    for (; !kSuccess(status); ++successes)
    {
        // Starts as a non-null value, so the null check after a failure proves that construct
        // cleared the handle.
        kObject built = (kObject)&status;
        ASSERT_EQ(kTestAlloc_FailGetAfter(alloc, successes, kERROR_MEMORY), kOK);
        status = construct(&built, alloc);
        if (kSuccess(status))
        {
            // Switches the failure off, so that use can allocate freely.
            ASSERT_EQ(kTestAlloc_FailGetAfter(alloc, -1, kOK), kOK);
            if (use)
                use(built);
            EXPECT_EQ(kObject_Destroy(built), kOK) << what;
        }
        else
        {
            EXPECT_EQ(status, kERROR_MEMORY) << what << " " << successes;
            EXPECT_EQ(built, kNULL) << what;
        }
        EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0) << what << " " << successes;
    }
    EXPECT_GE(successes, 2) << what;
    EXPECT_EQ(kObject_Destroy(alloc), kOK);
}
} // namespace RoConfigTest

void RoConfigFixture::SetUp()
{
    ASSERT_EQ(RoConfigTestAssembly::Construct(&assembly), kOK);
    sensor = std::make_unique<RoFakeSensor>();
    sensor->Config().Load(RoConfigTest::liveConfig);
    sensor->TransformText() = RoConfigTest::liveTransform;
    ASSERT_EQ(RoTestElement_Construct(&element, Sensor(), kNULL), kOK);
    sensor->Bind("Setup", element, RoTestElement_Read, RoTestElement_Write);
    sensor->BindTransform(element, RoTestElement_ReadTransform, RoTestElement_WriteTransform);
}

void RoConfigFixture::TearDown()
{
    // The sensor goes first, and its bindings with it, before the element they refer to.
    sensor.reset();
    EXPECT_EQ(kObject_Destroy(element), kOK);
    EXPECT_EQ(kObject_Destroy(assembly), kOK);
}
