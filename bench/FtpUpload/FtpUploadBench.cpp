// Upload throughput of Ftp_WriteData beside libcurl (its FTP upload, one handle reused so the control
// connection stays open, as ours does), to the same vsftpd on loopback: one 64 MB file, and 1,000 files
// of 4 KB. Bytes processed are the bytes uploaded.
#include <RoBridge/FtpClient.h>
#include <RoPeers/FtpPeers.h>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

using namespace RoPeers;

namespace
{
struct Peer
{
    std::unique_ptr<Vsftpd> server;
    std::unique_ptr<TestUserDir> target;
    bool ready = false;

    // Without root, server and target stay null and ready stays false, so any use of them has to
    // come after a check of ready.
    Peer()
    {
        if (!RunningAsRoot())
            return;
        server = std::make_unique<Vsftpd>();
        ready = server->Start();
        target = std::make_unique<TestUserDir>();
    }
};

Peer& TheServer()
{
    static Peer peer;
    return peer;
}

// Dereferences target, so call it only once ready is known to be true. An index gives the same
// path in every iteration, so later passes go to the same files.
std::string Remote(int index)
{
    return (TheServer().target->Path() / ("f" + std::to_string(index))).string();
}

void Uploads(benchmark::State& state, size_t size, int files, std::function<bool(const std::string&, int)> upload)
{
    if (!TheServer().ready)
    {
        state.SkipWithError("needs root and vsftpd");
        return;
    }
    std::string bytes(size, 'u');
    // The pattern repeats every 251 bytes, which doesn't divide the 4 KB size: the last byte of a
    // 4096-byte file is 4095 % 251 = 79.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (char)(i % 251);
    for (auto _ : state)
        for (int i = 0; i < files; ++i)
            if (!upload(bytes, i))
            {
                state.SkipWithError("upload failed");
                return;
            }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)(size * files));
}

void Ours(benchmark::State& state, size_t size, int files)
{
    FtpClient client{};
    // A server that isn't ready passes through to Uploads, which reports the skip, without
    // touching server->port. The || stops at a failed connect, so login is tried only on a
    // connection.
    if (TheServer().ready &&
        (Ftp_Connect(&client, "127.0.0.1", TheServer().server->port, FTP_CLIENT_CONNECTION_TYPE_STANDARD, 100) != kOK ||
         Ftp_Login(&client, kTestUser, kTestPassword) != kOK))
    {
        state.SkipWithError("login failed");
        return;
    }
    Uploads(state, size, files, [&](const std::string& bytes, int i) {
        return Ftp_WriteData(&client, bytes.data(), bytes.size(), Remote(i).c_str(), kTRUE) == kOK;
    });
    Ftp_Disconnect(&client);
}

struct Source
{
    const std::string* bytes;
    size_t offset;
};

// libcurl's read callback: hands over at most size * count bytes and advances offset. When nothing
// is left it returns 0, which libcurl takes as the end of the data.
size_t Read(char* buffer, size_t size, size_t count, void* source)
{
    Source* from = static_cast<Source*>(source);
    size_t n = std::min(size * count, from->bytes->size() - from->offset);
    std::memcpy(buffer, from->bytes->data() + from->offset, n);
    from->offset += n;
    return n;
}

void Curl(benchmark::State& state, size_t size, int files)
{
    CURL* curl = curl_easy_init();
    std::string login = std::string(kTestUser) + ":" + kTestPassword;
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_USERPWD, login.c_str());
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, Read);
    Uploads(state, size, files, [&](const std::string& bytes, int i) {
        // Made anew for each file so that offset starts at 0. libcurl keeps just the pointer, and
        // source outlives the perform call that uses it.
        Source source{&bytes, 0};
        std::string url = "ftp://127.0.0.1:" + std::to_string(TheServer().server->port) + "/" + Remote(i);
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_READDATA, &source);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, (curl_off_t)bytes.size());
        return curl_easy_perform(curl) == CURLE_OK;
    });
    curl_easy_cleanup(curl);
}
} // namespace

// Real time, because the transfer also waits on the server, which the CPU time of this thread
// wouldn't show.
BENCHMARK_CAPTURE(Ours, OneFile64MB, size_t(64) << 20, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Curl, OneFile64MB, size_t(64) << 20, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Ours, Files1000x4KB, size_t(4096), 1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Curl, Files1000x4KB, size_t(4096), 1000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
