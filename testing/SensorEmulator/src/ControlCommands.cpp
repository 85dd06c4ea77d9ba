// The core commands of the control channel, answered from the sensor model.
#include <SensorEmulator/ConfigDecoration.h>
#include <SensorEmulator/ControlServer.h>

#include <string_view>

namespace SensorEmulator
{
namespace
{
// Names, passwords and paths travel as text fields of this width in requests and in name replies.
// Fields are read by position, so a different width on one side would shift each field after it.
constexpr size_t TextField = 64;
constexpr int32_t BuddyConnecting = 3;
constexpr size_t InfoText = 32;
constexpr uint32_t LegacyProbeReplySize = 40;
constexpr uint64_t LegacyProbeId = 0x1100;
// States fills an array of this size. A field added there needs this number raised, or the
// initialiser no longer fits.
constexpr size_t StateFields = 17;
constexpr const char* LiveConfigurationFile = "_live.cfg";
constexpr std::string_view PartModelFileEnd = ".mdl/config.xml";

// The first version of the sized information records.
constexpr uint8_t SizedInfoMinor = 9;

// The files whose sensor-owned attributes the sensor keeps when a client writes them: the configuration
// and the part models (a model's image type options are the sensor's).
bool KeepsOwnedAttributes(const std::string& name)
{
    // The live configuration must match by its full name, a part model by its ending:
    // "a.mdl/config.xml" matches, "a.mdl/other.xml" does not.
    return name == LiveConfigurationFile || name.ends_with(PartModelFileEnd);
}

Reply Ok(ByteWriter& results)
{
    return Reply{Status::Ok, results.Take(), std::nullopt};
}

Reply Ok()
{
    return Reply{Status::Ok, {}, std::nullopt};
}

// A failing reply carries its status and no results, so a client has to look at the status before
// it reads fields.
Reply Fail(int32_t status)
{
    return Reply{status, {}, std::nullopt};
}

void WriteAddress(ByteWriter& out, const Ipv4& address)
{
    out.Raw(address);
}

void WriteVersion(ByteWriter& out, const FirmwareVersion& v)
{
    out.U8(v.major).U8(v.minor).U8(v.release).U8(v.build);
}

// The model number stands before the display name. What is written here must add up to TextBytes
// for the same setting, because the record sizes are computed from that.
void WriteTexts(ByteWriter& out, InfoTexts texts, const std::string& modelNumber, const std::string& displayName)
{
    if (texts == InfoTexts::ModelNumberAndDisplayName)
        out.Text(modelNumber, InfoText);
    if (texts != InfoTexts::None)
        out.Text(displayName, InfoText);
}

// Gives 0, 32 or 64 bytes for no text, the display name, or both.
size_t TextBytes(InfoTexts texts)
{
    return texts == InfoTexts::None ? 0 : texts == InfoTexts::DisplayName ? InfoText : 2 * InfoText;
}

// The fields the first and the sized records share: id, address, part number, firmware, state, role.
void WriteInfoHead(ByteWriter& out, uint32_t id, const Ipv4& address, const std::string& partNumber,
                   const FirmwareVersion& firmware, int32_t state, int32_t role)
{
    // These fields take 4 + 4 + 32 + 4 + 4 + 4 = 52 bytes. SensorInfoV2 has that sum in its size
    // fields, so a field added here changes those numbers too.
    out.U32(id);
    WriteAddress(out, address);
    out.Text(partNumber, InfoText);
    WriteVersion(out, firmware);
    out.S32(state).S32(role);
}

// The answer goes into the third member of the reply instead of the results, and starts with its
// own length. The legacy form takes 4 + 4 + 8 + 8 + 8 + 8 = 40 bytes, the refusal 4 + 2 + 4 = 10.
Reply Probe(const SensorState& s)
{
    ByteWriter out;
    if (s.legacyProbe)
        out.U32(LegacyProbeReplySize).U32(0).U64(LegacyProbeId).S64(Status::Ok).U64(s.legacyMajor).U64(s.legacyMinor);
    else
        out.U32(10).U16(Command::Probe).S32(Status::Command);
    return Reply{Status::Ok, {}, out.Take()};
}

// The records carry no size, so their layout is fixed: 52 bytes of head and 4 of buddy id, 56 for
// the sensor itself and for each remote. Optional texts and extra bytes belong in SensorInfoV2.
Reply SensorInfo(const SensorState& s)
{
    ByteWriter out;
    WriteInfoHead(out, s.deviceId, s.network.address, s.partNumber, s.firmware, s.runState, s.role);
    out.S32(s.buddyId);
    out.S32(static_cast<int32_t>(s.remotes.size()));
    for (const RemoteSensor& r : s.remotes)
    {
        WriteInfoHead(out, r.id, r.address, r.partNumber, r.firmware, r.state, r.role);
        out.S32(r.buddyId);
    }
    return Ok(out);
}

// Each kind of record is preceded by its size in bytes, which lets a client step over bytes at the
// end of a record that it does not know. The extra byte counts of the state make such records
// longer with zeros.
Reply SensorInfoV2(const SensorState& s)
{
    // The minor version counts for major 101 alone: 101.8 gets the command status, 101.9 gets the
    // records, and so does another major version with a low minor.
    if (s.protocolMajor == 101 && s.protocolMinor < SizedInfoMinor)
        return Fail(Status::Command);
    ByteWriter out;
    // With both texts and 10 extra bytes the size is 52 + 64 + 10 = 126. The size field does not
    // count its own two bytes.
    out.U16(static_cast<uint16_t>(52 + TextBytes(s.localTexts) + s.localExtraBytes));
    WriteInfoHead(out, s.deviceId, s.network.address, s.partNumber, s.firmware, s.runState, s.role);
    WriteTexts(out, s.localTexts, s.modelNumber, s.displayName);
    out.Zeros(s.localExtraBytes);

    out.U32(static_cast<uint32_t>(s.remotes.size()));
    // 60 is the 52 bytes of the head plus the main id and the buddyable status, 4 bytes each. The
    // size is written even when no remotes follow, so the buddy list can still be found.
    out.U16(static_cast<uint16_t>(60 + TextBytes(s.remoteTexts) + s.remoteExtraBytes));
    for (const RemoteSensor& r : s.remotes)
    {
        WriteInfoHead(out, r.id, r.address, r.partNumber, r.firmware, r.state, r.role);
        out.U32(r.mainId).S32(r.buddyableStatus);
        WriteTexts(out, s.remoteTexts, r.modelNumber, r.displayName);
        out.Zeros(s.remoteExtraBytes);
    }

    out.U32(static_cast<uint32_t>(s.buddies.size()));
    out.U16(static_cast<uint16_t>(8 + s.buddyExtraBytes));
    // The time is taken once, so all buddies of a reply are judged at the same instant.
    auto now = std::chrono::steady_clock::now();
    // A buddy counts as connecting until its connectedAt has passed, then shows its stored state.
    // The change follows from the clock alone, so nothing has to update the model. Id and state
    // make up the 8 bytes of the size above.
    for (const BuddyRecord& b : s.buddies)
        out.U32(b.id).S32(now < b.connectedAt ? BuddyConnecting : b.state).Zeros(s.buddyExtraBytes);
    return Ok(out);
}

// The device state of the state record: running while the sensor runs, ready otherwise (an incomplete
// sensor included), conflict only when set.
int32_t DeviceStateOf(const SensorState& s)
{
    // The conflict is tested first, so it also hides a running sensor.
    if (s.deviceConflict)
        return DeviceState::Conflict;
    return s.runState == RunState::Running ? DeviceState::Running : DeviceState::Ready;
}

Reply States(const SensorState& s, const Session& session, std::chrono::microseconds uptime)
{
    // The cast cuts to whole seconds and the rest goes out as microseconds: an uptime of
    // 12,345,678 is sent as 12 and 345,678.
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(uptime);
    // The order of this list is the order on the wire. A client finds a state by its index, so
    // entries must not be moved or inserted in the middle.
    const uint32_t fields[StateFields] = {
        static_cast<uint32_t>(DeviceStateOf(s)),
        static_cast<uint32_t>(session.user),
        static_cast<uint32_t>(s.alignmentReference),
        static_cast<uint32_t>(s.alignmentState),
        static_cast<uint32_t>(s.recordingEnabled),
        static_cast<uint32_t>(s.playbackSource),
        static_cast<uint32_t>(seconds.count()),
        static_cast<uint32_t>((uptime - seconds).count()),
        s.playbackPosition,
        s.playbackCount,
        s.autoStartEnabled,
        s.isAccelerator,
        s.voltage,
        s.cableLength,
        s.quickEditEnabled,
        static_cast<uint32_t>(s.security),
        s.brandingType,
    };
    ByteWriter out;
    // The state's count decides the length of the record, not the array. A count of 20 sends the
    // 17 fields and three zeros, a count of 10 just the first ten; the index test keeps the read
    // inside the array.
    out.U32(s.stateCount);
    for (uint32_t i = 0; i < s.stateCount; ++i)
        out.U32(i < StateFields ? fields[i] : 0);
    return Ok(out);
}

// An empty list is a success with a count of 0, not a failure.
Reply NameList(const std::vector<std::string>& names)
{
    ByteWriter out;
    out.U32(static_cast<uint32_t>(names.size()));
    for (const std::string& name : names)
        out.Text(name, TextField);
    return Ok(out);
}

// A run state change of the two-phase start and stop commands.
Reply Start(SensorModel& model)
{
    // The check and the change share one Update call, so both work on the same state. Starting a
    // running sensor succeeds and leaves it running; an incomplete one is refused.
    return model.Update([](SensorState& s) {
        if (s.runState == RunState::Incomplete)
            return Fail(Status::State);
        s.runState = RunState::Running;
        return Ok();
    });
}
} // namespace

std::map<uint16_t, CommandHandler> CoreCommands(std::shared_ptr<SensorModel> model)
{
    // The handlers capture this reference, which is valid only while the model lives. Each handler
    // therefore has to be wrapped in keep, since the returned map can outlive the argument of this
    // function.
    SensorModel& m = *model;
    // Handlers keep the model alive through this shared pointer.
    auto keep = [model](auto handler) {
        // The wrapper is not mutable, so the wrapped handler is called as const: a handler that
        // changes its own captures would not compile. Lasting state belongs in the model or the
        // session.
        return [model, handler](Session& session, ByteReader& in) { return handler(session, in); };
    };
    std::map<uint16_t, CommandHandler> commands;

    commands[Command::Probe] = keep([&m](Session&, ByteReader&) { return Probe(m.Snapshot()); });
    commands[Command::GetProtocolVersion] = keep([&m](Session&, ByteReader&) {
        // One snapshot supplies both numbers, so they belong to the same version.
        SensorState s = m.Snapshot();
        ByteWriter out;
        out.U8(s.protocolMajor).U8(s.protocolMinor);
        return Ok(out);
    });
    commands[Command::GetSensorInfo] = keep([&m](Session&, ByteReader&) { return SensorInfo(m.Snapshot()); });
    commands[Command::GetSensorInfoV2] = keep([&m](Session&, ByteReader&) { return SensorInfoV2(m.Snapshot()); });
    commands[Command::GetStates] =
        keep([&m](Session& session, ByteReader&) { return States(m.Snapshot(), session, m.Uptime()); });

    commands[Command::Login] = keep([&m](Session& session, ByteReader& in) {
        int32_t user = in.S32();
        std::string password = in.Text(TextField);
        // The password is compared inside the model without copying the whole state. An unknown
        // user and a wrong password give the same status.
        bool accepted = m.Update([&](SensorState& s) {
            auto known = s.passwords.find(user);
            return known != s.passwords.end() && known->second == password;
        });
        if (!accepted)
            return Fail(Status::Parameter);
        // The user is kept in the session, where ControlServer::Dispatch looks for it. A refused
        // login returns before this line and leaves an earlier login in place.
        session.user = user;
        return Ok();
    });
    commands[Command::SetSecurityLevel] = keep([&m](Session&, ByteReader& in) {
        int32_t level = in.S32();
        // The value is checked before it is stored, since Dispatch treats whatever differs from
        // None as a demand for a login. Sessions keep their user when the level changes.
        if (level != Security::None && level != Security::Basic)
            return Fail(Status::Parameter);
        m.Update([&](SensorState& s) { s.security = level; });
        return Ok();
    });

    commands[Command::ReadFile] = keep([&m](Session&, ByteReader& in) {
        // The optional tells a missing file from an empty one: the first is not found, the second
        // is a success with size 0.
        std::optional<Bytes> data = m.Files().Get(in.Text(TextField));
        if (!data)
            return Fail(Status::NotFound);
        ByteWriter out;
        out.U32(static_cast<uint32_t>(data->size())).Raw(*data);
        return Ok(out);
    });
    commands[Command::WriteFile] = keep([&m](Session&, ByteReader& in) {
        std::string name = in.Text(TextField);
        // The length stands before the bytes it counts, so the inner read has to come first.
        std::span<const uint8_t> data = in.Raw(in.U32());
        if (name.empty())
            return Fail(Status::Parameter);
        Bytes file(data.begin(), data.end());
        // The stored version is fetched before Put replaces it, as its attributes are merged into
        // the new file. The first write of a name has nothing to keep and is stored as sent.
        std::optional<Bytes> stored = m.Files().Get(name);
        if (KeepsOwnedAttributes(name) && stored)
            file = DecorateConfiguration(*stored, file);
        std::optional<CameraWindowRule> rule = m.Update([](SensorState& s) { return s.cameraWindow; });
        // Windows are derived for the live configuration only, and from the merged text, so this
        // step must follow DecorateConfiguration. Without a derived result the merged file is
        // stored unchanged.
        if (rule && name == LiveConfigurationFile)
            if (auto derived = DeriveCameraWindows(std::string_view((const char*)file.data(), file.size()), *rule))
                file.assign(derived->begin(), derived->end());
        m.Files().Put(name, std::move(file));
        return Ok();
    });
    commands[Command::DeleteFile] = keep([&m](Session&, ByteReader& in) {
        return m.Files().Remove(in.Text(TextField)) ? Ok() : Fail(Status::NotFound);
    });
    commands[Command::CopyFile] = keep([&m](Session&, ByteReader& in) {
        std::string source = in.Text(TextField);
        std::string destination = in.Text(TextField);
        // Only the destination is checked for being empty; an unknown source shows up as a failed
        // copy.
        if (destination.empty())
            return Fail(Status::Parameter);
        if (!m.Files().Copy(source, destination))
            return Fail(Status::NotFound);
        if (destination == "_live.job") // copying a job to the live job loads it
            m.Update([&](SensorState& s) {
                // The loaded job takes the name of the source, not "_live.job", and counts as
                // unmodified. This happens after the copy has succeeded, so a failed copy leaves
                // the loaded job as it was.
                s.loadedJob = source;
                s.loadedJobModified = 0;
            });
        return Ok();
    });
    commands[Command::ReadFileList] =
        keep([&m](Session&, ByteReader& in) { return NameList(m.Files().Files(in.Text(TextField))); });
    commands[Command::ListDirectory] = keep([&m](Session&, ByteReader& in) {
        // The fields are read into locals one by one because C++ leaves the order of evaluation of
        // call arguments open; reading them inside the call could mix them up.
        std::string extension = in.Text(TextField);
        std::string root = in.Text(TextField);
        bool recursive = in.U8() != 0;
        return NameList(m.Files().ListDirectory(extension, root, recursive));
    });

    commands[Command::GetLoadedJob] = keep([&m](Session&, ByteReader&) {
        SensorState s = m.Snapshot();
        ByteWriter out;
        out.Text(s.loadedJob, TextField).U8(s.loadedJobModified);
        return Ok(out);
    });
    commands[Command::GetDefaultJob] = keep([&m](Session&, ByteReader&) {
        ByteWriter out;
        out.Text(m.Snapshot().defaultJob, TextField);
        return Ok(out);
    });
    commands[Command::SetDefaultJob] = keep([&m](Session&, ByteReader& in) {
        std::string job = in.Text(TextField);
        // The job has to exist when it is made the default. DeleteFile does not look at the
        // default job, so the name can remain after its file is gone.
        if (!m.Files().Contains(job))
            return Fail(Status::NotFound);
        m.Update([&](SensorState& s) { s.defaultJob = job; });
        return Ok();
    });

    commands[Command::SetDataTime] = keep([&m](Session&, ByteReader& in) {
        // The value is only stored in the state. GetTimestamp answers from the model's uptime, not
        // from this field.
        int64_t dateTime = in.S64();
        m.Update([&](SensorState& s) { s.dateTime = dateTime; });
        return Ok();
    });
    commands[Command::GetTimestamp] = keep([&m](Session&, ByteReader&) {
        ByteWriter out;
        out.U64(static_cast<uint64_t>(m.Uptime().count()));
        return Ok(out);
    });

    commands[Command::BeginStart] = keep([&m](Session&, ByteReader&) { return Start(m); });
    commands[Command::BeginScheduledStart] = keep([&m](Session&, ByteReader& in) {
        in.S64(); // the scheduled value: the emulator starts at once
        return Start(m);
    });
    commands[Command::BeginStop] = keep([&m](Session&, ByteReader&) {
        m.Update([](SensorState& s) {
            // Only a running sensor becomes ready. Without the test, stopping an incomplete sensor
            // would make it ready and Start would then accept it. Stopping a sensor that does not
            // run is still a success.
            if (s.runState == RunState::Running)
                s.runState = RunState::Ready;
        });
        return Ok();
    });
    return commands;
}
} // namespace SensorEmulator
