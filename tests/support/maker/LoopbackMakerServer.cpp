/*
 * Plays the game's backend in memory: saves, leaderboards, mail and a clock, served by httplib on
 * its own thread. Each route leads to Serve, which records the request, runs the hook, applies any
 * fault set for the endpoint, and otherwise unpacks the envelope and lets Answer work on the
 * stored state. Tests fill and inspect the same state through the Put methods and the getters
 * while requests may be running, so mutex_ guards all of it. Start must come before BaseUrl is of
 * use, and Stop ends delays early and joins the thread.
 */
#include "support/maker/LoopbackMakerServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>

namespace testing_support {

namespace {

using Json = nlohmann::json;

// The inner object of an envelope body, or discarded when the body is no envelope.
nlohmann::ordered_json InnerOf(const std::string& body) {
    // Passing false turns off exceptions: malformed text yields a discarded value, which is no
    // object and so fails the next check.
    const Json envelope = Json::parse(body, nullptr, false);
    if (!envelope.is_object() || !envelope.contains("data") || !envelope["data"].is_string())
        return nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
    // The payload is JSON text inside a JSON string, as in {"data": "{\"fbid\":\"7\"}"}, hence the
    // second parse. The ordered type keeps the keys in the order the client sent them.
    nlohmann::ordered_json inner = nlohmann::ordered_json::parse(envelope["data"].get<std::string>(), nullptr, false);
    if (!inner.is_object()) return nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
    return inner;
}

// Reads a key leniently: an absent key or one of the wrong type gives the fallback instead of an
// exception. Numbers must be JSON integers, so "5" and 5.0 both give the fallback.
template <class T>
T Field(const nlohmann::ordered_json& inner, const char* key, T fallback) {
    auto it = inner.find(key);
    if (it == inner.end()) return fallback;
    if constexpr (std::is_same_v<T, std::string>) {
        return it->is_string() ? it->get<std::string>() : fallback;
    } else {
        return it->is_number_integer() ? it->get<T>() : fallback;
    }
}

}  // namespace

std::string LoopbackMakerServer::Request::Header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

// A body that is no envelope gives a null value here, so callers need not know about the discarded
// state.
nlohmann::ordered_json LoopbackMakerServer::Request::Inner() const {
    nlohmann::ordered_json inner = InnerOf(body);
    return inner.is_discarded() ? nlohmann::ordered_json() : inner;
}

LoopbackMakerServer::LoopbackMakerServer() : server_(std::make_unique<httplib::Server>()) {
    server_->set_read_timeout(5, 0);
    server_->set_write_timeout(5, 0);
    // Keeps an idle kept-alive connection from holding a worker thread for more than about a
    // second.
    server_->set_keep_alive_timeout(1);
    // The suffix matched by \w+ is not used to choose data; the ids come from the body. The suffix
    // does stay visible in the recorded path.
    Route(R"(/fbFunction/fbSave_(\w+))", Endpoint::Save, true);
    Route(R"(/fbFunction/fbGetSave_(\w+))", Endpoint::GetSave, true);
    Route(R"(/fbFunction/fbSubmitScore_(\w+))", Endpoint::SubmitScore, true);
    Route(R"(/fbFunction/fbGetRank_(\w+))", Endpoint::GetRank, true);
    Route("/1_0_0/", Endpoint::Time, false);
    Route(R"(/getMail/(\w+)/?)", Endpoint::GetMail, true);
    Route(R"(/removeMail/(\w+)/?)", Endpoint::RemoveMail, true);
}

LoopbackMakerServer::~LoopbackMakerServer() { Stop(); }

void LoopbackMakerServer::Route(const std::string& pattern, Endpoint endpoint, bool post) {
    auto handler = [this, endpoint](const httplib::Request& req, httplib::Response& res) { Serve(endpoint, req, res); };
    if (post)
        server_->Post(pattern, handler);
    else
        server_->Get(pattern, handler);
}

void LoopbackMakerServer::Start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop before the server runs would be lost (and the thread would serve on): wait until it runs.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The flag is set and announced before the server is stopped, because a handler sitting in a
// fault's delay must wake up before the server can finish. Without that, the join would last as
// long as the delay.
void LoopbackMakerServer::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    if (!thread_.joinable()) return;
    server_->stop();
    thread_.join();
}

