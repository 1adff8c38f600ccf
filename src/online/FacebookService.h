#pragma once
// The framework's social-network component (scene object "FacebookService"): it starts the social
// network's SDK for the maker's game code, logs in with read permissions, reads the player's public
// profile, sends friend invitations and keeps the record of those taken up (stored settings
// "fbRequestKey" and "fbAcceptedKey"), shares links, logs out, and carries the requests to the maker's
// social save and leaderboard web functions.
//
// Every SDK answer and every web answer arrives on the main thread in a later frame; one that arrives
// after this component has been destroyed calls nobody. The pending init, login and logout callbacks are
// single slots: a new request of the same kind replaces a pending callback without calling it.
//
// Development mode (`IsDev`) gives the game code the suffix "_dev", sends to the "dev" web addresses,
// offers invitations to all friends, and adds log lines, among them the raw SDK answers. Personal data
// never reaches the log: the profile's e-mail, name and picture address are logged as "(received)", and
// the access token is never logged. Ids that come from the stored settings or from the network are used
// only when they are numbers (a stored invitation: number "_" number); others are dropped with a warning.

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "online/IFacebookService.h"
#include "online/MakerWebClient.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {
struct GraphResult;
struct LoginResult;
}

namespace tavro {

class FacebookService : public engine::Behaviour, public IFacebookService {
    QV_COMPONENT(FacebookService)

public:
    using FBRankInfo = tavro::FBRankInfo;

    static constexpr std::string_view Develop = "dev";
    static constexpr std::string_view AcceptedKey = "fbAcceptedKey";
    static constexpr std::string_view RequestKey = "fbRequestKey";
    static constexpr std::string_view kPlatformName = "android";
    static constexpr std::string_view kDevSuffix = "_dev";
    // Connect and whole-request time-outs of the web functions (the save has none of its own).
    static constexpr WebRequestTimeouts kSaveTimeouts = MakerWebClient::kDefaultTimeouts;
    static constexpr WebRequestTimeouts kGetSaveTimeouts{5, 5};
    static constexpr WebRequestTimeouts kSubmitScoreTimeouts{15, 15};
    static constexpr WebRequestTimeouts kGetRankTimeouts{20, 20};

    // Settings of the scene object.
    std::string Version = "1_0_0";
    bool IsDev = true;
    // The web functions' base address: the maker's host followed by "/fbFunction".
    std::string FBApiLink;
    // The social network's graph address (picture addresses are built on it).
    std::string GraphApiLink;
    // The picture address until the profile gives one.
    std::string DefaultProfileUrl;
    // The longest answer of a web function read; a longer one fails the request.
    std::int64_t MaxAnswerBytes = MakerWebClient::kDefaultMaxAnswerBytes;

    // ISocialPlatformService
    void Init(const std::string& gameCode, std::function<void(bool)> callback) override;
    void Login(std::function<void(bool)> callback) override;
    void Logout(std::function<void(bool)> callback) override;
    bool IsLoggedIn() const override;
    ::tavro::SocialPlatform SocialPlatform() const override { return ::tavro::SocialPlatform::Facebook; }

    // IFacebookService
    void SharePost(const std::string& link, std::function<void(bool)> callback) override;
    void FBSave(const std::string& saveText, FBSaveCallback callback) override;
    void FBGetSave(FBGetSaveCallback callback) override;
    void GetRank(std::int32_t leaderboardId, std::int32_t startRank, std::int32_t endRank, std::int32_t userCount,
                 FBRankCallback callback) override;
    void SubmitScore(std::int64_t score, std::int32_t leaderboardId, std::function<void(bool)> callback) override;
    void InviteFriend(const std::string& title, const std::string& message, std::function<void(bool)> callback) override;
    int AcceptedInviteCount() override;
    void ResetInviteData() override;
    void CheckInviteSuccess(std::function<void()> callback) override;
    std::string GetFBId() override { return FbId(); }

    // The player's social user id: taken from the session's access token when none is kept; empty while
    // logged out.
    const std::string& FbId();
    // From the profile request; none until it has answered.
    const std::optional<std::string>& Email() const { return email_; }
    const std::optional<std::string>& Name() const { return name_; }
    // The profile's picture address, `DefaultProfileUrl` until the profile gives one.
    const std::string& ProfileUrl() const { return profileUrl_ ? *profileUrl_ : DefaultProfileUrl; }
    // Set by Init ("kvx" or "kvx_dev"); none before.
    const std::optional<std::string>& GameCode() const { return gameCode_; }
    // "android" from Init on, empty before.
    const std::string& PlatformName() const { return platform_; }

    // The steps behind a login (each asynchronous, only while logged in): the profile request, and
    // the requests this player received (those of this game to this player are deleted).
    void GetUserInfoFromFB();
    void AcceptInviteByOther();
    // CheckInviteSuccess without a callback, then AcceptInviteByOther.
    void HandleInvitedRequest();

    // The invitations sent and not yet taken up ("request id _ recipient id") and the recipients who took
    // one up, in the order they were added; loaded from the stored settings on first use.
    const std::vector<std::string>& RequestIds();
    const std::vector<std::string>& AcceptedInviteIds();
    // The members joined with ","; logs "GetIdsString:" and the result.
    static std::string GetIdsString(const std::vector<std::string>& ids);

private:
    // A line of development mode only; it carries outside text (raw SDK results, request bodies), so it
    // is written through Log::Outside.
    void DevLog(std::string_view line) const;
    void OnInitComplete();
    void OnLogin(const sdk::LoginResult& result);
    void OnProfile(const sdk::GraphResult& result);
    void RunLoginFollowUps();
    engine::Task AnswerLogout();

    void LoadInviteSets();
    void SaveRequestIds();
    void SaveAcceptIds();
    void OnInviteChecked(const sdk::GraphResult& result, const std::function<void()>& callback);
    void OnReceivedRequests(const sdk::GraphResult& result);

    // The version word of the web addresses: "dev" in development mode, else `Version`.
    std::string WebWord() const;
    // The members every web request starts with: "game_code" and "platform".
    nlohmann::ordered_json WebRequestHead() const;
    void PostWeb(WebFunctionAddress& address, const nlohmann::ordered_json& inner, WebRequestTimeouts timeouts,
                 std::function<void(const WebRequestResult&)> done);

    std::optional<std::string> gameCode_;
    std::string platform_;
    std::function<void(bool)> initCallback_;
    std::function<void(bool)> loginCallback_;
    std::function<void(bool)> logoutCallback_;
    bool setsLoaded_ = false;
    std::vector<std::string> requestIds_;
    std::vector<std::string> acceptedInviteIds_;
    std::string fbId_;
    std::optional<std::string> email_;
    std::optional<std::string> name_;
    std::optional<std::string> profileUrl_;
    WebFunctionAddress saveAddress_{"{0}/fbSave_{1}"};
    WebFunctionAddress getSaveAddress_{"{0}/fbGetSave_{1}"};
    WebFunctionAddress submitScoreAddress_{"{0}/fbSubmitScore_{1}"};
    WebFunctionAddress getRankAddress_{"{0}/fbGetRank_{1}"};
};

}  // namespace tavro
