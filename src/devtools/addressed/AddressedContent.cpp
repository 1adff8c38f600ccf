/*
 * Builds the list of names for the content check in two stages. The libraries' fixed tables fill
 * an AddressedContent first; then ReadConfiguredIds condenses the configuration database into a
 * ConfiguredIds, and the AddConfigured functions get only those ids, not the connection. The
 * overload that takes a path joins both stages and turns an exception of the second into an entry
 * of `problems`, so its caller still receives the fixed names. Inside the reader, tables are
 * joined by hand through maps and lists, so a lookup has to be filled before the loop that
 * consults it.
 */
#include "devtools/addressed/AddressedContent.h"

#include "data/orm/SQLiteConnection.h"
#include "data/rows/Rows.h"
#include "framework/Constants.h"

#include <algorithm>
#include <map>
#include <exception>
#include <stdexcept>

namespace kvx {

namespace {

template <class T>
void AddOnce(std::vector<T>& list, const T& value) {
    // Keeps the order of first appearance: 3, 1, 3 gives 3, 1. The search is linear, which suits
    // short lists of distinct values.
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

}  // namespace

// The result holds plain numbers and strings, so nothing in it depends on the connection after the
// return. An exception on the way discards the half-filled local, and a caller never sees a
// partial result.
ConfiguredIds ReadConfiguredIds(const std::filesystem::path& appFile) {
    std::error_code ec;
    // With an error code the query answers false instead of throwing, so a missing path, a folder
    // and a failed query all end in the same message.
    if (!std::filesystem::is_regular_file(appFile, ec))
        throw std::runtime_error("no configuration file " + appFile.string());
    tavro::SQLiteConnection connection(appFile.string(), tavro::SQLiteConnection::kExistingFileFlags);
    ConfiguredIds ids;
    for (const auto& chest : connection.Table<db::Chest>()) AddOnce(ids.chestIconIds, chest->IconId);
    for (const auto& card : connection.Table<db::Card>()) ids.cardIds.push_back(card->CardId);
    for (const auto& pet : connection.Table<db::Pet>()) {
        ids.petIds.push_back(pet->PetId);
        // A skill id below 1 counts as no skill: a pet with the skills 12 and 0 adds just 12.
        for (int skill : {pet->ActiveSkillId, pet->PassiveSkillId})
            if (skill >= 1) AddOnce(ids.petSkillIds, skill);
    }
    // A reward row names its group but not the card set, so the sets' groups are collected before
    // the rewards are scanned.
    std::vector<int> setRewardGroups;
    for (const auto& cardSet : connection.Table<db::CardSet>()) {
        ids.cardSetIds.push_back(cardSet->CardSetId);
        AddOnce(ids.cardSetBannerIds, cardSet->BannerId);
        AddOnce(setRewardGroups, cardSet->RewardGroup);
    }
    for (const auto& reward : connection.Table<db::Reward>())
        if (std::find(setRewardGroups.begin(), setRewardGroups.end(), reward->RewardGroup) != setRewardGroups.end())
            AddOnce(ids.cardSetRewardKinds, reward->RewardType);
    for (const auto& event : connection.Table<db::ServerEvent>()) ids.questEventIds.push_back(event->EventId);
    // A pack of another type adds its icon and no product id.
    for (const auto& pack : connection.Table<db::BundlePackConfig>()) {
        if (pack->PackType == PackType::Starter) ids.starterPackIds.push_back(pack->StoreProductId);
        if (pack->PackType == PackType::Map) ids.mapPackIds.push_back(pack->StoreProductId);
        AddOnce(ids.packIconIds, pack->IconId);
    }
    for (const auto& player : connection.Table<db::FakePlayer>()) {
        AddOnce(ids.fakePlayerIcons, player->Icon);
        ids.fakePlayerNames.push_back(player->Name);
    }
    // The maximum runs on through this loop and the next, so it covers both tables: 500 and 800
    // here, then 650 there, leave 800.
    for (const auto& row : connection.Table<db::FakePlayerInitStealQueue>())
        ids.mostStealCoin = std::max({ids.mostStealCoin, row->StealMaxCoin, row->NoFBStealMaxCoin});
    for (const auto& row : connection.Table<db::StealValueConfig>()) ids.mostStealCoin = std::max(ids.mostStealCoin, row->StealMaxCoin);
    std::vector<int> stealSkillPets;
    // A level row names its pet but not the skill, so the pets with this active skill are picked
    // out before the levels are read.
    for (const auto& pet : connection.Table<db::Pet>())
        if (pet->ActiveSkillId == ActiveSkillId::StealCoinBuff) stealSkillPets.push_back(pet->PetId);
    for (const auto& level : connection.Table<db::PetLevel>())
        if (std::find(stealSkillPets.begin(), stealSkillPets.end(), level->PetId) != stealSkillPets.end())
            ids.mostStealCoinBuff = std::max(ids.mostStealCoinBuff, level->ActiveSkillAmount);
    std::vector<int> cardDealRarities;
    for (const auto& deal : connection.Table<db::DailyDeal>()) {
        // A card deal's reference is a rarity, not a card id. It is kept aside and expanded below:
        // a deal of rarity 3 stands for every card of rarity 3.
        if (deal->RewardType == RewardType::Card)
            AddOnce(cardDealRarities, deal->RewardReferenceId);
        else
            AddOnce(ids.dailyDealRewardKinds, deal->RewardType);
        AddOnce(ids.dailyDealPriceKinds, deal->PurchaseType);
        AddOnce(ids.dailyDealPriceKinds, deal->PaidPurchaseType);
    }
    // Walking the cards rather than the deals lists a card row once, even when several deals draw
    // its rarity.
    for (const auto& card : connection.Table<db::Card>())
        if (std::find(cardDealRarities.begin(), cardDealRarities.end(), card->Rarity) != cardDealRarities.end())
            ids.dailyDealCardIds.push_back(card->CardId);
    // The store's tabs.
    std::map<int, std::vector<int>> groupsOf;  // a product's own group, then its override groups
    // Product 7 with group 20 and an override group 21 ends as {20, 21}; the own group comes first
    // because this loop runs before the override loop.
    for (const auto& product : connection.Table<db::StoreProduct>()) groupsOf[product->StoreProductId].push_back(product->RewardGroup);
    for (const auto& o : connection.Table<db::StoreProductOverrideReward>()) groupsOf[o->StoreProductId].push_back(o->RewardGroup);
    std::map<int, int> firstChestOf;  // a group's first reward, when it is a chest: that chest
    std::map<int, bool> groupSeen;
    for (const auto& reward : connection.Table<db::Reward>())
        if (!groupSeen[reward->RewardGroup]) {
            // The group is marked whatever its first reward is. With the rows coin, then chest,
            // the chest is ignored and the group gets no entry in firstChestOf.
            groupSeen[reward->RewardGroup] = true;
            if (reward->RewardType == RewardType::Chest) firstChestOf[reward->RewardGroup] = reward->RewardReferenceId;
        }
    std::map<int, int> iconOf;
    for (const auto& chest : connection.Table<db::Chest>()) iconOf[chest->ChestId] = chest->IconId;
    for (const auto& product : connection.Table<db::StoreProduct>()) {
        const std::string& section = product->StoreType;
        // Products of other sections are left out altogether, so their price kinds do not count
        // either.
        if (section != StoreType::Energy && section != StoreType::Coin && section != StoreType::Gem &&
            section != StoreType::Chest && section != StoreType::ChestSpecial)
            continue;
        ids.storeProductIds[section].push_back(product->StoreProductId);
        if (product->PurchaseType != PurchaseType::IAP) AddOnce(ids.storeSoftPriceKinds, product->PurchaseType);
        // ChestSpecial products are listed above but add no chest icons.
        if (section != StoreType::Chest) continue;
        // Follows product, group, chest and icon. A link that is not found drops that group
        // quietly, and using find keeps the lookups from adding empty entries.
        for (int group : groupsOf[product->StoreProductId])
            if (auto chest = firstChestOf.find(group); chest != firstChestOf.end())
                if (auto icon = iconOf.find(chest->second); icon != iconOf.end()) AddOnce(ids.storeChestIconIds, icon->second);
    }
    // The texts of the maps and buildings: the first row of a type and reference, as the rules read them.
    std::map<std::pair<std::string, int>, std::string> textOf;
    // emplace leaves an existing key alone, which is what makes the first row win; assigning
    // through [] would let the last one win.
    for (const auto& text : connection.Table<db::OtherText>())
        textOf.emplace(std::pair(text->OtherTextType, text->ReferenceId), text->TextEN);
    auto textFor = [&](std::string_view type, int id) {
        auto it = textOf.find(std::pair(std::string(type), id));
        return it != textOf.end() ? it->second : std::string();
    };
    for (const auto& map : connection.Table<db::Map>())
        if (map->EventId == 0) {
            // Both lists grow together, so index i means the same map in each; a map without a
            // text adds an empty name instead of shifting the later ones.
            ids.normalMapIds.push_back(map->MapId);
            ids.mapNames.push_back(textFor(OtherTextType::MapName, map->MapId));
        }
    // A level whose building the node table does not list keeps map id 0 (it has no board look).
    std::map<int, std::shared_ptr<db::Node>> nodeOf;
    for (const auto& node : connection.Table<db::Node>()) nodeOf[node->NodeId] = node;
    std::map<std::pair<int, int>, float> firstAmountOf;  // a building level's first reward
    for (const auto& reward : connection.Table<db::NodeReward>())
        firstAmountOf.emplace(std::pair(reward->NodeId, reward->Level), reward->RewardAmount);
    for (const auto& level : connection.Table<db::NodeLevel>()) {
        auto node = nodeOf.find(level->NodeId);
        // Every level row gets an entry here, but a description follows only when the node is
        // known. The two lists therefore need not share indices.
        ids.nodeLevels.push_back({node != nodeOf.end() ? node->second->MapId : 0, level->NodeId, level->Level});
        if (node == nodeOf.end()) continue;
        auto amount = firstAmountOf.find(std::pair(level->NodeId, level->Level));
        // An absent amount means that the level has no reward row, which stays distinct from a
        // reward of 0.
        ids.nodeDescriptions.push_back({textFor(OtherTextType::NodeDescription, level->NodeId),
                                        amount != firstAmountOf.end() ? std::optional(amount->second) : std::nullopt,
                                        node->second->TriggerHitCount});
    }
    return ids;
}

// One object passes through all the tables in turn, so their entries gather in the same lists. No
// configuration path is involved.
AddressedContent GameAddressedContent() {
    AddressedContent content;
    AddAddressedByApp(content);
    AddAddressedByUi(content);
    AddAddressedByMap(content);
    AddAddressedByDungeons(content);
    AddAddressedByCollections(content);
    AddAddressedByDailySpin(content);
    AddAddressedByDevtools(content);
    return content;
}

AddressedContent GameAddressedContent(const std::filesystem::path& appFile) {
    AddressedContent content = GameAddressedContent();
    // The ids are complete before the first name is composed, so a failed read adds no composed
    // names. An exception from a later step is reported the same way, and names added before it
    // stay.
    try {
        const ConfiguredIds ids = ReadConfiguredIds(appFile);
        AddConfiguredByUi(content, ids);
        AddConfiguredByMap(content, ids);
        AddConfiguredByCollections(content, ids);
    } catch (const std::exception& e) {
        content.problems.push_back("the names composed from the configuration cannot be listed: " +
                                   std::string(e.what()));
    }
    return content;
}

}  // namespace kvx
