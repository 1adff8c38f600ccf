#pragma once
// Requests to the maker's web functions (the social save and leaderboard functions, the mail inbox).
//
// Every request is an HTTP POST of content type application/json whose body is the envelope: a JSON
// object with the single member "data", whose value is the request's inner object written as JSON text.
// Both are written by one JSON writer: compact, members in the order the inner object holds them, only
// the quote, the backslash and the control characters escaped (\b \f \n \r \t, the others as \u00XX),
// everything else, "/" and non-ASCII included, as UTF-8 (invalid UTF-8 is replaced by U+FFFD).
//
// Each request ends in exactly one completion on the main thread: finished (any HTTP status; the body
// decides), error (no connection, or an address that is missing or refused; with its message) or timed
// out (no answer within the request's whole-request time-out; a later answer is dropped). An answer body
// longer than the request's cap is not read on: the request ends as an error. Only https
// addresses are used, and http ones to this machine (127.0.0.1, ::1, localhost); any other address is
// refused with an error line and the request fails at once.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Platform;
}

namespace tavro {

enum class WebRequestState { Finished, Error, TimedOut };

struct WebRequestResult {
    WebRequestState State = WebRequestState::Error;
    int Status = 0;       // finished: the HTTP status
    std::string Body;     // finished: the body as it came
    std::string Message;  // error or time-out: what the client said (may be empty)
};

// The log line of a request that finished, before its body.
inline constexpr std::string_view kRequestFinished = "Request Finished Successfully!\n";
// What follows "Request Finished with Error! " (or "Request timeout! ") in the log of a request that did
// not finish: the client's message and a line break, or "No Exception" when it said nothing.
std::string UnfinishedDetails(const WebRequestResult& result);

// Seconds for connecting and for the whole request.
struct WebRequestTimeouts {
    double Connect = 10;
    double Request = 10;
};

// The parts of an absolute address that decide whether it may be used.
struct WebAddressParts {
    std::string Scheme;  // lower case
    std::string Host;    // lower case, without the brackets of an IPv6 address
    std::string Port;    // empty when not given
};

class MakerWebClient {
public:
    // For requests without time-outs of their own.
    static constexpr WebRequestTimeouts kDefaultTimeouts{10, 10};
    // The answer cap of the social functions.
    static constexpr std::int64_t kDefaultMaxAnswerBytes = std::int64_t{1} << 20;

    explicit MakerWebClient(engine::Platform& platform) : platform_(&platform) {}

    // Sends the envelope of `inner` to `address` through the platform's HTTP client, taking at most
    // `maxAnswerBytes` of answer (0 and below: none); `done` (may be empty) is called exactly once: later
    // on the main thread, or at once for a refused address.
    void Post(const std::string& address, const nlohmann::ordered_json& inner, WebRequestTimeouts timeouts,
              std::int64_t maxAnswerBytes, std::function<void(const WebRequestResult&)> done) const;

    // `value` as compact JSON text by the writing rule above.
    static std::string WriteJson(const nlohmann::ordered_json& value);
    // {"data":"<inner as JSON text>"}.
    static std::string Envelope(const nlohmann::ordered_json& inner);
    // "scheme://host[:port]..." split; none for text that is not an absolute address with a host, or
    // that carries user information before the host.
    static std::optional<WebAddressParts> SplitAddress(std::string_view address);
    // Why `address` may not be used (missing, malformed, or neither https nor http to this machine);
    // none when it may.
    static std::optional<std::string> RefusalOf(std::string_view address);

private:
    engine::Platform* platform_;
};

// One web-function address, built from the base address and the path word on first use and kept.
// `format` holds {0} for the base and {1} for the word ("{0}/fbSave_{1}"). Nothing is built while the
// base is empty, so an unconfigured host can still be set before the first request.
class WebFunctionAddress {
public:
    explicit WebFunctionAddress(std::string format) : format_(std::move(format)) {}
    // The kept address, or the one built now; empty while the base is empty.
    const std::string& Get(const std::string& base, const std::string& word);

private:
    std::string format_;
    std::string built_;
};

}  // namespace tavro
