/*
 * Drives a running game through a fixed series of requests to a local server and prints a line for
 * the answers. Once a loaded scene's services have been pointed at the given address, Advance is
 * called again and again until it returns true; it waits for start-up, logs in, then runs save,
 * score, rank, mail and game server steps in turn. One step is open at a time: sending sets
 * waiting_ and a deadline, and the answer's callback clears it and moves step_ on. A failed answer
 * or a missed deadline ends the probe with exit code 1, the last step with 0.
 */
#include "devtools/probe/WebProbe.h"

#include "engine/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "data/IDataAccessObjectExtensionMethods.h"
#include "framework/SC.h"
#include "online/KVXServerService.h"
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
// How long start-up may take (real seconds: a headless run's game time runs far ahead of them).
constexpr std::chrono::seconds kStartUpTime{60};

void Print(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

// Returns the message to show, or none when the address is accepted. The host must equal one of
// the two names exactly, and an address that cannot be split is refused like a foreign one.
std::optional<std::string> WebProbe::Refusal(std::string_view url) {
    const std::optional<tavro::WebAddressParts> parts = tavro::MakerWebClient::SplitAddress(url);
    const bool http = parts && (parts->Scheme == "http" || parts->Scheme == "https");
    if (!http || (parts->Host != "127.0.0.1" && parts->Host != "localhost"))
        return "--web-probe: " + std::string(url) + " is not an http address of 127.0.0.1 or localhost";
    return std::nullopt;
}

// Returns null and fills `error` for a refused address; otherwise `error` is left as it was.
// Trailing slashes are removed because paths such as "/fbFunction" are appended to the address
// later.
std::unique_ptr<WebProbe> WebProbe::Create(engine::Platform& platform, std::string url, std::string& error) {
    if (std::optional<std::string> refusal = Refusal(url)) {
        error = *refusal;
        return nullptr;
    }
    while (!url.empty() && url.back() == '/') url.pop_back();
    return std::unique_ptr<WebProbe>(new WebProbe(platform, std::move(url)));
}

// The start-up deadline begins to run here, at construction, and not at the first Advance.
WebProbe::WebProbe(engine::Platform& platform, std::string url)
    : platform_(platform), url_(std::move(url)), startUpDeadline_(WallClock::now() + kStartUpTime) {
    // The hosts are set as soon as the scene that holds their services has loaded, before start-up asks
    // anything of them.
    sceneLoaded_ = platform_.GetScenes().SceneLoaded.Subscribe([this](engine::Scene, engine::LoadSceneMode) { PointHosts(); });
}

WebProbe::~WebProbe() { *alive_ = false; }

// Runs after each scene load, so services that come with a later scene are pointed at the server
// too. Objects that are not found are passed over, and service_ then keeps what it had.
void WebProbe::PointHosts() {
    if (engine::GameObject* object = engine::GameObject::Find("FacebookService"))
        if (auto* facebook = object->GetComponent<tavro::FacebookService>()) {
            facebook->FBApiLink = url_ + "/fbFunction";
            service_ = facebook;
        }
    if (engine::GameObject* object = engine::GameObject::Find("TimeManager"))
        if (auto* clock = object->GetComponent<TimeManager>()) clock->UTCTimestampLink = url_;
}

tavro::FacebookService* WebProbe::Service() { return service_.Get(); }

// Lists the keys without their values, parted by commas: keys a and b give "a,b", an empty table
// gives an empty string. Keys come from the server's answer, so they go through Log::Outside
// before they are printed.
std::string WebProbe::TableKeys(const tavro::FBSaveTable& table) {
    std::string keys;
    for (const auto& [key, value] : table) keys += (keys.empty() ? "" : ",") + engine::Log::Outside(key);
    return keys;
}

// Counts from sentAt_, which is set just before a request goes out, so it is meaningful only for
// the request sent last.
double WebProbe::ElapsedMs() const {
    return std::chrono::duration<double, std::milli>(WallClock::now() - sentAt_).count();
}

// Callers that pass 1 have already printed the reason, so only success prints a line here.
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
    // Nothing new is sent while an answer is open. The deadline is checked here in real time, so a
    // request whose callback never comes still ends the probe.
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
            // Not being ready is no failure until the deadline has passed; until then the next
            // call asks again.
            if (!tavro::SC::TryResolve(views) || !views || !views->IsInited()) {
                if (WallClock::now() < startUpDeadline_) return false;
                Print("web probe: start-up has not ended");
                End(1);
                return true;
            }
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
            // Counted from the moment the login is asked for, so the time the login takes is part
            // of the wait.
            profileDeadline_ = platform_.GetClock().UnscaledTime() + kProfileWaitSeconds;
            step_ = Step::WaitProfile;
            if (wrapper->IsLoggedIn()) break;
            // The step and the waiting state are set before Login is called: if the callback came
            // within the call, setting them afterwards would undo its clearing of waiting_ and the
            // probe would run into the deadline.
            waiting_ = true;
            waitingFor_ = "the login";
            sentAt_ = WallClock::now();
            deadline_ = sentAt_ + std::chrono::seconds(10);
            // Callbacks hold a weak pointer to alive_ and test it before they touch `this`, since
            // an answer can arrive after the probe has been destroyed.
            std::weak_ptr<bool> alive = alive_;
            wrapper->Login([this, alive](bool ok) {
                if (!alive.expired()) Settled(ok, "web probe: login failed");
            });
            break;
        }
        case Step::WaitProfile: {
            tavro::FacebookService* service = Service();
            // Either an email or a name is enough. When the wait runs out the probe goes on
            // without a profile, as the save does not depend on one here.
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
    // Send can end the probe itself, for example when the service has gone, so the step is looked
    // at again.
    return step_ == Step::Ended;
}

