// The configuration cache's behaviours against the fake sensor of the model's tests.
#include "RoCacheBehaviour.h"
#include "RoConfigTestAssembly.h"
#include "RoWholeModel.h"

#include <gtest/gtest.h>

namespace
{
using namespace RoCacheBehaviour;

// Maps the interface onto the fake's own members. It holds references only, so the model has to
// outlive it; the fixture owns the model, and the adapter is local to the test body.
class FakeSensor : public Sensor
{
public:
    explicit FakeSensor(RoWholeModel& model) : model(model), fake(model.Sensor()) {}

    RoSensor Handle() override { return fake.Handle(); }
    RoOutput Output() override { return model.Output(); }
    void Serve(const char* file, const std::string& text) override
    {
        // Any name other than the configuration file's is taken as the transform file.
        if (std::string(file) == configFile)
            fake.Config().Load(text);
        else
            fake.TransformText() = text;
    }
    std::string Stored(const char* file) override
    {
        return std::string(file) == configFile ? fake.Config().Text() : fake.TransformText();
    }
    void Invalidate() override
    {
        // Only the flags are cleared. The stored texts stay, so the next sync has to fetch them
        // again.
        fake.configValid = kFALSE;
        fake.transformValid = kFALSE;
    }
    void SetFlushing(bool flushing) override { fake.isFlushConfig = flushing; }
    void SetRunning() override { fake.SetState(RO_STATE_RUNNING); }
    size_t Reads() override { return (size_t)fake.Count().configReads; }
    size_t Writes() override { return (size_t)fake.Count().configWrites; }

private:
    RoWholeModel& model;
    RoFakeSensor& fake;
};

class CacheBehaviourOfTheFakeSensor : public testing::TestWithParam<Behaviour>
{
protected:
    // The assembly comes first, since the model's objects need its types.
    void SetUp() override
    {
        ASSERT_EQ(RoConfigTestAssembly::Construct(&assembly), kOK);
        ASSERT_EQ(model.Construct(), kOK);
        model.Sensor().Config().Load(StartDocument());
    }
    void TearDown() override
    {
        // Released explicitly: the member's destructor runs only after TearDown, when the assembly
        // is already gone.
        model.Release();
        EXPECT_EQ(kObject_Destroy(assembly), kOK);
    }

    kAssembly assembly = kNULL;
    RoWholeModel model;
};

TEST_P(CacheBehaviourOfTheFakeSensor, Holds)
{
    FakeSensor sensor(model);
    GetParam().check(sensor);
}

// The generator names each test after its row, for example "Holds/NestedSyncSendsNothing" instead
// of an index.
INSTANTIATE_TEST_SUITE_P(Table, CacheBehaviourOfTheFakeSensor, testing::ValuesIn(Behaviours()),
                         [](const testing::TestParamInfo<Behaviour>& info) { return std::string(info.param.name); });
} // namespace
