// The round-trip properties of the configuration corpus over the test element of the model pattern, its
// element read and written as the sensor reads and writes "Setup", decorated by the fake sensor's simulator.
#include "RoConfigTestAssembly.h"
#include "RoTestElement.h"

#include <ConfigCorpus/Corpus.h>
#include <ConfigCorpus/Properties.h>
#include <RoFakeSensor/RoFakeSensor.h>

#include <gtest/gtest.h>

using namespace ConfigCorpus;

namespace
{
// Used both as the path to look up on a read and as the item name to add on a write, so it has to
// stay a single name.
const char* const elementPath = "Setup";

// Gives an empty string when the text object can't be built or the document can't be turned into
// text; the status itself is dropped.
std::string Text(kXml xml)
{
    kString text = kNULL;
    std::string result;
    if (kString_Construct(&text, "", kNULL) == kOK && kXml_ToString(xml, text) == kOK)
        result = kString_Chars(text);
    kObject_Destroy(text);
    return result;
}

// The simulator's re-decoration of a copy of what was written, over the master document.
kStatus Simulate(kXml master, kXml written, kXml* decorated)
{
    RoConfigSimulator simulator;
    simulator.Load(Text(master));
    // The copy is made first and only the copy is handed to Accept, so the document the model
    // wrote stays as it was for later comparison.
    kCheck(kXml_Construct(decorated, kNULL));
    kCheck(kXml_CopyItem(*decorated, kNULL, kNULL, written, kXml_Root(written), kNULL));
    return simulator.Accept(*decorated);
}

class TestElementModel : public Model
{
public:
    explicit TestElementModel(RoFakeSensor& sensor) : sensor(sensor) {}

    kStatus Construct(kAlloc allocator) override
    {
        return RoTestElement_Construct(&element, sensor.Handle(), allocator);
    }
    kStatus Read(kXml document) override
    {
        return RoTestElement_Read(element, document, Find(document, elementPath));
    }
    // Builds the same two levels the sensor's document has, "Configuration" and "Setup" below it,
    // so that what is written can be read back through elementPath.
    kStatus Write(kXml* written) override
    {
        kXmlItem root = kNULL, item = kNULL;
        kCheck(kXml_Construct(written, kNULL));
        kCheck(kXml_AddItem(*written, kNULL, "Configuration", &root));
        kCheck(kXml_AddItem(*written, root, elementPath, &item));
        return RoTestElement_Write(element, *written, item);
    }
    void Release() override { EXPECT_EQ(kDestroyRef(&element), kOK); }
    // The element and the two option lists it releases with itself. A further object owned by the
    // element would have to be added here to be covered.
    std::vector<kObject> Objects() override
    {
        RoTestElementClass* obj = kCast(RoTestElement, element);
        return {element, obj->modeOptions, obj->sourceOptions};
    }

private:
    RoFakeSensor& sensor;
    RoTestElement element = kNULL;
};

class CorpusProperties : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(RoConfigTestAssembly::Construct(&assembly), kOK); }
    void TearDown() override { EXPECT_EQ(kObject_Destroy(assembly), kOK); }

    kAssembly assembly = kNULL;
    RoFakeSensor sensor;
    // Holds a reference to the sensor, so it is declared after it: members are built in this order
    // and destroyed in reverse.
    TestElementModel model{sensor};
};

TEST_F(CorpusProperties, HoldForTheTestElement)
{
    // The child names the element writes, in written order. They have to follow the writer when a
    // setting is added to it.
    const MergeLevel level = {elementPath,
                              {"Count", "Trigger", "Exposure", "Spacing", "Mode", "Source", "Enabled", "Region", "Name"},
                              {}};
    ExpectIdentity(model, Simulate, "pattern-element.cfg", elementPath);
    for (const char* document : {"pattern-element.cfg", "pattern-element-below.cfg"})
        ExpectUnknownContentOneLevel(model, document, elementPath, {level});
    ExpectFixpoint(model, Simulate, "pattern-element.cfg", elementPath);
    ExpectRereadConstructsNothing(model, "pattern-element.cfg");
    ExpectNoLeakAfterRelease(model, "pattern-element.cfg");
    // The result must exceed 1, so a run that exercised no allocation failure can't pass
    // unnoticed.
    EXPECT_GT(ExpectAllocationFailuresClean(model, "pattern-element.cfg"), 1);
}
} // namespace
