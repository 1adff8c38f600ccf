// Slots and reward queues: what each of the five slot pockets shows next, the map-piece rider, the bought
// queues, the rewarded videos of the day, the coin conversion per map and the gem price of map pieces.
#include "data/dao/Daos.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Numeric.h"
#include "rules/UserService.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace kvx {

namespace {
// Where a refill came from, as its log line names it.
constexpr std::string_view kTutorialQueueSource = " updated with tutorial reward queue ";
constexpr std::string_view kIAPQueueSource = " updated with iap reward queue ";
constexpr std::string_view kRegularQueueSource = " updated with reward queue ";

void LogNoCursorRow(int rewardQueue) { engine::Log::Warning("reward queue {} has no cursor row", rewardQueue); }
}  // namespace

// --- Start-up and lookups ----------------------------------------------------------------------------------

void UserService::InitUserSlotAndUserRewardQueue() {
    // The table has one line per reward, so a queue number comes up many times. The first line
    // creates the cursor if there is none, and the others find it. Cursor indexes start at 1, and
    // an existing cursor keeps its place.
    for (const auto& row : SlotRewardQueueList())
        RowOrCreate<UserSlotRewardQueueDao>(UserSlotRewardQueueDict(), row->RewardQueue,
                                            [&](::kvx::UserSlotRewardQueue& cursor) {
                                                cursor.SetRewardQueue(row->RewardQueue);
                                                cursor.SetCurrentIndex(1);
                                            });
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        std::shared_ptr<::kvx::UserSlot> userSlot = GetUserSlot(slot);
        if (!userSlot) {
            userSlot = std::make_shared<::kvx::UserSlot>();
            userSlot->SetSlot(slot);
            UserSlotDao::Create(*userSlot);
            UserSlotList().push_back(userSlot);
        }
        // Linked on every start, for old and new records alike. It can be null, which is why
        // ChooseRegularRewardQueue looks the configuration up again.
        userSlot->SetSlotConfig(GetSlotConfig(slot));
    }
}

std::shared_ptr<::kvx::SlotIndex> UserService::GetSlotIndex(int mapId, int slot) {
    if (auto row =
            FirstRow(SlotIndexList(), [&](const ::kvx::SlotIndex& r) { return r.MapId == mapId && r.Slot == slot; }))
        return row;
    engine::Log::Warning("slot {} of map {} has no slot index; the slot number is used", slot, mapId);
    // Callers get a usable row even when the table has none: slot 4 gets index 4. The row is not
    // added to the table, so each such call builds a new one and warns again.
    auto fallback = std::make_shared<::kvx::SlotIndex>();
    fallback->MapId = mapId;
    fallback->Slot = slot;
    fallback->Index = slot;
    return fallback;
}

std::shared_ptr<::kvx::SlotConfig> UserService::GetSlotConfig(int slot) {
    auto row = FirstRow(SlotConfigList(), [&](const ::kvx::SlotConfig& r) { return r.Slot == slot; });
    if (!row) engine::Log::Warning("slot {} has no slot config", slot);
    return row;
}

std::shared_ptr<::kvx::SlotRewardQueue> UserService::GetSlotRewardQueue(int rewardQueue, int index) {
    return FirstRow(SlotRewardQueueList(),
                    [&](const ::kvx::SlotRewardQueue& r) { return r.RewardQueue == rewardQueue && r.Index == index; });
}

std::shared_ptr<::kvx::UserSlotRewardQueue> UserService::GetUserSlotRewardQueue(int rewardQueue) {
    return FindRecord(UserSlotRewardQueueDict(), rewardQueue);
}

std::shared_ptr<::kvx::UserSlot> UserService::GetUserSlot(int slot) {
    return FirstRow(UserSlotList(), [&](const ::kvx::UserSlot& s) { return s.Slot() == slot; });
}

// The count serves as the last index of the queue, so the wrap and end tests rely on its rows
// being numbered from 1 without gaps.
int UserService::CountSlotRewardQueueRows(int rewardQueue) {
    const auto& rows = SlotRewardQueueList();
    return static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [&](const auto& row) { return row->RewardQueue == rewardQueue; }));
}

// --- Refill of a slot --------------------------------------------------------------------------------------

