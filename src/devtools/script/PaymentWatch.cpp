/*
 * Checks each coin payment and toggle deal of a scripted run against the board, and keeps the
 * first breach as the run's failure. Every Poll calls Follow, which subscribes to the rules once
 * and to the board and the launcher again whenever they change; most checks then run inside those
 * event handlers, between polls. A map ball's launch opens a coin sum, OnMoved adds to it, and the
 * pocket compares and closes it. A deal raises a flag that the turn's end must lower before the
 * next Poll. Payments are seen only from the first Poll that finds the rules service.
 */
#include "devtools/script/PaymentWatch.h"

#include "data/entities/Entities.h"
#include "devtools/script/ScriptViews.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/SC.h"
#include "screens/map/board/MapControllerView.h"
#include "screens/map/board/MapView.h"
#include "screens/map/buildings/GroupToggleNodeView.h"
#include "screens/map/buildings/MultiplierNodeView.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace kvx::script {

namespace {

// The sources of a building's reward, which the shot's coins hold.
bool ShotSource(std::string_view source) {
    return source == MoveSource::Buildings || source == MoveSource::Blades || source == MoveSource::Toggles ||
           source == MoveSource::Collectibles || source == MoveSource::Guardians || source == MoveSource::Valkyrie;
}

// Dropped coins count here but not in ShotSource: they grow a building's coin record, yet stay out
// of the shot's sum.
bool BuildingSource(std::string_view source) { return ShotSource(source) || source == MoveSource::DroppedCoins; }

// 1 plus the amounts of the board's multiplier buildings switched on.
float ExpectedMultiplier(const MapView* board) {
    // The amounts are added, not multiplied: buildings of 0.2 and 0.5 switched on make 1.7, not
    // 1.8. Without a board the result is 1.
    float multiplier = 1;
    if (!board) return multiplier;
    for (const auto& view : board->NodeViewList) {
        const auto* building = view ? view->As<MultiplierNodeView>() : nullptr;
        if (!building || !building->ToggleOn() || !building->NodeReward()) continue;
        if (building->NodeReward()->NodeRewardType == NodeRewardType::CoinMultiplier)
            multiplier += building->NodeReward()->RewardAmount;
    }
    return multiplier;
}

}  // namespace

void PaymentWatch::Fail(std::string what) {
    // The first failure stays, since later ones may only follow from it.
    if (!failure_) failure_ = std::move(what);
}

std::optional<std::string> PaymentWatch::Poll(ScriptContext& context) {
    // This must come before Follow, which lowers the flag when the board changes and would hide a
    // deal still waiting for its turn end.
    if (dealAwaitsTurnEnd_) Fail("a toggle group was dealt outside the end of a ball's turn");
    Follow(context);
    return failure_;
}

std::optional<std::string> PaymentWatch::Finish(ScriptContext&) { return failure_; }

