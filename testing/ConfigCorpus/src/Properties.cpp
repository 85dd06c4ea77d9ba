/*
 * Checks what a Model does with corpus documents: writing them back complete, keeping unknown
 * content, reaching a stable output, rereading without new objects and giving back its memory even
 * when allocations fail. Each check drives the model through a Run, which holds the counting
 * allocator and the documents, and those that need written output get it from ReadAndWrite. The
 * results are compared as documents or as Node trees. A failed EXPECT does not stop a check, so
 * null documents are tested for before they are compared.
 */
#include <ConfigCorpus/Compare.h>
#include <ConfigCorpus/Corpus.h>
#include <ConfigCorpus/Properties.h>

#include <BasisTest/kTestAlloc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace ConfigCorpus
{
namespace
{
// One run of a model: a counting allocator, the documents it was given, and the release in order (the
// model first, then the documents it may still point into).
class Run
{
public:
    explicit Run(Model& model) : model(model) { EXPECT_EQ(kTestAlloc_Construct(&allocator, 0), kOK); }
    ~Run()
    {
        Release();
        for (kXml document : documents)
            kObject_Destroy(document);
        // Last, because the model's blocks come from this allocator and must be back before it
        // goes.
        kObject_Destroy(allocator);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    kStatus Construct()
    {
        // Set before the call, so that a Construct that fails halfway is still followed by a
        // Release of what it had built.
        constructed = true;
        return model.Construct(allocator);
    }
    // May be called more than once: the flag lets a check release early to count the live blocks,
    // and the destructor's own call then does nothing.
    void Release()
    {
        if (constructed)
            model.Release();
        constructed = false;
    }
    kXml Keep(kXml document)
    {
        // A null from a failed load or write is kept too; callers test the returned handle, not
        // the list.
        documents.push_back(document);
        return document;
    }
    kXml Load(const std::string& name)
    {
        kXml document = kNULL;
        // The run's allocator is not passed, so the document's blocks stay out of Live, which
        // counts the model's memory alone.
        EXPECT_EQ(ConfigCorpus::Load(&document, name), kOK) << name;
        return Keep(document);
    }
    kStatus Read(kXml document) { return document ? model.Read(document) : kERROR_PARAMETER; }
    kXml Write()
    {
        kXml written = kNULL;
        EXPECT_EQ(model.Write(&written), kOK);
        return Keep(written);
    }
    k64s Live() const { return BasisTest_LiveAllocations(allocator); }

    Model& model;
    kAlloc allocator = kNULL;

private:
    std::vector<kXml> documents;
    bool constructed = false;
};

// Follows a path such as "Setup/Devices" from the root, taking the first child of each name; an
// empty path or "." gives the root itself. A step that matches no child ends the walk with null.
// The pointer leads into the given tree and is valid only as long as that tree.
const Node* FindNode(const Node& root, const std::string& path)
{
    const Node* node = &root;
    std::size_t start = 0;
    while (node && !path.empty() && path != "." && start <= path.size())
    {
        std::size_t slash = path.find('/', start);
        // For "Setup/Devices" the first slash is at 5, which gives "Setup" and a next start of 6.
        // The last step finds no slash, and the huge count this yields makes substr run to the end
        // of the path.
        std::string name = path.substr(start, slash - start);
        auto child = std::find_if(node->children.begin(), node->children.end(),
                                  [&](const Node& candidate) { return candidate.name == name; });
        node = child == node->children.end() ? nullptr : &*child;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return node;
}

// Where an element stands: each step the name and the rank among the siblings of that name.
using Place = std::vector<std::pair<std::string, std::size_t>>;

// Unlike FindNode, this tells siblings of one name apart: the rank counts from 0 among the
// children of that name only. An empty place gives the root.
const Node* Locate(const Node& root, const Place& place)
{
    const Node* node = &root;
    for (const auto& [name, rank] : place)
    {
        std::size_t seen = 0;
        const Node* next = nullptr;
        // The counter moves only on a matching name, since && skips the increment otherwise.
        for (const Node& child : node->children)
            if (child.name == name && seen++ == rank)
            {
                next = &child;
                break;
            }
        if (!next)
            return nullptr;
        node = next;
    }
    return node;
}

// Ranks are printed from 1 and left out for the first sibling: path "Tools" with the steps
// (Custom, 0) and (Parameter, 1) reads "Tools/Custom/Parameter[2]".
std::string Describe(const std::string& path, const Place& place)
{
    std::string text = path;
    for (const auto& [name, rank] : place)
        text += "/" + name + (rank ? "[" + std::to_string(rank + 1) + "]" : "");
    return text;
}

// Reports a difference the comparison found, with where it was looked for.
void ExpectNoDifference(const std::string& difference, const std::string& context)
{
    if (!difference.empty())
        ADD_FAILURE() << context << ": " << difference;
}

// Walks the read tree and looks for each child's counterpart in the written one. A child marked
// kept="1" must come back whole, and one marked lost="1" must be gone or have come back without
// that attribute; neither is descended into. Other children are searched for markers further down.
// The written argument stays the top element throughout, because place holds all steps from there.
void ExpectMarkers(const std::string& path, const Node& read, const Node& written, Place& place)
{
    for (auto child = read.children.begin(); child != read.children.end(); ++child)
    {
        // Counts the earlier siblings of the same name: among B, C, B the second B gets rank 1.
        std::size_t rank = std::count_if(read.children.begin(), child,
                                         [&](const Node& sibling) { return sibling.name == child->name; });
        place.emplace_back(child->name, rank);
        const Node* counterpart = Locate(written, place);
        const std::string* kept = Attribute(*child, "kept");
        const std::string* lost = Attribute(*child, "lost");
        if (kept && *kept == "1")
        {
            if (!counterpart)
                ADD_FAILURE() << Describe(path, place) << ": unknown content was not written back";
            else
                ExpectNoDifference(Compare(*child, *counterpart), Describe(path, place));
        }
        else if (lost && *lost == "1")
            EXPECT_TRUE(!counterpart || !Attribute(*counterpart, "lost"))
                << Describe(path, place) << ": content below a written child came back";
        else
            ExpectMarkers(path, *child, written, place);
        // Takes back this child's step, so that place again names the parent when the next sibling
        // is handled.
        place.pop_back();
    }
}

bool Named(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Checks one element against the names the level lists as known. Attributes outside that list must
// come back with the same value, and children outside it must stand, in read order, behind the
// last known child. Known attributes and children are not compared here.
void ExpectLevel(const MergeLevel& level, const Node& read, const Node& written)
{
    for (const auto& [name, value] : read.attributes)
    {
        if (Named(level.attributes, name))
            continue;
        const std::string* back = Attribute(written, name);
        EXPECT_TRUE(back && SameValue(value, *back)) << level.path << ": attribute \"" << name << "\" lost";
    }
    std::vector<const Node*> unknown;
    for (const Node& child : read.children)
        if (!Named(level.children, child.name))
            unknown.push_back(&child);
    // The unknown children are the last ones written, in read order.
    auto lastWritten = std::find_if(written.children.rbegin(), written.children.rend(),
                                    [&](const Node& child) { return Named(level.children, child.name); });
    // Turns the reverse position into the index just behind the last known child. With B, C, X, Y
    // written and B, C known, the reverse search stops at C, the distance to rend is 2, and X and
    // Y are compared from index 2. Without a known child the search ends at rend and first is 0.
    std::size_t first = written.children.rend() - lastWritten;
    // Has to be an ASSERT: it leaves the function before the loop can index past the written
    // children.
    ASSERT_EQ(written.children.size() - first, unknown.size()) << level.path << ": unknown children written back";
    for (std::size_t i = 0; i < unknown.size(); ++i)
        ExpectNoDifference(Compare(*unknown[i], written.children[first + i]), level.path);
}

Node Element(kXml document, const std::string& path)
{
    kXmlItem item = Find(document, path);
    return item ? ToNode(document, item) : Node{};
}

// Reads the document into a fresh model and writes it; the written document, or null after a failure.
kXml ReadAndWrite(Run& run, const std::string& document)
{
    EXPECT_EQ(run.Construct(), kOK);
    kXml read = run.Load(document);
    EXPECT_EQ(run.Read(read), kOK) << document;
    return run.Write();
}

// The run takes over the decorated document. After a failed decorate it may be null, which callers
// have to allow for.
kXml Decorated(Run& run, const Decorate& decorate, kXml master, kXml written)
{
    kXml decorated = kNULL;
    EXPECT_EQ(decorate(master, written, &decorated), kOK);
    return run.Keep(decorated);
}
} // namespace

// What the model writes does not have to equal the source by itself: decorate first combines it
// with the master, a second load of the same document, and that result is compared with the master
// at path.
void ExpectIdentity(Model& model, const Decorate& decorate, const std::string& document, const std::string& path)
{
    Run run(model);
    kXml written = ReadAndWrite(run, document);
    kXml master = run.Load(document);
    if (!written || !master)
        return;
    kXml decorated = Decorated(run, decorate, master, written);
    ExpectNoDifference(Compare(master, Find(master, path), decorated, decorated ? Find(decorated, path) : kNULL),
                       document + " at " + path);
}

void ExpectUnknownContentOneLevel(Model& model, const std::string& document, const std::string& path,
                                  const std::vector<MergeLevel>& levels)
{
    Run run(model);
    kXml written = ReadAndWrite(run, document);
    kXml read = run.Load(document);
    if (!written || !read)
        return;
    Node readElement = Element(read, path), writtenElement = Element(written, path);
    Place place;
    ExpectMarkers(path, readElement, writtenElement, place);
    // Level paths start at the document root, whereas the markers above were searched below the
    // element at path.
    Node readRoot = ToNode(read, kXml_Root(read)), writtenRoot = ToNode(written, kXml_Root(written));
    for (const MergeLevel& level : levels)
    {
        const Node* readLevel = FindNode(readRoot, level.path);
        const Node* writtenLevel = FindNode(writtenRoot, level.path);
        if (!readLevel || !writtenLevel)
            ADD_FAILURE() << level.path << ": no such element in " << (readLevel ? "the written" : "the read")
                          << " document";
        else
            ExpectLevel(level, *readLevel, *writtenLevel);
    }
}

// Writes, decorates, reads the result back into the same model without constructing it again, and
// writes once more. The two written documents must agree at path, so a value that drifts with each
// round trip shows up here.
void ExpectFixpoint(Model& model, const Decorate& decorate, const std::string& document, const std::string& path)
{
    Run run(model);
    kXml first = ReadAndWrite(run, document);
    kXml master = run.Load(document);
    if (!first || !master)
        return;
    kXml decorated = Decorated(run, decorate, master, first);
    EXPECT_EQ(run.Read(decorated), kOK);
    kXml second = run.Write();
    if (!second)
        return;
    ExpectNoDifference(Compare(first, Find(first, path), second, Find(second, path)), document + " at " + path);
}

// Reads the document twice into one model, from two separate loads. The model must list the same
// object handles in the same order afterwards, and the number of live blocks must not change.
void ExpectRereadConstructsNothing(Model& model, const std::string& document)
{
    Run run(model);
    ASSERT_EQ(run.Construct(), kOK);
    ASSERT_EQ(run.Read(run.Load(document)), kOK) << document;
    std::vector<kObject> objects = model.Objects();
    k64s live = run.Live();
    ASSERT_EQ(run.Read(run.Load(document)), kOK) << document;
    EXPECT_EQ(model.Objects(), objects) << "objects replaced by reading " << document << " again";
    EXPECT_EQ(run.Live(), live) << "blocks allocated by reading " << document << " again";
}

void ExpectNoLeakAfterRelease(Model& model, const std::string& document)
{
    Run run(model);
    kXml written = ReadAndWrite(run, document);
    EXPECT_NE(written, kNULL);
    run.Release();
    // The run still holds its documents at this point, but they do not count, so a block left here
    // is the model's.
    EXPECT_EQ(run.Live(), 0) << "blocks left after releasing the model of " << document;
}

// Run n lets n - 1 allocations through and refuses the next, so every allocation of construct and
// read gets its turn until a run is refused nothing. If the whole work brings the count to 5, runs
// 1 to 5 are refused one each, run 6 finds 5 > 5 false and 6 is returned. A run that leaves blocks
// behind or hides a refusal ends the loop early.
int ExpectAllocationFailuresClean(Model& model, const std::string& document, int limit)
{
    // Loaded once: every run reads the same document (a read leaves it as it is), so the runs cost the model's
    // work alone rather than a parse of the whole document each.
    kXml loaded = kNULL;
    EXPECT_EQ(Load(&loaded, document), kOK) << document;
    // Destroys the shared document on every way out. It is declared outside the loop, so each Run
    // has released its model before that happens.
    struct Unload
    {
        kXml document;
        ~Unload() { kObject_Destroy(document); }
    } unload{loaded};

    for (int n = 1; n <= limit; ++n)
    {
        Run run(model);
        kTestAlloc_FailGetAfter(run.allocator, n - 1, kERROR_MEMORY);
        kStatus status = run.Construct();
        if (status == kOK)
            status = run.Read(loaded);
        bool refused = kTestAlloc_GetCount(run.allocator) > n - 1;
        // Releases after a failed Construct or Read as well, since blocks left by a half-built
        // model are just what the next test looks for.
        run.Release();
        if (run.Live() != 0)
        {
            ADD_FAILURE() << run.Live() << " blocks left when allocation " << n << " failed";
            return n;
        }
        if (!refused)
        {
            EXPECT_EQ(status, kOK) << "with no allocation refused";
            return n;
        }
        if (status == kOK)
        {
            ADD_FAILURE() << "allocation " << n << " was refused and the model reported success";
            return n;
        }
    }
    ADD_FAILURE() << "construction and read of " << document << " still allocate after " << limit << " blocks";
    return limit;
}
} // namespace ConfigCorpus
