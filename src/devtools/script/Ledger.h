#pragma once
// The ledger of a scripted run: every run follows the balances of the player record (coin, gem, energy,
// stack energy, shield, map piece, star, food) from the moment the rules have started, and at the end of
// the run, and at each `ledger` step, prints one line per balance:
//
//   ledger: coin start 100000 end 100450 buildings=450 balanced
//   ledger: energy start 50 end 20 launch=-30 balanced
//   ledger: gem start 100 end 90 UNBALANCED by -10
//
// The coin line is followed by one line per visit of a simulated player's map that paid coins since the
// start, in order: "ledger: attack Brienne (2) won 1000", "ledger: steal Corwin (3) stole 55 of 80 1414".
//
// The sources (name=amount, by name) are what the rules' own operations recorded since the start
// (UserService.CurrencyMoveRecord: the rewards EarnNodeReward paid, the energy LaunchBall spent, ...),
// never the difference of the balances they are checked against. "UNBALANCED by d" says the balance
// moved by d more than its sources account for; it fails the run (or the `ledger` step).
//
// The developer steps that write the player record (set-energy, earn, cast-skill, ...) record what they
// moved under "developer" through RecordDeveloperMoves; a move no source names shows as "other".

#include "devtools/script/ScriptContext.h"
#include "rules/CurrencyMoves.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kvx {
class UserService;
}

namespace kvx::script {

class Ledger final : public ScriptWatch {
public:
    // Takes the start once the rules have started.
    std::optional<std::string> Poll(ScriptContext& context) override;
    // Prints the ledger; a failure names the unbalanced balances.
    std::optional<std::string> Finish(ScriptContext& context) override;

    // Logs the ledger lines now (the start taken first when it has not been); answers the unbalanced
    // balances as "coin by d", none when every line balances.
    std::vector<std::string> Print(ScriptContext& context);

private:
    struct Start {
        std::array<std::int64_t, kBalances.size()> balances{};
        std::array<CurrencyMoves::SourceSums, kBalances.size()> sources;
        std::size_t visits = 0;
    };
    void TakeStart(UserService& rules);

    std::optional<Start> start_;
};

// Runs `action` with every move recorded under "developer": the earns and spends it makes, and what it
// wrote into the balances of the player record itself.
void RecordDeveloperMoves(UserService& rules, const std::function<void()>& action);

}  // namespace kvx::script
