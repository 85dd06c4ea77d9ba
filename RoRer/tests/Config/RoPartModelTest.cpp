// Part models and their edges: read from and written to the fake sensor's model files, and read directly
// from documents the tests edit.
#include "RoConfigFixture.h"

#include <RoRer/Config/RoPartModel.h>

#include <ConfigCorpus/Corpus.h>
#include <RoTest/CheckRecorder.h>

#include <functional>
#include <string>
#include <vector>

using RoConfigTest::Document;
using RoConfigTest::Edited;

namespace
{
// The corpus's model ("Sample"): two edges, the first with removed points 3,4,5,120 and unknown content.
std::string SampleText()
{
    const std::vector<char> bytes = ConfigCorpus::Bytes("full-feature.mdl.xml");
    return std::string(bytes.begin(), bytes.end());
}

// Carries none of the unknown content the corpus's first edge has. Its single point, 9, occurs in
// neither of the other two edges, and it is placed last, just before the closing "Edges" tag.
const char* const thirdEdge = "<Edge><RemovedPoints>9</RemovedPoints><ImageType>1</ImageType>"
                              "<ImageSource>4</ImageSource></Edge>";

// The model's text with its second edge's element named "Corner".
std::string SecondEdgeRenamed(const std::string& text)
{
    // The closing tag is found by the image source 1 in front of it, the opening tag by the empty
    // point list behind it. Both have to change: with one of them left as "Edge" the text would no
    // longer be well formed, and the parser would refuse it before the model's read was reached.
    const std::string closed = Edited(text, "<ImageSource>1</ImageSource>\n    </Edge>",
                                      "<ImageSource>1</ImageSource>\n    </Corner>");
    return Edited(closed, "<Edge>\n      <RemovedPoints></RemovedPoints>", "<Corner>\n      <RemovedPoints></RemovedPoints>");
}

// The edge hands out a pointer and a length. The points are copied into a vector, so that a test
// can compare them as a whole and keep them past the edge's next change.
std::vector<k32u> RemovedPoints(RoPartModelEdge edge)
{
    // With kNULL and 0 as the starting values, a call that fails without setting them yields an
    // empty vector instead of a range of stray memory.
    const k32u* points = kNULL;
    kSize length = 0;

    EXPECT_EQ(RoPartModelEdge_RemovedPoints(edge, &points, &length), kOK);
    return std::vector<k32u>(points, points + length);
}

// Adds 1 for every recorded failure of the assertion kind; failures of other kinds are taken along
// but not counted.
size_t Assertions()
{
    size_t count = 0;
    for (const auto& failure : RoTest::TakeCheckFailures())
        count += failure.kind == RoTest::CheckFailure::Assertion;
    return count;
}

// Tests reach a model by two routes. Sample() gives the one the fake sensor holds for its stored
// file, which is read and written by syncs; ReadStandalone() and WrittenStandalone() call read and
// write directly on a loose model, so a test decides exactly which document is read and sees the
// returned status.
class RoPartModelTest : public ::testing::Test
{
protected:
    // The assembly has to be there before any model is constructed, hence the fatal check. Loading
    // the text only stores a file with the fake sensor; the model itself appears with the first
    // sync.
    void SetUp() override
    {
        ASSERT_EQ(RoConfigTestAssembly::Construct(&assembly), kOK);
        sensor.PartModels()["Sample"].Load(SampleText());
    }
    // Objects go before the assembly that provides their classes. In tests that never made a loose
    // model the first call gets kNULL, and kOK is expected for that too.
    void TearDown() override
    {
        EXPECT_EQ(kObject_Destroy(standalone), kOK);
        sensor.ReleasePartModels();
        EXPECT_EQ(kObject_Destroy(assembly), kOK);
    }

    // The fake sensor's model of "Sample", after a sync.
    RoPartModel Sample()
    {
        // A failed sync is reported but does not end the test, so the lookup may still give kNULL;
        // tests that depend on the handle check it themselves.
        EXPECT_EQ(RoSensor_SyncPartModels(sensor.Handle()), kOK);
        return sensor.PartModel("Sample");
    }
    std::string StoredSample() { return sensor.PartModels()["Sample"].Text(); }

