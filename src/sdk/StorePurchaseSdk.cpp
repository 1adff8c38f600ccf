#include "sdk/StorePurchaseSdk.h"

#include "sdk/Agent.h"
#include "sdk/AnswerLater.h"

namespace sdk {

StorePurchaseSdk& StorePurchaseSdk::Instance() { return AgentInstance<StorePurchaseSdk>(); }

void StorePurchaseSdk::ResetForTests() { ResetAgent<StorePurchaseSdk>(); }

void StorePurchaseSdk::Purchase(const std::string& sku) {
    calls_.push_back("purchase " + sku);
    // An agent replaced meanwhile (a test reset) raises nothing.
    AnswerLater(script_.latencyFrames, [self = weak_from_this(), outcome = script_.outcome, sku] {
        auto agent = self.lock();
        if (!agent) return;
        switch (outcome) {
            case Outcome::Completed: agent->Completed.Invoke(sku); break;
            case Outcome::Failed: agent->Failed.Invoke(sku, "the store could not complete the purchase"); break;
            case Outcome::Cancelled: agent->Cancelled.Invoke(sku); break;
        }
    });
}

}  // namespace sdk