void UserService::UpdateSlot(const std::shared_ptr<::kvx::UserSlot>& userSlot, bool earnMapPiece,
                             bool /*earnQuestExp*/) {
    // The sources are tried in a fixed order: a paid rider, the tutorial queue, the bought queue,
    // then the regular one. The first that applies ends the refill, so the cursors of the later
    // ones do not move.
    if (!userSlot) return;
    if (earnMapPiece) {
        // The rider was paid: the slot shows its own reward again; no queue moves.
        userSlot->SetMapPieceRarity(0);
        userSlot->SetMapPieceAmount(0);
        userSlot->SetCurrentRarity(userSlot->CurrentRarity());
        UserSlotDao::Save(*userSlot);
        CheckShootUpdateChangeSteal();
        return;
    }
    // Returning here also skips the rider countdown, so refills from the tutorial queue do not
    // bring a map piece closer.
    if (auto row = GetTutorialSlotRewardQueue()) return FinishSlotRefill(userSlot, kTutorialQueueSource, row);

    const auto& slots = UserSlotList();
    // The countdown stands still while any slot carries a rider, so a second one is not placed
    // until the first has been paid.
    const bool riderOnBoard =
        std::any_of(slots.begin(), slots.end(), [](const auto& slot) { return slot->MapPieceAmount() > 0; });
    if (UserStats()->ShowMapPieceRequirement() && !riderOnBoard) UpdateMapPieceCountdown(userSlot);

    // Comes after the countdown, so riders also fall due while a bought queue is running.
    if (auto row = GetIAPSlotRewardQueue()) return FinishSlotRefill(userSlot, kIAPQueueSource, row);

    std::shared_ptr<::kvx::SlotRewardQueue> row;
    if (const int rewardQueue = ChooseRegularRewardQueue(userSlot); rewardQueue != 0) {
        if (const auto cursor = GetUserSlotRewardQueue(rewardQueue)) {
            row = TakeSlotRewardQueueRow(*cursor);
            // The regular queues repeat. With 10 rows, taking row 10 moves the cursor to 11, which
            // is past the count, so it goes back to 1 before the save.
            if (cursor->CurrentIndex() > CountSlotRewardQueueRows(rewardQueue)) cursor->SetCurrentIndex(1);
            UserSlotRewardQueueDao::Save(*cursor);
        } else {
            LogNoCursorRow(rewardQueue);
        }
    }
    // The row is still null here if there was no queue, no cursor or no row at the index; the slot
    // then keeps its reward.
    FinishSlotRefill(userSlot, kRegularQueueSource, row);
}

std::shared_ptr<::kvx::SlotRewardQueue> UserService::TakeSlotRewardQueueRow(::kvx::UserSlotRewardQueue& cursor) {
    const int index = cursor.CurrentIndex();
    auto row = GetSlotRewardQueue(cursor.RewardQueue(), index);
    if (!row) engine::Log::Warning("reward queue {} has no row at index {}", cursor.RewardQueue(), index);
    // The cursor moves on even when the row is missing, so a gap in the table cannot hold the
    // queue at one place. Wrapping and saving are left to the caller, because the tutorial, bought
    // and regular queues end in different ways.
    cursor.SetCurrentIndex(SaturatingAdd(index, 1));
    return row;
}

void UserService::FinishSlotRefill(const std::shared_ptr<::kvx::UserSlot>& userSlot, std::string_view source,
                                   const std::shared_ptr<::kvx::SlotRewardQueue>& row) {
    if (row) {
        CopySlotReward(userSlot, row);
        LogSlotRefill(userSlot, source, row);
    } else {
        // Nothing to show: the slot keeps its reward, and its pocket still plays.
        userSlot->SetCurrentRarity(userSlot->CurrentRarity());
        UserSlotDao::Save(*userSlot);
    }
    // Runs on both branches, and only after the slot's reward has been settled.
    CheckShootUpdateChangeSteal();
}

void UserService::CopySlotReward(const std::shared_ptr<::kvx::UserSlot>& userSlot,
                                 const std::shared_ptr<::kvx::SlotRewardQueue>& row) {
    // The rider fields are not touched, so a map piece placed by UpdateMapPieceCountdown earlier
    // in the same refill stays on the slot.
    userSlot->SetCurrentSlotRewardType(row->SlotRewardType);
    userSlot->SetCurrentRewardAmount(row->RewardAmount);
    userSlot->SetCurrentRarity(row->Rarity);
    UserSlotDao::Save(*userSlot);
}

void UserService::LogSlotRefill(const std::shared_ptr<::kvx::UserSlot>& userSlot, std::string_view source,
                                const std::shared_ptr<::kvx::SlotRewardQueue>& row) {
    engine::Log::Info("=== slot " + std::to_string(userSlot->Slot()) + std::string(source) +
                      std::to_string(row->RewardQueue) + " index = " + std::to_string(row->Index) +
                      ", rarity = " + std::to_string(row->Rarity));
}

