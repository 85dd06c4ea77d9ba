// The commands of the command set beyond the core, answered from and kept in the sensor model: flags and
// settings, runtime variables, voltage, buddies, alignment, playback, tools and part models, the RAM image.
#include <SensorEmulator/ControlServer.h>

#include <algorithm>

namespace SensorEmulator
{
namespace
{
// Width handed to `ByteReader::Text` for passwords, tool and measurement types and names, and
// model names. Flag names use the wider field below.
constexpr size_t TextField = 64;
constexpr size_t FlagNameField = 256;
constexpr int32_t BuddyConnected = 1;

Reply Ok()
{
    return Reply{Status::Ok};
}

// Takes the bytes out of the writer, so call it only once the last result has been written.
Reply Ok(ByteWriter& results)
{
    return Reply{Status::Ok, results.Take()};
}

// A refusal carries its status alone, without results.
Reply Fail(int32_t status)
{
    return Reply{status};
}

// Pointer to a data member of `SensorState`. `Field` is deduced from the argument, so one factory
// below serves many settings.
template <typename Field>
using Member = Field SensorState::*;

// A setting sent as one byte, stored as received.
template <typename Field>
CommandHandler SetByte(SensorModel& m, Member<Field> field)
{
    // The handler keeps a reference to the model and its own copy of the member pointer, so the
    // model must outlive the handler. The same holds for the factories that follow.
    return [&m, field](Session&, ByteReader& in) {
        uint8_t value = in.U8();
        m.Update([&](SensorState& s) { s.*field = static_cast<Field>(value); });
        return Ok();
    };
}

// A setting reported as one byte: its low 8 bits.
template <typename Field>
CommandHandler GetByte(SensorModel& m, Member<Field> field)
{
    return [&m, field](Session&, ByteReader&) {
        ByteWriter out;
        // The cast drops the higher bits: a field holding 256 is reported as 0.
        out.U8(static_cast<uint8_t>(m.Snapshot().*field));
        return Ok(out);
    };
}

// An enumeration sent as s32, accepted from `first` to `last`.
CommandHandler SetEnum(SensorModel& m, Member<int32_t> field, int32_t first, int32_t last)
{
    return [&m, field, first, last](Session&, ByteReader& in) {
        int32_t value = in.S32();
        // Both ends are inclusive. With 0 and 1 as the range, -1 and 2 are refused and the stored
        // value stays as it was.
        if (value < first || value > last)
            return Fail(Status::Parameter);
        m.Update([&](SensorState& s) { s.*field = value; });
        return Ok();
    };
}

CommandHandler GetEnum(SensorModel& m, Member<int32_t> field)
{
    return [&m, field](Session&, ByteReader&) {
        ByteWriter out;
        out.S32(m.Snapshot().*field);
        return Ok(out);
    };
}

// Sends a field of any integer type as u64. A negative value keeps its two's complement bits, so
// -1 goes out as all ones.
template <typename Field>
CommandHandler Get64(SensorModel& m, Member<Field> field)
{
    return [&m, field](Session&, ByteReader&) {
        ByteWriter out;
        out.U64(static_cast<uint64_t>(m.Snapshot().*field));
        return Ok(out);
    };
}

// Acts on the model and answers success.
CommandHandler Act(SensorModel& m, std::function<void(SensorState&)> change)
{
    // The request body is not read, and `change` has no way to refuse: the answer is Ok whatever
    // it did to the state.
    return [&m, change](Session&, ByteReader&) {
        m.Update(change);
        return Ok();
    };
}

// A two-phase command that answers with the id of the operation it began.
CommandHandler BeginOperation(SensorModel& m, bool takesRole)
{
    return [&m, takesRole](Session&, ByteReader& in) {
        // The role is taken off the request but has no effect on the answer.
        if (takesRole)
            in.S32();
        ByteWriter out;
        // Incrementing and reading in one update ties the answered id to this call. The counter is
        // shared by all operations begun this way: from 4, an alignment gets 5 and an exposure
        // auto set after it gets 6.
        out.S32(m.Update([](SensorState& s) { return ++s.lastOperation; }));
        return Ok(out);
    };
}

// The ids a buddy command carries: u32 count, count x u32; a count of 0 is refused.
std::vector<uint32_t> ReadIds(ByteReader& in)
{
    // A count of 0 gives an empty list, and the caller decides what that means: both remove
    // commands answer Parameter, while AssignBuddies clears the buddies.
    uint32_t count = in.U32();
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < count; ++i)
        ids.push_back(in.U32());
    return ids;
}

// Finds the first tool whose type and name both match, or null. The pointer leads into the vector,
// so it holds only until tools are added or erased.
Tool* FindTool(std::vector<Tool>& tools, const std::string& type, const std::string& name)
{
    auto found = std::find_if(tools.begin(), tools.end(),
                              [&](const Tool& tool) { return tool.type == type && tool.name == name; });
    return found == tools.end() ? nullptr : &*found;
}

void AddBuddyCommands(std::map<uint16_t, CommandHandler>& commands, SensorModel& m)
{
    // Replaces the whole buddy list with at most one record. Id 0 leaves the list empty, which is
    // how a buddy is let go.
    commands[Command::ChangeBuddy] = [&m](Session&, ByteReader& in) {
        uint32_t id = in.U32();
        m.Update([&](SensorState& s) {
            s.buddyId = static_cast<int32_t>(id);
            s.buddies.clear();
            if (id != 0)
                s.buddies.push_back({id, BuddyConnected});
        });
        return Ok();
    };
    commands[Command::AssignBuddies] = [&m](Session&, ByteReader& in) {
        std::vector<uint32_t> ids = ReadIds(in);
        m.Update([&](SensorState& s) {
            s.buddies.clear();
            // Taken once before the loop, so all buddies of one request share the same connection
            // time.
            auto connectedAt = std::chrono::steady_clock::now() + s.buddyConnectDelay;
            for (uint32_t id : ids)
                s.buddies.push_back({id, BuddyConnected, connectedAt});
            // `buddyId` follows the first id sent: 7 and 9 give 7, an empty list gives 0.
            s.buddyId = ids.empty() ? 0 : static_cast<int32_t>(ids.front());
        });
        return Ok();
    };
    commands[Command::RemoveBuddiesById] = [&m](Session&, ByteReader& in) {
        std::vector<uint32_t> ids = ReadIds(in);
        if (ids.empty())
            return Fail(Status::Parameter);
        // Ids are handled in the order sent, and each erases the first record that carries it. An
        // unknown id ends the loop with NotFound, after the ids before it have been erased.
        return m.Update([&](SensorState& s) {
            for (uint32_t id : ids)
            {
                auto found = std::find_if(s.buddies.begin(), s.buddies.end(),
                                          [id](const BuddyRecord& b) { return b.id == id; });
                if (found == s.buddies.end())
                    return Fail(Status::NotFound);
                s.buddies.erase(found);
            }
            return Ok();
        });
    };
    commands[Command::RemoveBuddies] = [&m](Session&, ByteReader& in) {
        std::vector<uint32_t> indexes = ReadIds(in);
        // Sorting through reverse iterators leaves the vector in descending order. The highest
        // index is then at the front for the range check, and erasing from the back keeps lower
        // indexes in place: of 0 and 2, record 2 goes first and 0 still names the same buddy.
        std::sort(indexes.rbegin(), indexes.rend());
        if (indexes.empty())
            return Fail(Status::Parameter);
        return m.Update([&](SensorState& s) {
            if (indexes.front() >= s.buddies.size())
                return Fail(Status::Parameter);
            for (uint32_t index : indexes)
                s.buddies.erase(s.buddies.begin() + index);
            return Ok();
        });
    };
}

void AddPlaybackCommands(std::map<uint16_t, CommandHandler>& commands, SensorModel& m)
{
    commands[Command::PlaybackStep] = [&m](Session&, ByteReader& in) {
        // 0 steps forward and 1 steps back; other values are refused.
        int32_t direction = in.S32();
        if (direction != 0 && direction != 1)
            return Fail(Status::Parameter);
        // A step past either end changes nothing and still answers Ok. With a count of 3, forward
        // steps go 0, 1, 2 and then stay at 2. Adding 1 to the position, rather than subtracting 1
        // from the count, keeps the test right for a count of 0.
        m.Update([&](SensorState& s) {
            if (direction == 0 && s.playbackPosition + 1 < s.playbackCount)
                ++s.playbackPosition;
            else if (direction == 1 && s.playbackPosition > 0)
                --s.playbackPosition;
        });
        return Ok();
    };
    commands[Command::PlaybackPosition] = [&m](Session&, ByteReader&) {
        // One snapshot for both values, so the position and count come from the same state.
        SensorState s = m.Snapshot();
        ByteWriter out;
        out.U32(s.playbackPosition).U32(s.playbackCount);
        return Ok(out);
    };
    commands[Command::PlaybackSeek] = [&m](Session&, ByteReader& in) {
        uint32_t position = in.U32();
        return m.Update([&](SensorState& s) {
            // Valid positions end at count - 1, so with no replay data every seek is refused.
            if (position >= s.playbackCount)
                return Fail(Status::Parameter);
            s.playbackPosition = position;
            return Ok();
        });
    };
    commands[Command::ClearReplayData] = Act(m, [](SensorState& s) { s.playbackPosition = s.playbackCount = 0; });
}

void AddFlagAndVariableCommands(std::map<uint16_t, CommandHandler>& commands, SensorModel& m)
{
    commands[Command::GetFlag] = [&m](Session&, ByteReader& in) {
        std::string name = in.Text(FlagNameField);
        // The snapshot needs a name: `found` points into its map and is used until the reply is
        // written.
        SensorState s = m.Snapshot();
        auto found = s.flags.find(name);
        if (found == s.flags.end())
            return Fail(Status::NotFound);
        ByteWriter out;
        // The value goes out as a u32 length and its bytes, with no terminator. A flag set to an
        // empty value answers length 0, whereas an unknown flag answers NotFound.
        out.U32(static_cast<uint32_t>(found->second.size()))
            .Raw(std::span(reinterpret_cast<const uint8_t*>(found->second.data()), found->second.size()));
        return Ok(out);
    };
    commands[Command::SetFlag] = [&m](Session&, ByteReader& in) {
        std::string name = in.Text(FlagNameField);
        // The length is read first, then that many bytes. The span does not own them, so the
        // update below copies them into a string.
        std::span<const uint8_t> value = in.Raw(in.U32());
        if (name.empty())
            return Fail(Status::Parameter);
        m.Update([&](SensorState& s) { s.flags[name] = std::string(value.begin(), value.end()); });
        return Ok();
    };
    commands[Command::RuntimeVariableCount] = [&m](Session&, ByteReader&) {
        ByteWriter out;
        out.U32(static_cast<uint32_t>(m.Snapshot().runtimeVariables.size()));
        return Ok(out);
    };
    commands[Command::GetRuntimeVariables] = [&m](Session&, ByteReader& in) {
        uint32_t start = in.U32();
        uint32_t length = in.U32();
        SensorState s = m.Snapshot();
        // The sum is made in 64 bits because it could wrap in 32: start 0xFFFFFFFF with length 2
        // would become 1 and pass. A length of 0 at the very end is accepted.
        if (uint64_t{start} + length > s.runtimeVariables.size())
            return Fail(Status::Parameter);
        ByteWriter out;
        // The range is echoed ahead of its values.
        out.U32(start).U32(length);
        for (uint32_t i = 0; i < length; ++i)
            out.S32(s.runtimeVariables[start + i]);
        return Ok(out);
    };
    commands[Command::SetRuntimeVariables] = [&m](Session&, ByteReader& in) {
        uint32_t start = in.U32();
        uint32_t length = in.U32();
        std::vector<int32_t> values;
        for (uint32_t i = 0; i < length; ++i)
            values.push_back(in.S32());
        // The range check and the copy share one update, so the size tested is the size written
        // to. A refused request changes no variable.
        return m.Update([&](SensorState& s) {
            if (uint64_t{start} + length > s.runtimeVariables.size())
                return Fail(Status::Parameter);
            std::copy(values.begin(), values.end(), s.runtimeVariables.begin() + start);
            return Ok();
        });
    };
}

void AddToolCommands(std::map<uint16_t, CommandHandler>& commands, SensorModel& m)
{
    // One handler serves both add commands. Tools with the same type and name are not merged, and
    // a new tool starts without measurements.
    auto addTool = [&m](Session&, ByteReader& in) {
        std::string type = in.Text(TextField);
        std::string name = in.Text(TextField);
        if (type.empty() || name.empty())
            return Fail(Status::Parameter);
        m.Update([&](SensorState& s) { s.tools.push_back({type, name, {}}); });
        return Ok();
    };
    commands[Command::AddTool] = addTool;
    commands[Command::AddNewTool] = addTool;
    commands[Command::DeleteNewTool] = [&m](Session&, ByteReader& in) {
        std::string type = in.Text(TextField);
        std::string name = in.Text(TextField);
        return m.Update([&](SensorState& s) {
            Tool* tool = FindTool(s.tools, type, name);
            if (!tool)
                return Fail(Status::NotFound);
            // The pointer's distance from the start of the vector is the tool's index: the third
            // tool gives 2. Its measurements go with it.
            s.tools.erase(s.tools.begin() + (tool - s.tools.data()));
            return Ok();
        });
    };
    commands[Command::AddMeasurement] = [&m](Session&, ByteReader& in) {
        // The tool is named by its current place in the list, so deleting the tool at 0 moves the
        // one at 1 to 0.
        uint32_t index = in.U32();
        std::string type = in.Text(TextField);
        std::string name = in.Text(TextField);
        return m.Update([&](SensorState& s) {
            if (index >= s.tools.size())
                return Fail(Status::Parameter);
            s.tools[index].measurements.emplace_back(type, name);
            return Ok();
        });
    };
    commands[Command::CreateModel] = [&m](Session&, ByteReader& in) {
        std::string name = in.Text(TextField);
        if (name.empty())
            return Fail(Status::Parameter);
        m.Update([&](SensorState& s) { s.models.push_back(name); });
        return Ok();
    };
    commands[Command::DetectModelEdges] = [&m](Session&, ByteReader& in) {
        std::string name = in.Text(TextField);
        uint16_t sensitivity = in.U16();
        return m.Update([&](SensorState& s) {
            if (std::find(s.models.begin(), s.models.end(), name) == s.models.end())
                return Fail(Status::NotFound);
            // Kept per model name; a later detection overwrites the earlier sensitivity.
            s.modelEdges[name] = sensitivity;
            return Ok();
        });
    };
}
} // namespace

