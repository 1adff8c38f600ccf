/*
 * Drives a scripted sequence of web requests against a server on this machine, one step at a time
 * from the frame loop. Advance is the state machine: it either waits for an answer or starts what
 * step_ names, Send issues the request, and the request's callback ends in Answered, which picks
 * the next step. While waiting_ is set nothing new starts, and a wall-clock deadline ends the
 * probe if no answer comes. PointHosts redirects the services each time a scene loads, so it must
 * be subscribed before start-up begins to use them. End stores the exit code, which is final once
 * Advance returns true.
 */
#include "devtools/WebProbe.h"

#include "engine/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "framework/SC.h"
#include "online/KVXFacebookService.h"
#include "online/MakerWebClient.h"
#include "rules/TimeManager.h"
#include "ui/ViewManager.h"

#include <fmt/format.h>

#include <cstdio>
#include <thread>

namespace kvx {

namespace {

// How long the probe waits for the profile after the login (game seconds).
constexpr double kProfileWaitSeconds = 2;
// What a request may take beyond its own time-out before the probe gives up on it.
constexpr double kAnswerGraceSeconds = 1;
// How long start-up may take (game seconds).
constexpr double kStartUpSeconds = 60;

// Flushed line by line, because output to a pipe or file is otherwise held back in a buffer.
void Print(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

std::optional<std::string> WebProbe::Refusal(std::string_view url) {
    const std::optional<tavro::WebAddressParts> parts = tavro::MakerWebClient::SplitAddress(url);
    const bool http = parts && (parts->Scheme == "http" || parts->Scheme == "https");
    // An address that cannot be split makes http false, and the short-circuit then keeps
    // parts->Host from being read on an empty optional.
    if (!http || (parts->Host != "127.0.0.1" && parts->Host != "localhost"))
        return "--web-probe: " + std::string(url) + " is not an http address of 127.0.0.1 or localhost";
    return std::nullopt;
}

std::unique_ptr<WebProbe> WebProbe::Create(engine::Platform& platform, std::string url, std::string& error) {
    if (std::optional<std::string> refusal = Refusal(url)) {
        error = *refusal;
        return nullptr;
    }
    while (!url.empty() && url.back() == '/') url.pop_back();
    // Trailing slashes are gone by now, so appending "/fbFunction" in PointHosts gives one slash
    // and not two. The constructor is private, which is why make_unique is not used.
    return std::unique_ptr<WebProbe>(new WebProbe(platform, std::move(url)));
}

WebProbe::WebProbe(engine::Platform& platform, std::string url) : platform_(platform), url_(std::move(url)) {
    // The hosts are set as soon as the scene that holds their services has loaded, before start-up asks
    // anything of them.
    sceneLoaded_ = platform_.GetScenes().SceneLoaded.Subscribe([this](engine::Scene, engine::LoadSceneMode) { PointHosts(); });
}

WebProbe::~WebProbe() { *alive_ = false; }

// Runs after every scene load. A scene without one of these objects changes nothing for it, so the
// two services may come from different scenes.
void WebProbe::PointHosts() {
    if (engine::GameObject* object = engine::GameObject::Find("FacebookService"))
        if (auto* facebook = object->GetComponent<tavro::FacebookService>()) {
            facebook->FBApiLink = url_ + "/fbFunction";
            // Kept so that later steps reach the same service without another search by name.
            service_ = facebook;
        }
    if (engine::GameObject* object = engine::GameObject::Find("TimeManager"))
        if (auto* clock = object->GetComponent<TimeManager>()) clock->UTCTimestampLink = url_;
}

// Null until PointHosts has found the service, so LogIn, WaitProfile and Send test the result each
// time they ask.
tavro::FacebookService* WebProbe::Service() { return service_.Get(); }

// Valid only after a send has set sentAt_. It uses the steady clock, so changes to the system time
// do not affect it.
double WebProbe::ElapsedMs() const {
    return std::chrono::duration<double, std::milli>(WallClock::now() - sentAt_).count();
}

void WebProbe::End(int exitCode) {
    exitCode_ = exitCode;
    step_ = Step::Ended;
    waiting_ = false;
    if (exitCode == 0) Print("web probe: done");
}

bool WebProbe::Advance() {
    if (step_ == Step::Ended) return true;
    // Answers come from the network's threads in real time, while a headless run counts game time by
    // frames: the frames of a probe run do not spin at full speed, so time-outs measured in game time
    // (the web time's) stay close to real ones.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The login and the requests share this wait. Until the callback clears waiting_ or the
    // deadline passes, the step is not looked at again, so nothing is sent twice.
    if (waiting_) {
        if (WallClock::now() > deadline_) {
            Print("web probe: " + waitingFor_ + " has not answered in time");
            End(1);
            return true;
        }
        return false;
    }
    switch (step_) {
        case Step::WaitStartUp: {
            std::shared_ptr<ViewManager> views;
            if (!tavro::SC::TryResolve(views) || !views || !views->IsInited()) {
                // Start-up is polled once per frame and given up when the game clock reaches 60 s.
                if (platform_.GetClock().UnscaledTime() < kStartUpSeconds) return false;
                Print("web probe: start-up has not ended");
                End(1);
                return true;
            }
            // Goes straight on to the login in the same frame.
            step_ = Step::LogIn;
            [[fallthrough]];
        }
        case Step::LogIn: {
            std::shared_ptr<KVXFacebookService> wrapper;
            if (!tavro::SC::TryResolve(wrapper) || !wrapper || !Service()) {
                Print("web probe: the game has no social service");
                End(1);
                return true;
            }
            profileDeadline_ = platform_.GetClock().UnscaledTime() + kProfileWaitSeconds;
            // Set before Login is called, so the next frame continues at WaitProfile however the
            // login is answered. When the silent login has already succeeded, the break leaves
            // waiting_ false and no request is made.
            step_ = Step::WaitProfile;
            if (wrapper->IsLoggedIn()) break;
            // These fields are set before the call because the callback might run inside it.
            // Setting waiting_ afterwards would overwrite the callback's false and leave the probe
            // waiting for the deadline.
            waiting_ = true;
            waitingFor_ = "the login";
            sentAt_ = WallClock::now();
            deadline_ = sentAt_ + std::chrono::seconds(10);
            std::weak_ptr<bool> alive = alive_;
            wrapper->Login([this, alive](bool ok) {
                // alive_ is a member of the probe, so the weak pointer expires with it and a
                // callback that outlives the probe returns without touching this.
                if (alive.expired()) return;
                waiting_ = false;
                if (!ok) {
                    Print("web probe: login failed");
                    End(1);
                }
            });
            break;
        }
        case Step::WaitProfile: {
            tavro::FacebookService* service = Service();
            // Either an email or a name counts as a profile. When neither has come by the deadline
            // the save is sent all the same, since a missing profile is not a failure of the
            // probe.
            const bool profile = service && (service->Email() || service->Name());
            if (!profile && platform_.GetClock().UnscaledTime() < profileDeadline_) return false;
            step_ = Step::Save;
            Send();
            break;
        }
        default:
            Send();
            break;
    }
    // Not simply false: Send ends the probe when the service has gone, and a callback that ran at
    // once may have ended it too.
    return step_ == Step::Ended;
}

void WebProbe::Send() {
    tavro::FacebookService* service = Service();
    if (!service) {
        Print("web probe: the social service has gone");
        End(1);
        return;
    }
    // Starts the wait for one request, and is called before the request for the same reason as in
    // the login step. A Request time-out of 10 s would give a deadline 11 s from now. The cast is
    // needed because fractional seconds do not convert implicitly to the clock's whole ticks.
    auto await = [this](const char* name, tavro::WebRequestTimeouts timeouts) {
        waiting_ = true;
        waitingFor_ = name;
        sentAt_ = WallClock::now();
        deadline_ = sentAt_ + std::chrono::duration_cast<WallClock::duration>(
                                  std::chrono::duration<double>(timeouts.Request + kAnswerGraceSeconds));
    };
    std::weak_ptr<bool> alive = alive_;
    switch (step_) {
        case Step::Save:
            await("save", tavro::FacebookService::kSaveTimeouts);
            service->FBSave(std::string(kSaveText), [this, alive](bool ok, std::int64_t lastUpdate) {
                if (alive.expired()) return;
                // The :d format prints the bool as 1 or 0.
                Answered(ok, fmt::format("web probe: save ok={:d} last_update={} ({:.1f} ms)", ok, lastUpdate, ElapsedMs()));
            });
            break;
        case Step::GetSave:
            await("get save", tavro::FacebookService::kGetSaveTimeouts);
            service->FBGetSave([this, alive](bool ok, std::int64_t lastUpdate, const std::optional<tavro::FBSaveTable>& table) {
                if (alive.expired()) return;
                // The keys are joined with commas, so a table with keys a and b prints "a,b".
                // Without a table the field stays empty.
                std::string keys;
                if (table)
                    for (const auto& [key, value] : *table) keys += (keys.empty() ? "" : ",") + key;
                Answered(ok, fmt::format("web probe: get save ok={:d} last_update={} table_keys={} ({:.1f} ms)", ok, lastUpdate,
                                         keys, ElapsedMs()));
            });
            break;
        case Step::SubmitScore:
            await("submit score", tavro::FacebookService::kSubmitScoreTimeouts);
            service->SubmitScore(1234, 1, [this, alive](bool ok) {
                if (alive.expired()) return;
                Answered(ok, fmt::format("web probe: submit score ok={:d} ({:.1f} ms)", ok, ElapsedMs()));
            });
            break;
        case Step::GetRank:
            await("get rank", tavro::FacebookService::kGetRankTimeouts);
            service->GetRank(1, 1, 10, 10,
                             [this, alive](bool ok, const std::optional<tavro::FBRankList>& top,
                                           const std::optional<tavro::FBRankList>& current, std::int32_t currentRank) {
                                 if (alive.expired()) return;
                                 // A list that was not delivered is printed as size 0, like an
                                 // empty one.
                                 Answered(ok, fmt::format("web probe: get rank ok={:d} current_rank={} top={} current={} ({:.1f} ms)",
                                                          ok, currentRank, top ? top->size() : 0, current ? current->size() : 0,
                                                          ElapsedMs()));
                             });
            break;
        default:
            break;
    }
}

// Only chooses the next step; the request itself goes out from the next Advance, so requests are
// not nested inside one another's callbacks. The first failure ends the run with exit code 1, and
// success in GetRank, the last step, ends it with 0.
void WebProbe::Answered(bool ok, const std::string& line) {
    waiting_ = false;
    Print(line);
    if (!ok) {
        End(1);
        return;
    }
    switch (step_) {
        case Step::Save: step_ = Step::GetSave; break;
        case Step::GetSave: step_ = Step::SubmitScore; break;
        case Step::SubmitScore: step_ = Step::GetRank; break;
        default: End(0); break;
    }
}

}  // namespace kvx