    // A model of no file of the sensor, reading the text (the model takes the document over).
    kStatus ReadStandalone(const std::string& text)
    {
        kXml xml = kNULL;

        // The loose model is made on the first call and kept for later ones, so a second call in
        // the same test is a re-read into a model that already holds edges and a document. A test
        // that wants a fresh start destroys it with kDestroyRef, which also resets the handle.
        if (!standalone)
        {
            EXPECT_EQ(RoPartModel_Construct(&standalone, sensor.Handle(), "Loose", kNULL), kOK);
        }
        const kStatus parsed = kXml_FromText(&xml, text.c_str(), kNULL);
        EXPECT_EQ(parsed, kOK) << text;
        // A parse failure is returned in place of the read's status. After the read the document
        // is not destroyed here, whatever the status, because the model has it: even a failed read
        // leaves it in the model's xml field.
        return kSuccess(parsed) ? RoPartModel_Read(standalone, xml, kXml_Root(xml)) : parsed;
    }
    // Writes the loose model below a new "Configuration" root and returns the text. The document
    // belongs to this function and is destroyed once the text is made; callers parse the text
    // again to look into it.
    std::string WrittenStandalone()
    {
        kXml xml = kNULL;
        kXmlItem root = kNULL;
        std::string text;

        EXPECT_EQ(kXml_Construct(&xml, kNULL), kOK);
        EXPECT_EQ(kXml_AddItem(xml, kNULL, "Configuration", &root), kOK);
        EXPECT_EQ(RoPartModel_Write(standalone, xml, root), kOK);
        EXPECT_EQ(RoConfigSimulator::ToText(xml, text), kOK);
        kObject_Destroy(xml);
        return text;
    }
    // Gives direct access to the fields. The public getters synchronise with the sensor first, so
    // a test that wants to see just what the last direct read left looks here.
    RoPartModelClass* Standalone() { return xRoPartModel_CastRaw(standalone); }
    // The handle stays the model's: it must not be destroyed, and it is good only until a read
    // drops that edge. The index has to be below the count of held edges.
    RoPartModelEdge StandaloneEdge(kSize index) { return *kArrayList_AtT(Standalone()->edges, index, RoPartModelEdge); }

    kAssembly assembly = kNULL;
    // As a member it is destroyed after TearDown has run, which is too late for its models, since
    // the assembly is gone by then. That is why TearDown releases them by a call of their own.
    RoFakeSensor sensor;
    RoPartModel standalone = kNULL;
};
} // namespace

TEST_F(RoPartModelTest, ConstructionHoldsNothingRead)
{
    ASSERT_EQ(RoPartModel_Construct(&standalone, sensor.Handle(), "Gear", kNULL), kOK);
    const RoRegion3dClass* region = xRoRegion3d_CastRaw(Standalone()->transformedDataRegion);

    EXPECT_STREQ(RoPartModel_Name(standalone), "Gear");
    EXPECT_EQ(kArrayList_Count(Standalone()->edges), 0u);
    EXPECT_EQ(Standalone()->xml, kNULL);
    EXPECT_FALSE(RoPartModel_IsValid(standalone));
    EXPECT_FALSE(RoPartModel_IsModified(standalone));
    // Three sizes are checked in one sum, position and angle in another: after construction the
    // sizes add up to 3 and the rest to 0.
    EXPECT_EQ(region->width + region->length + region->height, 3);
    EXPECT_EQ(region->x + region->y + region->z + region->zAngle, 0);

    RoPartModel longName = kNULL;
    // 64 characters need 65 places with the terminator. The name is refused rather than cut short,
    // and no object is left behind for the test to destroy.
    EXPECT_EQ(RoPartModel_Construct(&longName, sensor.Handle(), std::string(64, 'n').c_str(), kNULL),
              kERROR_INCOMPLETE);
    EXPECT_EQ(longName, kNULL);
}

