// The frame of every engine operation and the test seam: recording, failures and error messages on
// demand, tree frame counts, and the registry of live objects by number.
#include "Engine.h"

#include <TbxTopoGeomIOTest/TgIoTest.h>

#include <map>
#include <mutex>

namespace TopoGeom
{
namespace
{
// Calls are first let through while skip counts down, then failed while times does. With skip 1
// and times 2, the first call runs, the second and third fail, and the fourth runs again. A
// used-up entry stays in the list with times 0 and is passed over.
struct InjectedFailure
{
    std::string operation;
    kStatus status;
    k32s times; // -1: every call
    k32u skip;
};

// Used once: after skip matching calls the text is left in the object and the entry is removed.
struct InjectedMessage
{
    std::string operation;
    std::string text;
    k32u skip;
};

// The lock guards all the other fields. It is not recursive, so code that holds it must not call
// another function that takes it.
struct SeamState
{
    std::mutex lock;
    bool recording = false;
    std::vector<TgIoTest::Call> calls;
    std::vector<InjectedFailure> failures;
    std::vector<InjectedMessage> messages;
    std::map<k32s, k32s> frameCounts;
    std::map<k32u, TbxTopoGeomIO> live;
    k32u nextNumber = 1;
};

SeamState& Seam()
{
    static SeamState* state = new SeamState; // never destroyed: objects may be released at exit
    return *state;
}

// Consumes the failure injected for this call of the operation, if any.
std::optional<kStatus> TakeFailure(const char* operation)
{
    SeamState& seam = Seam();
    std::lock_guard<std::mutex> guard(seam.lock);

    for (InjectedFailure& failure : seam.failures)
    {
        if (failure.operation != operation || failure.times == 0)
            continue;
        if (failure.skip > 0)
        {
            // The search ends here, so one call counts down one entry only, and later entries for
            // the same operation wait until this one is used up.
            --failure.skip;
            return std::nullopt;
        }
        // A count of -1 is never lowered and so fails every call.
        if (failure.times > 0)
            --failure.times;
        return failure.status;
    }
    return std::nullopt;
}

std::optional<std::string> TakeMessage(const char* operation)
{
    SeamState& seam = Seam();
    std::lock_guard<std::mutex> guard(seam.lock);

    for (auto it = seam.messages.begin(); it != seam.messages.end(); ++it)
    {
        if (it->operation != operation)
            continue;
        if (it->skip > 0)
        {
            --it->skip;
            return std::nullopt;
        }
        // Copied before the erase, which destroys the entry.
        std::string text = it->text;
        seam.messages.erase(it);
        return text;
    }
    return std::nullopt;
}

void Record(const EngineModel* model, const char* operation, Args&& args, std::string result)
{
    SeamState& seam = Seam();
    std::lock_guard<std::mutex> guard(seam.lock);

    // Object numbers start at 1, so 0 marks a call without a live object.
    if (seam.recording)
        seam.calls.push_back({model ? model->number : 0, operation, std::move(args), std::move(result)});
}

// Runs an operation's body in the common frame; `failed` is what an injected failure gives.
template <class Result>
Result Run(TbxTopoGeomIO io, const char* operation, Args&& args, Result missing,
           const std::function<Result(EngineModel&)>& body, std::optional<Result> (*failed)(kStatus),
           std::string (*show)(Result))
{
    // The seam's lock is not held while the body runs, so a body may call TreeFrameCount, which
    // takes it. Without a live object no injected failure or message is used up, but the call is
    // still recorded.
    EngineModel* model = ModelOf(io);
    Result result = missing;

    if (model)
    {
        model->error.clear();
        std::optional<kStatus> failure = failed ? TakeFailure(operation) : std::nullopt;
        if (failure)
            result = *failed(*failure);
        else
        {
            // The inner function returns kOK even when the body reports an error, which is then
            // already in result. A failing status here therefore means that the body threw.
            kStatus status = TbxKit::Guard([&] {
                result = body(*model);
                return kOK;
            });
            if (!kSuccess(status))
                result = failed ? *failed(status) : missing;
        }
        // Taken after the body, so the injected message replaces the body's own and is left even
        // when the operation succeeds.
        if (std::optional<std::string> message = TakeMessage(operation))
            model->error = *message;
    }
    Record(model, operation, std::move(args), show(result));
    return result;
}
} // namespace

EngineModel* ModelOf(TbxTopoGeomIO io)
{
    return TbxKit::Find<EngineModel>(io, __FILE__, __LINE__);
}

kStatus RunOperation(TbxTopoGeomIO io, const char* operation, Args args,
                     const std::function<kStatus(EngineModel&)>& body)
{
    return Run<kStatus>(
        io, operation, std::move(args), kERROR_PARAMETER, body,
        [](kStatus status) { return std::optional<kStatus>(status); },
        [](kStatus status) { return std::string(kStatus_Name(status)); });
}

kBool RunQuery(TbxTopoGeomIO io, const char* operation, Args args, const std::function<bool(EngineModel&)>& body)
{
    // An injected failure and a thrown one both show as "0" in the recording, the same as an
    // ordinary no.
    return Run<kBool>(
        io, operation, std::move(args), kFALSE, [&](EngineModel& model) { return body(model) ? kTRUE : kFALSE; },
        [](kStatus) { return std::optional<kBool>(kFALSE); }, [](kBool value) { return BoolArg(value); });
}

k32s RunValue(TbxTopoGeomIO io, const char* operation, k32s missing, const std::function<k32s(EngineModel&)>& body)
{
    // With no failure function the injected failures are not consulted or used up. An injected
    // message still applies, and a throw gives the missing value.
    return Run<k32s>(io, operation, {}, missing, body, nullptr, [](k32s value) { return std::to_string(value); });
}

void RecordOnly(TbxTopoGeomIO io, const char* operation, const std::string& result)
{
    // Going through Run would clear the error before its reader could return it.
    Record(ModelOf(io), operation, {}, result);
}

k32u RegisterObject(TbxTopoGeomIO io)
{
    SeamState& seam = Seam();
    std::lock_guard<std::mutex> guard(seam.lock);
    // Numbers count upwards and are not handed out again on release, so an old number does not
    // come to mean a newer object.
    const k32u number = seam.nextNumber++;

    seam.live[number] = io;
    return number;
}

void UnregisterObject(k32u number)
{
    SeamState& seam = Seam();
    std::lock_guard<std::mutex> guard(seam.lock);

    seam.live.erase(number);
}

k32s TreeFrameCount(const BuiltInTree& tree)
{
    SeamState& seam = Seam();
    std::lock_guard<std::mutex> guard(seam.lock);
    auto it = seam.frameCounts.find(tree.number);

    // Read when a tree is loaded; the model keeps its own copy, so a later change does not reach
    // objects that already hold the tree.
    return it == seam.frameCounts.end() ? tree.frameCount : it->second;
}

std::string BoolArg(kBool value)
{
    return value ? "1" : "0";
}

std::string KitArg(kObject object, const char* kind)
{
    return object ? kind : "null";
}

std::string EngineArg(TbxTopoGeomIO io)
{
    const EngineModel* model = ModelOf(io);
    return model ? "#" + std::to_string(model->number) : "null";
}
} // namespace TopoGeom

