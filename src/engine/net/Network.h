#pragma once
// The network as the game sees it: reachability (scriptable; headless runs report a local network) and
// the HTTP client.

#include "engine/net/HttpClient.h"

#include <memory>
#include <utility>

namespace engine {

enum class NetworkReachability { None, Carrier, Lan };

class Network {
public:
    explicit Network(std::unique_ptr<HttpClient> http) : http_(std::move(http)) {}

    NetworkReachability Reachability() const { return reachability_; }
    void SetReachability(NetworkReachability r) { reachability_ = r; }

    HttpClient& Http() { return *http_; }
    // Answers the client it replaces (a wrapper may keep it).
    std::unique_ptr<HttpClient> SetHttp(std::unique_ptr<HttpClient> http) {
        std::swap(http_, http);
        return http;
    }
    // Ends the client: its running requests are cancelled and their completions dropped.
    void Close() { http_.reset(); }

private:
    NetworkReachability reachability_ = NetworkReachability::Lan;
    std::unique_ptr<HttpClient> http_;
};

}  // namespace engine
