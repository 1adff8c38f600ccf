#pragma once
// Local stand-in of the app store's purchase SDK: one agent per process. Purchase(sku) asks the store to
// sell the product of that SKU for real money; the answer comes on the main thread frames later (never
// inside the call) as one of the three purchase events, as scripted: completed (the default), failed or
// cancelled by the player. The stand-in knows no catalogue: it sells any SKU it is asked for. Every call
// is recorded; nothing leaves the machine and nobody pays.

#include "engine/core/Event.h"

#include <memory>
#include <string>
#include <vector>

namespace sdk {

class StorePurchaseSdk : public std::enable_shared_from_this<StorePurchaseSdk> {
public:
    enum class Outcome { Completed, Failed, Cancelled };
    struct Script {
        Outcome outcome = Outcome::Completed;
        int latencyFrames = 1;
    };

    static StorePurchaseSdk& Instance();
    static void ResetForTests();

    // The purchase events, each with the SKU asked for; Failed also with the store's error text.
    engine::Event<const std::string&> Completed;
    engine::Event<const std::string&, const std::string&> Failed;
    engine::Event<const std::string&> Cancelled;

    // Starts the purchase of `sku`; one of the events follows, as the script stood at this call.
    void Purchase(const std::string& sku);
    Script& Scripted() { return script_; }

    // "purchase <sku>", in call order.
    const std::vector<std::string>& Calls() const { return calls_; }

private:
    Script script_;
    std::vector<std::string> calls_;
};

}  // namespace sdk
