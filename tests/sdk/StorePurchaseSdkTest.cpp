// The store's purchase stand-in: each purchase answers in the frame of the script's latency, never
// inside the call, with the outcome scripted at the call; calls are recorded; a completed purchase is
// kept in the data folder until it is finished and delivered again by the next start's Open; the "store"
// section of a stand-in script sets it.
#include "sdk/StandInScript.h"
#include "sdk/StorePurchaseSdk.h"
#include "support/Harness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Store = sdk::StorePurchaseSdk;

// The constructor resets the store before it subscribes, so the handlers hang on the agent that
// the test will use. The handlers capture this and write into the two vectors. The subscriptions
// are declared after those vectors and so are destroyed before them.
struct StoreWorld {
    StoreWorld() {
        Store::ResetForTests();
        completed_ = store().Completed.Subscribe([this](const std::string& sku, const std::string& transaction) {
            answers.push_back("completed " + sku);
            transactions.push_back(transaction);
        });
        failed_ = store().Failed.Subscribe([this](const std::string& sku, const std::string& error) {
            answers.push_back("failed " + sku + ": " + error);
        });
        cancelled_ = store().Cancelled.Subscribe([this](const std::string& sku) { answers.push_back("cancelled " + sku); });
    }
    ~StoreWorld() { Store::ResetForTests(); }
    static Store& store() { return Store::Instance(); }

    engine::Harness h;
    std::vector<std::string> answers;
    std::vector<std::string> transactions;  // of the completed answers

private:
    engine::Subscription completed_, failed_, cancelled_;
};

