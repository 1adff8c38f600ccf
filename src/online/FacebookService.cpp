/*
 * Runs the player's session with the social network: SDK start, login, profile reading, sharing
 * and logout. Init comes first, since it sets the game code and platform that the web requests
 * carry. A login then sends follow-up requests for the profile and the invitations, and their
 * answers fill the members that the save and leaderboard calls read later. The init, login and
 * logout callbacks wait in members and are moved out before they run, so a callback may itself
 * start a new request of the same kind.
 */
#include "online/FacebookService.h"

#include "engine/Platform.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "online/MakerAnswer.h"
#include "sdk/SocialNetworkSdk.h"

namespace tavro {

QV_DEFINE_COMPONENT(FacebookService) {
    QV_FIELD(Version);
    QV_FIELD(IsDev);
    QV_FIELD(FBApiLink);
    QV_FIELD(GraphApiLink);
    QV_FIELD(DefaultProfileUrl);
    QV_FIELD(MaxAnswerBytes);
}

namespace {

sdk::SocialNetworkSdk& Sdk() { return sdk::SocialNetworkSdk::Instance(); }

// What the log shows in place of a piece of personal data.
constexpr std::string_view kReceived = "(received)";

}  // namespace

void FacebookService::DevLog(std::string_view line) const {
    if (IsDev) engine::Log::Info(engine::Log::Outside(line));
}

void FacebookService::Init(const std::string& gameCode, std::function<void(bool)> callback) {
    gameCode_ = IsDev ? gameCode + std::string(kDevSuffix) : gameCode;
    // Emptied before the SDK's state is tested, so an older pending callback is dropped even when
    // the new one is answered at once.
    initCallback_ = nullptr;
    platform_ = std::string(kPlatformName);
    engine::Log::Info("social service: " + std::string(IsDev ? "development" : "release") + " mode, game code " + *gameCode_);
    if (!Sdk().IsInitialized()) {
        initCallback_ = std::move(callback);
        Sdk().Init(WhileAlive([this] { OnInitComplete(); }),
                   WhileAlive([](bool) { engine::Log::Info("social network: the game was hidden or shown"); }));
        return;
    }
    // With the SDK already up there is nothing to wait for, and the callback runs before Init
    // returns.
    Sdk().ActivateApp();
    if (callback) callback(true);
}

void FacebookService::OnInitComplete() {
    // The completion carries no result of its own, so success is read from the SDK.
    const bool initialized = Sdk().IsInitialized();
    if (initialized) Sdk().ActivateApp();
    if (!initCallback_) return;
    auto callback = std::move(initCallback_);
    initCallback_ = nullptr;
    callback(initialized);
    if (!initialized) engine::Log::Info("FB can't init");
}

bool FacebookService::IsLoggedIn() const { return Sdk().IsLoggedIn(); }

void FacebookService::Login(std::function<void(bool)> callback) {
    loginCallback_ = nullptr;
    if (IsLoggedIn()) {
        // An existing session needs no login dialog, but the profile and the invitations are still
        // asked for again. The callback does not wait for those answers.
        RunLoginFollowUps();
        if (callback) callback(true);
        return;
    }
    loginCallback_ = std::move(callback);
    Sdk().LogInWithReadPermissions({"public_profile", "email"},
                                   WhileAlive([this](const sdk::LoginResult& result) { OnLogin(result); }));
}

void FacebookService::OnLogin(const sdk::LoginResult& result) {
    if (!loginCallback_) return;
    auto callback = std::move(loginCallback_);
    loginCallback_ = nullptr;
    // The session decides about success; the result itself serves only for the development log
    // line after a failure.
    const bool loggedIn = IsLoggedIn();
    callback(loggedIn);
    if (loggedIn)
        RunLoginFollowUps();
    else
        DevLog(result.RawResult);
}

void FacebookService::RunLoginFollowUps() {
    GetUserInfoFromFB();
    CheckInviteSuccess(nullptr);
    AcceptInviteByOther();
}

void FacebookService::GetUserInfoFromFB() {
    if (!IsLoggedIn()) return;
    Sdk().GraphRequest("/me?fields=id,name,email,picture", sdk::HttpMethod::Get,
                       WhileAlive([this](const sdk::GraphResult& result) { OnProfile(result); }));
}

void FacebookService::OnProfile(const sdk::GraphResult& result) {
    if (!result.Error.empty()) {
        engine::Log::Info("fb get email error:" + engine::Log::Outside(result.Error));
        return;
    }
    const nlohmann::json& profile = result.ResultDictionary;
    const std::optional<std::string> id = answer::Text(answer::Member(profile, "id"));
    auto logId = [&] {
        if (id) engine::Log::Info("fb id:" + engine::Log::Outside(*id) + " " + FbId());
    };
    // E-mail, name and picture are taken independently: one that is absent from this answer keeps
    // its earlier value.
    if (std::optional<std::string> email = answer::Text(answer::Member(profile, "email"))) {
        email_ = std::move(email);
        engine::Log::Info("fb email:" + std::string(kReceived));
        logId();
    }
    if (std::optional<std::string> name = answer::Text(answer::Member(profile, "name"))) {
        name_ = std::move(name);
        engine::Log::Info("fb name:" + std::string(kReceived));
        logId();
    }
    const nlohmann::json* data = answer::Object(answer::Member(answer::Object(answer::Member(profile, "picture")), "data"));
    if (std::optional<std::string> url = answer::Text(answer::Member(data, "url"))) {
        profileUrl_ = std::move(url);
        engine::Log::Info("fb profile pic::" + std::string(kReceived));
        // A known id replaces the address just read with one built on the graph address: id "123"
        // gives GraphApiLink followed by "/123/picture". The profile's own address stays only when
        // the answer has no id.
        if (id) profileUrl_ = GraphApiLink + "/" + *id + "/picture";
        logId();
    }
}

const std::string& FacebookService::FbId() {
    // The token is read only during a session, and the id is then kept until Logout clears it, so
    // the next session reads its own.
    if (fbId_.empty() && Sdk().IsLoggedIn()) fbId_ = Sdk().CurrentAccessToken()->UserId;
    return fbId_;
}

void FacebookService::SharePost(const std::string& link, std::function<void(bool)> callback) {
    Sdk().ShareLink(link, "title", "description", "", WhileAlive([callback = std::move(callback)](const sdk::ShareResult& result) {
                        // A share that failed did not happen either.
                        if (callback) callback(!result.Cancelled && result.Error.empty());
                    }));
}

void FacebookService::Logout(std::function<void(bool)> callback) {
    Sdk().LogOut();
    // Stored before the task starts, because both ways of answering below take the callback from
    // this slot. Whichever runs first empties it, so it is called once.
    logoutCallback_ = std::move(callback);
    fbId_.clear();
    if (StartTask(AnswerLogout()).Id() == 0) {
        // An inactive object runs no task: the answer comes in the next frame instead.
        GetPlatform().GetMainThread().PostAt(GetPlatform().GetClock().FrameCount() + 1, WhileAlive([this] {
            auto pending = std::move(logoutCallback_);
            logoutCallback_ = nullptr;
            if (pending) pending(true);
        }));
    }
}

engine::Task FacebookService::AnswerLogout() {
    // Waiting here keeps the callback from running inside Logout itself.
    co_await engine::WaitEndOfFrame();
    auto callback = std::move(logoutCallback_);
    logoutCallback_ = nullptr;
    if (callback) callback(true);
}

}  // namespace tavro
