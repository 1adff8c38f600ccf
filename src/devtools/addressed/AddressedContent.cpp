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
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

}  // namespace

ConfiguredIds ReadConfiguredIds(const std::filesystem::path& appFile) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(appFile, ec))
        throw std::runtime_error("no configuration file " + appFile.string());
    tavro::SQLiteConnection connection(appFile.string(), tavro::SQLiteConnection::kExistingFileFlags);
    ConfiguredIds ids;
    for (const auto& chest : connection.Table<db::Chest>()) AddOnce(ids.chestIconIds, chest->IconId);
    for (const auto& card : connection.Table<db::Card>()) ids.cardIds.push_back(card->CardId);
    for (const auto& pet : connection.Table<db::Pet>()) ids.petIds.push_back(pet->PetId);
    for (const auto& event : connection.Table<db::ServerEvent>()) ids.questEventIds.push_back(event->EventId);
    for (const auto& pack : connection.Table<db::BundlePackConfig>()) {
        if (pack->PackType == PackType::Starter) ids.starterPackIds.push_back(pack->StoreProductId);
        if (pack->PackType == PackType::Map) ids.mapPackIds.push_back(pack->StoreProductId);
        AddOnce(ids.packIconIds, pack->IconId);
    }
    for (const auto& player : connection.Table<db::FakePlayer>()) AddOnce(ids.fakePlayerIcons, player->Icon);
    std::vector<int> cardDealRarities;
    for (const auto& deal : connection.Table<db::DailyDeal>()) {
        if (deal->RewardType == RewardType::Card)
            AddOnce(cardDealRarities, deal->RewardReferenceId);
        else
            AddOnce(ids.dailyDealRewardKinds, deal->RewardType);
        AddOnce(ids.dailyDealPriceKinds, deal->PurchaseType);
        AddOnce(ids.dailyDealPriceKinds, deal->PaidPurchaseType);
    }
    for (const auto& card : connection.Table<db::Card>())
        if (std::find(cardDealRarities.begin(), cardDealRarities.end(), card->Rarity) != cardDealRarities.end())
            ids.dailyDealCardIds.push_back(card->CardId);
    // The store's tabs.
    std::map<int, std::vector<int>> groupsOf;  // a product's own group, then its override groups
    for (const auto& product : connection.Table<db::StoreProduct>()) groupsOf[product->StoreProductId].push_back(product->RewardGroup);
    for (const auto& o : connection.Table<db::StoreProductOverrideReward>()) groupsOf[o->StoreProductId].push_back(o->RewardGroup);
    std::map<int, int> firstChestOf;  // a group's first reward, when it is a chest: that chest
    std::map<int, bool> groupSeen;
    for (const auto& reward : connection.Table<db::Reward>())
        if (!groupSeen[reward->RewardGroup]) {
            groupSeen[reward->RewardGroup] = true;
            if (reward->RewardType == RewardType::Chest) firstChestOf[reward->RewardGroup] = reward->RewardReferenceId;
        }
    std::map<int, int> iconOf;
    for (const auto& chest : connection.Table<db::Chest>()) iconOf[chest->ChestId] = chest->IconId;
    for (const auto& product : connection.Table<db::StoreProduct>()) {
        const std::string& section = product->StoreType;
        if (section != StoreType::Energy && section != StoreType::Coin && section != StoreType::Gem &&
            section != StoreType::Chest && section != StoreType::ChestSpecial)
            continue;
        ids.storeProductIds[section].push_back(product->StoreProductId);
        if (product->PurchaseType != PurchaseType::IAP) AddOnce(ids.storeSoftPriceKinds, product->PurchaseType);
        if (section != StoreType::Chest) continue;
        for (int group : groupsOf[product->StoreProductId])
            if (auto chest = firstChestOf.find(group); chest != firstChestOf.end())
                if (auto icon = iconOf.find(chest->second); icon != iconOf.end()) AddOnce(ids.storeChestIconIds, icon->second);
    }
    for (const auto& map : connection.Table<db::Map>())
        if (map->EventId == 0) ids.normalMapIds.push_back(map->MapId);
    // A level whose building the node table does not list keeps map id 0 (it has no board look).
    std::map<int, int> mapOfNode;
    for (const auto& node : connection.Table<db::Node>()) mapOfNode[node->NodeId] = node->MapId;
    for (const auto& level : connection.Table<db::NodeLevel>()) {
        auto node = mapOfNode.find(level->NodeId);
        ids.nodeLevels.push_back({node != mapOfNode.end() ? node->second : 0, level->NodeId, level->Level});
    }
    return ids;
}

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
