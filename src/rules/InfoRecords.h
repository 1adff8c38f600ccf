#pragma once
// The small result records the rules hand to views: plain public fields, no behaviour.

#include "data/entities/Entities.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

// A card granted to the player.
struct EarnCardInfo {
    // Never null in a granted info.
    std::shared_ptr<kvx::Card> Card;
    // The first copy of that card.
    bool IsNew = false;
};

// What an opened chest paid.
struct ChestInfo {
    // The chest row opened.
    int ChestId = 0;
    int IconId = 0;
    int RewardGem = 0;
    int RewardFood = 0;
    // The cards drawn, in draw order, the bonus card last.
    std::vector<EarnCardInfo> EarnCardInfoList;
};

// The target of an attack of the player.
struct AttackMapInfo {
    int AttackQueuePlayerId = 0;
    int TargetPlayerId = 0;
    std::shared_ptr<kvx::FakePlayer> TargetPlayer;
    int MapId = 0;
    bool AttackSuccess = false;
    // The board shown: made for the visit only, never saved.
    std::vector<std::shared_ptr<UserNode>> UserNodeList;
};

// The target of a steal of the player.
struct StealMapInfo {
    int TargetPlayerId = 0;
    std::shared_ptr<kvx::FakePlayer> TargetPlayer;
    int MapId = 0;
    std::int64_t TargetStealCoin = 0;
    // The board shown: made for the visit only, never saved.
    std::vector<std::shared_ptr<UserNode>> UserNodeList;
};

// Coins a building paid in the current report run.
struct NodeCoinRecord {
    // Always "Coin".
    std::string RewardType = "Coin";
    std::int64_t RewardAmount = 0;
};

}  // namespace kvx
