// Cards, card sets and bonus cards.
#include "data/dao/Daos.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Numeric.h"
#include "framework/SecureRandom.h"
#include "framework/StatsType.h"
#include "rules/UserService.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>

namespace kvx {

namespace {

// The start of a draw cycle's low-rate position: 1 to the cycle length (1 for a cycle shorter than 1).
int DrawRewardIndex(int indexCount) { return tavro::SecureRandom::Range(1, std::max(1, indexCount)); }

// The six outcomes of a bonus-card cycle, in their order: the player's counter and the configured count.
struct BonusOutcome {
    // Member pointers let EarnBonusCard compare, reset and raise the counters by position, with no
    // branch per outcome.
    int (UserBonusCardConfig::*Given)() const;
    void (UserBonusCardConfig::*SetGiven)(int);
    int BonusCardConfig::*Configured;
};
// Position plus one is the outcome number, and EarnBonusCard passes that number on as the card
// rarity. Outcomes 1 to 3 draw from the given map, 4 and 5 from any map, and the last gives no
// card. Reordering the entries would change the rarities drawn.
constexpr std::array<BonusOutcome, 6> kBonusOutcomes{{
    {&UserBonusCardConfig::M1Count, &UserBonusCardConfig::SetM1Count, &BonusCardConfig::M1Count},
    {&UserBonusCardConfig::M2Count, &UserBonusCardConfig::SetM2Count, &BonusCardConfig::M2Count},
    {&UserBonusCardConfig::M3Count, &UserBonusCardConfig::SetM3Count, &BonusCardConfig::M3Count},
    {&UserBonusCardConfig::A4Count, &UserBonusCardConfig::SetA4Count, &BonusCardConfig::A4Count},
    {&UserBonusCardConfig::A5Count, &UserBonusCardConfig::SetA5Count, &BonusCardConfig::A5Count},
    {&UserBonusCardConfig::NoCardCount, &UserBonusCardConfig::SetNoCardCount, &BonusCardConfig::NoCardCount},
}};
// Must stay the number of the last entry above, as it is also the upper bound of the draw that
// starts a new cycle.
constexpr int kNoCardOutcome = 6;

}  // namespace

// An id without a record gives null, which CheckReward uses to find wrong references.
std::shared_ptr<::kvx::Card> UserService::GetCard(int cardId) { return FindRecord(CardDict(), cardId); }

std::shared_ptr<::kvx::CardSet> UserService::GetCardSet(int cardSetId) { return FindRecord(CardSetDict(), cardSetId); }

std::shared_ptr<::kvx::UserCard> UserService::GetUserCard(int cardId) { return FindRecord(UserCardDict(), cardId); }

std::shared_ptr<::kvx::UserCardSet> UserService::GetUserCardSet(int cardSetId) {
    return FindRecord(UserCardSetDict(), cardSetId);
}

std::shared_ptr<::kvx::UserCardRarity> UserService::GetUserCardRarity(int rarity) {
    return FindRecord(UserCardRarityDict(), rarity);
}

std::shared_ptr<::kvx::BonusCardConfig> UserService::GetBonusCardConfig(int chestId) {
    return FindRecord(BonusCardConfigDict(), chestId);
}

std::shared_ptr<::kvx::UserBonusCardConfig> UserService::GetUserBonusCardConfig(int chestId) {
    return FindRecord(UserBonusCardConfigDict(), chestId);
}

// One player row per configuration record (made with its key only), each linked to its record, in the
// configuration's order.
void UserService::InitUserCard() {
    // SetCard runs on the returned row whether it was found or just made, so stored rows get their
    // link too. Draws and set checks skip a player row whose Card is null.
    for (const auto& [cardId, card] : CardDict())
        RowOrCreate<UserCardDao>(UserCardDict(), cardId, [&](UserCard& row) { row.SetCardId(cardId); })->SetCard(card);
}

void UserService::InitUserCardSet() {
    for (const auto& [cardSetId, cardSet] : CardSetDict())
        RowOrCreate<UserCardSetDao>(UserCardSetDict(), cardSetId, [&](UserCardSet& row) {
            row.SetCardSetId(cardSetId);
        })->SetCardSet(cardSet);
}

void UserService::InitUserBonusCardConfig() {
    for (const auto& [chestId, config] : BonusCardConfigDict())
        RowOrCreate<UserBonusCardConfigDao>(UserBonusCardConfigDict(), chestId, [&](UserBonusCardConfig& row) {
            row.SetChestId(chestId);
        })->SetBonusCardConfig(config);
}

void UserService::InitUserCardRarity() {
    auto& cycles = UserCardRarityDict();
    for (int rarity = 1; rarity <= 5; ++rarity) {
        // The key is built from the rarity, for example Rarity3LowRateGroupIndexCount.
        const int indexCount = GetGeneralConfigInt("Rarity" + std::to_string(rarity) + "LowRateGroupIndexCount");
        // An existing row keeps its place in the running cycle. Only the length is taken anew from
        // the configuration, and it is not saved here.
        if (const auto row = FindRecord(cycles, rarity)) {
            row->SetIndexCount(indexCount);
            continue;
        }
        const auto row = RowOrCreate<UserCardRarityDao>(cycles, rarity, [&](::kvx::UserCardRarity& made) {
            made.SetRarity(rarity);
            made.SetCurrentIndex(0);
            made.SetRewardIndex(DrawRewardIndex(indexCount));
        });
        // The length has to be set before the refresh, which draws the low-rate position from 1 to
        // IndexCount and saves the row.
        row->SetIndexCount(indexCount);
        RefreshUserCardRarity(row);
    }
}

// Starts a new cycle: the position returns to 0 and a new low-rate position is drawn, so each
// cycle has one low-rate draw at an unpredictable place. A null row is ignored.
void UserService::RefreshUserCardRarity(const std::shared_ptr<::kvx::UserCardRarity>& userCardRarity) {
    if (!userCardRarity) return;
    userCardRarity->SetCurrentIndex(0);
    userCardRarity->SetRewardIndex(DrawRewardIndex(userCardRarity->IndexCount()));
    UserCardRarityDao::Save(*userCardRarity);
}

// Draws one card of the rarity, from one map or, with anyCard, from several, in which case mapId
// is used only in the log. With a cycle of 10 and a RewardIndex of 4, the fourth draw is the
// low-rate one and the tenth ends the cycle.
std::optional<EarnCardInfo> UserService::EarnCard(int rarity, int mapId, bool anyCard) {
    const auto cycle = GetUserCardRarity(rarity);
    if (!cycle) {
        engine::Log::Warning("no card draw cycle for rarity {}", rarity);
        return std::nullopt;
    }
    // The position is advanced and saved before a card is looked for, so a draw that finds none
    // still uses up its place.
    cycle->SetCurrentIndex(cycle->CurrentIndex() + 1);
    UserCardRarityDao::Save(*cycle);
    const int group = UserData()->LowRateGroup();
    // Has to be worked out before the refresh below, which changes both indexes. Otherwise a
    // low-rate position on the last draw of a cycle would be lost.
    const bool lowRate = cycle->CurrentIndex() == cycle->RewardIndex();
    if (lowRate)
        engine::Log::Info("pending earn card for rarity {}, map id {}, low rate group {}", rarity, mapId, group);
    if (cycle->CurrentIndex() == cycle->IndexCount()) RefreshUserCardRarity(cycle);

    // Any-map draws take the premium sets (map 0) and every unlocked map that is not an event map.
    std::set<int> anyMapIds{0};
    if (anyCard)
        for (const auto& [id, userMap] : UserMapDict())
            if (const auto map = GetMap(id); userMap->IsUnlocked() && map && map->EventId == 0) anyMapIds.insert(id);

    std::vector<std::shared_ptr<::kvx::UserCard>> fitting;
    for (const auto& [id, userCard] : UserCardDict()) {
        const auto& card = userCard->Card();
        if (!card || card->Rarity != rarity) continue;
        if (anyCard ? !anyMapIds.contains(card->MapId) : card->MapId != mapId) continue;
        // Keeps cards of the player's group on a low-rate draw and cards of other groups on the
        // rest. For group 1, a card of group 0 or 2 fits only a normal draw.
        if ((card->LowRateGroup == group) != lowRate) continue;
        fitting.push_back(userCard);
    }
    std::vector<std::shared_ptr<::kvx::UserCard>> candidates;
    // Cards below their CardPoolCap go first. With a cap of 5, a card held 5 times is left out
    // while another fitting card is below its own cap.
    std::copy_if(fitting.begin(), fitting.end(), std::back_inserter(candidates),
                 [](const auto& userCard) { return userCard->Quantity() < userCard->Card()->CardPoolCap; });
    // When the fitting cards have all reached their cap, the draw falls back to the whole list, so
    // the cap steers the choice but never blocks a reward.
    if (candidates.empty()) candidates = std::move(fitting);
    if (candidates.empty()) {
        if (anyCard && lowRate)
            engine::Log::Warning("no card found for rarity {}, low rate group {}", rarity, group);
        else if (anyCard)
            engine::Log::Warning("no card found for rarity {}, low rate group not {}", rarity, group);
        else if (lowRate)
            engine::Log::Warning("no card found for rarity {}, map id {}, low rate group {}", rarity, mapId, group);
        else
            engine::Log::Warning("no card found for rarity {}, map id {}, low rate group not {}", rarity, mapId, group);
        return std::nullopt;
    }
    // The list is not empty here, so the pick can be dereferenced. The other overload adds the
    // copy and saves the row.
    return EarnCard(*tavro::SecureRandom::UniformPick(candidates), 1);
}

std::optional<EarnCardInfo> UserService::EarnCard(const std::shared_ptr<::kvx::UserCard>& userCard, int quantity) {
    if (!userCard || !userCard->Card()) {
        engine::Log::Warning("earn card: the player card {} has no card", userCard ? userCard->CardId() : 0);
        return std::nullopt;
    }
    EarnCardInfo info{userCard->Card(), false};
    // Saturating, so a very large quantity stops at the limit instead of wrapping to a negative
    // one.
    userCard->SetQuantity(SaturatingAdd(userCard->Quantity(), quantity));
    // A new card is told by its flag and not by a quantity of 0, because collecting a set reward
    // can bring an unlocked card back to 0. Its stars, as many as its rarity, are therefore paid
    // once.
    if (!userCard->IsUnlocked()) {
        EarnStar(info.Card->Rarity);
        userCard->SetIsUnlocked(true);
        info.IsNew = true;
    }
    UserCardDao::Save(*userCard);
    return info;
}

std::optional<EarnCardInfo> UserService::EarnBonusCard(
    const std::shared_ptr<::kvx::UserBonusCardConfig>& userBonusCardConfig, int mapId) {
    if (!userBonusCardConfig || !userBonusCardConfig->BonusCardConfig()) return std::nullopt;
    auto& row = *userBonusCardConfig;
    const auto& config = *row.BonusCardConfig();

    std::vector<int> open;  // outcome numbers 1 to 6
    // An outcome is open while its counter is below the configured count. The pick is even among
    // open outcomes, not weighted by what is left: with 3 and 1 configured and 1 and 0 given, both
    // have the same chance.
    for (std::size_t i = 0; i < kBonusOutcomes.size(); ++i)
        if ((row.*kBonusOutcomes[i].Given)() < config.*kBonusOutcomes[i].Configured)
            open.push_back(static_cast<int>(i) + 1);
    int outcome = 0;
    if (!open.empty()) {
        outcome = *tavro::SecureRandom::UniformPick(open);
    } else {
        // The cycle is over: a new one starts with an outcome drawn among all six.
        for (const auto& o : kBonusOutcomes) (row.*o.SetGiven)(0);
        UserBonusCardConfigDao::Save(row);
        outcome = tavro::SecureRandom::Range(1, kNoCardOutcome);
    }
    const auto& chosen = kBonusOutcomes[static_cast<std::size_t>(outcome - 1)];
    (row.*chosen.SetGiven)((row.*chosen.Given)() + 1);
    // Saved before the card is drawn, so the outcome counts as given even if EarnCard finds no
    // fitting card.
    UserBonusCardConfigDao::Save(row);
    if (outcome == kNoCardOutcome) return std::nullopt;
    if (outcome <= 3) return EarnCard(outcome, mapId, false);
    return EarnCard(outcome, 0, true);
}

// Goes through the player rows, so a row not linked to its card is missing from the set here and
// in the checks built on this list.
std::vector<std::shared_ptr<::kvx::UserCard>> UserService::GetUserCardList(int cardSetId) {
    std::vector<std::shared_ptr<::kvx::UserCard>> cards;
    for (const auto& [id, userCard] : UserCardDict())
        if (userCard->Card() && userCard->Card()->CardSetId == cardSetId) cards.push_back(userCard);
    return cards;
}

// Counts different cards held, not copies: quantities of 2, 0 and 1 give 2.
int UserService::GetCardSetProgress(int cardSetId) {
    const auto cards = GetUserCardList(cardSetId);
    return static_cast<int>(std::count_if(cards.begin(), cards.end(), [](const auto& c) { return c->Quantity() > 0; }));
}

// A set without cards counts as complete, since none_of is true for an empty list.
// CollectCardSetReward therefore tests for that case itself.
bool UserService::IsCardSetComplete(int cardSetId) {
    const auto cards = GetUserCardList(cardSetId);
    return std::none_of(cards.begin(), cards.end(), [](const auto& c) { return c->Quantity() <= 0; });
}

// Gathers each set once, in order of first appearance, so cards of sets 4, 4 and 7 lead to two
// checks. Null cards are skipped.
void UserService::CheckUpdateUserCardSetCompleteByCard(const std::vector<std::shared_ptr<::kvx::Card>>& cardList) {
    std::vector<int> setIds;
    for (const auto& card : cardList)
        if (card && std::find(setIds.begin(), setIds.end(), card->CardSetId) == setIds.end())
            setIds.push_back(card->CardSetId);
    for (int setId : setIds) CheckUpdateUserCardSetComplete(setId);
}

void UserService::CheckUpdateUserCardSetComplete(int cardSetId) {
    const auto row = GetUserCardSet(cardSetId);
    if (!row) {
        engine::Log::Warning("card set {} has no player row", cardSetId);
        return;
    }
    // IsCompleted is never cleared here, not even when collecting the reward takes copies away, so
    // the completion is tracked once per set.
    if (row->IsCompleted() || !IsCardSetComplete(cardSetId)) return;
    row->SetIsCompleted(true);
    UserCardSetDao::Save(*row);
    TrackStats(StatsType::CardSetComplete, UserStats()->ShootCount(), {std::to_string(cardSetId)});
}

bool UserService::CollectCardSetReward(const std::shared_ptr<::kvx::CardSet>& cardSet) {
    if (!cardSet) {
        engine::Log::Warning("collect card set reward: no card set");
        return false;
    }
    const auto cards = GetUserCardList(cardSet->CardSetId);
    // Each collect takes one copy of every card: an incomplete set (or one without cards) has nothing to
    // give, so a repeated tap cannot pay twice or take copies the player does not hold.
    if (cards.empty() || !IsCardSetComplete(cardSet->CardSetId)) {
        engine::Log::Warning("card set {} is not complete; its reward is not collected", cardSet->CardSetId);
        return false;
    }
    EarnRewardGroup(cardSet->RewardGroup);
    for (const auto& userCard : cards) {
        // Quantities of 1 and 3 become 0 and 2, so the set is incomplete again until the first
        // card is earned once more. IsUnlocked stays set.
        userCard->SetQuantity(userCard->Quantity() - 1);
        UserCardDao::Save(*userCard);
    }
    return true;
}

// A wider choice than an any-map draw in EarnCard: unlocked event maps count as well, and neither
// the low-rate group nor the pool cap is looked at. Callers must expect null when nothing fits.
std::shared_ptr<::kvx::Card> UserService::GetDailyDealCard(int rarity) {
    std::set<int> mapIds{0};
    for (const auto& [id, userMap] : UserMapDict())
        if (userMap->IsUnlocked()) mapIds.insert(id);
    std::vector<std::shared_ptr<::kvx::Card>> candidates;
    for (const auto& [id, card] : CardDict())
        if (card->Rarity == rarity && mapIds.contains(card->MapId)) candidates.push_back(card);
    if (const auto* card = tavro::SecureRandom::UniformPick(candidates)) return *card;
    engine::Log::Error("cannot find daily deal card with rarity {}", rarity);
    return nullptr;
}

}  // namespace kvx
