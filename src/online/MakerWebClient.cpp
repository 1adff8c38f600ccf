/*
 * Checks an address, wraps the request's JSON in an envelope, posts it and translates the HTTP
 * client's response into a finished, failed or timed-out result. The address check comes first, so
 * a refused request never reaches the network and completes before Post returns. A small cache
 * class builds the address text that callers can pass in.
 */
#include "online/MakerWebClient.h"

#include "engine/Platform.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace tavro {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The parameter is unsigned because tolower is undefined for negative char values, which
    // non-ASCII bytes can be.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

WebRequestResult ResultOf(const engine::HttpResponse& response) {
    WebRequestResult result;
    switch (response.error) {
        case engine::HttpError::None:
            result.State = WebRequestState::Finished;
            result.Status = response.status;
            result.Body = response.body;
            break;
        case engine::HttpError::Timeout:
            result.State = WebRequestState::TimedOut;
            result.Message = response.errorMessage;
            break;
        // Every failure other than a time-out ends up here, and status and body keep their
        // defaults.
        default:
            result.State = WebRequestState::Error;
            result.Message = response.errorMessage;
            break;
    }
    return result;
}

}  // namespace

std::string UnfinishedDetails(const WebRequestResult& result) {
    return result.Message.empty() ? std::string("No Exception") : result.Message + "\n";
}

std::string MakerWebClient::WriteJson(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string MakerWebClient::Envelope(const nlohmann::ordered_json& inner) {
    nlohmann::ordered_json envelope = nlohmann::ordered_json::object();
    // The inner object is written twice, first as text and then as a string member, so
    // {"mail_id":5} is sent as {"data":"{\"mail_id\":5}"}.
    envelope["data"] = WriteJson(inner);
    return WriteJson(envelope);
}

std::optional<WebAddressParts> MakerWebClient::SplitAddress(std::string_view address) {
    const std::size_t scheme = address.find("://");
    if (scheme == std::string_view::npos || scheme == 0) return std::nullopt;
    WebAddressParts parts;
    parts.Scheme = Lower(address.substr(0, scheme));
    std::string_view authority = address.substr(scheme + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // In "a:b@c" the split at the colon below would take "a" for the host although the request
    // would go to "c", so such text is rejected before the host is read.
    if (authority.find('@') != std::string_view::npos) return std::nullopt;
    std::string_view rest;
    // An IPv6 host contains colons itself, so its end is found by the closing bracket, and only
    // what follows can be the port.
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        parts.Host = Lower(authority.substr(1, close - 1));
        rest = authority.substr(close + 1);
    } else {
        const std::size_t colon = authority.find(':');
        parts.Host = Lower(authority.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
    }
    if (!rest.empty()) {
        if (rest.front() != ':') return std::nullopt;
        parts.Port = std::string(rest.substr(1));
    }
    if (parts.Host.empty()) return std::nullopt;
    return parts;
}

std::optional<std::string> MakerWebClient::RefusalOf(std::string_view address) {
    if (address.empty()) return "web request refused: no address is configured";
    const std::optional<WebAddressParts> parts = SplitAddress(address);
    if (!parts) return fmt::format("web request refused: {} is not a valid address", address);
    if (parts->Scheme == "https") return std::nullopt;
    const bool local = parts->Host == "127.0.0.1" || parts->Host == "::1" || parts->Host == "localhost";
    if (parts->Scheme == "http" && local) return std::nullopt;
    return fmt::format("web request refused: {} is not an https address", address);
}

void MakerWebClient::Post(const std::string& address, const nlohmann::ordered_json& inner, WebRequestTimeouts timeouts,
                          std::int64_t maxAnswerBytes, std::function<void(const WebRequestResult&)> done) const {
    if (std::optional<std::string> refusal = RefusalOf(address)) {
        engine::Log::Error(*refusal);
        WebRequestResult failed;
        // State is left at its default, Error.
        failed.Message = *refusal;
        if (done) done(failed);
        return;
    }
    engine::HttpRequest request;
    request.method = "POST";
    request.url = address;
    request.body = Envelope(inner);
    request.contentType = "application/json";
    request.connectTimeout = timeouts.Connect;
    request.readTimeout = timeouts.Request;
    request.requestTimeout = timeouts.Request;
    // A negative cap is raised to 0 first, as casting -1 to size_t would give the largest possible
    // size.
    request.maxBodyBytes = static_cast<std::size_t>(std::max<std::int64_t>(0, maxAnswerBytes));
    // The handler captures only `done`, not this client, so the client object may be gone when the
    // response arrives.
    platform_->GetNetwork().Http().Send(std::move(request), [done = std::move(done)](const engine::HttpResponse& response) {
        if (done) done(ResultOf(response));
    });
}

const std::string& WebFunctionAddress::Get(const std::string& base, const std::string& word) {
    // Once built, the address ignores later changes of base or word. With format "{0}/{1}/" and
    // word "dev", a base B gives "B/dev/". The runtime wrapper is needed because the format is a
    // member, not a compile-time constant.
    if (built_.empty() && !base.empty()) built_ = fmt::format(fmt::runtime(format_), base, word);
    return built_;
}

}  // namespace tavro
