/*
 * Answers the game's requests from the script and from lists held in memory. A request that has an
 * answer records itself and passes a callback to Later, which runs it some frames afterwards on
 * the agent, if that one still exists. A successful login sets token_, which graph queries and app
 * requests need when their answer is made. App requests fill sent_ and FriendSendsRequest fills
 * received_; the graph queries read those lists, and a DELETE removes entries from received_.
 * Login and share outcomes are fixed at the call, while graph and app-request outcomes are read
 * from the script when the answer runs.
 */
#include "sdk/SocialNetworkSdk.h"

#include "sdk/Agent.h"
#include "sdk/AnswerLater.h"
#include "engine/core/TextList.h"

#include <algorithm>

namespace sdk {

namespace {

std::string_view MethodName(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get: return "GET";
        case HttpMethod::Post: return "POST";
        case HttpMethod::Delete: return "DELETE";
    }
    return "?";
}

// "/path?a=1&b=2" -> "/path" and {a: 1, b: 2}.
struct Query {
    std::string path;
    std::map<std::string, std::string> params;
};

// Splits the text at its first '?' and each pair at its first '='. A pair without '=' gets an
// empty value, a repeated name keeps its last value, and no percent-decoding takes place.
Query ParseQuery(const std::string& text) {
    Query q;
    const std::size_t mark = text.find('?');
    // Without a '?' the position is npos, and substr then takes the whole text as the path.
    q.path = text.substr(0, mark);
    if (mark == std::string::npos) return q;
    for (const std::string& pair : engine::SplitText(text.substr(mark + 1), '&')) {
        const std::size_t eq = pair.find('=');
        q.params[pair.substr(0, eq)] = eq == std::string::npos ? std::string() : pair.substr(eq + 1);
    }
    return q;
}

// ResultDictionary stays an empty object on failure; only the raw text carries the error, as
// {"error":{"message":...}}.
GraphResult Failed(std::string error) {
    GraphResult r;
    r.Error = std::move(error);
    r.RawResult = nlohmann::json{{"error", {{"message", r.Error}}}}.dump();
    return r;
}

GraphResult Answered(nlohmann::json dictionary) {
    GraphResult r;
    // The text has to be made before the dictionary is moved away on the next line.
    r.RawResult = dictionary.dump();
    r.ResultDictionary = std::move(dictionary);
    return r;
}

}  // namespace

SocialNetworkSdk& SocialNetworkSdk::Instance() { return AgentInstance<SocialNetworkSdk>(); }

void SocialNetworkSdk::ResetForTests() { ResetAgent<SocialNetworkSdk>(); }

void SocialNetworkSdk::Relaunch() {
    // A copy, not a reference, because the reset replaces the agent that owns the script.
    const Script script = Instance().script_;
    ResetAgent<SocialNetworkSdk>();
    Instance().script_ = script;
}

void SocialNetworkSdk::Later(bool dialog, std::function<void(SocialNetworkSdk&)> answer) {
    // The weak pointer lets a replaced agent go while answers are still waiting. It requires the
    // agent to be owned by a shared_ptr; otherwise lock() would give null and no answer would ever
    // come.
    AnswerLater(script_.latencyFrames, [self = weak_from_this(), dialog, answer = std::move(answer)] {
        auto agent = self.lock();
        if (!agent) return;
        if (dialog && agent->onHideOrShow_) {
            // The handler runs from a copy, so one that calls Init, and thereby overwrites
            // onHideOrShow_, does not destroy itself while running.
            auto handler = agent->onHideOrShow_;
            handler(false);
            handler(true);
        }
        answer(*agent);
    });
}

// One counter serves app requests, posts and received requests, so their numbers never coincide
// within one agent.
std::string SocialNetworkSdk::NextId() { return std::to_string(nextId_++); }

void SocialNetworkSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideOrShow) {
    calls_.push_back("init");
    // The handler is replaced at once, before the initialisation is answered, and applies to
    // dialogs already waiting as well.
    onHideOrShow_ = std::move(onHideOrShow);
    const bool succeeds = script_.initSucceeds;
    Later(false, [succeeds, done = std::move(onInitComplete)](SocialNetworkSdk& agent) {
        // A later Init scripted to fail does not undo an earlier success. The callback runs in
        // both cases, so the caller has to look at IsInitialized.
        agent.initialized_ = agent.initialized_ || succeeds;
        if (done) done();
    });
}

void SocialNetworkSdk::ActivateApp() { calls_.push_back("activate app"); }