int UserService::ChooseRegularRewardQueue(const std::shared_ptr<::kvx::UserSlot>& userSlot) {
    const auto& data = UserData();
    // Launch energy outranks stacked energy and the slot's own queues. With a launch energy of 1,
    // stacked energy of 3 and no login, the choice falls through to NoFBStackEnergyRewardQueue.
    if (data->LaunchEnergy() == 2) return RewardQueue::DoubleEnergy;
    if (data->LaunchEnergy() >= 3) return RewardQueue::TripleEnergyOrAbove;
    const auto config = userSlot->SlotConfig() ? userSlot->SlotConfig() : GetSlotConfig(userSlot->Slot());
    // 0 tells UpdateSlot that there is no queue to draw from.
    if (!config) return 0;
    const bool loggedIn = UserStats()->FBConnected();
    if (data->StackEnergy() >= 1) return loggedIn ? config->StackEnergyRewardQueue : config->NoFBStackEnergyRewardQueue;
    return loggedIn ? config->RewardQueue : config->NoFBRewardQueue;
}

void UserService::UpdateMapPieceCountdown(const std::shared_ptr<::kvx::UserSlot>& userSlot) {
    auto& data = *UserData();
    // One is taken off per counted refill, so a count set to 20 brings the rider on the 20th such
    // refill.
    const int count = SaturatingSubtract(data.MapPieceRewardRemainShootCount(), 1);
    data.SetMapPieceRewardRemainShootCount(count);
    engine::Log::Info("map piece reward remain shoot count: " + std::to_string(count));
    // A count below 0 (a RequireShootCount of 0) is due as well, so the riders never stop for good.
    if (count <= 0) {
        // The index names the rider that is due now; the count that led to it was taken from the
        // same row when the previous rider was placed.
        const int index = data.MapPieceSlotRewardQueueIndex();
        if (const auto row = GetMapPieceSlotRewardQueue(index)) {
            userSlot->SetMapPieceAmount(row->RewardAmount);
            userSlot->SetMapPieceRarity(row->Rarity);
            UserSlotDao::Save(*userSlot);
            engine::Log::Info("=== slot " + std::to_string(userSlot->Slot()) + " updated with map piece reward " +
                              std::to_string(userSlot->CurrentRewardAmount()) +
                              " index = " + std::to_string(row->Index) + ", rarity = " + std::to_string(row->Rarity));
            int next = SaturatingAdd(index, 1);
            // After the last row the riders start again from the first.
            if (!GetMapPieceSlotRewardQueue(next)) next = 1;
            data.SetMapPieceSlotRewardQueueIndex(next);
            const auto nextRow = GetMapPieceSlotRewardQueue(next);
            // The new count comes from the next row, not from the one just given, because it
            // measures the wait for that next rider. Without a row it is 0, so the next counted
            // refill is due at once.
            data.SetMapPieceRewardRemainShootCount(nextRow ? nextRow->RequireShootCount : 0);
        } else {
            // Neither the index nor the count is reset here, so the lookup is tried again on each
            // later counted refill.
            engine::Log::Warning("map piece slot reward queue has no row at index {}", index);
        }
    }
    // One save covers both the lowered count and any new index.
    UserDataDao::Save(data);
}

void UserService::CheckMapPieceSlotRewardQueue() {
    // This only reports. A count below 1 still works, but its rider comes on the very next counted
    // refill.
    for (const auto& row : MapPieceSlotRewardQueueList())
        if (row->RequireShootCount < 1)
            engine::Log::Warning("MapPieceSlotRewardQueue index {} wrong RequireShootCount", row->Index);
}

// --- Tutorial and bought queues ----------------------------------------------------------------------------

std::shared_ptr<::kvx::SlotRewardQueue> UserService::GetTutorialSlotRewardQueue() {
    SlotRewardQueueList();  // counts the tutorial queue's rows
    const auto cursor = GetUserSlotRewardQueue(RewardQueue::Tutorial);
    if (!cursor) {
        if (_tutorialRewardQueueCount > 0) LogNoCursorRow(RewardQueue::Tutorial);
        return nullptr;
    }
    // The tutorial queue plays once and does not wrap. With 5 rows, the fifth refill stores index
    // 6, and from then on this returns null and the other sources take over.
    if (cursor->CurrentIndex() > _tutorialRewardQueueCount) return nullptr;
    auto row = TakeSlotRewardQueueRow(*cursor);
    UserSlotRewardQueueDao::Save(*cursor);
    return row;
}

