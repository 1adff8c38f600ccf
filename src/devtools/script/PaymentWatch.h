#pragma once
// The payments of a scripted run, beside the ledger (every run): one line per coin the rules record as
// paid or spent, as it happens, with the coin multiplier in force,
//
//   ledger: paid coin 12 by blades, node 101, at multiplier 1.2
//
// and the checks that hold them to the board of the map scene loaded:
// - every coin payment is made at 1 plus the amounts of the multiplier buildings switched on (so at 1
//   once the turn has ended, as the pockets pay);
// - a building's coin payment grows its coin record by as much;
// - the coins of a map ball's shot (ShootEarnCoin, when it drops through its pocket) are what its
//   buildings paid under their rewards ("buildings", "blades", "toggles", "collectibles"): the coins a
//   walker dropped are not among them;
// - a toggle group is dealt with exactly RewardCount rewards (all its members when fewer), only in the
//   end of a ball's turn once the board is set up, and each dealt reward is paid at most once.
// A payment or a deal that breaks one fails the run, naming it.

#include "devtools/script/ScriptContext.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "rules/CurrencyMoves.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace kvx {
class MapControllerView;
class MapView;
class UserService;
}  // namespace kvx

namespace kvx::script {

class PaymentWatch final : public ScriptWatch {
public:
    std::optional<std::string> Poll(ScriptContext& context) override;
    std::optional<std::string> Finish(ScriptContext& context) override;

private:
    void Follow(ScriptContext& context);
    void OnMoved(const CurrencyMove& move);
    void Fail(std::string what);

    std::shared_ptr<UserService> rules_;
    engine::Ref<MapView> board_;
    engine::Ref<MapControllerView> launcher_;
    engine::Subscription moved_, dealt_, turnEnded_, launched_, pocketed_;
    bool dealAwaitsTurnEnd_ = false;
    std::map<int, bool> paidSinceDeal_;        // toggle members by node id
    std::map<int, std::int64_t> coinRecords_;  // the building coin records as last seen, by node id
    std::optional<std::int64_t> shotCoins_;    // what the map ball's buildings paid in its shot
    std::optional<std::string> failure_;
};

}  // namespace kvx::script