TEST_F(RoPartModelTest, TheSensorsModelHandsOutWhatItsFileHolds)
{
    RoPartModel model = Sample();
    ASSERT_NE(model, kNULL);

    EXPECT_TRUE(RoPartModel_IsValid(model));
    EXPECT_FALSE(RoPartModel_IsModified(model));
    EXPECT_EQ(RoPartModel_ImageType(model), RO_IMAGE_TYPE_INTENSITY);
    EXPECT_EQ(RoPartModel_TargetEdgeSensitivity(model), 0.75);
    EXPECT_EQ(RoPartModel_EdgeSensitivity(model), 0.5);
    EXPECT_EQ(RoPartModel_ZAngle(model), 12.5);
    EXPECT_EQ(RoPartModel_TransformedDataRegionX(model), -20);
    EXPECT_EQ(RoPartModel_TransformedDataRegionY(model), -30);
    EXPECT_EQ(RoPartModel_TransformedDataRegionZ(model), 0);
    EXPECT_EQ(RoPartModel_TransformedDataRegionWidth(model), 40);
    EXPECT_EQ(RoPartModel_TransformedDataRegionLength(model), 60);
    EXPECT_EQ(RoPartModel_TransformedDataRegionHeight(model), 15);

    ASSERT_EQ(RoPartModel_ImageTypeOptionCount(model), 3u);
    EXPECT_EQ(RoPartModel_ImageTypeOptionAt(model, 2), 2);
    // The options are "0,1,2", so index 3 is one past the last. The error code comes back in place
    // of an option value.
    EXPECT_EQ(RoPartModel_ImageTypeOptionAt(model, 3), kERROR_PARAMETER);

    ASSERT_EQ(RoPartModel_EdgeCount(model), 2u);
    RoPartModelEdge first = RoPartModel_EdgeAt(model, 0);
    RoPartModelEdge second = RoPartModel_EdgeAt(model, 1);
    EXPECT_EQ(RoPartModelEdge_ImageType(first), RO_IMAGE_TYPE_INTENSITY);
    EXPECT_EQ(RoPartModelEdge_ImageSource(second), 1);
    EXPECT_EQ(RemovedPoints(first), (std::vector<k32u>{3, 4, 5, 120}));
    EXPECT_EQ(RoPartModelEdge_RemovedPointsLength(second), 0u) << "empty text: no points";
    EXPECT_EQ(RoPartModelEdge_RemovedPointAt(first, 3), 120u);
    // Taken before the two calls with a bad index, to show that nothing above raised an assertion
    // and that the two counted next are theirs.
    EXPECT_EQ(Assertions(), 0u);

    // Index 2 is one past the two edges, and index 4 below is one past the four removed points.
    // Each call raises one assertion and still returns a harmless value, kNULL or 0.
    EXPECT_EQ(RoPartModel_EdgeAt(model, 2), kNULL);
    EXPECT_EQ(RoPartModelEdge_RemovedPointAt(first, 4), 0u);
    EXPECT_EQ(Assertions(), 2u);
    // One read serves all the getters above: as long as the model is valid and unmodified, their
    // syncs find nothing to do.
    EXPECT_EQ(sensor.Count().partModelReads, 1);
}

// A setter marks its model only; the next sync writes the model, then reads the stored file back.
TEST_F(RoPartModelTest, AChangeIsWrittenByTheNextSyncAndReadBack)
{
    RoPartModel model = Sample();
    ASSERT_EQ(RoPartModel_SetZAngle(model, 30), kOK);
    EXPECT_TRUE(RoPartModel_IsModified(model));
    EXPECT_FALSE(sensor.configModified);
    EXPECT_EQ(sensor.Count().partModelWrites, 0);

    // The getter itself synchronises. The pending change makes that one write, and the read back
    // is the second read after the one in Sample().
    EXPECT_EQ(RoPartModel_ZAngle(model), 30);
    EXPECT_EQ(sensor.Count().partModelWrites, 1);
    EXPECT_EQ(sensor.Count().partModelReads, 2);
    EXPECT_TRUE(RoPartModel_IsValid(model));
    EXPECT_FALSE(RoPartModel_IsModified(model));
    Document stored(StoredSample());
    EXPECT_EQ(stored.Text("ZAngle"), "30");
    EXPECT_EQ(stored.Attr("ImageType", "options"), "0,1,2") << "the sensor's, given back";

    // Written, not yet read: not valid until the next sync reads it.
    ASSERT_EQ(RoPartModel_SetImageType(model, RO_IMAGE_TYPE_HEIGHTMAP), kOK);
    ASSERT_EQ(RoPartModel_SetTargetEdgeSensitivity(model, 0.25), kOK);
    // Writes the model directly, without the read that a sync adds, which makes the state between
    // the two steps visible: the change is no longer pending, but what is held has not been
    // confirmed by the file.
    ASSERT_EQ(sensor.WritePartModel(model), kOK);
    EXPECT_FALSE(RoPartModel_IsValid(model));
    EXPECT_FALSE(RoPartModel_IsModified(model));
    EXPECT_EQ(RoPartModel_TargetEdgeSensitivity(model), 0.25);
    EXPECT_TRUE(RoPartModel_IsValid(model));
    EXPECT_EQ(RoPartModel_ImageType(model), RO_IMAGE_TYPE_HEIGHTMAP);
    // The sensitivity getter made this third read; the image type getter after it found the model
    // valid.
    EXPECT_EQ(sensor.Count().partModelReads, 3);
}

