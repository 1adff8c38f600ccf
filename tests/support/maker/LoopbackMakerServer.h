#pragma once
// A stand-in of the maker's web functions for tests, the benchmark and the web-probe check: the HTTP
// library's server on an ephemeral port of 127.0.0.1, started and stopped by its owner. It answers the
// four social functions ("/fbFunction/fbSave_W", "fbGetSave_W", "fbSubmitScore_W", "fbGetRank_W" for any
// version word W) from an in-memory save store and leaderboard, the two mail functions ("/getMail/W/":
// the mails whose "mail_id" is above the request's; "/removeMail/W/": deletes the request's mail) from an
// in-memory mailbox, and the web time ("/1_0_0/"). Every raw request is recorded (method, path, headers,
// body). Per endpoint, a fault switch makes it answer late, with a body that is not JSON, with an
// "error_code" or without one, without "data" or with "data" of another type, with HTTP 500 and an HTML
// page, with a body given as it is, or close the connection before the answer. Every request is bounded:
// the server's own time-outs, and delays cut short by Stop.

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace testing_support {

class LoopbackMakerServer {
public:
    enum class Endpoint { Save, GetSave, SubmitScore, GetRank, Time, GetMail, RemoveMail };

    struct Fault {
        double delaySeconds = 0;                  // answer this much later
        bool nonJson = false;                     // a body that is not JSON
        std::optional<nlohmann::json> errorCode;  // "error_code" set to this value (a number, a text, ...)
        bool noErrorCode = false;                 // no "error_code" member
        bool noData = false;                      // no "data" member
        std::optional<nlohmann::json> data;       // "data" replaced by this value
        bool http500 = false;                     // status 500 with an HTML page
        bool closeWithoutAnswer = false;          // the connection closes before the answer's body
        std::optional<std::string> body;          // exactly this body, status 200
    };

    struct Request {
        std::string method;
        std::string path;
        std::multimap<std::string, std::string> headers;
        std::string body;
        // The first header of that name (case as the client sent it), empty when absent.
        std::string Header(const std::string& name) const;
        // The envelope's inner object (the "data" text parsed), or null when the body is no envelope.
        nlohmann::ordered_json Inner() const;
    };

    struct Score {
        std::string userId;
        nlohmann::json name;  // text, or null as sent
        std::string profileUrl;
        std::int64_t score = 0;
    };

    LoopbackMakerServer();
    ~LoopbackMakerServer();
    LoopbackMakerServer(const LoopbackMakerServer&) = delete;
    LoopbackMakerServer& operator=(const LoopbackMakerServer&) = delete;

    // Binds an ephemeral port and serves on a thread of its own.
    void Start();
    // Ends the delays on their way and stops serving (idempotent).
    void Stop();
    int Port() const { return port_; }
    // "http://127.0.0.1:PORT".
    std::string BaseUrl() const;
    // The web functions' base address: BaseUrl() + "/fbFunction".
    std::string FunctionLink() const { return BaseUrl() + "/fbFunction"; }
    // The mail functions' hosts: BaseUrl() + "/getMail" and BaseUrl() + "/removeMail".
    std::string GetMailLink() const { return BaseUrl() + "/getMail"; }
    std::string RemoveMailLink() const { return BaseUrl() + "/removeMail"; }

    void SetFault(Endpoint endpoint, Fault fault);
    void ClearFaults();
    // The web time's answer and the base of the save stamps (each save answers the next second).
    void SetTimestamp(std::int64_t unixSeconds);
    // Called, on a server thread, with every request as it comes in (before it is answered).
    void OnRequest(std::function<void(const Request&)> hook);

    std::vector<Request> Requests() const;
    // The last request whose path contains `part`.
    std::optional<Request> LastRequest(std::string_view part) const;
    std::size_t RequestCount(std::string_view part) const;

    // The stores behind the functions.
    void PutSave(const std::string& fbid, const std::string& text, std::int64_t lastUpdate);
    std::optional<std::string> SavedText(const std::string& fbid) const;
    void PutScore(std::int32_t leaderboardId, Score score);
    // A mail for the mailbox: an object with an integer "mail_id" (replacing a mail of that id) and the
    // members it is answered with ("title", "message", "mail_type", "display_icon", "sender_info",
    // "reward_detail", or anything else); anything else is ignored (fault switches answer odd mails).
    void PutMail(nlohmann::json mail);
    // The mailbox, in ascending "mail_id".
    std::vector<nlohmann::json> Mails() const;

private:
    struct Saved {
        std::string text;
        std::int64_t lastUpdate = 0;
    };

    void Route(const std::string& pattern, Endpoint endpoint, bool post);
    void Serve(Endpoint endpoint, const httplib::Request& req, httplib::Response& res);
    // The answer object of a working function, from the request's inner object.
    nlohmann::json Answer(Endpoint endpoint, const nlohmann::ordered_json& inner);
    nlohmann::json Ranking(const nlohmann::ordered_json& inner);
    nlohmann::json MailsAbove(const nlohmann::ordered_json& inner) const;
    nlohmann::json Remove(const nlohmann::ordered_json& inner);
    // Keeps `score` as the user's entry of the board (the lock is held).
    void StoreScore(std::int32_t leaderboardId, Score score);
    // False when Stop came first.
    bool Wait(double seconds);

    std::unique_ptr<httplib::Server> server_;  // the HTTP library stays in the source file
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::map<Endpoint, Fault> faults_;
    std::vector<Request> requests_;
    std::function<void(const Request&)> hook_;
    std::int64_t timestamp_ = 1'700'000'000;
    std::int64_t saves_ = 0;
    std::map<std::string, Saved> savedById_;
    std::map<std::int32_t, std::vector<Score>> boards_;
    std::map<std::int64_t, nlohmann::json> mailbox_;
};

}  // namespace testing_support
