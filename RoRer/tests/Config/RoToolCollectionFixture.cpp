/*
 * Builds tool elements as text and runs them through a tool collection bound to the fake sensor.
 * Tool and KitTool compose the elements, ReadTools splices them into the live configuration and
 * has CacheConfig read it through the bound ViZovar_Read. Tools and Options then copy the handles
 * straight out of the collection's lists, while WrittenTools calls ViZovar_Write on its own, into
 * a scratch document that never reaches the sensor. SetUp has to bind the collection before a read
 * can fill it.
 */
#include "RoToolCollectionFixture.h"

#include <sstream>

namespace RoToolCollectionTest
{
std::string Measurement(const std::string& element, const std::string& id, const std::string& name)
{
    return "<" + element + " id=\"" + id + "\"><Name>" + name +
           "</Name><Enabled>1</Enabled><DecisionMin>0</DecisionMin><DecisionMax>1</DecisionMax>"
           "<HoldEnabled>0</HoldEnabled><SmoothingEnabled>0</SmoothingEnabled><SmoothingWindow>1</SmoothingWindow>"
           "<Scale>1</Scale><Offset>0</Offset></" +
           element + ">";
}

namespace
{
const char* const profileBase = R"(<Source options="0">0</Source><Anchor><X options="">-1</X><Z options="">-1</Z></Anchor>)";
const char* const region = "<Region><X>0</X><Z>0</Z><Width>1</Width><Height>1</Height></Region>";
const char* const lineRegion = "<Region><RegionEnabled>0</RegionEnabled><X>0</X><Z>0</Z><Width>1</Width>"
                               "<Height>1</Height></Region>";

// What a built-in class reads beyond the tool model's part, as the sensor sends it: a tool element of the
// class carries it after EXTRA (whose children, coming first, are the ones read).
std::string ClassPart(const std::string& name)
{
    if (name == "ProfileArea")
        return std::string(profileBase) + R"(<Type used="0">0</Type><Baseline used="0">0</Baseline><Line><Regions>)" +
               lineRegion + lineRegion + "</Regions></Line>" + region;
    return "";
}
} // namespace

std::string Tool(const std::string& name, const std::string& attrs, const std::string& extra,
                 const std::string& measurements)
{
    std::string text = "<" + name + (attrs.empty() ? "" : " " + attrs) + "><Name>n</Name><Measurements>";
    std::stringstream pairs(measurements);
    std::string pair;
    // An empty list gives no pairs and so an empty Measurements element. "Area:0,CentroidX:-1"
    // gives an Area with id 0 and a CentroidX with id -1.
    while (std::getline(pairs, pair, ','))
    {
        // Without a colon the whole pair serves as both element name and id, because npos + 1
        // wraps to 0.
        text += Measurement(pair.substr(0, pair.find(':')), pair.substr(pair.find(':') + 1));
    }
    return text + "</Measurements>" + extra + ClassPart(name) + "</" + name + ">";
}

std::string KitTool(const std::string& name, const std::string& attrs, const std::string& extra,
                    const std::string& measurements)
{
    return Tool(name, attrs, "<Source options=\"0\">0</Source><Anchor/>" + extra, measurements);
}
} // namespace RoToolCollectionTest

std::vector<std::string> ChildNames(kXml xml, kXmlItem item)
{
    std::vector<std::string> names;
    // A null item gives an empty list.
    for (kXmlItem child = item ? kXml_FirstChild(xml, item) : kNULL; child; child = kXml_NextSibling(xml, child))
        names.push_back(kXml_ItemName(xml, child));
    return names;
}

void RoToolCollectionFixture::SetUp()
{
    RoConfigFixture::SetUp();
    ASSERT_EQ(ViZovar_Construct(&tools, Sensor(), kNULL), kOK);
    sensor->BindTools(tools, ViZovar_Read, ViZovar_Write);
}

void RoToolCollectionFixture::TearDown()
{
    // The sensor goes before the collection, whose handle it was given by BindTools.
    sensor.reset();
    EXPECT_EQ(kObject_Destroy(tools), kOK);
    RoConfigFixture::TearDown();
}

kStatus RoToolCollectionFixture::ReadTools(const std::string& toolsText, const std::string& options)
{
    sensor->Config().Load(
        RoConfigTest::Edited(RoConfigTest::liveConfig, "<ToolOptions/>", "<Tools>" + toolsText + "</Tools>" + options));
    // A test may read several documents in turn. Clearing the valid flag makes CacheConfig take
    // the new one, and a modified flag left set would count edits of the earlier document as
    // pending.
    sensor->configValid = kFALSE;
    sensor->configModified = kFALSE;
    return sensor->CacheConfig();
}

std::vector<RoTool> RoToolCollectionFixture::Tools()
{
    std::vector<RoTool> list;
    for (kSize i = 0; i < kArrayList_Count(Collection()->tools); ++i)
        list.push_back(*(RoTool*)kArrayList_At(Collection()->tools, i));
    return list;
}

std::vector<RoToolOption> RoToolCollectionFixture::Options()
{
    std::vector<RoToolOption> list;
    for (kSize i = 0; i < kArrayList_Count(Collection()->toolOptions); ++i)
        list.push_back(*(RoToolOption*)kArrayList_At(Collection()->toolOptions, i));
    return list;
}

std::string RoToolCollectionFixture::WrittenTools()
{
    RoConfigTest::Document out("<Tools/>");
    std::string text;
    // ASSERT needs a function returning void, so a failure here is recorded and the text is
    // returned all the same.
    EXPECT_EQ(ViZovar_Write(tools, out.xml, out.root), kOK);
    EXPECT_EQ(RoConfigSimulator::ToText(out.xml, text), kOK);
    return text;
}
