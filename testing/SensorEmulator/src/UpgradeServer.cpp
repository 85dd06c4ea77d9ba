// The upgrade service: an upload is accepted whole, and the status queries after it answer the model's
// upgrade steps in turn.
#include <SensorEmulator/UpgradeServer.h>

#include <algorithm>

namespace SensorEmulator
{
UpgradeServer::UpgradeServer(std::shared_ptr<SensorModel> model, std::string address, uint16_t port)
    : FramedServer(LegacyFraming, std::move(address), port), model(model)
{
    SetHandler(UpgradeCommand::BeginUpgrade, [model](Session&, ByteReader& in) {
        // Reading the size first leaves only the package in Remaining. The two must match exactly:
        // a stated 3 with 2 bytes following is refused, and so is a negative size, tested before
        // the cast.
        int64_t size = in.S64();
        if (size < 0 || static_cast<uint64_t>(size) != in.Remaining())
            return Reply{Status::Parameter};
        model->Update([](SensorState& s) {
            ++s.upgrades;
            // Each accepted upload starts the steps again from the first.
            s.upgradeStatusQueries = 0;
        });
        return Reply{Status::Ok};
    });
    SetHandler(UpgradeCommand::GetUpgradeStatusEx, [this, model](Session&, ByteReader&) {
        UpgradeStep step = model->Update([](SensorState& s) {
            if (s.upgradeSteps.empty())
                return UpgradeStep{};
            // The last step repeats once the list is used up: three steps answer with indexes 0,
            // 1, 2, 2 and so on.
            return s.upgradeSteps[std::min(s.upgradeStatusQueries++, s.upgradeSteps.size() - 1)];
        });
        if (step.restart)
            return Reply{Status::Ok, {}, Bytes{},
                         [this](int, const Net::StopSignal&) {
                             if (onRestart)
                                 onRestart();
                             return false;
                         },
                         true};
        ByteWriter out;
        out.S64(step.stage).S64(step.progress);
        return Reply{Status::Ok, out.Take()};
    });
}

UpgradeServer::~UpgradeServer()
{
    // The restart callback uses onRestart, so the server is stopped while this class's members
    // still exist.
    Stop();
}
} // namespace SensorEmulator