namespace TgIoTest
{
using TopoGeom::Seam;

void StartRecording()
{
    std::lock_guard<std::mutex> guard(Seam().lock);
    Seam().calls.clear();
    Seam().recording = true;
}

void StopRecording()
{
    std::lock_guard<std::mutex> guard(Seam().lock);
    // The calls stay readable until the next start clears them.
    Seam().recording = false;
}

std::vector<Call> Recording()
{
    std::lock_guard<std::mutex> guard(Seam().lock);
    return Seam().calls;
}

std::vector<std::string> RecordedOperations()
{
    std::vector<std::string> operations;
    // Recording() takes the lock and returns a copy; taking the lock here as well would deadlock.
    for (const Call& call : Recording())
        operations.push_back(call.operation);
    return operations;
}

void FailOperation(const std::string& operation, kStatus status, k32s times, k32u skip)
{
    std::lock_guard<std::mutex> guard(Seam().lock);
    Seam().failures.push_back({operation, status, times, skip});
}

void LeaveErrorMessage(const std::string& operation, const std::string& message, k32u skip)
{
    std::lock_guard<std::mutex> guard(Seam().lock);
    Seam().messages.push_back({operation, message, skip});
}

void SetTreeFrameCount(k32s tree, k32s frameCount)
{
    std::lock_guard<std::mutex> guard(Seam().lock);
    // A negative count removes the override, and the tree's own count applies again.
    if (frameCount < 0)
        Seam().frameCounts.erase(tree);
    else
        Seam().frameCounts[tree] = frameCount;
}

void ClearFailures()
{
    // Resets what tests inject, but not the recording or the registry of live objects.
    std::lock_guard<std::mutex> guard(Seam().lock);
    Seam().failures.clear();
    Seam().messages.clear();
    Seam().frameCounts.clear();
}

k32u ObjectNumber(TbxTopoGeomIO io)
{
    const TopoGeom::EngineModel* model = TopoGeom::ModelOf(io);
    return model ? model->number : 0;
}

bool ObjectState(k32u object, State& state)
{
    TbxTopoGeomIO io = kNULL;
    {
        std::lock_guard<std::mutex> guard(Seam().lock);
        auto it = Seam().live.find(object);
        if (it == Seam().live.end())
            return false;
        io = it->second;
    }
    // The lock covers only the lookup, since the model is read after it. The object must stay
    // alive until this function returns.
    const TopoGeom::EngineModel& model = *TopoGeom::ModelOf(io);

    state = State();
    state.tree = model.tree ? model.tree->number : 0;
    state.typeName = model.typeName;
    state.label = model.label;
    // order holds item indexes by place, while hidden is indexed by item. With order 2, 0, 1 and
    // item 0 hidden, the names come out as items 2, 0, 1 and the hidden list holds item 0.
    for (k16u index : model.order)
    {
        state.displayOrder.push_back(model.tree->items[index].name);
        if (model.hidden[index])
            state.hidden.push_back(model.tree->items[index].name);
    }
    state.exported = model.exported;
    state.hasFov = model.hasFov;
    state.fov = model.fov;
    // Numbers are written with six decimals, so 1.5 becomes "1.500000". Without a tree there are
    // no values, and the tree is not read.
    for (kSize i = 0; i < model.values.size(); ++i)
        state.values.push_back(model.tree->items[i].kind == TBX_PARAM_KIND_STRING
                                   ? model.values[i].text
                                   : std::to_string(model.values[i].number));
    state.framesCollected = model.frames.size();
    return true;
}
} // namespace TgIoTest
