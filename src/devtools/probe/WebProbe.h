#pragma once
// The developer's web probe (--web-probe URL): points every maker host of the run at a server of this
// machine, and once start-up has ended (the view manager has initialised; at most 60 s of real time after
// the probe was made) logs in through the game's
// social wrapper unless the silent login did, waits at most 2 s for the profile, then runs the social
// save, the fetch of that save, a score submission and a leaderboard read in turn; then the mail client
// (hosts URL/getMail and URL/removeMail) on the data layer's shared connection for the player's social id
// and the game code "kvx": a forced fetch, and the removal of the mail with the lowest server id; then
// the placeholder game server: Init, LoginWithGuest and OpenMap(1) asked in one frame. It prints one line
// per request with its wall-clock round trip, and "web probe: done"; text the server chose (the keys of
// the saved table) is printed through Log::Outside. The run then quits normally:
//   web probe: mails n=N highest=H rewards=R (X ms)       R: the reward records of the whole list
//   web probe: mail removed server_id=S (X ms)            "none" in place of server_id=S without a mail, or
//                                                         when it was not removed
//   web probe: game server answers=A of 3
//
// Exit code: 0 when every request succeeded; 1 when one failed (a mail that was not removed, a game
// server that did not answer all three), or has not answered within its time-out plus 1 s, or the login
// or the mail client's Init failed.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "online/FacebookService.h"
#include "online/MailService.h"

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

    // The keys of a saved table as the probe prints them: joined with ",", each through Log::Outside.
    static std::string TableKeys(const tavro::FBSaveTable& table);

    // Called before each frame; true once the probe has ended.
    bool Advance();
    int ExitCode() const { return exitCode_; }

private:
    enum class Step {
        WaitStartUp, LogIn, WaitProfile, Save, GetSave, SubmitScore, GetRank, MailInit, MailFetch, MailRemove,
        GameServer, GameServerAnswers, Ended
    };
    using WallClock = std::chrono::steady_clock;

    WebProbe(engine::Platform& platform, std::string url);
    void PointHosts();
    tavro::FacebookService* Service();
    // Sends the request of the current step.
    void Send();
    // The requests of the mail client; the game server's three, and in the next step their count.
    void SendMail();
    void SendGameServer();
    // The request of the current step answered: prints `line` and goes on (or ends when it failed).
    void Answered(bool ok, const std::string& line);
    // The login or the mail client's Init answered: false prints `failure` and ends. Answers `ok`.
    bool Settled(bool ok, const char* failure);
    void End(int exitCode);
    // A request (named `name` in the line of a missing answer) is on its way: its time-out plus 1 s.
    void Await(const char* name, tavro::WebRequestTimeouts timeouts);
    double ElapsedMs() const;

    engine::Platform& platform_;
    std::string url_;
    engine::Subscription sceneLoaded_;
    engine::Ref<tavro::FacebookService> service_;
    engine::Ref<tavro::MailService> mail_;
    Step step_ = Step::WaitStartUp;
    bool waiting_ = false;              // a request (or the login) is on its way
    double profileDeadline_ = 0;        // unscaled game seconds
    WallClock::time_point sentAt_;
    WallClock::time_point deadline_;    // the request's time-out plus 1 s
    WallClock::time_point startUpDeadline_;
    std::string waitingFor_;
    int gameServerAnswers_ = 0;         // SUCCESS answers of the game server's three requests
    int exitCode_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kvx
