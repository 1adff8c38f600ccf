// The loopback maker server as a process, for checks that run the game executable against it:
//   quorvell_maker_server --port-file FILE --record-dir DIR [--timestamp N] [--lifetime SECONDS]
//                         [--mailbox FILE]
// It serves on an ephemeral port of 127.0.0.1 and writes that port to FILE once it listens. Every
// request is written to DIR as NNN-NAME.body, NNN-NAME.headers and NNN-NAME.path (NNN counts from 001,
// NAME is the path's words joined by "-" without a leading "fbFunction", such as "fbSave_dev" or
// "getMail-dev"). The mailbox starts with the mails of the JSON list in the mailbox file. It ends on
// SIGTERM or SIGINT, or after the lifetime (default 120 s), so a check that dies leaves nothing behind
// for long.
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

// "/fbFunction/fbSave_dev" -> "fbSave_dev"; "/getMail/dev/" -> "getMail-dev"; "/1_0_0/" -> "1_0_0".
std::string NameOf(std::string path) {
    while (!path.empty() && path.back() == '/') path.pop_back();
    while (!path.empty() && path.front() == '/') path.erase(0, 1);
    constexpr std::string_view kFunctions = "fbFunction/";
    if (path.rfind(kFunctions, 0) == 0) path.erase(0, kFunctions.size());
    for (char& c : path)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') c = '-';
    return path.empty() ? "root" : path;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Loopback maker server"};
    std::string portFile, recordDir, mailboxFile;
    std::int64_t timestamp = 1'700'000'000;
    double lifetime = 120;
    cli.add_option("--port-file", portFile, "Write the port here once listening")->required();
    cli.add_option("--record-dir", recordDir, "Write every request here")->required();
    cli.add_option("--timestamp", timestamp, "The web time's answer and the base of the save stamps");
    cli.add_option("--lifetime", lifetime, "Stop after this many seconds");
    cli.add_option("--mailbox", mailboxFile, "A JSON list of the mails the mailbox starts with");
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
    if (!mailboxFile.empty()) {
        std::ifstream in(mailboxFile);
        const nlohmann::json mails = nlohmann::json::parse(in, nullptr, false);
        if (!mails.is_array()) {
            std::fprintf(stderr, "the mailbox file is not a JSON list\n");
            return 2;
        }
        for (const nlohmann::json& mail : mails) server.PutMail(mail);
    }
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
