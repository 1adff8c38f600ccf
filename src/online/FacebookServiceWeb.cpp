// The maker's social save and leaderboard web functions. Each request ends with exactly one call of its
// callback (when given), with the failure values on every failure path.
#include "online/FacebookService.h"

#include "engine/core/Log.h"
#include "online/MakerAnswer.h"

namespace tavro {

namespace {

using Json = nlohmann::ordered_json;

// The log line of a request that did not finish: an error always, a time-out when `logTimeout`.
void LogUnfinished(const WebRequestResult& result, bool logTimeout) {
    const std::string details = UnfinishedDetails(result);
    if (result.State == WebRequestState::Error)
        engine::Log::Info("Request Finished with Error! " + details);
    else if (result.State == WebRequestState::TimedOut && logTimeout)
        engine::Log::Info("Request timeout! " + details);
}

constexpr std::string_view kFinished = kRequestFinished;

// The steps every decoded answer shares: a JSON object, no failure code, and a "data" object. The
// failure found is logged (a failure code after `errorCodeLine`) and `data` stays null.
struct DecodedAnswer {
    std::optional<nlohmann::json> root;
    // Points into the tree owned by `root`, so it may be used only while this object lives.
    // Callers test it alone: null covers each way in which decoding can fail.
    const nlohmann::json* data = nullptr;
};

DecodedAnswer Decode(const std::string& body, std::string_view errorCodeLine) {
    DecodedAnswer decoded;
    // The tree is stored in the result before it is searched, because `data` has to point into the
    // tree that is handed back.
    decoded.root = answer::ParseObject(body);
    if (!decoded.root) {
        engine::Log::Error("Facebook service dict is null");
        return decoded;
    }
    if (std::optional<std::string> code = answer::FailureCode(*decoded.root)) {
        engine::Log::Error(std::string(errorCodeLine) + *code);
        return decoded;
    }
    decoded.data = answer::Object(answer::Member(*decoded.root, "data"));
    return decoded;
}

std::optional<FBRankList> RankList(const nlohmann::json* list) {
    // A missing list gives no value, whereas an empty one gives an empty list, so the receiver can
    // tell the two apart.
    if (!list) return std::nullopt;
    FBRankList entries;
    for (const nlohmann::json& entry : *list) {
        if (!entry.is_object()) continue;
        FBRankInfo info;
        // A field that cannot be read becomes empty text or 0 and the entry is kept; only entries
        // that are not objects are left out.
        info.Name = answer::Text(answer::Member(entry, "name")).value_or("");
        info.Score = answer::Int64(answer::Member(entry, "score")).value_or(0);
        info.Rank = answer::Int32(answer::Member(entry, "rank")).value_or(0);
        info.ProfileUrl = answer::Text(answer::Member(entry, "profile_url")).value_or("");
        entries.push_back(std::move(info));
    }
    return entries;
}

}  // namespace

nlohmann::ordered_json FacebookService::WebRequestHead() const {
    // The ordered JSON type keeps members in the order they are added, so these two stay ahead of
    // those the caller appends.
    Json inner = Json::object();
    // Before Init there is no game code, and the member is then sent as null instead of being left
    // out.
    inner["game_code"] = gameCode_ ? Json(*gameCode_) : Json(nullptr);
    inner["platform"] = platform_;
    return inner;
}

// Ends the web function's name: for the save it gives "fbSave_dev" in development mode and
// "fbSave_1_0_0" with the default Version.
std::string FacebookService::WebWord() const { return IsDev ? std::string(Develop) : Version; }

// The shared way out for the four web requests. The guard against a destroyed component is added
// here, so the handlers passed in need none of their own.
void FacebookService::PostWeb(WebFunctionAddress& address, const nlohmann::ordered_json& inner,
                              WebRequestTimeouts timeouts, std::function<void(const WebRequestResult&)> done) {
    MakerWebClient(GetPlatform()).Post(address.Get(FBApiLink, WebWord()), inner, timeouts, MaxAnswerBytes,
                                       WhileAlive(std::move(done)));
}

void FacebookService::FBSave(const std::string& saveText, FBSaveCallback callback) {
    // Without a session nothing is sent, and the callback gets its failure values before this
    // returns.
    if (!IsLoggedIn()) {
        if (callback) callback(false, 0);
        return;
    }
    Json inner = WebRequestHead();
    inner["fbid"] = FbId();
    // The address is known only once the profile request has answered; until then the save goes
    // out with empty text in its place.
    inner["email"] = email_.value_or("");
    // The save travels as one JSON string, not as nested members, which is why FBGetSave has to
    // parse it separately.
    inner["data"] = saveText;
    PostWeb(saveAddress_, inner, kSaveTimeouts, [callback = std::move(callback)](const WebRequestResult& result) {
        bool success = false;
        std::int64_t lastUpdate = 0;
        if (result.State == WebRequestState::Finished) {
            engine::Log::Info(kFinished);
            DecodedAnswer decoded = Decode(result.Body, "Facebook service save error code:");
            if (decoded.data) {
                success = true;
                // The outer "data" object alone makes the save a success; the time is read only if
                // that object has a "data" member too. An answer
                // {"data":{"data":"{}","last_update":5}} reports true and 5, and {"data":{}}
                // reports true and 0.
                if (answer::Member(decoded.data, "data"))
                    lastUpdate = answer::Int64(answer::Member(decoded.data, "last_update")).value_or(0);
            }
        } else {
            LogUnfinished(result, false);
        }
        if (callback) callback(success, lastUpdate);
    });
}

void FacebookService::FBGetSave(FBGetSaveCallback callback) {
    if (!IsLoggedIn()) {
        if (callback) callback(false, 0, std::nullopt);
        return;
    }
    Json inner = WebRequestHead();
    inner["fbid"] = FbId();
    PostWeb(getSaveAddress_, inner, kGetSaveTimeouts, [callback = std::move(callback)](const WebRequestResult& result) {
        bool success = false;
        std::int64_t lastUpdate = 0;
        // Stays without a value when no usable save came back, which can go together with success:
        // the server answered, but there is nothing to restore.
        std::optional<FBSaveTable> table;
        if (result.State == WebRequestState::Finished) {
            engine::Log::Info(kFinished);
            DecodedAnswer decoded = Decode(result.Body, "Facebook service get save error code:");
            if (decoded.data) {
                success = true;
                std::string saveText;
                if (answer::Member(decoded.data, "data")) {
                    lastUpdate = answer::Int64(answer::Member(decoded.data, "last_update")).value_or(0);
                    saveText = answer::Text(answer::Member(decoded.data, "data")).value_or("");
                }
                // The save is JSON text inside a JSON answer, hence the second parse. Text that is
                // not an object leaves the table unset without turning success into failure.
                if (!saveText.empty())
                    if (std::optional<nlohmann::json> saved = answer::ParseObject(saveText)) {
                        // Created before the loop, so a stored "{}" gives an empty table and not a
                        // missing one.
                        table.emplace();
                        // The values can be moved out because the parsed save is local and is not
                        // read again.
                        for (auto& [key, value] : saved->items()) table->emplace(key, std::move(value));
                    }
            }
        } else {
            LogUnfinished(result, false);
        }
        if (callback) callback(success, lastUpdate, table);
    });
}

void FacebookService::SubmitScore(std::int64_t score, std::int32_t leaderboardId, std::function<void(bool)> callback) {
    if (!IsLoggedIn()) {
        if (callback) callback(false);
        return;
    }
    Json inner = WebRequestHead();
    inner["user_id"] = FbId();
    // Until the profile has answered, the name is sent as null, while the picture address on the
    // next line falls back to DefaultProfileUrl.
    inner["name"] = name_ ? Json(*name_) : Json(nullptr);
    inner["profile_url"] = ProfileUrl();
    inner["leaderboard_id"] = leaderboardId;
    inner["score"] = score;
    DevLog(MakerWebClient::WriteJson(inner));
    // A copy lets the handler work without `this` and keeps the mode that was in force when the
    // request was sent.
    const bool dev = IsDev;
    PostWeb(submitScoreAddress_, inner, kSubmitScoreTimeouts, [dev, callback = std::move(callback)](const WebRequestResult& result) {
        bool success = false;
        if (result.State == WebRequestState::Finished) {
            // Only an answer that says it failed is a failure.
            std::optional<std::string> code;
            // Decode is not used here, since it also demands a "data" object. A body that is no
            // JSON object yields no code and therefore counts as success.
            if (std::optional<nlohmann::json> root = answer::ParseObject(result.Body)) code = answer::FailureCode(*root);
            if (code) {
                engine::Log::Error("Facebook service submit score error code:" + *code);
            } else {
                success = true;
                if (dev) engine::Log::Info(kFinished);
            }
        } else {
            LogUnfinished(result, true);
        }
        if (callback) callback(success);
    });
}

void FacebookService::GetRank(std::int32_t leaderboardId, std::int32_t startRank, std::int32_t endRank,
                              std::int32_t userCount, FBRankCallback callback) {
    Json inner = WebRequestHead();
    // Ranks can be read without a session, unlike the other three requests: the user id is then
    // sent as "none".
    inner["user_id"] = IsLoggedIn() ? FbId() : std::string("none");
    inner["leaderboard_id"] = leaderboardId;
    inner["start_rank"] = startRank;
    inner["end_rank"] = endRank;
    inner["user_count"] = userCount;
    DevLog(MakerWebClient::WriteJson(inner));
    const bool dev = IsDev;
    PostWeb(getRankAddress_, inner, kGetRankTimeouts, [dev, callback = std::move(callback)](const WebRequestResult& result) {
        bool success = false;
        std::optional<FBRankList> top, current;
        std::int32_t currentRank = 0;
        if (result.State == WebRequestState::Finished) {
            // The body lists other players' names and pictures: only development mode logs it.
            engine::Log::Info(std::string(kFinished) + (dev ? engine::Log::Outside(result.Body) : std::string()));
            DecodedAnswer decoded = Decode(result.Body, "Facebook service get save error code:");
            if (decoded.data) {
                success = true;
                // The rank and the two lists are read independently. An unreadable rank becomes 0
                // and a missing list arrives without a value, while success stays true.
                currentRank = answer::Int32(answer::Member(decoded.data, "currentRank")).value_or(0);
                top = RankList(answer::List(answer::Member(decoded.data, "top")));
                current = RankList(answer::List(answer::Member(decoded.data, "current")));
            }
        } else {
            LogUnfinished(result, true);
        }
        if (callback) callback(success, top, current, currentRank);
    });
}

}  // namespace tavro
