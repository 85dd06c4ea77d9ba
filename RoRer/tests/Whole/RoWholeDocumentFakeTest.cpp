// Whole corpus documents through the configuration model over the fake sensor and its simulator: the
// round-trip properties of the corpus (identity, fixpoint, a re-read that constructs nothing, no leak, clean
// allocation failures) on the whole "_live.cfg".
#include "RoConfigTestAssembly.h"
#include "RoWholeModel.h"

#include <ConfigCorpus/Corpus.h>
#include <ConfigCorpus/Properties.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using namespace ConfigCorpus;

// The whole model as the properties' model: a read serves the document to the fake sensor and reads it, a
// write is the sensor's write, already decorated by its simulator.
class WholeModel : public Model
{
public:
    kStatus Construct(kAlloc allocator) override { return model.Construct(allocator); }

    kStatus Read(kXml document) override
    {
        std::string text;
        kCheck(RoConfigSimulator::ToText(document, text));
        model.Serve(text);
        return model.Read();
    }

    kStatus Write(kXml* written) override
    {
        kCheck(model.Write());
        return kXml_FromText(written, model.Stored().c_str(), kNULL);
    }

    void Release() override { model.Release(); }

    std::vector<kObject> Objects() override { return model.Objects(); }

private:
    RoWholeModel model;
};

// The sensor's write has decorated the document already.
kStatus Decorated(kXml, kXml written, kXml* decorated)
{
    kCheck(kXml_Construct(decorated, kNULL));
    return kXml_CopyItem(*decorated, kNULL, kNULL, written, kXml_Root(written), kNULL);
}

class WholeDocumentOfTheFakeSensor : public testing::TestWithParam<const char*>
{
protected:
    void SetUp() override { ASSERT_EQ(RoConfigTestAssembly::Construct(&assembly), kOK); }
    void TearDown() override { EXPECT_EQ(kObject_Destroy(assembly), kOK); }

    kAssembly assembly = kNULL;
    WholeModel model;
};

TEST_P(WholeDocumentOfTheFakeSensor, RoundTrips)
{
    ExpectFixpoint(model, Decorated, GetParam(), ".");
    ExpectRereadConstructsNothing(model, GetParam());
    ExpectNoLeakAfterRelease(model, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Corpus, WholeDocumentOfTheFakeSensor,
                         // The minimal, archive-road and tools-order documents lack elements the writers add, whose
                         // sensor-owned attributes the simulator cannot give back: their re-read is refused.
                         testing::Values("full-feature.cfg", "sensor-cache.cfg", "large.cfg"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name.erase(name.find('.'));
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

// Read, write, decorate: the same document, every tool in its place and every unknown element and attribute
// kept. The other documents lack settings the writers add.
TEST_F(WholeDocumentOfTheFakeSensor, FullFeatureDocumentIsWrittenBackAsItWasRead)
{
    ExpectIdentity(model, Decorated, "full-feature.cfg", ".");
}

TEST_F(WholeDocumentOfTheFakeSensor, FailingAllocationsDuringConstructionAndReadLeaveNothing)
{
    ExpectAllocationFailuresClean(model, "minimal.cfg");
}
} // namespace
