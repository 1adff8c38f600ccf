#pragma once
// The developer's web probe (--web-probe URL): points every maker host of the run at a server of this
// machine, and once start-up has ended (the view manager has initialised) logs in through the game's
// social wrapper unless the silent login did, waits at most 2 s for the profile, then runs the social
// save, the fetch of that save, a score submission and a leaderboard read in turn, printing one line per
// request with its wall-clock round trip, and "web probe: done". The run then quits normally.
//
// Exit code: 0 when every request succeeded; 1 when one failed, or has not answered within its
// time-out plus 1 s, or the login failed.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "online/FacebookService.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Platform;
}

namespace kvx {

class WebProbe {
public:
    // The save text sent: compact JSON whose note is "é", a space, "q" in quotes and a newline.
    static constexpr std::string_view kSaveText = "{\"probe\":1,\"note\":\"\xC3\xA9 \\\"q\\\"\\n\"}";

    // Why `url` cannot be probed (it is not an http(s) address of 127.0.0.1 or localhost); none when it can.
    static std::optional<std::string> Refusal(std::string_view url);
    // A probe against `url`, or none with `error` set when Refusal gives a reason.
    static std::unique_ptr<WebProbe> Create(engine::Platform& platform, std::string url, std::string& error);
    ~WebProbe();

    // Called before each frame; true once the probe has ended.
    bool Advance();
    int ExitCode() const { return exitCode_; }

private:
    enum class Step { WaitStartUp, LogIn, WaitProfile, Save, GetSave, SubmitScore, GetRank, Ended };
    using WallClock = std::chrono::steady_clock;

    WebProbe(engine::Platform& platform, std::string url);
    void PointHosts();
    tavro::FacebookService* Service();
    // Sends the request of the current step.
    void Send();
    // The request of the current step answered: prints `line` and goes on (or ends when it failed).
    void Answered(bool ok, const std::string& line);
    void End(int exitCode);
    double ElapsedMs() const;

    engine::Platform& platform_;
    std::string url_;
    engine::Subscription sceneLoaded_;
    engine::Ref<tavro::FacebookService> service_;
    Step step_ = Step::WaitStartUp;
    bool waiting_ = false;              // a request (or the login) is on its way
    double profileDeadline_ = 0;        // unscaled game seconds
    WallClock::time_point sentAt_;
    WallClock::time_point deadline_;    // the request's time-out plus 1 s
    std::string waitingFor_;
    int exitCode_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kvx