void SocialNetworkSdk::LogInWithReadPermissions(std::vector<std::string> permissions,
                                                std::function<void(const LoginResult&)> done) {
    const std::string granted = engine::JoinText(permissions, ",");
    calls_.push_back("login " + granted);
    // Outcome and user are fixed here, so script changes during the wait do not affect this login.
    // Whether the SDK is initialised is checked only when the answer runs.
    const LoginOutcome outcome = script_.login;
    const User user = script_.user;
    Later(true, [outcome, user, granted, done = std::move(done)](SocialNetworkSdk& agent) {
        LoginResult result;
        if (!agent.initialized_) {
            result.Error = "the SDK is not initialised";
        } else if (outcome == LoginOutcome::Cancel) {
            result.Cancelled = true;
        } else if (outcome == LoginOutcome::Refuse) {
            result.Error = "the player refused the login";
        } else {
            // Only this branch touches token_: a refused or cancelled login leaves an earlier
            // session in place.
            agent.token_ = AccessToken{user.Token, user.Id};
            result.Token = agent.token_;
        }
        nlohmann::json raw = nlohmann::json::object();
        if (result.Token) {
            raw["user_id"] = user.Id;
            // Every permission asked for is reported as granted; the script cannot grant just some
            // of them.
            raw["granted_permissions"] = granted;
        } else if (result.Cancelled) {
            raw["cancelled"] = true;
        } else {
            raw["error"] = result.Error;
        }
        result.RawResult = raw.dump();
        if (done) done(result);
    });
}

void SocialNetworkSdk::GraphRequest(std::string query, HttpMethod method, std::function<void(const GraphResult&)> done) {
    calls_.push_back("graph " + std::string(MethodName(method)) + " " + query);
    Later(false, [query = std::move(query), method, done = std::move(done)](SocialNetworkSdk& agent) {
        // The query is evaluated after the wait, so a login, a logout or a script change made
        // meanwhile counts.
        GraphResult result = agent.AnswerGraph(query, method);
        if (done) done(result);
    });
}

GraphResult SocialNetworkSdk::AnswerGraph(const std::string& text, HttpMethod method) {
    const Query query = ParseQuery(text);
    const std::string route = std::string(MethodName(method)) + " " + query.path;
    // Scripted errors come before the token check, so a route set to fail gives its own text even
    // while logged out.
    if (auto failing = script_.graphErrors.find(route); failing != script_.graphErrors.end())
        return Failed(failing->second);
    if (!token_) return Failed("an active access token is needed for this request");
    // A missing parameter reads as empty text. Where its presence matters, the routes below test
    // count instead.
    auto param = [&](const char* name) {
        auto it = query.params.find(name);
        return it == query.params.end() ? std::string() : it->second;
    };
    if (route == "GET /me") return Profile(param("fields"));
    // This POST is a read, marked by method=get: "/?ids=5_7&method=get" asks about the single
    // invitation "5_7".
    if (route == "POST /" && param("method") == "get" && query.params.count("ids"))
        return PendingInvitations(engine::SplitText(param("ids"), ','));
    if (route == "GET /me/apprequests") return Received();
    if (route == "DELETE /" && query.params.count("ids")) return DeleteReceived(engine::SplitText(param("ids"), ','));
    return Failed("unknown graph query: " + route);
}

GraphResult SocialNetworkSdk::Profile(const std::string& fields) const {
    const User& user = script_.user;
    // Without a field list the answer holds id and name. Unknown field names are skipped and cause
    // no error.
    const std::vector<std::string> wanted = fields.empty() ? std::vector<std::string>{"id", "name"} : engine::SplitText(fields, ',');
    nlohmann::json profile = nlohmann::json::object();
    for (const std::string& field : wanted) {
        if (field == "id") profile["id"] = user.Id;
        else if (field == "name") profile["name"] = user.Name;
        else if (field == "email") profile["email"] = user.Email;
        else if (field == "picture") profile["picture"] = {{"data", {{"url", user.Picture}, {"is_silhouette", false}}}};
    }
    return Answered(std::move(profile));
}

// Each id joins a request number and a recipient: "5_7" is request "5" to friend "7". An
// invitation is listed only while that friend is still in Pending, so a missing key means it was
// taken up or never sent; ids without '_' are passed over.
GraphResult SocialNetworkSdk::PendingInvitations(const std::vector<std::string>& ids) const {
    nlohmann::json found = nlohmann::json::object();
    for (const std::string& id : ids) {
        const std::size_t cut = id.find('_');
        if (cut == std::string::npos) continue;
        const std::string requestId = id.substr(0, cut), recipient = id.substr(cut + 1);
        for (const SentRequest& request : sent_)
            if (request.Id == requestId && request.Pending.count(recipient))
                found[id] = {{"id", id},
                             {"application", {{"id", script_.appId}}},
                             {"from", {{"id", script_.user.Id}}},
                             {"to", {{"id", recipient}}}};
    }
    return Answered(std::move(found));
}

// Lists everything in received_, including requests addressed to someone else or belonging to
// another app; each entry carries both ids so the caller can tell them apart.
GraphResult SocialNetworkSdk::Received() const {
    nlohmann::json data = nlohmann::json::array();
    for (const ReceivedRequest& r : received_)
        data.push_back({{"application", {{"id", r.AppId}, {"name", "game"}}},
                        {"from", {{"id", r.FromId}, {"name", "Friend " + r.FromId}}},
                        {"to", {{"id", r.ToId}}},
                        {"message", "Come and play!"},
                        {"id", r.Id}});
    return Answered({{"data", std::move(data)}});
}

