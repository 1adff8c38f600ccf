#pragma once
// Local stand-in of an install-attribution SDK client: started with its key (and, for some services, the
// store's application id), told which device parameters to leave out, connected, and sent named events
// alone, with a text value or with a table of text values. It records everything and sends nothing anywhere.

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

class AttributionClient {
public:
    AttributionClient(std::string key, std::string appId = {}) : key_(std::move(key)), appId_(std::move(appId)) {}

    const std::string& Key() const { return key_; }
    const std::string& AppId() const { return appId_; }

    void OptOutParams(std::vector<std::string> params) { optedOut_ = std::move(params); }
    void Connect() { connected_ = true; }
    void Start() { started_ = true; }
    void SendEvent(std::string name) { namedEvents_.push_back(std::move(name)); }
    void SendEvent(std::string name, std::string value) { events_.emplace_back(std::move(name), std::move(value)); }
    void SendEventWithTable(std::string name, std::map<std::string, std::string> values) {
        tableEvents_.emplace_back(std::move(name), std::move(values));
    }

    const std::vector<std::string>& OptedOutParams() const { return optedOut_; }
    bool IsConnected() const { return connected_; }
    bool IsStarted() const { return started_; }
    // (name, value) of every event sent, in order.
    const std::vector<std::pair<std::string, std::string>>& SentEvents() const { return events_; }
    // The names of the events sent without a value, in order.
    const std::vector<std::string>& SentNamedEvents() const { return namedEvents_; }
    // (name, values) of every event sent with a table, in order.
    const std::vector<std::pair<std::string, std::map<std::string, std::string>>>& SentTableEvents() const {
        return tableEvents_;
    }

private:
    std::string key_;
    std::string appId_;
    std::vector<std::string> optedOut_;
    bool connected_ = false;
    bool started_ = false;
    std::vector<std::pair<std::string, std::string>> events_;
    std::vector<std::string> namedEvents_;
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> tableEvents_;
};

// The analytics service as the layers below the online services reach it: the game's rules send their
// statistics through the client it holds. Registered in the service container at start-up.
class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    // The client, or null while the service has not been initialised.
    virtual AttributionClient* Instance() const = 0;
};

}  // namespace sdk
