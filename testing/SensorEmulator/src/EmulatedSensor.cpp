/*
 * Joins the control, upgrade, data and health servers around one shared sensor model and runs them
 * as a single sensor. Start launches the servers and writes their ports into the model; Stop ends
 * them and any reboot in progress. A reset or an upgrade calls Reboot, whose own thread stops the
 * servers, waits and starts them again. The reboot mutex guards that thread's handle and the
 * stopping flag.
 */
#include <SensorEmulator/EmulatedSensor.h>
#include <SensorEmulator/Generators.h>

#include <stdexcept>
#include <utility>

namespace SensorEmulator
{
EmulatedSensor::EmulatedSensor(EmulatedSensorOptions options)
    : model(std::make_shared<SensorModel>()), control(model, options.address, options.ports.control),
      upgrade(model, options.address, options.ports.upgrade),
      data(options.address, options.ports.data), health(options.address, options.ports.health),
      generateFrames(options.generateFrames)
{
    if (options.generateHealth)
        health.SetProducer(
            [this] {
                std::vector<Rovdat::Message> report = HealthMessages(model->Snapshot(), model->Uptime(), frames);
                return std::optional(Rovdat::EncodeSet(report));
            },
            options.healthPeriod);

    // A reset with a reboot time restarts the whole sensor once its reply has left.
    control.SetHandler(Command::Reset, [this](Session&, ByteReader&) {
        // Marks the reboot and reads its settings in one step. With a reboot time of 0 the reset
        // is only counted and nothing restarts.
        auto [drops, reboot] = model->Update([](SensorState& s) {
            ++s.resets;
            s.rebooting = s.rebootTime.count() > 0;
            return std::pair{s.resetDropsConnection, s.rebootTime};
        });
        Reply reply{Status::Ok};
        reply.close = drops;
        if (reboot.count() > 0)
            reply.then = [this, rebootTime = reboot](int, const Net::StopSignal&) {
                Reboot(rebootTime);
                return false;
            };
        return reply;
    });
    // So does an upgrade that restarts the sensor.
    upgrade.OnRestart([this] {
        std::chrono::milliseconds reboot = model->Update([](SensorState& s) {
            s.rebooting = s.rebootTime.count() > 0;
            return s.rebootTime;
        });
        if (reboot.count() > 0)
            Reboot(reboot);
    });
}

EmulatedSensor::~EmulatedSensor()
{
    Stop();
}

void EmulatedSensor::Start()
{
    if (started)
        return;
    if (generateFrames)
    {
        // The rate is read here and not in the constructor, so it can be set in the model before
        // the start. A later change has no effect on the period until the next Start.
        double rate = model->Snapshot().frames.rate;
        // Written as a negation so that NaN is refused as well. A rate of 30 gives a period of
        // 33,333 microseconds below.
        if (!(rate > 0))
            throw std::invalid_argument("frame rate must be positive");
        data.SetProducer([this] { return NextFrame(); },
                         std::chrono::microseconds(static_cast<int64_t>(1e6 / rate)));
    }
    StartServers();
    SensorPorts ports = Ports();
    // Done after the servers have started, so the model holds the ports they report. Discovery
    // replies take theirs from it.
    model->Update([&](SensorState& s) {
        s.ports.control = ports.control;
        s.ports.upgrade = ports.upgrade;
        s.ports.data = ports.data;
        s.ports.health = ports.health;
    });
    started = true;
}

void EmulatedSensor::Stop()
{
    {
        std::lock_guard lock(rebootMutex);
        // Set under the lock and before the wake-up, so a waiting reboot ends early and does not
        // start the servers. Joining it before StopServers ensures that nothing starts them again
        // afterwards.
        stopping = true;
    }
    rebootWake.notify_all();
    JoinReboot();
    StopServers();
    started = false;
    std::lock_guard lock(rebootMutex);
    // Cleared so that a reboot after a later Start waits its full time.
    stopping = false;
}

void EmulatedSensor::StartServers()
{
    control.Start();
    upgrade.Start();
    data.Start();
    health.Start();
}

void EmulatedSensor::StopServers()
{
    health.Stop();
    data.Stop();
    upgrade.Stop();
    control.Stop();
}

void EmulatedSensor::Reboot(std::chrono::milliseconds duration)
{
    // Must come before the lock: the previous thread needs the same mutex to finish, so joining it
    // while holding the mutex would never end.
    JoinReboot();
    std::lock_guard guard(rebootMutex);
    rebootThread = std::thread([this, duration] {
        StopServers();
        std::unique_lock lock(rebootMutex);
        // The wait gives true when stopping was set and false when the time ran out; only then do
        // the servers come back.
        if (!rebootWake.wait_for(lock, duration, [this] { return stopping; }))
            StartServers();
        // Cleared last, so discovery stays silent until the servers are up again.
        model->Update([](SensorState& s) { s.rebooting = false; });
    });
}

void EmulatedSensor::JoinReboot()
{
    std::thread previous;
    {
        std::lock_guard lock(rebootMutex);
        // The handle is moved out under the lock and joined outside it, because the thread takes
        // the lock itself.
        previous = std::move(rebootThread);
    }
    if (previous.joinable())
        previous.join();
}

SensorPorts EmulatedSensor::Ports() const
{
    return SensorPorts{control.Port(), health.Port(), data.Port(), upgrade.Port()};
}

std::optional<Rovdat::EncodedSet> EmulatedSensor::NextFrame()
{
    SensorState state = model->Snapshot();
    // Returns before the counter moves, so the frame index has no gap across a stop and a new
    // start.
    if (state.runState != RunState::Running)
        return std::nullopt;
    uint64_t index = frames++;
    std::vector<Rovdat::Message> messages =
        FrameMessages(state, index, static_cast<uint64_t>(model->Uptime().count()));
    return Rovdat::EncodeSet(messages);
}
} // namespace SensorEmulator
