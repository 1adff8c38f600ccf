/*
 * Gathers the texts and ids as compile-time constants, grouped by the kind of column or id they
 * belong to. The structs only name their values: each text is a plain string_view and each id a
 * plain int, so the compiler does not object when a value of one group is compared with another
 * group's. Several groups repeat the same text or number, and which group applies depends on the
 * column being read.
 */
#pragma once
// The vocabulary of the configuration data: the texts stored in the type columns of the tables, which
// the rules compare as exact, case-sensitive text, and the fixed integer ids of skills, tutorial
// steps, history kinds and reward queues. The values are fixed by the shipped configuration database;
// a few differ from their member names.

#include <array>
#include <string_view>

namespace kvx {

// Coin, Gem, Energy and Food are spelled the same in RewardType; MapPiece and Shield have no
// counterpart there, so a currency text is not in every case a reward type.
struct CurrencyType {
    static constexpr std::string_view Coin = "Coin";
    static constexpr std::string_view Gem = "Gem";
    static constexpr std::string_view Energy = "Energy";
    static constexpr std::string_view MapPiece = "MapPiece";
    static constexpr std::string_view Food = "Food";
    static constexpr std::string_view Shield = "Shield";
};

// Wider than the currencies: Chest, Pet, Card and the spin and TimesFive texts are not in
// CurrencyType, so a reward text cannot be taken for a currency unchecked.
struct RewardType {
    static constexpr std::string_view Coin = "Coin";
    static constexpr std::string_view Gem = "Gem";
    static constexpr std::string_view Energy = "Energy";
    static constexpr std::string_view Food = "Food";
    static constexpr std::string_view Chest = "Chest";
    static constexpr std::string_view Pet = "Pet";
    static constexpr std::string_view Card = "Card";
    static constexpr std::string_view TimesFive = "TimesFive";
    static constexpr std::string_view TimesFiveAndTen = "TimesFiveAndTen";
    static constexpr std::string_view DailySpinEnergy = "DailySpinEnergy";
    // The stored text puts Iap first, unlike the member name; a row spelled after the member would
    // match nothing.
    static constexpr std::string_view DailySpinIAPEnergy = "IapDailySpinEnergy";
};

// Steal, Attack, Frenzy and QuestExp are in neither CurrencyType nor RewardType; Shield and
// MapPiece are in the former but not the latter.
struct SlotRewardType {
    static constexpr std::string_view Coin = "Coin";
    static constexpr std::string_view Gem = "Gem";
    static constexpr std::string_view Energy = "Energy";
    static constexpr std::string_view Shield = "Shield";
    static constexpr std::string_view Steal = "Steal";
    static constexpr std::string_view Attack = "Attack";
    static constexpr std::string_view Frenzy = "Frenzy";
    static constexpr std::string_view MapPiece = "MapPiece";
    static constexpr std::string_view QuestExp = "QuestExp";
};

// The text Dungeon is also in NodeDisplayType, so the same word may stand in two columns and has
// to be compared with the group of its own column.
struct NodeRewardType {
    static constexpr std::string_view Coin = "Coin";
    static constexpr std::string_view Dungeon = "Dungeon";
    static constexpr std::string_view CoinMultiplier = "CoinMultiplier";
};

struct NodeDisplayType {
    static constexpr std::string_view Normal = "Normal";
    static constexpr std::string_view Premium = "Premium";
    static constexpr std::string_view Dungeon = "Dungeon";
};

struct UnlockType {
    static constexpr std::string_view Coin = "Coin";
    static constexpr std::string_view Gem = "Gem";
    static constexpr std::string_view MapExp = "MapExp";
    static constexpr std::string_view Event = "Event";
    // No unlock condition.
    static constexpr std::string_view None = "";
};

// Coin, Energy, Gem and Chest equal the reward texts. ChestSpecial starts with Chest and NoEnergy
// ends in Energy, so a prefix or substring search would mix them up.
struct StoreType {
    static constexpr std::string_view Coin = "Coin";
    static constexpr std::string_view Energy = "Energy";
    static constexpr std::string_view Gem = "Gem";
    static constexpr std::string_view Chest = "Chest";
    static constexpr std::string_view ChestSpecial = "ChestSpecial";
    static constexpr std::string_view NoEnergy = "NoEnergy";
    static constexpr std::string_view BundlePack = "BundlePack";
    static constexpr std::string_view FollowUpPack = "FollowUpPack";
    static constexpr std::string_view DailySpinIAP = "DailySpinIAP";
};

struct PackType {
    static constexpr std::string_view Starter = "Starter";
    static constexpr std::string_view Map = "Map";
    static constexpr std::string_view Event = "Event";
};

// IAP, Free and Video name no currency, so a lookup in CurrencyType finds only Coin and Gem.
struct PurchaseType {
    static constexpr std::string_view IAP = "IAP";
    static constexpr std::string_view Coin = "Coin";
    static constexpr std::string_view Gem = "Gem";
    static constexpr std::string_view Free = "Free";
    static constexpr std::string_view Video = "Video";
};

// Attack, steal and dungeon each have two texts, one per outcome, so matching both outcomes takes
// two comparisons.
struct QuestTaskType {
    static constexpr std::string_view AttackSuccess = "AttackSuccess";
    static constexpr std::string_view AttackFail = "AttackFail";
    static constexpr std::string_view StealNotPerfect = "StealNotPerfect";
    static constexpr std::string_view StealPerfect = "StealPerfect";
    static constexpr std::string_view Frenzy = "Frenzy";
    static constexpr std::string_view DungeonNon3Star = "DungeonNon3Star";
    static constexpr std::string_view Dungeon3Star = "Dungeon3Star";
    static constexpr std::string_view Shield = "Shield";
    static constexpr std::string_view UpgradeRepair = "UpgradeRepair";
    static constexpr std::string_view SlotReward = "SlotReward";
};

// None is a written word here, so a test for an empty text does not detect it.
struct TutorialActionType {
    static constexpr std::string_view None = "None";
    static constexpr std::string_view Started = "Started";
    static constexpr std::string_view Finished = "Finished";
};

// Attacked, not Attack: these texts differ from AttackSuccess and AttackFail in QuestTaskType and
// cannot stand in for them.
struct NotificationTextType {
    static constexpr std::string_view EnergyRefilled = "EnergyRefilled";
    static constexpr std::string_view EnergyHalfRefilled = "EnergyHalfRefilled";
    static constexpr std::string_view AttackedSuccess = "AttackedSuccess";
    static constexpr std::string_view AttackedFail = "AttackedFail";
    static constexpr std::string_view Stolen = "Stolen";
};

// Skills have a name and a description; nodes and quest tasks have a description only, and the
// remaining kinds a name only.
struct OtherTextType {
    static constexpr std::string_view MapName = "MapName";
    static constexpr std::string_view BossName = "BossName";
    static constexpr std::string_view NodeDescription = "NodeDescription";
    static constexpr std::string_view SkillName = "SkillName";
    static constexpr std::string_view SkillDescription = "SkillDescription";
    static constexpr std::string_view PetName = "PetName";
    static constexpr std::string_view CardSetName = "CardSetName";
    static constexpr std::string_view CardName = "CardName";
    static constexpr std::string_view ChestName = "ChestName";
    static constexpr std::string_view StoreProductName = "StoreProductName";
    static constexpr std::string_view QuestTaskDescription = "QuestTaskDescription";
};

// Language codes; the text tables have one text column per code.
struct Language {
    static constexpr std::string_view EN = "EN";
    // Mixed case, unlike EN or FR; the comparison is case-sensitive, so ZHTW would not match.
    static constexpr std::string_view zhTW = "zhTW";
    static constexpr std::string_view zhCN = "zhCN";
    // JP and KR are country codes, where the standard language codes are ja and ko, so a system
    // locale needs mapping first.
    static constexpr std::string_view JP = "JP";
    static constexpr std::string_view KR = "KR";
    static constexpr std::string_view FR = "FR";
};

// Keys of the general configuration; every value is a float.
struct GeneralConfigKey {
    // As a float, a whole amount is exact up to 16,777,216 (2 to the 24th); larger ones may be
    // rounded.
    static constexpr std::string_view InitialCoin = "InitialCoin";
    static constexpr std::string_view InitialGem = "InitialGem";
    static constexpr std::string_view InitialEnergy = "InitialEnergy";
    static constexpr std::string_view InitialFood = "InitialFood";
    static constexpr std::string_view TotalEnergy = "TotalEnergy";
    static constexpr std::string_view UpgradeHintStarCount = "UpgradeHintStarCount";
    static constexpr std::string_view InitialDungeonHitCount = "InitialDungeonHitCount";
    static constexpr std::string_view FBLoginEarnEnergy = "FBLoginEarnEnergy";
    static constexpr std::string_view MaxShieldCount = "MaxShieldCount";
    // Seconds.
    static constexpr std::string_view EnergyRechargeTime = "EnergyRechargeTime";
    static constexpr std::string_view EnergyRechargeAmount = "EnergyRechargeAmount";
    // Seconds.
    static constexpr std::string_view FakePlayerOnlineAttackInterval = "FakePlayerOnlineAttackInterval";
    // Seconds.
    static constexpr std::string_view FakePlayerOfflineAttackInterval = "FakePlayerOfflineAttackInterval";
    // Seconds.
    static constexpr std::string_view FakePlayerStealInterval = "FakePlayerStealInterval";
    static constexpr std::string_view ShowVideoButtonEnergyLessThan = "ShowVideoButtonEnergyLessThan";
    static constexpr std::string_view VideoButtonWatchCount = "VideoButtonWatchCount";
    static constexpr std::string_view PaidVideoButtonWatchCount = "PaidVideoButtonWatchCount";
    static constexpr std::string_view ChangeStealRemainEnergy = "ChangeStealRemainEnergy";
    static constexpr std::string_view ChangeStealShootCount = "ChangeStealShootCount";
    static constexpr std::string_view VideoChangeStealWatchCount = "VideoChangeStealWatchCount";
    static constexpr std::string_view ChangeStealValueType = "ChangeStealValueType";
    // The rules build these from "Rarity", the rarity number and "LowRateGroupIndexCount".
    static constexpr std::string_view Rarity1LowRateGroupIndexCount = "Rarity1LowRateGroupIndexCount";
    // For rarity 2 the parts join to exactly this text. Renaming the member does not affect that
    // lookup, but changing the text breaks it, and a sixth rarity would need a key of its own.
    static constexpr std::string_view Rarity2LowRateGroupIndexCount = "Rarity2LowRateGroupIndexCount";
    static constexpr std::string_view Rarity3LowRateGroupIndexCount = "Rarity3LowRateGroupIndexCount";
    static constexpr std::string_view Rarity4LowRateGroupIndexCount = "Rarity4LowRateGroupIndexCount";
    static constexpr std::string_view Rarity5LowRateGroupIndexCount = "Rarity5LowRateGroupIndexCount";
    static constexpr std::string_view DailySpinCount = "DailySpinCount";
    static constexpr std::string_view DailySpinIAPMultiplier = "DailySpinIAPMultiplier";
    // The member has a capital P in SPin, the stored text does not.
    static constexpr std::string_view DailySPinIAPEnergyCount = "DailySpinIAPEnergyCount";
};

// Ids 101 to 110 do not overlap the passive ones, but TutorialId uses 101 to 104 as well: 101 is
// AttackBonusChestChance here and IntroDialog there.
struct ActiveSkillId {
    static constexpr int AttackBonusChestChance = 101;
    static constexpr int DungeonBonusChestChance = 102;
    static constexpr int StealCoinBuff = 103;
    static constexpr int AttackCoinBuff = 104;
    static constexpr int NodeCoinBuff = 105;
    static constexpr int EarnCoin = 106;
    static constexpr int EarnGem = 107;
    static constexpr int EarnEnergy = 108;
    static constexpr int DungeonDurationAddChance = 109;
    static constexpr int AttackBlockChance = 110;
};

// Both numbers recur in TutorialId, as AttackDialog and AttackArrow, so an id means nothing
// without its group.
struct PassiveSkillId {
    static constexpr int TotalEnergyAdd = 201;
    static constexpr int EnergyRechargeBuff = 202;
};

// Numbered from 1, so a zero-initialised value matches no kind.
struct HistoryType {
    static constexpr int AttackSuccess = 1;
    static constexpr int AttackFail = 2;
    static constexpr int Steal = 3;
    static constexpr int PendingAttack = 4;
};

// The fixed reward queues the rules choose: the tutorial's, launch energy 2's, launch energy above 2's.
struct RewardQueue {
    static constexpr int Tutorial = 1;
    static constexpr int DoubleEnergy = 2;
    // Launch energies of 3, 5 and 10 all share this queue, so the queue id cannot be taken from
    // the launch energy directly.
    static constexpr int TripleEnergyOrAbove = 3;
};

// The hundreds group the steps and the rest counts within a group, so 801 to 803 belong together.
// A new step also goes into All, in id order, with the array's size raised: too many initialisers
// do not compile, while a size raised without one leaves a 0 at the end.
struct TutorialId {
    static constexpr int IntroDialog = 101;
    static constexpr int UpgradeNodeDialog = 102;
    static constexpr int LaunchDialog = 103;
    static constexpr int SlotRarityDialog = 104;
    static constexpr int AttackDialog = 201;
    static constexpr int AttackArrow = 202;
    static constexpr int StealDialog = 301;
    static constexpr int StealDialog2 = 302;
    static constexpr int ShieldDialog = 401;
    static constexpr int AutoShootDialog = 501;
    static constexpr int DungeonReadyDialog = 601;
    static constexpr int DungeonStartDialog = 602;
    static constexpr int FrenzyDialog = 701;
    static constexpr int EarnCardStartDialog = 801;
    static constexpr int EarnCardButtonArrow = 802;
    static constexpr int EarnCardFinishDialog = 803;
    static constexpr int PetStartDialog = 901;
    static constexpr int PetFeedDialog = 902;
    static constexpr int PetFinishDialog = 903;

    // Every step, in id order.
    static constexpr std::array<int, 19> All{
        IntroDialog,         UpgradeNodeDialog,  LaunchDialog,         SlotRarityDialog,    AttackDialog,
        AttackArrow,         StealDialog,        StealDialog2,         ShieldDialog,        AutoShootDialog,
        DungeonReadyDialog,  DungeonStartDialog, FrenzyDialog,         EarnCardStartDialog, EarnCardButtonArrow,
        EarnCardFinishDialog, PetStartDialog,    PetFeedDialog,        PetFinishDialog};
};

// The dungeon power-ups.
enum class PowerUpType : int { None = 0, DoubleDamage = 1, Color = 2 };

}  // namespace kvx
