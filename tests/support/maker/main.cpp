// The loopback maker server as a process, for checks that run the game executable against it:
//   quorvell_maker_server --port-file FILE --record-dir DIR [--timestamp N] [--lifetime SECONDS]
// It serves on an ephemeral port of 127.0.0.1 and writes that port to FILE once it listens. Every
// request is written to DIR as NNN-NAME.body, NNN-NAME.headers and NNN-NAME.path (NNN counts from 001,
// NAME is the last path word, such as "fbSave_dev"). It ends on SIGTERM or SIGINT, or after the
// lifetime (default 120 s), so a check that dies leaves nothing behind for long.
#include "support/maker/LoopbackMakerServer.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace {

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// "/fbFunction/fbSave_dev" -> "fbSave_dev"; "/1_0_0/" -> "1_0_0".
std::string NameOf(std::string path) {
    while (!path.empty() && path.back() == '/') path.pop_back();
    std::string name = path.substr(path.find_last_of('/') + 1);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') c = '-';
    return name.empty() ? "root" : name;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Loopback maker server"};
    std::string portFile, recordDir;
    std::int64_t timestamp = 1'700'000'000;
    double lifetime = 120;
    cli.add_option("--port-file", portFile, "Write the port here once listening")->required();
    cli.add_option("--record-dir", recordDir, "Write every request here")->required();
    cli.add_option("--timestamp", timestamp, "The web time's answer and the base of the save stamps");
    cli.add_option("--lifetime", lifetime, "Stop after this many seconds");
    CLI11_PARSE(cli, argc, argv);

    // The stop signals are taken by sigtimedwait below, on this thread only.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::filesystem::create_directories(recordDir);
    testing_support::LoopbackMakerServer server;
    server.SetTimestamp(timestamp);
    std::mutex recordMutex;
    int count = 0;
    server.OnRequest([&](const testing_support::LoopbackMakerServer::Request& request) {
        std::lock_guard lock(recordMutex);
        char number[16];
        std::snprintf(number, sizeof number, "%03d", ++count);
        const std::filesystem::path stem = std::filesystem::path(recordDir) / (std::string(number) + "-" + NameOf(request.path));
        std::string headers;
        for (const auto& [name, value] : request.headers) headers += name + ": " + value + "\n";
        WriteFile(stem.string() + ".body", request.body);
        WriteFile(stem.string() + ".headers", headers);
        WriteFile(stem.string() + ".path", request.method + " " + request.path + "\n");
    });
    server.Start();
    if (server.Port() <= 0) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1\n");
        return 1;
    }
    const std::string partial = portFile + ".partial";
    WriteFile(partial, std::to_string(server.Port()) + "\n");
    std::filesystem::rename(partial, portFile);

    timespec wait{static_cast<std::time_t>(lifetime), 0};
    sigtimedwait(&stopSignals, nullptr, &wait);
    server.Stop();
    return 0;
}
