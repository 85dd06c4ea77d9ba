// Runs the Python verifiers (verify/archive_verify.py) over a run's manifest: the archive tool's
// parameters, the sensor, the frames sent and where the server keeps its files.
#ifndef ARCHIVE_E2E_VERIFIER_H
#define ARCHIVE_E2E_VERIFIER_H

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace ArchiveE2E
{
struct Verification
{
    bool ran = false;                // the verifier ran and wrote its report
    std::vector<std::string> errors; // differences found; none when the server holds what was expected
    size_t files = 0;                // uploads expected
    size_t found = 0;                // files found in the remote folders
    size_t ruleMet = 0;              // frames that meet the upload rule
    size_t stamps = 0;               // stamps sent

    bool Ok() const { return ran && errors.empty(); }
    std::string Text() const;        // the errors, one a line, for a failing test's message
};

// Writes the manifest into the folder and runs the verifier there. With planOnly, only the counts of
// what the frames must give (files, ruleMet, stamps); the server is not looked at.
Verification Verify(const nlohmann::json& manifest, const std::filesystem::path& folder, bool planOnly = false);
} // namespace ArchiveE2E

#endif
