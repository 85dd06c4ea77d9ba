// The property drivers over a probe of the model pattern, and over probes with the faults each driver is
// there to find.
#include <ConfigCorpus/Corpus.h>
#include <ConfigCorpus/Properties.h>

#include <RoRer/RoConfig.h>

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

#include <map>
#include <string>
#include <vector>

using namespace ConfigCorpus;

namespace
{
enum class Fault
{
    None,
    NoMerge,           // the unknown content of the element is not written back
    WholeCopy,         // the write starts from a copy of the element read, so content below written children stays
    ScaledDelay,       // "Delay" written in another unit than it is read in
    ReplacedOnRead,    // every read builds the object anew
    LeakOnRead,        // every read keeps a block it never frees
    LeakOnFailure,     // a failed construction keeps its first block
    IgnoredFailure,    // a read that cannot get its buffer reports success
};

const char* const analogPath = "Output/Analog";
const char* const analogNumbers[] = {"Event",          "ScheduleEnabled", "CurrentMin",   "CurrentMax",
                                     "CurrentInvalidEnabled", "CurrentInvalid", "DataScaleMin", "DataScaleMax",
                                     "Delay",          "DelayDomain"};

// Blocks the leaking probes drop, kept reachable so that the sanitizer's leak check at exit does not report
// what the drivers are meant to find. The list is never destroyed: the leak check runs after static
// destructors, and a destroyed list would hold the blocks no more.
std::vector<void*>& DeliberateLeaks()
{
    static std::vector<void*>* const leaks = new std::vector<void*>;
    return *leaks;
}

// Mirrors the analog output element as the model pattern does: the known children read into fields, written
// in the writer's order as values only, then the element read merged one level deep.
class AnalogProbe : public Model
{
public:
    explicit AnalogProbe(Fault fault = Fault::None) : fault(fault) {}

    kStatus Construct(kAlloc allocator) override
    {
        alloc = allocator;
        kCheck(kAlloc_Get(alloc, 64, &record));
        kStatus status = kAlloc_Get(alloc, 32, &label);
        if (status != kOK && fault == Fault::LeakOnFailure)
        {
            DeliberateLeaks().push_back(record);
            record = kNULL;
        }
        else if (status != kOK)
            kAlloc_FreeRef(alloc, &record);
        return status;
    }

    kStatus Read(kXml document) override
    {
        xml = document;
        item = Find(document, analogPath);
        if (!item)
            return kERROR;
        void* buffer = kNULL;
        kStatus status = kAlloc_Get(alloc, 8192, &buffer);
        if (status != kOK)
            return fault == Fault::IgnoredFailure ? kOK : status;
        status = kXml_ChildText(xml, item, "Measurement", static_cast<kChar*>(buffer), 8192);
        if (status == kOK)
            measurement = static_cast<kChar*>(buffer);
        kAlloc_Free(alloc, buffer);
        for (const char* name : analogNumbers)
            if (status == kOK)
                status = kXml_Child64f(xml, item, name, &values[name]);
        if (status == kOK && fault == Fault::ReplacedOnRead)
            status = Replace();
        if (status == kOK && fault == Fault::LeakOnRead)
        {
            status = kAlloc_Get(alloc, 16, &buffer);
            DeliberateLeaks().push_back(buffer);
        }
        return status;
    }

    kStatus Write(kXml* written) override
    {
        kXmlItem root = kNULL, output = kNULL, analog = kNULL;
        kCheck(kXml_Construct(written, kNULL));
        kCheck(kXml_AddItem(*written, kNULL, kXml_ItemName(xml, kXml_Root(xml)), &root));
        kCheck(kXml_AddItem(*written, root, "Output", &output));
        if (fault == Fault::WholeCopy)
            kCheck(kXml_CopyItem(*written, output, kNULL, xml, item, &analog));
        else
            kCheck(kXml_AddItem(*written, output, "Analog", &analog));
        kCheck(kXml_SetChildText(*written, analog, "Measurement", measurement.c_str()));
        for (const char* name : analogNumbers)
        {
            double value = values[name] * (fault == Fault::ScaledDelay && std::string(name) == "Delay" ? 1000 : 1);
            kCheck(kXml_SetChild64f(*written, analog, name, value));
        }
        return fault == Fault::NoMerge ? kOK : RoUtils_XmlMerge(xml, item, *written, analog);
    }

    void Release() override
    {
        if (record)
            kAlloc_FreeRef(alloc, &record);
        if (label)
            kAlloc_FreeRef(alloc, &label);
    }

    std::vector<kObject> Objects() override { return {record}; }

private:
    kStatus Replace()
    {
        void* fresh = kNULL;
        kCheck(kAlloc_Get(alloc, 64, &fresh));
        kAlloc_Free(alloc, record);
        record = fresh;
        return kOK;
    }