bool UserService::HasTutorialSlotRewardQueue() {
    // Needed for the same reason as in GetTutorialSlotRewardQueue: the row count compared below is
    // set by this call. The cursor is only read here, so asking does not use up a reward.
    SlotRewardQueueList();
    const auto cursor = GetUserSlotRewardQueue(RewardQueue::Tutorial);
    return cursor && cursor->CurrentIndex() <= _tutorialRewardQueueCount;
}

std::shared_ptr<::kvx::SlotRewardQueue> UserService::GetIAPSlotRewardQueue() {
    const auto& data = UserData();
    const int rewardQueue = data->CurrentIAPSlotRewardQueue();
    if (rewardQueue == 0) return nullptr;
    const auto cursor = GetUserSlotRewardQueue(rewardQueue);
    if (!cursor) {
        engine::Log::Warning("iap reward queue {} has no cursor row; the queue is ended", rewardQueue);
        // Ending the queue stops later refills from trying it again; this one goes on to the
        // regular queue.
        data->SetCurrentIAPSlotRewardQueue(0);
        UserDataDao::Save(*data);
        return nullptr;
    }
    auto row = TakeSlotRewardQueueRow(*cursor);
    // A bought queue plays through once. After its last row the cursor returns to 1, ready for
    // another purchase, and the current queue becomes 0. The row already taken is still returned,
    // so the last reward is shown.
    if (cursor->CurrentIndex() > CountSlotRewardQueueRows(rewardQueue)) {
        cursor->SetCurrentIndex(1);
        data->SetCurrentIAPSlotRewardQueue(0);
        UserDataDao::Save(*data);
        engine::Log::Info("=== iap queue " + std::to_string(rewardQueue) + " finished.");
    }
    UserSlotRewardQueueDao::Save(*cursor);
    return row;
}

void UserService::CheckStartIAPSlotRewardQueue(int slotRewardQueue) {
    if (slotRewardQueue == 0) return;
    const auto cursor = GetUserSlotRewardQueue(slotRewardQueue);
    if (!cursor) {
        engine::Log::Warning("iap reward queue {} has no cursor row; it is not started", slotRewardQueue);
        return;
    }
    const auto& data = UserData();
    // A higher queue number replaces a lower one. With queue 7 running, starting 9 switches to 9,
    // starting 7 again only resets it, and starting 5 changes nothing.
    if (data->CurrentIAPSlotRewardQueue() < slotRewardQueue) {
        engine::Log::Info("===== start iap slot reward queue " + std::to_string(slotRewardQueue));
        data->SetCurrentIAPSlotRewardQueue(slotRewardQueue);
        UserDataDao::Save(*data);
    }
    // True both for a queue started just above and for one that was already running; either way it
    // plays from its first row.
    if (slotRewardQueue == data->CurrentIAPSlotRewardQueue()) {
        engine::Log::Info("===== reset iap slot reward queue " + std::to_string(slotRewardQueue));
        cursor->SetCurrentIndex(1);
        UserSlotRewardQueueDao::Save(*cursor);
    }
}

// --- Coins per map, videos and map pieces ------------------------------------------------------------------

int UserService::GetMapSlotRewardCoin(int mapId, int rewardAmount) {
    // The amount must match a row exactly; there is no rounding to a near one.
    if (const auto row = FirstRow(MapSlotRewardCoinList(), [&](const ::kvx::MapSlotRewardCoin& r) {
            return r.MapId == mapId && r.RewardAmount == rewardAmount;
        }))
        return row->FinalRewardAmount;
    engine::Log::Warning("map {} has no slot reward coin for amount {}; it pays 0", mapId, rewardAmount);
    return 0;
}

std::shared_ptr<::kvx::VideoSlotReward> UserService::GetVideoSlotReward(int rarity) {
    const auto& data = UserData();
    // The count is part of the key. WatchVideoEarnEnergy raises it before setting the reward flag,
    // so after the first video of the day the lookup uses 1, not 0.
    const int watchCount = data->VideoButtonWatchCount();
    auto row = FirstRow(VideoSlotRewardList(), [&](const ::kvx::VideoSlotReward& r) {
        return r.WatchCount == watchCount && r.Rarity == rarity;
    });
    const std::string what =
        " with watch count " + std::to_string(watchCount) + " and rarity " + std::to_string(rarity);
    if (row)
        engine::Log::Info("earn video slot reward" + what);
    else
        engine::Log::Warning("cant find video slot reward" + what);
    // Cleared whether or not a row was found, so a missing row does not leave the reward pending.
    data->SetEarnVideoSlotReward(false);
    return row;
}

