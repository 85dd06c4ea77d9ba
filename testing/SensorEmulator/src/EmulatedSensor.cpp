#include <SensorEmulator/EmulatedSensor.h>
#include <SensorEmulator/Generators.h>

#include <stdexcept>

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
        double rate = model->Snapshot().frames.rate;
        if (!(rate > 0))
            throw std::invalid_argument("frame rate must be positive");
        data.SetProducer([this] { return NextFrame(); },
                         std::chrono::microseconds(static_cast<int64_t>(1e6 / rate)));
    }
    control.Start();
    upgrade.Start();
    data.Start();
    health.Start();
    SensorPorts ports = Ports();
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
    health.Stop();
    data.Stop();
    upgrade.Stop();
    control.Stop();
    started = false;
}

SensorPorts EmulatedSensor::Ports() const
{
    return SensorPorts{control.Port(), health.Port(), data.Port(), upgrade.Port()};
}

std::optional<Rovdat::EncodedSet> EmulatedSensor::NextFrame()
{
    SensorState state = model->Snapshot();
    if (state.runState != RunState::Running)
        return std::nullopt;
    uint64_t index = frames++;
    std::vector<Rovdat::Message> messages =
        FrameMessages(state, index, static_cast<uint64_t>(model->Uptime().count()));
    return Rovdat::EncodeSet(messages);
}
} // namespace SensorEmulator