    Fault fault;
    kAlloc alloc = kNULL;
    void* record = kNULL;
    void* label = kNULL;
    kXml xml = kNULL;
    kXmlItem item = kNULL;
    std::string measurement;
    std::map<std::string, double> values;
};

// The sensor-owned attributes a sensor puts back on what the probe wrote, from its master document.
kStatus RestoreAttributes(kXml master, kXmlItem from, kXml decorated, kXmlItem to)
{
    for (const char* name : {"options", "min", "max", "used", "value"})
    {
        kChar text[256] = "";
        if (kXml_AttrExists(master, from, name) && !kXml_AttrExists(decorated, to, name))
        {
            kCheck(kXml_AttrText(master, from, name, text, sizeof text));
            kCheck(kXml_SetAttrText(decorated, to, name, text));
        }
    }
    for (kXmlItem child = kXml_FirstChild(decorated, to); child; child = kXml_NextSibling(decorated, child))
    {
        kXmlItem counterpart = kXml_Child(master, from, kXml_ItemName(decorated, child));
        if (counterpart)
            kCheck(RestoreAttributes(master, counterpart, decorated, child));
    }
    return kOK;
}

kStatus DecorateAnalog(kXml master, kXml written, kXml* decorated)
{
    kCheck(kXml_Construct(decorated, kNULL));
    kCheck(kXml_CopyItem(*decorated, kNULL, kNULL, written, kXml_Root(written), kNULL));
    return RestoreAttributes(master, Find(master, analogPath), *decorated, Find(*decorated, analogPath));
}

const MergeLevel analogLevel = {analogPath,
                                {"Measurement", "Event", "ScheduleEnabled", "CurrentMin", "CurrentMax",
                                 "CurrentInvalidEnabled", "CurrentInvalid", "DataScaleMin", "DataScaleMax",
                                 "Delay", "DelayDomain"},
                                {}};

// Every failure the statement reports, one per line, intercepted so that the test itself does not fail.
std::string Failures(const std::function<void()>& statement)
{
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        statement();
    }
    std::string messages;
    for (int i = 0; i < results.size(); ++i)
        messages += std::string(results.GetTestPartResult(i).message()) + "\n";
    return messages;
}

TEST(Properties, HoldForASoundModelOverTheCorpus)
{
    AnalogProbe probe;
    ExpectIdentity(probe, DecorateAnalog, "full-feature.cfg", analogPath);
    ExpectFixpoint(probe, DecorateAnalog, "full-feature.cfg", analogPath);
    for (const char* document : {"full-feature.cfg", "unknown-below.cfg"})
        ExpectUnknownContentOneLevel(probe, document, analogPath, {analogLevel});
    ExpectRereadConstructsNothing(probe, "full-feature.cfg");
    ExpectNoLeakAfterRelease(probe, "full-feature.cfg");
    EXPECT_EQ(ExpectAllocationFailuresClean(probe, "full-feature.cfg"), 4); // record, label, read buffer, success
}

struct FaultCase
{
    const char* property;
    Fault fault;
    std::function<void(Model&)> run;
    const char* failure;
};

class FaultFound : public ::testing::TestWithParam<FaultCase>
{
};

TEST_P(FaultFound, ByItsProperty)
{
    AnalogProbe probe(GetParam().fault);
    EXPECT_THAT(Failures([&] { GetParam().run(probe); }), ::testing::HasSubstr(GetParam().failure));
}

const FaultCase faultCases[] = {
    {"P0", Fault::NoMerge, [](Model& m) { ExpectIdentity(m, DecorateAnalog, "full-feature.cfg", analogPath); },
     "/Analog: child \"AnalogNote\" is missing"},
    {"P0", Fault::ScaledDelay, [](Model& m) { ExpectIdentity(m, DecorateAnalog, "full-feature.cfg", analogPath); },
     "/Analog/Delay: text \"5e+06\", expected \"5000\""},
    {"P1", Fault::NoMerge, [](Model& m) { ExpectUnknownContentOneLevel(m, "full-feature.cfg", analogPath); },
     "Output/Analog/AnalogNote: unknown content was not written back"},
    {"P1", Fault::NoMerge,
     [](Model& m) { ExpectUnknownContentOneLevel(m, "full-feature.cfg", analogPath, {analogLevel}); },
     "Output/Analog: attribute \"used\" lost"},
    {"P1", Fault::WholeCopy, [](Model& m) { ExpectUnknownContentOneLevel(m, "unknown-below.cfg", analogPath); },
     "Output/Analog/CurrentMin/CurrentNote: content below a written child came back"},
    {"P2", Fault::ScaledDelay, [](Model& m) { ExpectFixpoint(m, DecorateAnalog, "full-feature.cfg", analogPath); },
     "/Analog/Delay: text \"5e+09\", expected \"5e+06\""},
    {"P4", Fault::ReplacedOnRead, [](Model& m) { ExpectRereadConstructsNothing(m, "full-feature.cfg"); },
     "objects replaced"},
    {"P4", Fault::LeakOnRead, [](Model& m) { ExpectRereadConstructsNothing(m, "full-feature.cfg"); },
     "blocks allocated"},
    {"P6", Fault::LeakOnRead, [](Model& m) { ExpectNoLeakAfterRelease(m, "full-feature.cfg"); }, "blocks left"},
    {"P7", Fault::LeakOnFailure, [](Model& m) { ExpectAllocationFailuresClean(m, "full-feature.cfg"); },
     "blocks left when allocation 2 failed"},
    {"P7", Fault::IgnoredFailure, [](Model& m) { ExpectAllocationFailuresClean(m, "full-feature.cfg"); },
     "allocation 3 was refused and the model reported success"},
};

INSTANTIATE_TEST_SUITE_P(Probes, FaultFound, ::testing::ValuesIn(faultCases),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             return std::string(info.param.property) + "_" + std::to_string(info.index);
                         });
} // namespace