// Setters check nothing; a refused write keeps the change pending. The edge's image getters give a failed
// sync's status instead of the value; the other getters give the value held.
TEST_F(RoPartModelTest, AFailedSyncKeepsTheChangeAndShowsInTheEdgeImageGetters)
{
    RoPartModel model = Sample();
    RoPartModelEdge first = RoPartModel_EdgeAt(model, 0);
    // The edge is fetched before the state changes. From here on the fake sensor refuses the
    // write, so each sync fails for as long as the change is pending.
    sensor.SetState(RO_STATE_RUNNING);

    EXPECT_EQ(RoPartModel_SetZAngle(model, -1), kOK);
    EXPECT_EQ(RoSensor_SyncPartModels(sensor.Handle()), kERROR_STATE);
    EXPECT_TRUE(RoPartModel_IsModified(model));
    EXPECT_EQ(RoPartModelEdge_ImageType(first), kERROR_STATE);
    EXPECT_EQ(RoPartModelEdge_ImageSource(first), kERROR_STATE);
    EXPECT_EQ(RoPartModel_ZAngle(model), -1);
    EXPECT_EQ(RoPartModelEdge_RemovedPointsLength(first), 4u);

    sensor.SetState(RO_STATE_READY);
    // With the sensor ready again, this getter's sync writes the pending -1 and reads the file
    // back. The edge handle taken before the failure is still good, as a re-read keeps held edges.
    EXPECT_EQ(RoPartModelEdge_ImageType(first), RO_IMAGE_TYPE_INTENSITY);
    EXPECT_EQ(Document(StoredSample()).Text("ZAngle"), "-1");
}

// The model's file goes while a caller holds the model or one of its edges: the call's own synchronisation
// destroys the model, and the call answers as for a handle of another class (0) or with kERROR_STATE, never
// reading the freed model.
TEST_F(RoPartModelTest, AModelWhoseFileGoesInTheCallsOwnSyncAnswersWithoutIt)
{
    // Every answer is widened to one integer type, so that counts, values and status codes fit in
    // the same table. Each entry gets both handles and uses the one its call is about.
    const struct
    {
        const char* call;
        std::function<k64s(RoPartModel model, RoPartModelEdge edge)> run;
        k64s answer;
    } cases[] = {
        {"RoPartModel_EdgeCount", [](RoPartModel m, RoPartModelEdge) { return (k64s)RoPartModel_EdgeCount(m); }, 0},
        {"RoPartModel_EdgeSensitivity",
         [](RoPartModel m, RoPartModelEdge) { return (k64s)RoPartModel_EdgeSensitivity(m); }, 0},
        {"RoPartModelEdge_RemovedPointsLength",
         [](RoPartModel, RoPartModelEdge e) { return (k64s)RoPartModelEdge_RemovedPointsLength(e); }, 0},
        {"RoPartModelEdge_ImageType", [](RoPartModel, RoPartModelEdge e) { return (k64s)RoPartModelEdge_ImageType(e); },
         kERROR_STATE},
    };
    // The sync in the previous case destroyed the model, so each round stores the file again and
    // gets new handles.
    for (const auto& c : cases)
    {
        sensor.PartModels()["Sample"].Load(SampleText());
        RoPartModel model = Sample();
        ASSERT_NE(model, kNULL) << c.call;
        RoPartModelEdge edge = RoPartModel_EdgeAt(model, 1);
        // Takes away the stored file only. The model and its edge live on until the next sync
        // notices, and that is the one inside the call under test; a sync made here would leave
        // the call with handles that are already dead.
        sensor.PartModels().erase("Sample");

        EXPECT_EQ(c.run(model, edge), c.answer) << c.call;
        EXPECT_EQ(sensor.PartModel("Sample"), kNULL) << c.call;
    }
}

