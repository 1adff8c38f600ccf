// The store's purchase stand-in: each purchase answers in the frame of the script's latency, never
// inside the call, with the outcome scripted at the call; calls are recorded; the "store" section of a
// stand-in script sets it.
#include "sdk/StandInScript.h"
#include "sdk/StorePurchaseSdk.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Store = sdk::StorePurchaseSdk;

struct StoreWorld {
    StoreWorld() {
        Store::ResetForTests();
        completed_ = store().Completed.Subscribe([this](const std::string& sku) { answers.push_back("completed " + sku); });
        failed_ = store().Failed.Subscribe([this](const std::string& sku, const std::string& error) {
            answers.push_back("failed " + sku + ": " + error);
        });
        cancelled_ = store().Cancelled.Subscribe([this](const std::string& sku) { answers.push_back("cancelled " + sku); });
    }
    ~StoreWorld() { Store::ResetForTests(); }
    static Store& store() { return Store::Instance(); }

    engine::Harness h;
    std::vector<std::string> answers;

private:
    engine::Subscription completed_, failed_, cancelled_;
};

TEST(StorePurchaseSdk, EachPurchaseAnswersItsScriptedOutcomeInTheFrameOfItsLatency) {
    StoreWorld w;
    w.store().Purchase("quorvell.gem.1");  // completed, one frame later, by default
    w.store().Scripted() = {Store::Outcome::Failed, 3};
    w.store().Purchase("quorvell.pack.starter");
    w.store().Scripted().outcome = Store::Outcome::Cancelled;
    w.store().Purchase("quorvell.chest.royal");
    EXPECT_TRUE(w.answers.empty()) << "never inside the call";
    w.h.RunFrames(1);
    EXPECT_EQ(w.answers, (std::vector<std::string>{"completed quorvell.gem.1"}));
    w.h.RunFrames(1);
    EXPECT_EQ(w.answers.size(), 1u);
    w.h.RunFrames(1);
    EXPECT_EQ(w.answers, (std::vector<std::string>{"completed quorvell.gem.1",
                                                   "failed quorvell.pack.starter: the store could not complete the purchase",
                                                   "cancelled quorvell.chest.royal"}));
    EXPECT_EQ(w.store().Calls(), (std::vector<std::string>{"purchase quorvell.gem.1", "purchase quorvell.pack.starter",
                                                           "purchase quorvell.chest.royal"}));
}

TEST(StorePurchaseSdk, AnAgentReplacedBeforeItsAnswerAnswersNothing) {
    StoreWorld w;
    w.store().Purchase("quorvell.gem.1");
    Store::ResetForTests();
    w.h.RunFrames(2);
    EXPECT_TRUE(w.answers.empty());
}

TEST(StandInScript, TheStoreSectionScriptsThePurchasesAndAWrongOutcomeIsAnError) {
    std::string error;
    auto script = sdk::StandInScript::Parse(R"({"store": {"purchase": "cancelled", "latency_frames": 4, "price": 1}})", error);
    ASSERT_TRUE(script.has_value()) << error;
    ASSERT_TRUE(script->Store.has_value());
    EXPECT_EQ(script->Store->outcome, Store::Outcome::Cancelled);
    EXPECT_EQ(script->Store->latencyFrames, 4);
    EXPECT_EQ(script->Warnings, (std::vector<std::string>{"unknown key \"store.price\""}));
    Store::ResetForTests();
    script->Apply();
    EXPECT_EQ(Store::Instance().Scripted().outcome, Store::Outcome::Cancelled);
    Store::ResetForTests();

    for (const char* text : {R"({"store": {"purchase": "refunded"}})", R"({"store": {"latency_frames": -1}})",
                             R"({"store": []})"}) {
        EXPECT_FALSE(sdk::StandInScript::Parse(text, error).has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