std::string LoopbackMakerServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

// Replaces any earlier fault for the endpoint. It stays in force for every later request until it
// is replaced or ClearFaults is called.
void LoopbackMakerServer::SetFault(Endpoint endpoint, Fault fault) {
    std::lock_guard lock(mutex_);
    faults_[endpoint] = std::move(fault);
}

void LoopbackMakerServer::ClearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

// This value is the Time endpoint's whole answer and also the base of last_update for saves that
// arrive over HTTP.
void LoopbackMakerServer::SetTimestamp(std::int64_t unixSeconds) {
    std::lock_guard lock(mutex_);
    timestamp_ = unixSeconds;
}

void LoopbackMakerServer::OnRequest(std::function<void(const Request&)> hook) {
    std::lock_guard lock(mutex_);
    hook_ = std::move(hook);
}

// Returns a copy, since the server may append to the list as soon as the lock is released.
std::vector<LoopbackMakerServer::Request> LoopbackMakerServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::optional<LoopbackMakerServer::Request> LoopbackMakerServer::LastRequest(std::string_view part) const {
    std::lock_guard lock(mutex_);
    // Walks backwards, so the newest matching request wins.
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it)
        if (it->path.find(part) != std::string::npos) return *it;
    return std::nullopt;
}

std::size_t LoopbackMakerServer::RequestCount(std::string_view part) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(requests_.begin(), requests_.end(),
                                                  [&](const Request& r) { return r.path.find(part) != std::string::npos; }));
}

// Stores lastUpdate exactly as given, unlike a save over HTTP, which gets a computed one.
void LoopbackMakerServer::PutSave(const std::string& fbid, const std::string& text, std::int64_t lastUpdate) {
    std::lock_guard lock(mutex_);
    savedById_[fbid] = {text, lastUpdate};
}

std::optional<std::string> LoopbackMakerServer::SavedText(const std::string& fbid) const {
    std::lock_guard lock(mutex_);
    auto it = savedById_.find(fbid);
    if (it == savedById_.end()) return std::nullopt;
    return it->second.text;
}

void LoopbackMakerServer::PutScore(std::int32_t leaderboardId, Score score) {
    std::lock_guard lock(mutex_);
    StoreScore(leaderboardId, std::move(score));
}

// Takes no lock itself; PutScore and Answer both hold mutex_ when they call it. Each user has one
// entry per board, and a new score replaces the old one even when it is lower. The entry keeps its
// place in the vector, which decides ties in Ranking.
void LoopbackMakerServer::StoreScore(std::int32_t leaderboardId, Score score) {
    auto& board = boards_[leaderboardId];
    auto it = std::find_if(board.begin(), board.end(), [&](const Score& s) { return s.userId == score.userId; });
    if (it != board.end())
        *it = std::move(score);
    else
        board.push_back(std::move(score));
}

void LoopbackMakerServer::PutMail(nlohmann::json mail) {
    // Mail without an integer mail_id is dropped silently, because the id is the mailbox key.
    if (!mail.is_object() || !mail.contains("mail_id") || !mail["mail_id"].is_number_integer()) return;
    std::lock_guard lock(mutex_);
    // The id must be read before the mail is moved from.
    const auto id = mail["mail_id"].get<std::int64_t>();
    mailbox_[id] = std::move(mail);
}

std::vector<nlohmann::json> LoopbackMakerServer::Mails() const {
    std::lock_guard lock(mutex_);
    std::vector<nlohmann::json> mails;
    for (const auto& [id, mail] : mailbox_) mails.push_back(mail);
    return mails;
}

// Returns true when the full delay has passed and false when Stop cut it short.
bool LoopbackMakerServer::Wait(double seconds) {
    std::unique_lock lock(mutex_);
    return !stopped_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
}

