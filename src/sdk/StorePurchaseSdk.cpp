/*
 * Plays the part of a store that answers purchases some frames later and remembers completed ones
 * until they are finished. Purchase schedules an answer through AnswerLater; a completed one
 * passes through Complete, which adds a transaction to unfinished_, saves the list and raises the
 * event. Finish takes the transaction out and saves again. Open picks the file, loads the list
 * through Read and schedules another delivery of what is left.
 */
#include "sdk/StorePurchaseSdk.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "sdk/Agent.h"
#include "sdk/AnswerLater.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

namespace sdk {

namespace {

// Joins eight random 16-bit parts, each padded to four digits: 0x2a becomes "002a", so the length
// is 32 every time.
std::string NewTransactionId() {
    std::random_device source;
    std::uniform_int_distribution<unsigned> half(0, 0xFFFF);
    std::string id;
    for (int i = 0; i < 8; ++i) id += fmt::format("{:04x}", half(source));
    return id;
}

// The kept transactions from the file's text; none when it is not the store's file.
std::optional<std::vector<StorePurchaseSdk::Transaction>> Parse(const std::string& text) {
    // The order of the checks matters: reading a missing key of a const document is not allowed,
    // so contains comes before each access.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("unfinished") || !doc["unfinished"].is_array()) return std::nullopt;
    std::vector<StorePurchaseSdk::Transaction> kept;
    for (const auto& entry : doc["unfinished"]) {
        // One malformed entry rejects the whole text, so the list is never taken over in part.
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string() || !entry.contains("sku") ||
            !entry["sku"].is_string())
            return std::nullopt;
        kept.push_back({entry["id"].get<std::string>(), entry["sku"].get<std::string>()});
    }
    return kept;
}

}  // namespace

StorePurchaseSdk& StorePurchaseSdk::Instance() { return AgentInstance<StorePurchaseSdk>(); }

void StorePurchaseSdk::ResetForTests() { ResetAgent<StorePurchaseSdk>(); }

void StorePurchaseSdk::Open(const std::filesystem::path& folder) {
    file_ = folder.empty() ? std::filesystem::path() : folder / kFileName;
    if (!file_.empty()) Read();
    if (unfinished_.empty()) return;
    std::string skus;
    for (const Transaction& kept : unfinished_) skus += (skus.empty() ? "" : ", ") + engine::Log::Outside(kept.sku);
    engine::Log::Info("store: {} unfinished purchase{} delivered again: {}", unfinished_.size(),
                      unfinished_.size() == 1 ? " is" : "s are", skus);
    // The lambda holds its own copy of the list, because a handler may call Finish, which erases
    // from unfinished_ during the loop.
    AnswerLater(1, [self = weak_from_this(), again = unfinished_] {
        auto agent = self.lock();
        if (!agent) return;
        for (const Transaction& kept : again) agent->Completed.Invoke(kept.sku, kept.id);
    });
}

void StorePurchaseSdk::Read() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;  // what is kept in memory stays
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // An unreadable stream and a text that does not parse take the same path: the file is set
    // aside and unfinished_ stays as it was.
    if (auto kept = in ? Parse(text.str()) : std::nullopt) {
        unfinished_ = std::move(*kept);
        return;
    }
    auto aside = file_;
    // Appends to the file name itself, where /= would have added a folder level.
    aside += ".bad";
    std::filesystem::rename(file_, aside, ec);
    engine::Log::Error("store: the kept purchases {} are not readable; moved to {}", file_.string(), aside.string());
}

void StorePurchaseSdk::Write() const {
    if (file_.empty()) return;
    nlohmann::json unfinished = nlohmann::json::array();
    for (const Transaction& kept : unfinished_) unfinished.push_back({{"id", kept.id}, {"sku", kept.sku}});
    std::string error;
    // A failed write is only logged: the transaction stays in memory, and Complete still raises
    // its event.
    if (!engine::WriteFileAtomically(file_, nlohmann::json{{"unfinished", unfinished}}.dump(2) + '\n', error))
        engine::Log::Error("store: cannot keep the purchases in {}", error);
}

void StorePurchaseSdk::Purchase(const std::string& sku) {
    calls_.push_back("purchase " + sku);
    // An agent replaced meanwhile (a test reset) raises nothing.
    AnswerLater(script_.latencyFrames, [self = weak_from_this(), outcome = script_.outcome, sku] {
        auto agent = self.lock();
        if (!agent) return;
        switch (outcome) {
            case Outcome::Completed: agent->Complete(sku); break;
            case Outcome::Failed: agent->Failed.Invoke(sku, "the store could not complete the purchase"); break;
            case Outcome::Cancelled: agent->Cancelled.Invoke(sku); break;
        }
    });
}

void StorePurchaseSdk::Complete(const std::string& sku) {
    // A local copy, since a handler of Completed may call Finish at once; the strings passed to
    // the event would otherwise vanish with the erased element.
    Transaction transaction{NewTransactionId(), sku};
    unfinished_.push_back(transaction);
    Write();
    engine::Log::Info("store: the purchase of {} completed; it is kept until the game finishes it",
                      engine::Log::Outside(sku));
    Completed.Invoke(transaction.sku, transaction.id);
}

bool StorePurchaseSdk::Finish(const std::string& transactionId) {
    auto it = std::find_if(unfinished_.begin(), unfinished_.end(),
                           [&](const Transaction& kept) { return kept.id == transactionId; });
    if (it == unfinished_.end()) return false;
    // Copied before the erase, because the log line below still needs it.
    const std::string sku = it->sku;
    unfinished_.erase(it);
    Write();
    engine::Log::Info("store: the purchase of {} is finished", engine::Log::Outside(sku));
    return true;
}

}  // namespace sdk
