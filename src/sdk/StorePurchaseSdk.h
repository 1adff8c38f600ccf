#pragma once
// Local stand-in of the app store's purchase SDK: one agent per process. Purchase(sku) asks the store to
// sell the product of that SKU for real money; the answer comes on the main thread frames later (never
// inside the call) as one of the three purchase events, as scripted: completed (the default), failed or
// cancelled by the player. The stand-in knows no catalogue: it sells any SKU it is asked for. Every call
// is recorded; nothing leaves the machine and nobody pays.
//
// As a real store does, it keeps each completed purchase (a transaction with an id of its own) until the
// game finishes it once the product is granted, and delivers the unfinished ones again when the game
// opens the store at its next start: a game killed between the payment and its grant loses nothing. Once
// opened on a folder the transactions are kept in "store_transactions.json" there, written whole through
// a synced temporary file before the completion is raised; before that they are kept in memory only.

#include "engine/core/Event.h"

#include <filesystem>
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
    // A completed purchase the game has not finished yet; its id is 32 random hexadecimal digits, unique
    // without a count kept anywhere (the log names purchases by SKU, so a run prints the same each time).
    struct Transaction {
        std::string id;
        std::string sku;
        bool operator==(const Transaction&) const = default;
    };

    static constexpr const char* kFileName = "store_transactions.json";

    static StorePurchaseSdk& Instance();
    static void ResetForTests();

    // The purchase events, each with the SKU asked for; Completed also with the transaction's id, Failed
    // with the store's error text.
    engine::Event<const std::string&, const std::string&> Completed;
    engine::Event<const std::string&, const std::string&> Failed;
    engine::Event<const std::string&> Cancelled;

    // The game's start: the store keeps its transactions in `folder` from now on, reads those kept there
    // and raises Completed again for each unfinished one, in the order they completed, in the next frame.
    // A file that cannot be read is moved aside to "store_transactions.json.bad" with an error line. An
    // empty folder keeps them in memory only.
    void Open(const std::filesystem::path& folder);
    // Starts the purchase of `sku`; one of the events follows, as the script stood at this call.
    void Purchase(const std::string& sku);
    // The game has granted the transaction's product: the store forgets it. False for an id it does not
    // keep (finished before, or never completed).
    bool Finish(const std::string& transactionId);

    const std::vector<Transaction>& Unfinished() const { return unfinished_; }
    Script& Scripted() { return script_; }
    // "purchase <sku>", in call order.
    const std::vector<std::string>& Calls() const { return calls_; }

private:
    void Complete(const std::string& sku);
    void Read();
    // Writes what is kept to the file; an error line when it cannot.
    void Write() const;

    Script script_;
    std::vector<std::string> calls_;
    std::filesystem::path file_;
    std::vector<Transaction> unfinished_;
};

}  // namespace sdk