// Faults are tried in a fixed order: delay, broken connection, 500, fixed body, non-JSON text. A
// delay combines with whichever follows, while the first of the others ends the request before
// Answer runs, so a save met by a 500 is not stored.
void LoopbackMakerServer::Serve(Endpoint endpoint, const httplib::Request& req, httplib::Response& res) {
    Request recorded{req.method, req.path, {req.headers.begin(), req.headers.end()}, req.body};
    Fault fault;
    std::function<void(const Request&)> hook;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(recorded);
        // The fault and the hook are copied under the lock, so a change made by the test meanwhile
        // affects later requests only.
        if (auto it = faults_.find(endpoint); it != faults_.end()) fault = it->second;
        hook = hook_;
    }
    // Called on the server's thread and without the lock, so the hook may use methods such as
    // SetFault or Requests. The request is already recorded by then, and a fault the hook sets
    // applies from the next request on.
    if (hook) hook(recorded);
    if (fault.delaySeconds > 0 && !Wait(fault.delaySeconds)) return;
    if (fault.closeWithoutAnswer) {
        // The headers promise a body that never comes: the client sees the connection close mid-answer.
        res.set_content_provider(64, "application/json", [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        return;
    }
    if (fault.http500) {
        res.status = 500;
        res.set_content("<html><body><h1>500 Internal Server Error</h1></body></html>", "text/html");
        return;
    }
    if (fault.body) {
        res.set_content(*fault.body, "application/json");
        return;
    }
    if (fault.nonJson) {
        res.set_content("this is not JSON", "text/plain");
        return;
    }
    // The time is a bare number, not an envelope, so it is answered before the body is parsed and
    // the field faults below do not touch it.
    if (endpoint == Endpoint::Time) {
        std::lock_guard lock(mutex_);
        res.set_content(std::to_string(timestamp_), "text/plain");
        return;
    }
    const nlohmann::ordered_json inner = InnerOf(req.body);
    Json answer = inner.is_discarded() ? Json{{"error_code", 2}, {"message", "the body is no envelope"}} : Answer(endpoint, inner);
    // These faults edit the finished answer, so the state has already changed: with errorCode 5 a
    // save is stored although the client reads a failure. Order matters too, as noErrorCode
    // overrides errorCode, and data overrides noData.
    if (fault.errorCode) answer["error_code"] = *fault.errorCode;
    if (fault.noErrorCode) answer.erase("error_code");
    if (fault.noData) answer.erase("data");
    if (fault.data) answer["data"] = *fault.data;
    res.set_content(answer.dump(), "application/json");
}

// Holds mutex_ for the whole switch, so reading and changing the state is one step; the helpers it
// calls rely on this and do not lock.
Json LoopbackMakerServer::Answer(Endpoint endpoint, const nlohmann::ordered_json& inner) {
    std::lock_guard lock(mutex_);
    switch (endpoint) {
        case Endpoint::Save: {
            const std::string fbid = Field<std::string>(inner, "fbid", "");
            Saved& saved = savedById_[fbid];
            saved.text = Field<std::string>(inner, "data", "");
            // The counter makes later saves newer even while the clock stands still: with
            // timestamp_ at 1000 the first two saves get 1001 and 1002. It is shared by all ids.
            saved.lastUpdate = timestamp_ + ++saves_;
            return {{"error_code", 0}, {"data", {{"last_update", saved.lastUpdate}, {"data", saved.text}}}};
        }
        case Endpoint::GetSave: {
            auto it = savedById_.find(Field<std::string>(inner, "fbid", ""));
            // An unknown id is no error: the client gets error_code 0 with an empty data object.
            if (it == savedById_.end()) return {{"error_code", 0}, {"data", Json::object()}};
            return {{"error_code", 0}, {"data", {{"last_update", it->second.lastUpdate}, {"data", it->second.text}}}};
        }
        case Endpoint::SubmitScore: {
            // The name is passed on as whatever JSON value the client sent, or null when absent;
            // the other fields fall back to defaults.
            Score score{Field<std::string>(inner, "user_id", ""),
                        inner.contains("name") ? Json(inner["name"]) : Json(nullptr),
                        Field<std::string>(inner, "profile_url", ""), Field<std::int64_t>(inner, "score", 0)};
            StoreScore(Field<std::int32_t>(inner, "leaderboard_id", 0), std::move(score));
            return {{"error_code", 0}, {"data", Json::object()}};
        }
        case Endpoint::GetRank: return Ranking(inner);
        case Endpoint::GetMail: return MailsAbove(inner);
        case Endpoint::RemoveMail: return Remove(inner);
        case Endpoint::Time: break;
    }
    return {{"error_code", 2}};
}

Json LoopbackMakerServer::MailsAbove(const nlohmann::ordered_json& inner) const {
    const std::int64_t above = Field<std::int64_t>(inner, "mail_id", 0);
    Json mails = Json::array();
    // upper_bound skips the given id itself: with mails 3, 5 and 8, a mail_id of 5 returns only 8.
    // The results come in ascending id order.
    for (auto it = mailbox_.upper_bound(above); it != mailbox_.end(); ++it) mails.push_back(it->second);
    return {{"error_code", 0}, {"data", mails}};
}

Json LoopbackMakerServer::Remove(const nlohmann::ordered_json& inner) {
    // erase returns how many entries it removed, so removing the same mail twice gives error_code
    // 0 and then 1.
    if (mailbox_.erase(Field<std::int64_t>(inner, "mail_id", 0)) == 0)
        return {{"error_code", 1}, {"message", "no such mail"}};
    return {{"error_code", 0}};
}

Json LoopbackMakerServer::Ranking(const nlohmann::ordered_json& inner) {
    // Sorts a copy, so the stored board keeps its insertion order. An unknown leaderboard id gives
    // an empty board.
    std::vector<Score> board = boards_[Field<std::int32_t>(inner, "leaderboard_id", 0)];
    // The stable sort leaves equal scores in insertion order, and they still get different ranks:
    // scores 50, 70, 50 rank as 2, 1, 3.
    std::stable_sort(board.begin(), board.end(), [](const Score& a, const Score& b) { return a.score > b.score; });
    const std::string userId = Field<std::string>(inner, "user_id", "");
    // Ranks start at 1, and the lower bound keeps rank - 1 a valid index. A missing end_rank
    // becomes 0, which leaves `top` empty.
    const int start = std::max(1, Field<int>(inner, "start_rank", 1));
    const int end = Field<int>(inner, "end_rank", 0);
    const int count = std::max(0, Field<int>(inner, "user_count", 0));
    auto entry = [&](std::size_t index) {
        const Score& s = board[index];
        return Json{{"name", s.name}, {"score", s.score}, {"rank", static_cast<int>(index) + 1}, {"profile_url", s.profileUrl}};
    };
    Json top = Json::array(), current = Json::array();
    // The range is cut at the board's end: ranks 2 to 5 on a board of three give ranks 2 and 3.
    for (int rank = start; rank <= end && rank <= static_cast<int>(board.size()); ++rank)
        top.push_back(entry(static_cast<std::size_t>(rank - 1)));
    // Stays 0 for a user who is not on the board, and `current` is then empty.
    int currentRank = 0;
    for (std::size_t i = 0; i < board.size(); ++i)
        if (board[i].userId == userId) currentRank = static_cast<int>(i) + 1;
    if (currentRank > 0) {
        // Centres a window of `count` ranks on the user: rank 10 with count 5 starts at 10 - 2 = 8
        // and covers 8 to 12. Near the top it starts at 1 and keeps its full length; near the
        // bottom it is cut short, so rank 10 of 10 gives only 8 to 10.
        const int first = std::max(1, currentRank - count / 2);
        for (int rank = first; rank < first + count && rank <= static_cast<int>(board.size()); ++rank)
            current.push_back(entry(static_cast<std::size_t>(rank - 1)));
    }
    return {{"error_code", 0}, {"data", {{"currentRank", currentRank}, {"top", top}, {"current", current}}}};
}

}  // namespace testing_support
