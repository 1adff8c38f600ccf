#pragma once
// Local stand-in of the social network's SDK. It behaves as the network's own SDK does towards the game:
// initialisation, login with read permissions (accepted, refused or cancelled), graph requests, app
// requests to friends, link sharing and logout; every answer comes on the main thread after the
// script's latency, never inside the call that asked. It keeps in memory the requests between the
// player and the scripted friends (invitations sent, requests received), which tests move on with the
// operations "a friend takes an invitation up" and "a friend sends this player a request". A login
// lasts as long as the process. Every call is recorded, the access token never. Nothing leaves the
// machine.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sdk {

enum class HttpMethod { Get, Post, Delete };

struct AccessToken {
    std::string TokenString;
    std::string UserId;
};

struct LoginResult {
    bool Cancelled = false;
    std::string Error;                 // empty unless the login failed
    std::optional<AccessToken> Token;  // set when the login succeeded
    std::string RawResult;             // the text form (it never carries the token)
};

struct GraphResult {
    std::string Error;                                           // empty on success
    nlohmann::json ResultDictionary = nlohmann::json::object();  // the answer's object
    std::string RawResult;
};

struct AppRequestResult {
    bool Cancelled = false;
    std::string Error;
    nlohmann::json ResultDictionary = nlohmann::json::object();  // "request" (id) and "to" (ids, comma-joined)
    std::string RawResult;
};

struct ShareResult {
    bool Cancelled = false;
    std::string Error;
    std::string PostId;
    std::string RawResult;
};

class SocialNetworkSdk : public std::enable_shared_from_this<SocialNetworkSdk> {
public:
    enum class LoginOutcome { Accept, Refuse, Cancel };
    // How a dialog (app request, share) ends.
    enum class DialogOutcome { Done, Cancel, Error };

    struct User {
        std::string Id = "100000000000001";
        std::string Name = "Local Player";
        std::string Email = "player@example.invalid";
        std::string Picture = "https://pictures.example.invalid/player.png";
        std::string Token = "local-access-token";
    };

    // What the next answers say, and how many frames they take (at least 1).
    struct Script {
        bool initSucceeds = true;
        LoginOutcome login = LoginOutcome::Accept;
        int latencyFrames = 1;
        User user;
        std::vector<std::string> friends;
        std::string appId = "100000000000000";
        DialogOutcome appRequest = DialogOutcome::Done;
        // The friends the player picks in the app-request dialog; empty: every friend (up to the maximum).
        std::vector<std::string> chosenFriends;
        DialogOutcome share = DialogOutcome::Done;
        // Graph requests that fail, by method and path ("GET /me", "POST /", "GET /me/apprequests",
        // "DELETE /"), with their error text.
        std::map<std::string, std::string> graphErrors;
    };

    // An invitation the player sent, with the friends who have not taken it up yet.
    struct SentRequest {
        std::string Id;
        std::vector<std::string> Recipients;
        std::set<std::string> Pending;
    };
    // A request someone sent to the player (or, as scripted, to someone else), as the graph lists it.
    struct ReceivedRequest {
        std::string Id;
        std::string AppId;
        std::string FromId;
        std::string ToId;
    };

    // The one SDK agent of the process.
    static SocialNetworkSdk& Instance();
    // A fresh agent with the default script (tests).
    static void ResetForTests();
    // The app starts again: a fresh agent (not initialised, logged out, no requests kept) with the
    // script of the current one.
    static void Relaunch();

    Script& Scripted() { return script_; }

    bool IsInitialized() const { return initialized_; }
    // Calls `onInitComplete` with the SDK initialised as scripted; `onHideOrShow` hears, around each
    // dialog, that the game is hidden (false) and shown again (true).
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideOrShow);
    // Reports an app launch.
    void ActivateApp();
    bool IsLoggedIn() const { return token_.has_value(); }
    void LogInWithReadPermissions(std::vector<std::string> permissions, std::function<void(const LoginResult&)> done);
    // A graph request: "/me?fields=..." (GET), "/?ids=...&method=get" (POST), "/me/apprequests" (GET),
    // "/?ids=..." (DELETE).
    void GraphRequest(std::string query, HttpMethod method, std::function<void(const GraphResult&)> done);
    void AppRequest(std::string message, std::vector<std::string> to, std::vector<std::string> filters,
                    std::vector<std::string> excludeIds, std::optional<int> maxRecipients, std::string data,
                    std::string title, std::function<void(const AppRequestResult&)> done);
    void ShareLink(std::string contentUrl, std::string title, std::string description, std::string photoUrl,
                   std::function<void(const ShareResult&)> done);
    void LogOut();
    // The token of the session; none while logged out.
    const std::optional<AccessToken>& CurrentAccessToken() const { return token_; }
    const std::string& AppId() const { return script_.appId; }

    // Test operations. A friend takes the player's invitation `requestId` up (false when it was not
    // pending for that friend).
    bool FriendTakesUp(const std::string& requestId, const std::string& friendId);
    // A friend sends this player a request (of the scripted app and to the player unless given);
    // answers its id.
    std::string FriendSendsRequest(const std::string& friendId, std::optional<std::string> appId = {},
                                   std::optional<std::string> toId = {});

    const std::vector<SentRequest>& SentRequests() const { return sent_; }
    const std::vector<ReceivedRequest>& ReceivedRequests() const { return received_; }
    // "init", "activate app", "login public_profile,email", "graph GET /me?fields=...", "app request ...",
    // "share ...", "logout", in call order.
    const std::vector<std::string>& Calls() const { return calls_; }

private:
    GraphResult AnswerGraph(const std::string& query, HttpMethod method);
    GraphResult Profile(const std::string& fields) const;
    GraphResult PendingInvitations(const std::vector<std::string>& ids) const;
    GraphResult Received() const;
    GraphResult DeleteReceived(const std::vector<std::string>& ids);
    AppRequestResult AnswerAppRequest(const std::vector<std::string>& to, std::optional<int> maxRecipients);
    // Runs `answer` after the script's latency, hiding and showing the game first for a dialog; dropped
    // when this agent has been replaced meanwhile.
    void Later(bool dialog, std::function<void(SocialNetworkSdk&)> answer);
    std::string NextId();

    Script script_;
    bool initialized_ = false;
    std::optional<AccessToken> token_;
    std::function<void(bool)> onHideOrShow_;
    std::vector<SentRequest> sent_;
    std::vector<ReceivedRequest> received_;
    std::uint64_t nextId_ = 500000000000001;
    std::vector<std::string> calls_;
};

}  // namespace sdk