GraphResult SocialNetworkSdk::DeleteReceived(const std::vector<std::string>& ids) {
    nlohmann::json deleted = nlohmann::json::object();
    for (const std::string& id : ids) {
        auto it = std::find_if(received_.begin(), received_.end(), [&](const ReceivedRequest& r) { return r.Id == id; });
        // The flag is set before the erase, which invalidates the iterator. An unknown id is
        // reported as false and does not fail the whole request.
        deleted[id] = it != received_.end();
        if (it != received_.end()) received_.erase(it);
    }
    return Answered(std::move(deleted));
}

void SocialNetworkSdk::AppRequest(std::string message, std::vector<std::string> to, std::vector<std::string> filters,
                                  std::vector<std::string> excludeIds, std::optional<int> maxRecipients,
                                  std::string data, std::string title,
                                  std::function<void(const AppRequestResult&)> done) {
    (void)message, (void)excludeIds, (void)data;
    calls_.push_back("app request " + title + ": filters " + engine::JoinText(filters, ",") + ", max " +
                     (maxRecipients ? std::to_string(*maxRecipients) : std::string("none")));
    Later(true, [to = std::move(to), maxRecipients, done = std::move(done)](SocialNetworkSdk& agent) {
        AppRequestResult result = agent.AnswerAppRequest(to, maxRecipients);
        if (done) done(result);
    });
}

AppRequestResult SocialNetworkSdk::AnswerAppRequest(const std::vector<std::string>& to, std::optional<int> maxRecipients) {
    AppRequestResult result;
    // Cancelling is decided before the token is looked at, so a cancelled dialog ends the same way
    // whether or not the player is logged in.
    if (script_.appRequest == DialogOutcome::Cancel) {
        result.Cancelled = true;
        result.RawResult = R"({"cancelled":true})";
        return result;
    }
    if (script_.appRequest == DialogOutcome::Error || !token_) {
        // A missing token takes precedence over the scripted error text.
        result.Error = token_ ? "the app request failed" : "an active access token is needed for this request";
        result.RawResult = nlohmann::json{{"error", result.Error}}.dump();
        return result;
    }
    // Explicit recipients come first, then the scripted choice, then all friends.
    std::vector<std::string> recipients = !to.empty() ? to : !script_.chosenFriends.empty() ? script_.chosenFriends : script_.friends;
    // The maximum cuts any of these lists from the end: a, b, c with a maximum of 2 leaves a, b.
    // Zero leaves nobody, and a negative maximum sets no limit.
    if (maxRecipients && *maxRecipients >= 0 && recipients.size() > static_cast<std::size_t>(*maxRecipients))
        recipients.resize(static_cast<std::size_t>(*maxRecipients));
    // Pending starts as the set of all recipients and shrinks as friends take the invitation up,
    // while Recipients keeps the original list.
    SentRequest sent{NextId(), recipients, {recipients.begin(), recipients.end()}};
    result.ResultDictionary["request"] = sent.Id;
    // A request to nobody is answered with its id alone.
    if (!recipients.empty()) result.ResultDictionary["to"] = engine::JoinText(recipients, ",");
    result.RawResult = result.ResultDictionary.dump();
    // Moved last, since the result above still reads the id. A request to nobody is stored too.
    sent_.push_back(std::move(sent));
    return result;
}

void SocialNetworkSdk::ShareLink(std::string contentUrl, std::string title, std::string description,
                                 std::string photoUrl, std::function<void(const ShareResult&)> done) {
    (void)description, (void)photoUrl;
    calls_.push_back("share " + contentUrl + " " + title);
    const DialogOutcome outcome = script_.share;
    // The outcome was copied at the call, and the share ends that way whether or not anyone is
    // logged in.
    Later(true, [outcome, done = std::move(done)](SocialNetworkSdk& agent) {
        ShareResult result;
        if (outcome == DialogOutcome::Cancel) {
            result.Cancelled = true;
            result.RawResult = R"({"cancelled":true})";
        } else if (outcome == DialogOutcome::Error) {
            result.Error = "the share failed";
            result.RawResult = nlohmann::json{{"error", result.Error}}.dump();
        } else {
            result.PostId = agent.NextId();
            result.RawResult = nlohmann::json{{"postId", result.PostId}}.dump();
        }
        if (done) done(result);
    });
}

// Takes effect at once, unlike the requests. Graph and app requests still waiting will find no
// token when they are answered; sent_ and received_ are kept.
void SocialNetworkSdk::LogOut() {
    calls_.push_back("logout");
    token_.reset();
}

bool SocialNetworkSdk::FriendTakesUp(const std::string& requestId, const std::string& friendId) {
    for (SentRequest& request : sent_)
        if (request.Id == requestId) return request.Pending.erase(friendId) > 0;
    return false;
}

std::string SocialNetworkSdk::FriendSendsRequest(const std::string& friendId, std::optional<std::string> appId,
                                                 std::optional<std::string> toId) {
    const std::string to = toId.value_or(script_.user.Id);
    // The id has the form number, '_', recipient: number 12 sent to "42" gives "12_42".
    // DeleteReceived matches this whole text, not the number alone.
    ReceivedRequest request{NextId() + "_" + to, appId.value_or(script_.appId), friendId, to};
    received_.push_back(request);
    return request.Id;
}

}  // namespace sdk