TEST_F(RoPartModelTest, RemovedPointsRoundTripAsACommaList)
{
    RoPartModel model = Sample();
    RoPartModelEdge second = RoPartModel_EdgeAt(model, 1);
    const k32u points[] = {3, 17, 42};

    ASSERT_EQ(RoPartModelEdge_SetRemovedPoints(second, points, 3), kOK);
    EXPECT_TRUE(RoPartModel_IsModified(model));
    ASSERT_EQ(RoSensor_SyncPartModels(sensor.Handle()), kOK);
    EXPECT_NE(StoredSample().find("<RemovedPoints>3,17,42</RemovedPoints>"), std::string::npos);
    EXPECT_EQ(RoPartModel_EdgeAt(model, 1), second) << "held edges are reused";
    EXPECT_EQ(RemovedPoints(second), (std::vector<k32u>{3, 17, 42}));

    // No points and a length of 0 clear the list; the pointer may be kNULL then.
    ASSERT_EQ(RoPartModelEdge_SetRemovedPoints(second, kNULL, 0), kOK);
    ASSERT_EQ(RoSensor_SyncPartModels(sensor.Handle()), kOK);
    EXPECT_EQ(Document(StoredSample()).Text("Edges/Edge"), Document(SampleText()).Text("Edges/Edge"));
    EXPECT_EQ(RoPartModelEdge_RemovedPointsLength(second), 0u);

    // Pieces that do not read are left out.
    ASSERT_EQ(ReadStandalone(Edited(SampleText(), "3,4,5,120", "7,,x,8")), kOK);
    // "7,,x,8" has four pieces. The empty one and the "x" are dropped, the read still succeeds,
    // and 7 and 8 keep their order.
    EXPECT_EQ(RemovedPoints(StandaloneEdge(0)), (std::vector<k32u>{7, 8}));
}

TEST_F(RoPartModelTest, AFileWithoutEdgesLeavesNoneAndWritesAnEmptyEdges)
{
    // The two edges come from this first read, so the second one has something to remove.
    ASSERT_EQ(ReadStandalone(SampleText()), kOK);
    ASSERT_EQ(kArrayList_Count(Standalone()->edges), 2u);
    const std::vector<char> minimal = ConfigCorpus::Bytes("minimal.mdl.xml");

    ASSERT_EQ(ReadStandalone(std::string(minimal.begin(), minimal.end())), kOK);
    EXPECT_EQ(kArrayList_Count(Standalone()->edges), 0u);
    Document written(WrittenStandalone());
    // The "Edges" element is written first and even when it has no children.
    kXmlItem edges = kXml_FirstChild(written.xml, written.root);
    EXPECT_STREQ(kXml_ItemName(written.xml, edges), "Edges");
    EXPECT_EQ(kXml_ChildCount(written.xml, edges), 0u);
}

// A re-read reuses the held edges by position and destroys the surplus; an edge the read did not reach
// merges nothing from the document it read before (which is gone).
TEST_F(RoPartModelTest, EdgesFollowTheEdgeElementsRead)
{
    const std::string three = Edited(SampleText(), "</Edges>", std::string(thirdEdge) + "</Edges>");
    ASSERT_EQ(ReadStandalone(three), kOK);
    const RoPartModelEdge first = StandaloneEdge(0);
    const RoPartModelEdge second = StandaloneEdge(1);

    // Going from three edge elements to two keeps the first two handles and destroys the third
    // edge, whose handle must not be used any more.
    ASSERT_EQ(ReadStandalone(SampleText()), kOK);
    ASSERT_EQ(kArrayList_Count(Standalone()->edges), 2u);
    EXPECT_EQ(StandaloneEdge(0), first);
    EXPECT_EQ(StandaloneEdge(1), second);

    // The second child is no "Edge": the read fails there with the second edge held, the rest unread.
    ASSERT_EQ(ReadStandalone(three), kOK);
    EXPECT_EQ(ReadStandalone(SecondEdgeRenamed(three)), kERROR_PARAMETER);
    // The read stopped at the second child, before any surplus was dropped: the first edge was
    // read from the new document, while the second and third are still held from the one before.
    EXPECT_EQ(kArrayList_Count(Standalone()->edges), 3u);
    EXPECT_EQ(StandaloneEdge(1), second);

    Document written(WrittenStandalone());
    kXmlItem edges = written.Item("Edges");
    kXmlItem writtenFirst = kXml_FirstChild(written.xml, edges);
    kXmlItem writtenSecond = kXml_NextSibling(written.xml, writtenFirst);
    kXmlItem writtenThird = kXml_NextSibling(written.xml, writtenSecond);
    // "EdgeNote" is unknown content of the corpus's first edge. It can only get here by the merge
    // from the document just read.
    EXPECT_NE(kXml_Child(written.xml, writtenFirst, "EdgeNote"), kNULL) << "read again: merged";
    EXPECT_EQ(kXml_ChildCount(written.xml, writtenSecond), 1u) << "not read again: its points only";
    EXPECT_EQ(kXml_ChildCount(written.xml, writtenThird), 1u);

    // A new edge whose element is no "Edge" is constructed and held.
    kDestroyRef(&standalone);
    EXPECT_EQ(ReadStandalone(SecondEdgeRenamed(SampleText())), kERROR_PARAMETER);
    // The second edge is added to the list before its element is read, so the failure leaves it
    // there: one edge that was read and one that was not.
    EXPECT_EQ(kArrayList_Count(Standalone()->edges), 2u);
}

