/*
 * Hands a manifest to the Python verifier through files in the run's folder and turns its JSON
 * report into a Verification. The report alone decides the outcome: the program's own result is
 * not looked at.
 */
#include <ArchiveE2E/Verifier.h>

#include <RoPeers/PeerProcess.h>

#include <fstream>

namespace ArchiveE2E
{
std::string Verification::Text() const
{
    std::string text = ran ? "" : "the verifier did not run\n";
    for (const std::string& error : errors)
        text += error + "\n";
    return text;
}

Verification Verify(const nlohmann::json& manifest, const std::filesystem::path& folder, bool planOnly)
{
    const std::filesystem::path manifestFile = folder / "manifest.json";
    const std::filesystem::path reportFile = folder / "report.json";
    // The temporary stream closes at the end of the statement, so the manifest is on file before
    // the verifier starts.
    std::ofstream(manifestFile) << manifest.dump();
    // An earlier report must go, or it would pass for this run's when the verifier writes none.
    std::filesystem::remove(reportFile);
    std::vector<std::string> argv = {RoPeers::SystemPython(), ARCHIVE_E2E_VERIFY_DIR "/archive_verify.py"};
    if (planOnly)
        argv.push_back("--plan");
    argv.insert(argv.end(), {manifestFile.string(), reportFile.string()});
    RoPeers::RunProgram(argv);
    Verification result;
    std::ifstream reportStream(reportFile);
    if (!reportStream)
        return result;
    // Parsing without exceptions gives a discarded value for broken JSON, which leaves `ran`
    // false.
    nlohmann::json report = nlohmann::json::parse(reportStream, nullptr, false);
    if (report.is_discarded())
        return result;
    result.ran = true;
    result.errors = report.value("errors", std::vector<std::string>{});
    result.files = report.value("files", size_t{0});
    result.found = report.value("found", size_t{0});
    result.ruleMet = report.value("ruleMet", size_t{0});
    result.stamps = report.value("stamps", size_t{0});
    return result;
}
} // namespace ArchiveE2E
