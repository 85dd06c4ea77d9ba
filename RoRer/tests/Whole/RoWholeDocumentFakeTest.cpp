// Whole corpus documents through the configuration model over the fake sensor and its simulator: the
// round-trip properties of the corpus (identity, fixpoint, a re-read that constructs nothing, no leak, clean
// allocation failures) on the whole "_live.cfg".
#include "RoConfigTestAssembly.h"
#include "RoWholeModel.h"

#include <ConfigCorpus/Compare.h>
#include <ConfigCorpus/Corpus.h>
#include <ConfigCorpus/Properties.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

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

// Unknown content at the merge levels comes back whole and in place (kept="1"); below a written child it is
// rebuilt away (lost="1"), across the whole document at once.
TEST_F(WholeDocumentOfTheFakeSensor, UnknownContentComesBackOneLevelDeepOnly)
{
    for (const char* document : {"full-feature.cfg", "unknown-below.cfg"})
        ExpectUnknownContentOneLevel(model, document, ".", {{".", {"Setup", "Tools", "Output", "Replay"}, {"version"}}});
}

TEST_F(WholeDocumentOfTheFakeSensor, FailingAllocationsDuringConstructionAndReadLeaveNothing)
{
    ExpectAllocationFailuresClean(model, "minimal.cfg");
}

std::string CorpusText(const std::string& name)
{
    const std::vector<char> bytes = Bytes(name);
    return std::string(bytes.begin(), bytes.end());
}

// The paths (element names from the root) of the elements marked kept="1", once per element.
void CollectKept(const Node& node, const std::string& path, std::multiset<std::string>& kept)
{
    for (const Node& child : node.children)
    {
        const std::string childPath = path + "/" + child.name;
        const std::string* marker = Attribute(child, "kept");
        if (marker && *marker == "1")
            kept.insert(childPath);
        CollectKept(child, childPath, kept);
    }
}

std::multiset<std::string> Kept(const std::string& text)
{
    std::multiset<std::string> kept;
    CollectKept(Parse(text), "", kept);
    return kept;
}

struct LifecycleTrap
{
    const char* document;
    kStatus write;
};

class LifecycleTrapOfTheFakeSensor : public testing::TestWithParam<LifecycleTrap>
{
protected:
    void SetUp() override { ASSERT_EQ(RoConfigTestAssembly::Construct(&assembly), kOK); }
    void TearDown() override
    {
        model.Release();
        EXPECT_EQ(kObject_Destroy(assembly), kOK);
    }

    kAssembly assembly = kNULL;
    RoWholeModel model;
};

// The full-feature document is read, then a document lacking one of its elements: the objects that read the
// lacking element before hold nothing of the first document any more (and, under the address sanitizer, touch
// no freed element). The write keeps only what the second document holds, or, where a writer refuses to write
// an element that was not read ("Output", "Replay"), fails and stores nothing.
TEST_P(LifecycleTrapOfTheFakeSensor, NothingOfTheFirstDocumentIsMergedIntoTheSecond)
{
    ASSERT_EQ(model.Construct(), kOK);
    model.Serve(CorpusText("full-feature.cfg"));
    ASSERT_EQ(model.Read(), kOK);
    const std::string second = CorpusText(GetParam().document);
    model.Serve(second);
    ASSERT_EQ(model.Read(), kOK);

    ASSERT_EQ(model.Write(), GetParam().write);
    if (!kSuccess(GetParam().write))
    {
        EXPECT_EQ(model.Stored(), second);
        return;
    }
    const std::multiset<std::string> allowed = Kept(second);
    for (const std::string& path : Kept(model.Stored()))
        EXPECT_TRUE(allowed.count(path)) << path << " came from the first document";
}

INSTANTIATE_TEST_SUITE_P(Corpus, LifecycleTrapOfTheFakeSensor,
                         testing::Values(LifecycleTrap{"lifecycle/no-output.cfg", kERROR_STATE},
                                         LifecycleTrap{"lifecycle/no-replay.cfg", kERROR_STATE},
                                         LifecycleTrap{"lifecycle/no-tool-options.cfg", kOK},
                                         LifecycleTrap{"lifecycle/no-material.cfg", kOK},
                                         LifecycleTrap{"lifecycle/no-kit-parameters.cfg", kOK}),
                         [](const testing::TestParamInfo<LifecycleTrap>& info) {
                             std::string name = std::string(info.param.document).substr(sizeof("lifecycle/") - 1);
                             name.erase(name.find('.'));
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });
} // namespace