// What the model never writes comes back from the file through the merge; the region's own fields are not
// written, and its z angle is not read.
TEST_F(RoPartModelTest, TheRegionComesBackThroughTheMergeOnly)
{
    // Constructed here instead of in ReadStandalone(), so that the angle can be set before the
    // first read.
    ASSERT_EQ(RoPartModel_Construct(&standalone, sensor.Handle(), "Loose", kNULL), kOK);
    RoRegion3dClass* region = xRoRegion3d_CastRaw(Standalone()->transformedDataRegion);
    region->zAngle = 7;
    ASSERT_EQ(ReadStandalone(SampleText()), kOK);
    EXPECT_EQ(region->zAngle, 7);
    // Changed after the read, and absent from the file. The write below gives -20, the file's
    // value, so a change to this field never reaches the output.
    region->x = 99;

    Document written(WrittenStandalone());
    EXPECT_EQ(written.Text("TransformedDataRegion/X"), "-20");
    // The model was constructed as "Loose"; the name written is the one in the file it read.
    EXPECT_EQ(written.Text("Name"), "Sample");
    EXPECT_EQ(written.Attr("ImageType", "options"), "<none>");
    // The first five are written by the model itself, in this order. The last two are missing from
    // its output, so the merge appends them behind.
    const std::vector<std::string> order = {"Edges", "ImageType", "TargetEdgeSensitivity", "EdgeSensitivity",
                                            "ZAngle", "TransformedDataRegion", "Name"};
    std::vector<std::string> children;
    for (kXmlItem child = kXml_FirstChild(written.xml, written.root); child;
         child = kXml_NextSibling(written.xml, child))
        children.emplace_back(kXml_ItemName(written.xml, child));
    EXPECT_EQ(children, order);
}

// A read that fails keeps the new document and leaves the flags; the status names what was missing.
TEST_F(RoPartModelTest, AFileLackingWhatTheModelReadsFailsCleanly)
{
    // Each case replaces one piece of the sample, and an empty replacement removes it. A missing
    // "ImageType" element and a missing "options" attribute fail with different codes. The long
    // option list, 0 to 97, comes to 283 characters: 10 for the single digits, 176 for the 88
    // numbers of two digits and 97 commas. An empty "RemovedPoints" is accepted elsewhere, but its
    // absence is an error.
    const struct
    {
        const char* from;
        const char* to;
        kStatus expected;
    } cases[] = {
        {"<ImageType options=\"0,1,2\">1</ImageType>", "", kERROR_PARAMETER},
        {"options=\"0,1,2\"", "", kERROR_NOT_FOUND},
        {"options=\"0,1,2\"", "options=\"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,"
                              "28,29,30,31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,"
                              "57,58,59,60,61,62,63,64,65,66,67,68,69,70,71,72,73,74,75,76,77,78,79,80,81,82,83,84,85,"
                              "86,87,88,89,90,91,92,93,94,95,96,97\"",
         kERROR_INCOMPLETE},
        {"<Height>15</Height>", "", kERROR_NOT_FOUND},
        {"<ZAngle>12.5</ZAngle>", "", kERROR_NOT_FOUND},
        {"<ImageSource>1</ImageSource>", "", kERROR_NOT_FOUND},
        {"<RemovedPoints></RemovedPoints>", "", kERROR_NOT_FOUND},
        {"<EdgeSensitivity>0.5</EdgeSensitivity>", "<EdgeSensitivity>high</EdgeSensitivity>", kERROR_FORMAT},
    };
    for (const auto& test : cases)
    {
        // A new model for each case, so that neither the flags nor the held document can stem from
        // the case before.
        kDestroyRef(&standalone);
        EXPECT_EQ(ReadStandalone(Edited(SampleText(), test.from, test.to)), test.expected) << test.from;
        EXPECT_FALSE(RoPartModel_IsValid(standalone)) << test.from;
        // The model keeps the document of the failed read and destroys it later with itself.
        EXPECT_NE(Standalone()->xml, kNULL) << test.from;
    }
}