// Has to come before the request, so that the elapsed time and the deadline belong to it. The
// deadline is the request's own time-out plus the grace: the mail init passes 1 second and so gets
// 2.
void WebProbe::Await(const char* name, tavro::WebRequestTimeouts timeouts) {
    waiting_ = true;
    waitingFor_ = name;
    sentAt_ = WallClock::now();
    deadline_ = sentAt_ + std::chrono::duration_cast<WallClock::duration>(
                              std::chrono::duration<double>(timeouts.Request + kAnswerGraceSeconds));
}

void WebProbe::Send() {
    tavro::FacebookService* service = Service();
    // Tested for all steps, the mail and game server ones included; SendMail relies on it when it
    // reads the service's FbId.
    if (!service) {
        Print("web probe: the social service has gone");
        End(1);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    switch (step_) {
        case Step::Save:
            Await("save", tavro::FacebookService::kSaveTimeouts);
            service->FBSave(std::string(kSaveText), [this, alive](bool ok, std::int64_t lastUpdate) {
                if (alive.expired()) return;
                // The d format prints the flag as 1 or 0.
                Answered(ok, fmt::format("web probe: save ok={:d} last_update={} ({:.1f} ms)", ok, lastUpdate, ElapsedMs()));
            });
            break;
        case Step::GetSave:
            Await("get save", tavro::FacebookService::kGetSaveTimeouts);
            service->FBGetSave([this, alive](bool ok, std::int64_t lastUpdate, const std::optional<tavro::FBSaveTable>& table) {
                if (alive.expired()) return;
                // A missing table and an empty one both print no keys.
                Answered(ok, fmt::format("web probe: get save ok={:d} last_update={} table_keys={} ({:.1f} ms)", ok, lastUpdate,
                                         table ? TableKeys(*table) : std::string(), ElapsedMs()));
            });
            break;
        case Step::SubmitScore:
            Await("submit score", tavro::FacebookService::kSubmitScoreTimeouts);
            service->SubmitScore(1234, 1, [this, alive](bool ok) {
                if (alive.expired()) return;
                Answered(ok, fmt::format("web probe: submit score ok={:d} ({:.1f} ms)", ok, ElapsedMs()));
            });
            break;
        case Step::GetRank:
            Await("get rank", tavro::FacebookService::kGetRankTimeouts);
            service->GetRank(1, 1, 10, 10,
                             [this, alive](bool ok, const std::optional<tavro::FBRankList>& top,
                                           const std::optional<tavro::FBRankList>& current, std::int32_t currentRank) {
                                 if (alive.expired()) return;
                                 // A list that is absent counts as 0 entries.
                                 Answered(ok, fmt::format("web probe: get rank ok={:d} current_rank={} top={} current={} ({:.1f} ms)",
                                                          ok, currentRank, top ? top->size() : 0, current ? current->size() : 0,
                                                          ElapsedMs()));
                             });
            break;
        case Step::MailInit:
        case Step::MailFetch:
        case Step::MailRemove:
            SendMail();
            break;
        case Step::GameServer:
        case Step::GameServerAnswers:
            SendGameServer();
            break;
        default:
            break;
    }
}

// Covers three steps: set up the mail service, fetch the list, remove one mail. The later two use
// the service kept in mail_ by the first.
void WebProbe::SendMail() {
    std::weak_ptr<bool> alive = alive_;
    tavro::MailService* mail = mail_.Get();
    if (step_ == Step::MailInit) {
        mail = &tavro::MailService::Instance();
        // The links are set before Init so that the service already has the probe's addresses when
        // it starts.
        mail->GetMailApiLink = url_ + "/getMail";
        mail->RemoveMailApiLink = url_ + "/removeMail";
        mail_ = mail;
        Await("mail init", {kAnswerGraceSeconds, kAnswerGraceSeconds});
        mail->Init(tavro::IDataAccessObjectExtensionMethods::Connection(), Service()->FbId(), "kvx", [this, alive](bool ok) {
            // Moves the step on by itself, because Answered has no case for MailInit and would end
            // the probe with 0.
            if (!alive.expired() && Settled(ok, "web probe: mail init failed")) step_ = Step::MailFetch;
        });
        return;
    }
    if (!mail) {
        Print("web probe: the mail service has gone");
        End(1);
        return;
    }
    if (step_ == Step::MailFetch) {
        Await("get mail", tavro::MailService::kTimeouts);
        mail->GetMailList(
            [this, alive, mail](const tavro::MailList& mails) {
                if (alive.expired()) return;
                std::size_t rewards = 0;
                for (const auto& m : mails) rewards += m->RewardList.size();
                // The callback carries no success flag, so any list passes, an empty one as n=0;
                // an answer that never comes shows as a time-out.
                Answered(true, fmt::format("web probe: mails n={} highest={} rewards={} ({:.1f} ms)", mails.size(),
                                           mail->HighestServerMailId(), rewards, ElapsedMs()));
            },
            true);
        return;
    }
    // Picks the mail with the lowest server id: of 7, 3 and 5 it takes 3. The removal itself goes
    // by MailId, not by the id compared here.
    const tavro::MailInfo* lowest = nullptr;
    for (const auto& m : mail->Mails())
        if (!lowest || m->ServerMailId < lowest->ServerMailId) lowest = m.get();
    // With no mail there is nothing to ask for, so the step counts as passed and the game server
    // comes next.
    if (!lowest) {
        Answered(true, "web probe: mail removed none");
        return;
    }
    Await("remove mail", tavro::MailService::kTimeouts);
    mail->RemoveMail(lowest->MailId, [this, alive](std::shared_ptr<tavro::MailInfo> removed) {
        if (alive.expired()) return;
        const std::string what = removed ? fmt::format("server_id={}", removed->ServerMailId) : std::string("none");
        // A null mail means the removal failed, which ends the probe.
        Answered(removed != nullptr, fmt::format("web probe: mail removed {} ({:.1f} ms)", what, ElapsedMs()));
    });
}

// Works over two calls of Advance: the first asks three things, the second looks at how many
// succeeded. Await is not used, so waiting_ stays clear and the next call goes straight to the
// count.
void WebProbe::SendGameServer() {
    if (step_ == Step::GameServerAnswers) {
        // The answers came at the end of the frame the requests were asked in.
        Answered(gameServerAnswers_ == 3, fmt::format("web probe: game server answers={} of 3", gameServerAnswers_));
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    // Reset before the first request, so that an answer given within the call is not lost.
    gameServerAnswers_ = 0;
    auto count = [this, alive] {
        if (!alive.expired()) ++gameServerAnswers_;
    };
    IKVXServerService& server = KVXServerService::Instance();
    // Only SUCCESS counts. If one of Init, LoginWithGuest and OpenMap answers otherwise, the count
    // stays at 2 and the probe fails.
    server.Init([count](ServerReponseIndex index) {
        if (index == ServerReponseIndex::SUCCESS) count();
    });
    auto success = [count](ServerReponseIndex index, const nlohmann::json&) {
        if (index == ServerReponseIndex::SUCCESS) count();
    };
    server.LoginWithGuest(success);
    server.OpenMap(1, success);
    step_ = Step::GameServerAnswers;
}

// For answers that print nothing on success. It leaves step_ alone unless the probe ends, and
// returns `ok` so the caller can decide on the next step.
bool WebProbe::Settled(bool ok, const char* failure) {
    waiting_ = false;
    if (!ok) {
        Print(failure);
        End(1);
    }
    return ok;
}

// Prints the line for failures as well, then ends the probe or picks the next step. It goes by the
// current step_, which must still be the step that was asked.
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
        case Step::GetRank: step_ = Step::MailInit; break;
        case Step::MailFetch: step_ = Step::MailRemove; break;
        case Step::MailRemove: step_ = Step::GameServer; break;
        // Reached from GameServerAnswers, the last step, which ends the probe with success.
        default: End(0); break;
    }
}

}  // namespace kvx
