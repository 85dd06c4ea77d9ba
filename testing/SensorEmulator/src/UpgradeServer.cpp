// The upgrade service: an upload is accepted whole, and the status reports the upgrade as complete.
#include <SensorEmulator/UpgradeServer.h>

namespace SensorEmulator
{
namespace
{
constexpr int64_t CompleteStage = 0;
constexpr int64_t CompleteProgress = 100;
} // namespace

UpgradeServer::UpgradeServer(std::shared_ptr<SensorModel> model, std::string address, uint16_t port)
    : FramedServer(LegacyFraming, std::move(address), port), model(model)
{
    SetHandler(UpgradeCommand::BeginUpgrade, [](Session&, ByteReader& in) {
        int64_t size = in.S64();
        if (size < 0 || static_cast<uint64_t>(size) != in.Remaining())
            return Reply{Status::Parameter};
        return Reply{Status::Ok};
    });
    SetHandler(UpgradeCommand::GetUpgradeStatusEx, [](Session&, ByteReader&) {
        ByteWriter out;
        out.S64(CompleteStage).S64(CompleteProgress);
        return Reply{Status::Ok, out.Take()};
    });
}

UpgradeServer::~UpgradeServer()
{
    Stop();
}
} // namespace SensorEmulator
