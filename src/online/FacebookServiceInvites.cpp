// Friend invitations: those the player sends (kept until the graph no longer lists them, which means the
// friend took them up) and those the player received (deleted once seen).
#include "online/FacebookService.h"

#include "engine/Platform.h"
#include "engine/core/Log.h"
#include "engine/core/TextList.h"
#include "online/MakerAnswer.h"
#include "sdk/SocialNetworkSdk.h"

#include <algorithm>

namespace tavro {

namespace {

sdk::SocialNetworkSdk& Sdk() { return sdk::SocialNetworkSdk::Instance(); }

// Digits only: empty text, a sign or a space fails. Ids that pass can be joined with "," and "_"
// and placed in a graph query without escaping.
bool IsNumber(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "request id _ recipient id", both numbers.
bool IsRequestId(std::string_view text) {
    // The cut is at the first "_", so a second one falls into the right-hand part and fails the
    // digit test: "12_34" passes, while "12_34_5" and "_34" do not.
    const std::size_t cut = text.find('_');
    return cut != std::string_view::npos && IsNumber(text.substr(0, cut)) && IsNumber(text.substr(cut + 1));
}

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Appends at the end, which keeps the order of arrival, and returns whether the list grew, so a
// caller can tell if there is something new to store.
bool AddUnique(std::vector<std::string>& ids, const std::string& id) {
    if (Contains(ids, id)) return false;
    ids.push_back(id);
    return true;
}

// The stored set under `key`: its pieces that pass `valid`, without repeats.
std::vector<std::string> LoadSet(engine::SettingsStore& settings, std::string_view key, bool (*valid)(std::string_view)) {
    std::vector<std::string> ids;
    const std::string stored = settings.GetString(key);
    // An empty setting simply means no ids; leaving here keeps it out of the dropped count.
    if (stored.empty()) return ids;
    // Counts invalid pieces only, not repeats. With IsRequestId, "1_2,x,1_2" loads the single id
    // "1_2" and reports one dropped entry.
    std::size_t dropped = 0;
    for (const std::string& piece : engine::SplitText(stored, ','))
        if (valid(piece))
            AddUnique(ids, piece);
        else
            ++dropped;
    if (dropped > 0) engine::Log::Warning("{}: dropped {} stored entries that are not ids", key, dropped);
    return ids;
}

}  // namespace

void FacebookService::LoadInviteSets() {
    // The settings are read once. After that the members are the working copy and the settings are
    // only written, so code that touches the lists directly must have come through here first.
    if (setsLoaded_) return;
    setsLoaded_ = true;
    engine::SettingsStore& settings = GetPlatform().GetSettings();
    requestIds_ = LoadSet(settings, RequestKey, IsRequestId);
    acceptedInviteIds_ = LoadSet(settings, AcceptedKey, IsNumber);
}

const std::vector<std::string>& FacebookService::RequestIds() {
    LoadInviteSets();
    return requestIds_;
}

const std::vector<std::string>& FacebookService::AcceptedInviteIds() {
    LoadInviteSets();
    return acceptedInviteIds_;
}

// The same text serves as the stored form and as the id list of a graph query. Ids contain no
// comma, so LoadSet can split it back into the same pieces.
std::string FacebookService::GetIdsString(const std::vector<std::string>& ids) {
    const std::string joined = engine::JoinText(ids, ",");
    engine::Log::Info("GetIdsString:" + joined);
    return joined;
}

void FacebookService::SaveRequestIds() { GetPlatform().GetSettings().SetString(RequestKey, GetIdsString(RequestIds())); }

void FacebookService::SaveAcceptIds() {
    GetPlatform().GetSettings().SetString(AcceptedKey, GetIdsString(AcceptedInviteIds()));
}

int FacebookService::AcceptedInviteCount() { return static_cast<int>(AcceptedInviteIds().size()); }

void FacebookService::ResetInviteData() {
    // Must come before the clearing: with the sets not yet loaded, the first save below would load
    // the old ids back from the settings and store them again.
    LoadInviteSets();
    requestIds_.clear();
    acceptedInviteIds_.clear();
    SaveRequestIds();
    SaveAcceptIds();
}

void FacebookService::InviteFriend(const std::string& title, const std::string& message, std::function<void(bool)> callback) {
    if (!IsLoggedIn()) {
        if (callback) callback(false);
        return;
    }
    std::vector<std::string> filters;
    // This filter limits the dialog to friends who do not use the app yet; an empty filter list
    // leaves the choice open.
    if (!IsDev) filters.push_back("app_non_users");
    auto handler = [this, callback = std::move(callback)](const sdk::AppRequestResult& result) {
        // The result holds only the request id and the recipients' ids.
        engine::Log::Info(engine::Log::Outside(result.RawResult));
        if (!callback) return;
        if (result.Cancelled || !result.Error.empty()) {
            callback(false);
            return;
        }
        const std::optional<std::string> to = answer::Text(answer::Member(result.ResultDictionary, "to"));
        const std::optional<std::string> request = answer::Text(answer::Member(result.ResultDictionary, "request"));
        if (to && request) {
            if (!IsNumber(*request)) {
                engine::Log::Warning("invitation: dropped a request id that is not a number");
            } else {
                bool grew = false;
                for (const std::string& recipient : engine::SplitText(*to, ',')) {
                    if (!IsNumber(recipient)) {
                        engine::Log::Warning("invitation: dropped a recipient id that is not a number");
                        continue;
                    }
                    LoadInviteSets();
                    // Request "77" sent to "5,6" adds "77_5" and "77_6". AddUnique stands on the
                    // left of the "or" because it has to run for each recipient; with `grew`
                    // first, it would be skipped after the first addition.
                    grew = AddUnique(requestIds_, *request + "_" + recipient) || grew;
                }
                // One write after the loop covers all recipients, and none is made when each pair
                // was known already.
                if (grew) SaveRequestIds();
            }
        }
        callback(true);
    };
    Sdk().AppRequest(message, {}, filters, {}, 50, "", title, WhileAlive(std::move(handler)));
}

// Asks the graph about all kept invitations in a single query and leaves the comparison to
// OnInviteChecked. With no session or nothing pending, the callback runs before this returns;
// otherwise it runs after the answer, even if that is an error.
void FacebookService::CheckInviteSuccess(std::function<void()> callback) {
    if (!IsLoggedIn() || RequestIds().empty()) {
        if (callback) callback();
        return;
    }
    // Ids "1_2" and "3_4" give "/?ids=1_2,3_4&method=get". The request is sent as a POST, and the
    // "method=get" parameter asks the graph to treat it as a read.
    const std::string query = "/?ids=" + GetIdsString(RequestIds()) + "&method=get";
    DevLog(query);
    Sdk().GraphRequest(query, sdk::HttpMethod::Post,
                       WhileAlive([this, callback = std::move(callback)](const sdk::GraphResult& result) {
                           OnInviteChecked(result, callback);
                       }));
}

void FacebookService::OnInviteChecked(const sdk::GraphResult& result, const std::function<void()>& callback) {
    DevLog(result.RawResult);
    if (result.Error.empty()) {
        const nlohmann::json& listed = result.ResultDictionary;
        // Collected first and removed afterwards, since erasing from the list while looping over
        // it would invalidate the loop's iterators.
        std::vector<std::string> takenUp;
        for (const std::string& id : RequestIds())
            if (!listed.is_object() || !listed.contains(id)) takenUp.push_back(id);
        if (!takenUp.empty()) {
            // The member can be used directly here because RequestIds() above has loaded both
            // sets.
            const std::size_t acceptedBefore = acceptedInviteIds_.size();
            for (const std::string& id : takenUp) {
                auto it = std::find(requestIds_.begin(), requestIds_.end(), id);
                if (it == requestIds_.end()) continue;
                requestIds_.erase(it);
                engine::Log::Info("remove request:" + id);
                const std::vector<std::string> pieces = engine::SplitText(id, '_');
                // "12_34" records recipient "34". Two invitations to the same friend both leave
                // the pending list but count as one accepted friend.
                if (pieces.size() >= 2) AddUnique(acceptedInviteIds_, pieces[1]);
            }
            SaveRequestIds();
            // The size shows whether a new friend was recorded; if all were known already, the
            // accepted set needs no write.
            if (acceptedInviteIds_.size() != acceptedBefore) SaveAcceptIds();
            DevLog("accept count:" + std::to_string(acceptedInviteIds_.size()));
        }
    } else {
        engine::Log::Info("handle invite error:" + engine::Log::Outside(result.Error));
    }
    // Reached after an error too, so the callback tells that the check has ended, not that it
    // succeeded.
    if (callback) callback();
}

void FacebookService::AcceptInviteByOther() {
    if (!IsLoggedIn()) return;
    Sdk().GraphRequest("/me/apprequests", sdk::HttpMethod::Get,
                       WhileAlive([this](const sdk::GraphResult& result) { OnReceivedRequests(result); }));
}

void FacebookService::OnReceivedRequests(const sdk::GraphResult& result) {
    DevLog(result.RawResult);
    if (!result.Error.empty()) return;
    const nlohmann::json* data = answer::List(answer::Member(result.ResultDictionary, "data"));
    if (!data) return;
    const std::string appId = Sdk().AppId();
    std::vector<std::string> ids;
    for (const nlohmann::json& entry : *data) {
        if (!entry.is_object() || entry.empty()) continue;
        if (!entry.contains("application") || !entry.contains("id") || !entry.contains("to") || !entry.contains("from"))
            continue;
        const auto application = answer::Text(answer::Member(answer::Object(answer::Member(entry, "application")), "id"));
        const auto to = answer::Text(answer::Member(answer::Object(answer::Member(entry, "to")), "id"));
        // The request must belong to this app and be addressed to this player. An id that could
        // not be read holds no value, which never equals a string, so such an entry is skipped as
        // well.
        if (application != appId || to != FbId()) continue;
        const std::optional<std::string> id = answer::Text(answer::Member(entry, "id"));
        // The id goes into the delete query as it is, so only a plain number or a number pair may
        // pass.
        if (!id || !(IsNumber(*id) || IsRequestId(*id))) {
            engine::Log::Warning("received request: dropped an id that is not a request id");
            continue;
        }
        ids.push_back(*id);
    }
    if (ids.empty()) return;
    const std::string joined = engine::JoinText(ids, ",");
    DevLog(joined);
    // Deleting the request is the receiving half of the exchange: it is then missing from the
    // graph's answer when the sender's game runs CheckInviteSuccess, which counts it as taken up.
    Sdk().GraphRequest("/?ids=" + joined, sdk::HttpMethod::Delete,
                       WhileAlive([this](const sdk::GraphResult& deleted) { DevLog(deleted.RawResult); }));
}

// The two steps concern opposite directions, sent and received, and neither waits for the other's
// answer.
void FacebookService::HandleInvitedRequest() {
    CheckInviteSuccess(nullptr);
    AcceptInviteByOther();
}

}  // namespace tavro
