// The ledger of every scripted run and its step:
//   ledger    prints the ledger lines now; fails when a line does not balance
#include "devtools/script/Ledger.h"

#include "devtools/script/BuiltInSteps.h"
#include "engine/core/Log.h"
#include "framework/Numeric.h"
#include "rules/UserService.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace kvx::script {

namespace {

// Checks that each balance of the player record moved by exactly what the recorded sources say. A
// snapshot of balances, source sums and visit count is taken once, by Poll when the rules are
// there or else by Print, and later prints measure against it. Finish and the ledger step both go
// through Print and turn its list of unbalanced balances into a failure. RecordDeveloperMoves
// keeps the two sides level when a step writes balances directly, by recording whatever the
// sources do not explain.
std::size_t IndexOf(Balance balance) { return static_cast<std::size_t>(balance); }

}  // namespace

// The snapshot is built in a local and moved in last, so start_ is either empty or complete. The
// sums recorded so far are kept because the record is not reset, and Print has to subtract them.
void Ledger::TakeStart(UserService& rules) {
    Start start;
    for (Balance balance : kBalances) {
        start.balances[IndexOf(balance)] = BalanceOf(*rules.UserData(), balance);
        start.sources[IndexOf(balance)] = rules.CurrencyMoveRecord.Sources(balance);
    }
    // Only the count is kept; Print uses it as the index of the first new visit.
    start.visits = rules.CurrencyMoveRecord.Visits().size();
    start_ = std::move(start);
}

std::optional<std::string> Ledger::Poll(ScriptContext& context) {
    if (!start_)
        if (std::shared_ptr<UserService> rules = context.Rules()) TakeStart(*rules);
    return std::nullopt;
}

std::vector<std::string> Ledger::Print(ScriptContext& context) {
    std::shared_ptr<UserService> rules = context.Rules();
    // Without a player record the list is empty, so callers treat the ledger as balanced.
    if (!rules) {
        engine::Log::Info("ledger: no player record (the rules have not started)");
        return {};
    }
    // A start taken here equals the current state, so these lines show no sources and no
    // difference.
    if (!start_) TakeStart(*rules);
    std::vector<std::string> unbalanced;
    for (Balance balance : kBalances) {
        const std::size_t i = IndexOf(balance);
        const std::int64_t start = start_->balances[i];
        const std::int64_t end = BalanceOf(*rules->UserData(), balance);
        std::string line = fmt::format("ledger: {} start {} end {}", BalanceName(balance), start, end);
        std::int64_t accounted = 0;
        for (const auto& [source, sum] : rules->CurrencyMoveRecord.Sources(balance)) {
            const auto before = start_->sources[i].find(source);
            // A source unknown at the start counts from 0. A sum of 700 that stood at 250 has
            // moved 450.
            const std::int64_t moved =
                SaturatingSubtract(sum, before == start_->sources[i].end() ? std::int64_t{0} : before->second);
            if (moved == 0) continue;
            line += fmt::format(" {}={}", source, moved);
            accounted = SaturatingAdd(accounted, moved);
        }
        // Start 50, end 35 and -30 accounted for give -15 less -30, so UNBALANCED by 15.
        // Saturating arithmetic keeps extreme balances from overflowing.
        const std::int64_t difference = SaturatingSubtract(SaturatingSubtract(end, start), accounted);
        if (difference == 0) {
            line += " balanced";
        } else {
            line += fmt::format(" UNBALANCED by {}", difference);
            unbalanced.push_back(fmt::format("{} by {}", BalanceName(balance), difference));
        }
        engine::Log::Write(difference == 0 ? engine::LogLevel::Info : engine::LogLevel::Error, line);
        if (balance != Balance::Coin) continue;
        const auto& visits = rules->CurrencyMoveRecord.Visits();
        // With 3 visits at the start and 5 now, entries 3 and 4 are printed.
        for (std::size_t v = start_->visits; v < visits.size(); ++v)
            engine::Log::Info("ledger: {} {} {}", visits[v].Source, visits[v].Text, visits[v].Coins);
    }
    return unbalanced;
}

std::optional<std::string> Ledger::Finish(ScriptContext& context) {
    const std::vector<std::string> unbalanced = Print(context);
    if (unbalanced.empty()) return std::nullopt;
    return fmt::format("the ledger does not balance: {}", fmt::join(unbalanced, ", "));
}

namespace {

// A balance less what its sources have recorded so far.
std::int64_t Unrecorded(UserService& rules, Balance balance) {
    // The result means little alone; the caller compares two readings. A balance of 100 with 30
    // recorded gives 70.
    std::int64_t unrecorded = BalanceOf(*rules.UserData(), balance);
    for (const auto& [source, sum] : rules.CurrencyMoveRecord.Sources(balance))
        unrecorded = SaturatingSubtract(unrecorded, sum);
    return unrecorded;
}

}  // namespace

void RecordDeveloperMoves(UserService& rules, const std::function<void()>& action) {
    // The returned object is held in a named variable until the function ends, so it spans the
    // action and also the Record calls after it, which name no source.
    auto as = rules.CurrencyMoveRecord.RecordAllAs(MoveSource::Developer);
    std::array<std::int64_t, kBalances.size()> before{};
    // Must be read before the action. If 70 was unrecorded, and the action earns a recorded 20 and
    // writes 5 directly, 75 is unrecorded afterwards and only the 5 is added.
    for (Balance balance : kBalances) before[IndexOf(balance)] = Unrecorded(rules, balance);
    action();
    // What the step wrote into the record itself, beside the earns and spends it made.
    for (Balance balance : kBalances)
        rules.CurrencyMoveRecord.Record(balance,
                                        SaturatingSubtract(Unrecorded(rules, balance), before[IndexOf(balance)]));
}

void AddLedgerSteps(StepRegistry& registry) {
    registry.BeginGroup("ledger");
    registry.AddStep("ledger", "ledger",
                     "print the ledger now (docs/SCRIPTS.md); fails when a line does not balance", [](StepArgs&) {
        return Do([](ScriptContext& context) {
            // Printing leaves the start in place, so several ledger steps in one script all count
            // from the same point.
            const std::vector<std::string> unbalanced = context.Watch<Ledger>().Print(context);
            if (!unbalanced.empty())
                return StepResult::Failed(fmt::format("the ledger does not balance: {}", fmt::join(unbalanced, ", ")));
            return StepResult::Passed();
        });
    });
}

}  // namespace kvx::script