void PaymentWatch::Follow(ScriptContext& context) {
    if (!rules_) {
        rules_ = context.Rules();
        if (rules_) {
            // The records are copied before the subscription, so that the first payment seen is
            // measured against what the building had already earned.
            for (const auto& [nodeId, record] : rules_->NodeCoinRecordDict) coinRecords_[nodeId] = record.RewardAmount;
            moved_ = rules_->CurrencyMoveRecord.Moved.Subscribe([this](const CurrencyMove& move) { OnMoved(move); });
        }
    }
    ViewManager* views = RunningViews();
    MapView* board = views ? views->MapView.Get() : nullptr;
    // Any change of board, also to none, drops the old subscriptions and what was known of its
    // deals, as node ids and flags of one board mean nothing on the next.
    if (board != board_.Get()) {
        board_ = board;
        dealt_.Dispose();
        turnEnded_.Dispose();
        paidSinceDeal_.clear();
        dealAwaitsTurnEnd_ = false;
        if (board) {
            // The set-up has dealt every group: a reward is paid at most once from here.
            dealt_ = board->GroupDealt.Subscribe([this](const GroupToggleNodeConfig& group) {
                int rewarded = 0, members = 0;
                for (const auto& view : group.NodeViewList) {
                    if (!view) continue;
                    ++members;
                    rewarded += view->HasReward ? 1 : 0;
                    paidSinceDeal_[view->NodeId] = false;
                }
                // A group with RewardCount 3 but only 2 views must show 2 rewards, hence the
                // smaller of the two.
                if (rewarded != std::min(group.RewardCount, members))
                    Fail(fmt::format("a toggle group of {} was dealt {} rewards, not {}", members, rewarded,
                                     std::min(group.RewardCount, members)));
                dealAwaitsTurnEnd_ = true;  // TurnEnded follows at once in the end of a turn
            });
            turnEnded_ = board->TurnEnded.Subscribe([this] { dealAwaitsTurnEnd_ = false; });
        }
    }
    MapControllerView* launcher = views ? views->MapControllerView.Get() : nullptr;
    if (launcher != launcher_.Get()) {
        launcher_ = launcher;
        launched_.Dispose();
        pocketed_.Dispose();
        // Left empty, not 0: a shot already under way when the launcher is found was not summed
        // from its start, so its pocket makes no comparison.
        shotCoins_.reset();
        if (launcher) {
            launched_ = launcher->BallLaunched.Subscribe([this](BallType type, engine::GameObject&, float) {
                if (type == BallType::Map) shotCoins_ = 0;
            });
            pocketed_ = launcher->BallPocketed.Subscribe([this](int, BallType type, engine::GameObject&) {
                if (type != BallType::Map || !shotCoins_ || !rules_) return;
                if (rules_->ShootEarnCoin != *shotCoins_)
                    Fail(fmt::format("a shot's coins are {}, its buildings paid {}", rules_->ShootEarnCoin, *shotCoins_));
                // Closes the sum, so payments after the pocket are not added and a second pocket
                // is not compared.
                shotCoins_.reset();
            });
        }
    }
}

void PaymentWatch::OnMoved(const CurrencyMove& move) {
    if (move.balance != Balance::Coin || move.amount <= 0 || move.source == MoveSource::Developer || !rules_) return;
    const float multiplier = rules_->UserRuntime->CoinMultiplier();
    // The prefix "ledger: " is 8 characters long, which is what substr(8) cuts off for the failure
    // texts; change both together.
    std::string line = fmt::format("ledger: paid coin {} by {}", move.amount, move.source);
    if (move.nodeId != 0) line += fmt::format(", node {}", move.nodeId);
    engine::Log::Info("{}, at multiplier {}", line, multiplier);

    const float expected = ExpectedMultiplier(board_.Get());
    // The tolerance absorbs float rounding, as sums of such fractions are seldom exact.
    if (std::fabs(multiplier - expected) > 1e-4f)
        Fail(fmt::format("{} at multiplier {}, while the multiplier buildings switched on make {}", line.substr(8),
                         multiplier, expected));
    if (move.nodeId != 0 && BuildingSource(move.source)) {
        const NodeCoinRecord* record = rules_->NodeCoinRecordDict.Find(move.nodeId);
        const std::int64_t now = record ? record->RewardAmount : 0;
        auto known = coinRecords_.find(move.nodeId);
        // With a record of 40 last seen and 52 now, the payment must be 12. A record that fell, or
        // a building seen for the first time, is not compared and only sets the new starting
        // point.
        if (known != coinRecords_.end() && known->second <= now && now - known->second != move.amount)
            Fail(fmt::format("{}: the building's coin record grew by {}", line.substr(8), now - known->second));
        coinRecords_[move.nodeId] = now;
    }
    if (shotCoins_ && ShotSource(move.source)) *shotCoins_ += move.amount;
    if (move.source == MoveSource::Toggles && move.nodeId != 0) {
        // A node not in the map yet is added as unpaid, so the rewards dealt by the board's set-up
        // are covered as well.
        bool& paid = paidSinceDeal_[move.nodeId];
        if (paid) Fail(fmt::format("toggle building {} paid its dealt reward twice", move.nodeId));
        paid = true;
    }
}

}  // namespace kvx::script