// With t as the frame of the calls, the first purchase is due at t+1 and the other two at t+3. The
// three single-frame runs therefore see one answer, still one, then all three.
TEST(StorePurchaseSdk, EachPurchaseAnswersItsScriptedOutcomeInTheFrameOfItsLatency) {
    StoreWorld w;
    w.store().Purchase("quorvell.gem.1");  // completed, one frame later, by default
    // Set after the first call, which has already taken its outcome and latency, so the gem
    // purchase still completes after one frame.
    w.store().Scripted() = {Store::Outcome::Failed, 3};
    w.store().Purchase("quorvell.pack.starter");
    // Only the outcome changes. The latency of 3 stays, so this answer falls in the same frame as
    // the failed one and follows it in call order.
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

// The reset comes while the answer is still pending. Two frames go past the default latency of
// one, so an answer that survived the reset would have shown up by then.
TEST(StorePurchaseSdk, AnAgentReplacedBeforeItsAnswerAnswersNothing) {
    StoreWorld w;
    w.store().Purchase("quorvell.gem.1");
    Store::ResetForTests();
    w.h.RunFrames(2);
    EXPECT_TRUE(w.answers.empty());
}

// Opens the file anew on each call, so it sees what is on disk at that moment. A file that cannot
// be opened reads as an empty string: a check that an id is absent also holds when there is no
// file, while a check that it is present needs one.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Three worlds stand for three starts of the game. Each one resets the agent, so the folder, which
// outlives them all, is the only thing that carries a purchase from one start to the next.
TEST(StorePurchaseSdk, ACompletedPurchaseIsKeptOnDiskUntilFinishedAndDeliveredAgainByEachOpenUntilThen) {
    engine::TempDir folder;
    const auto file = folder.Path() / Store::kFileName;
    // Declared outside the blocks because the second start must deliver the very id that the first
    // one produced.
    std::string id;
    {
        StoreWorld w;
        w.store().Open(folder.Path());
        w.h.RunFrames(2);
        EXPECT_TRUE(w.answers.empty()) << "nothing kept yet";
        w.store().Purchase("quorvell.gem.1");
        // Changed between the two calls, so the gem purchase completes and the coin purchase
        // fails, both in the next frame.
        w.store().Scripted().outcome = Store::Outcome::Failed;
        w.store().Purchase("quorvell.coin.1");
        w.h.RunFrames(1);
        // An assertion that ends the test, because the next line reads the first element.
        ASSERT_EQ(w.transactions.size(), 1u);
        id = w.transactions[0];
        EXPECT_EQ(id.size(), 32u);
        EXPECT_EQ(w.store().Unfinished(), (std::vector<Store::Transaction>{{id, "quorvell.gem.1"}})) << "a failed one is not kept";
        EXPECT_NE(Read(file).find(id), std::string::npos) << "on disk when the completion is raised";
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    }
    {
        // The next start: delivered again, with the same id, in the next frame.
        StoreWorld w;
        w.store().Open(folder.Path());
        // Open itself raises nothing. The delivery waits for a frame, which leaves time to
        // subscribe after Open as well.
        EXPECT_TRUE(w.answers.empty());
        w.h.RunFrames(1);
        EXPECT_EQ(w.answers, (std::vector<std::string>{"completed quorvell.gem.1"}));
        EXPECT_EQ(w.transactions, (std::vector<std::string>{id}));
        EXPECT_TRUE(w.h.Log().Contains("store: 1 unfinished purchase is delivered again: quorvell.gem.1"));
        EXPECT_TRUE(w.store().Finish(id));
        // The first call took the id off the unfinished list, so the second finds nothing to
        // finish and returns false.
        EXPECT_FALSE(w.store().Finish(id)) << "finished once";
        EXPECT_TRUE(w.store().Unfinished().empty());
        EXPECT_EQ(Read(file).find(id), std::string::npos);
    }
    StoreWorld w;
    w.store().Open(folder.Path());
    // The second start delivered after one frame, so two frames are enough to show that nothing
    // comes.
    w.h.RunFrames(2);
    EXPECT_TRUE(w.answers.empty()) << "a finished purchase never comes again";
}

TEST(StorePurchaseSdk, AFileThatIsNotTheStoresIsMovedAsideAndNothingIsDelivered) {
    // Three ways to be unreadable: text that is no JSON, an entry whose id is a number and which
    // has no product, and a root that is an array instead of an object.
    for (const char* text : {"not json", R"({"unfinished": [{"id": 7}]})", R"([])"}) {
        SCOPED_TRACE(text);
        engine::TempDir folder;
        const auto file = folder.Write(Store::kFileName, text);
        StoreWorld w;
        w.store().Open(folder.Path());
        w.h.RunFrames(2);
        EXPECT_TRUE(w.answers.empty());
        // The moved file keeps its text unchanged, so nothing of the old content is lost.
        EXPECT_EQ(Read(file.string() + ".bad"), text);
        EXPECT_TRUE(w.h.Log().Contains("store: the kept purchases " + file.string() + " are not readable; moved to " +
                                       file.string() + ".bad"));
        // The move must leave the store usable: this purchase completes by default and has to land
        // in a new file under the original name.
        w.store().Purchase("quorvell.gem.1");
        w.h.RunFrames(1);
        EXPECT_NE(Read(file).find(w.transactions.at(0)), std::string::npos) << "a new file is kept";
    }
}

// An unknown key only adds a warning and the script still parses. An unknown outcome, a negative
// latency or a section that is no object makes the whole parse fail with an error text.
TEST(StandInScript, TheStoreSectionScriptsThePurchasesAndAWrongOutcomeIsAnError) {
    std::string error;
    auto script = sdk::StandInScript::Parse(R"({"store": {"purchase": "cancelled", "latency_frames": 4, "price": 1}})", error);
    ASSERT_TRUE(script.has_value()) << error;
    ASSERT_TRUE(script->Store.has_value());
    EXPECT_EQ(script->Store->outcome, Store::Outcome::Cancelled);
    EXPECT_EQ(script->Store->latencyFrames, 4);
    EXPECT_EQ(script->Warnings, (std::vector<std::string>{"unknown key \"store.price\""}));
    // Starts from the defaults, so the cancelled outcome read below can only come from Apply.
    Store::ResetForTests();
    script->Apply();
    EXPECT_EQ(Store::Instance().Scripted().outcome, Store::Outcome::Cancelled);
    // The agent is shared by the whole process, so the applied script is dropped before other
    // tests run.
    Store::ResetForTests();

    for (const char* text : {R"({"store": {"purchase": "refunded"}})", R"({"store": {"latency_frames": -1}})",
                             R"({"store": []})"}) {
        EXPECT_FALSE(sdk::StandInScript::Parse(text, error).has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