// Builds the table from command id to handler. The handlers refer to the model without sharing its
// ownership, so the caller must keep it alive as long as the map is used.
std::map<uint16_t, CommandHandler> CommandSetCommands(std::shared_ptr<SensorModel> model)
{
    SensorModel& m = *model;
    std::map<uint16_t, CommandHandler> commands;

    commands[Command::GetScanMode] = GetEnum(m, &SensorState::scanMode);
    commands[Command::GetEncoder] = Get64(m, &SensorState::encoder);
    commands[Command::ResetEncoder] = Act(m, [](SensorState& s) { s.encoder = 0; });
    commands[Command::ClearLog] = Act(m, [](SensorState& s) { ++s.logClears; });
    commands[Command::GetUserStorageUsed] = Get64(m, &SensorState::userStorageUsed);
    commands[Command::GetUserStorageFree] = Get64(m, &SensorState::userStorageFree);
    commands[Command::ChangePassword] = [&m](Session&, ByteReader& in) {
        int32_t user = in.S32();
        std::string password = in.Text(TextField);
        return m.Update([&](SensorState& s) {
            // Looked up with `find`, since indexing the map would create an entry for an unknown
            // user instead of refusing it.
            auto known = s.passwords.find(user);
            if (known == s.passwords.end())
                return Fail(Status::Parameter);
            known->second = password;
            return Ok();
        });
    };

    AddBuddyCommands(commands, m);
    commands[Command::RestoreFactory] = [&m](Session&, ByteReader& in) {
        bool restoreAddress = in.U8() != 0;
        // Only the request is recorded, one entry per call; the other state is not reset.
        m.Update([&](SensorState& s) { s.factoryRestores.push_back(restoreAddress); });
        return Ok();
    };
    commands[Command::ClearAlignment] = Act(m, [](SensorState& s) { s.alignmentState = 0; });
    commands[Command::SetAlignmentReference] = SetEnum(m, &SensorState::alignmentReference, 0, 1);
    commands[Command::GetAlignmentReference] = GetEnum(m, &SensorState::alignmentReference);
    commands[Command::BeginAlignment] = BeginOperation(m, false);
    commands[Command::BeginExposureAutoSet] = BeginOperation(m, true);
    // Answers success without changing the state and, unlike the alignment command above, returns
    // no operation id.
    commands[Command::BeginSnapshot] = Act(m, [](SensorState&) {});
    commands[Command::Trigger] = Act(m, [](SensorState& s) { ++s.triggers; });
    commands[Command::ClearMeasurementStats] = Act(m, [](SensorState&) {});

    AddPlaybackCommands(commands, m);
    commands[Command::SetRecordingEnabled] = SetByte(m, &SensorState::recordingEnabled);
    commands[Command::GetRecordingEnabled] = GetByte(m, &SensorState::recordingEnabled);
    commands[Command::SetInputSource] = SetEnum(m, &SensorState::playbackSource, 0, 1);
    commands[Command::GetInputSource] = GetEnum(m, &SensorState::playbackSource);
    commands[Command::Simulate] = GetByte(m, &SensorState::simulateBufferValid);
    commands[Command::SetAutoStartEnabled] = SetByte(m, &SensorState::autoStartEnabled);
    commands[Command::GetAutoStartEnabled] = GetByte(m, &SensorState::autoStartEnabled);
    commands[Command::SetReplayProtectionEnabled] = SetByte(m, &SensorState::replayProtectionEnabled);
    commands[Command::GetReplayProtectionEnabled] = GetByte(m, &SensorState::replayProtectionEnabled);
    commands[Command::SetQuickEditEnabled] = SetByte(m, &SensorState::quickEditEnabled);
    commands[Command::GetQuickEditEnabled] = GetByte(m, &SensorState::quickEditEnabled);
    commands[Command::SetRamImageEnabled] = SetByte(m, &SensorState::ramImageEnabled);
    commands[Command::GetRamImageEnabled] = GetByte(m, &SensorState::ramImageEnabled);
    commands[Command::SetIsEmulator] = SetByte(m, &SensorState::isEmulator);
    commands[Command::SetLaserState] = SetByte(m, &SensorState::laserState);
    commands[Command::SetLeanAndMean] = SetByte(m, &SensorState::leanAndMean);

    // The schedule commands read their fields and drop them; the model is not involved.
    commands[Command::ScheduleDigital] = [](Session&, ByteReader& in) {
        in.U16();
        in.S64();
        in.U8();
        return Ok();
    };
    commands[Command::ScheduleAnalog] = [](Session&, ByteReader& in) {
        in.U16();
        in.S64();
        in.S32();
        return Ok();
    };
    commands[Command::SetVoltage] = [&m](Session&, ByteReader& in) {
        uint16_t voltage = in.U16();
        uint32_t cableLength = in.U32();
        // The value is unsigned, so this leaves 0 and 1. The cable length is stored unchecked.
        if (voltage > 1)
            return Fail(Status::Parameter);
        m.Update([&](SensorState& s) {
            s.voltage = voltage;
            s.cableLength = cableLength;
        });
        return Ok();
    };
    commands[Command::GetVoltage] = [&m](Session&, ByteReader&) {
        SensorState s = m.Snapshot();
        ByteWriter out;
        out.U16(static_cast<uint16_t>(s.voltage)).U32(s.cableLength);
        return Ok(out);
    };

    AddFlagAndVariableCommands(commands, m);
    AddToolCommands(commands, m);

    commands[Command::WriteRamImage] = [&m](Session&, ByteReader& in) {
        RamImage image;
        image.role = in.S32();
        image.camera = in.U32();
        image.state = in.U32();
        image.frame = in.U32();
        // Whatever follows the four 32-bit fields is the object, which may be empty.
        std::span<const uint8_t> object = in.Raw(in.Remaining());
        image.object.assign(object.begin(), object.end());
        return m.Update([&](SensorState& s) {
            // Tested inside the update, so the image is stored under the same state that was
            // checked. On refusal the previous image stays.
            if (s.ramImageEnabled == 0)
                return Fail(Status::State);
            s.ramImage = std::move(image);
            return Ok();
        });
    };
    // Runs last, so a command id set in both places would end up with the handler from this call.
    AddChunkAndPackageCommands(commands, model);
    return commands;
}
} // namespace SensorEmulator