bool UserService::CanWatchVideo() {
    if (!IsInitTutorialFinished()) return false;
    const auto& data = UserData();
    const auto map = GetMap(data->CurrentMapId());
    if (!map) return false;
    const bool paying = UserStats()->HighestPurchasedIAPValue() > 0;
    // An amount of 0 switches the video off for this map. Players who have bought something have
    // their own amount and their own daily limit.
    if ((paying ? map->PaidWatchVideoEarnCoin : map->WatchVideoEarnCoin) == 0) return false;
    const int limit = GetGeneralConfigInt(paying ? GeneralConfigKey::PaidVideoButtonWatchCount
                                                 : GeneralConfigKey::VideoButtonWatchCount);
    // With a limit of 5, counts 0 to 4 allow another video and 5 does not. ApplyNewCalendarDay
    // sets the count back to 0.
    return data->VideoButtonWatchCount() < limit;
}

void UserService::WatchVideo() {
    const auto& data = UserData();
    data->SetVideoButtonWatchCount(SaturatingAdd(data->VideoButtonWatchCount(), 1));
    UserDataDao::Save(*data);
}

void UserService::WatchVideoEarnEnergy() {
    const auto& data = UserData();
    const int before = data->UserEnergy();
    // One energy above the cap too, so not through EarnEnergy (which would stack it).
    data->SetUserEnergy(SaturatingAdd(before, 1));
    data->SetVideoButtonWatchCount(SaturatingAdd(data->VideoButtonWatchCount(), 1));
    data->SetEarnVideoSlotReward(true);
    UserDataDao::Save(*data);
    {
        auto as = CurrencyMoveRecord.RecordAllAs(MoveSource::Videos);
        // The balance was set directly, so the move has to be recorded here. The difference is
        // taken in 64 bits from the value really stored, and is 0 if the energy was already at the
        // largest int.
        CurrencyMoveRecord.Record(Balance::Energy, std::int64_t{data->UserEnergy()} - before);
    }
    CheckVideoUpdateChangeSteal();
}

void UserService::WatchVideoEarnCoin(const std::shared_ptr<::kvx::UserMap>& userMap) {
    const auto& data = UserData();
    // The map record is dereferenced without a test, so the caller must pass one that exists.
    if (const auto map = MapOf(*userMap)) {
        const bool paying = UserStats()->HighestPurchasedIAPValue() > 0;
        const int coins = paying ? map->PaidWatchVideoEarnCoin : map->WatchVideoEarnCoin;
        // Declared before EarnCoin and alive until the end of this branch, so that the coins are
        // earned under the video source.
        auto as = CurrencyMoveRecord.RecordAllAs(MoveSource::Videos);
        EarnCoin(coins);
    } else {
        engine::Log::Warning("map {} has no map configuration; the video pays no coins", userMap->MapId());
    }
    // The video counts towards the daily limit even when the map had no configuration and nothing
    // was paid.
    data->SetVideoButtonWatchCount(SaturatingAdd(data->VideoButtonWatchCount(), 1));
    UserDataDao::Save(*data);
}

int UserService::GetMapPiecePurchaseGem(int requireMapPieceCount) {
    const auto& tiers = MapPieceGemConfigList();
    if (tiers.empty()) {
        engine::Log::Error("map piece gem config has no tier; map pieces cannot be bought");
        // The largest int stands for a price out of reach; returning 0 would make the pieces free.
        return std::numeric_limits<int>::max();
    }
    // A count of 0 or less costs nothing (never a negative price).
    int remaining = std::max(requireMapPieceCount, 0);
    std::int64_t sum = 0;
    for (const auto& tier : tiers) {
        if (remaining == 0) break;
        // Each tier sells at most its own amount, and a negative amount counts as 0. With tiers of
        // 10 pieces at 5 gems and 20 at 3, 15 pieces cost 50 + 15 = 65.
        const int taken = std::min(remaining, std::max(tier->RemainAmount, 0));
        sum = SaturatingAdd(sum, ScaleToInt64(taken, tier->GemPerMapPiece));
        remaining -= taken;
    }
    // Pieces beyond all the tiers are charged at the last tier's price. With the same tiers, 40
    // pieces cost 50 + 60, plus 30 for the last 10, which makes 140.
    if (remaining > 0) sum = SaturatingAdd(sum, ScaleToInt64(remaining, tiers.back()->GemPerMapPiece));
    return TruncateToInt32(static_cast<double>(sum));
}

}  // namespace kvx
