/*
 * Gathers the names of the content the game asks for into one AddressedContent. The fixed names
 * come first, appended by one function per area of the program; with a configuration file,
 * ReadConfiguredIds then collects ids from its tables and AddConfiguredByUi turns them into
 * further names. A configuration that cannot be read becomes an entry in problems, so the caller
 * still gets the fixed names.
 */
#include "devtools/AddressedContent.h"

#include "data/orm/SQLiteConnection.h"
#include "data/rows/Rows.h"
#include "framework/Constants.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace kvx {

ConfiguredIds ReadConfiguredIds(const std::filesystem::path& appFile) {
    std::error_code ec;
    // The error_code overload does not throw, so a path that cannot be examined ends in the same
    // exception as a missing file.
    if (!std::filesystem::is_regular_file(appFile, ec))
        throw std::runtime_error("no configuration file " + appFile.string());
    tavro::SQLiteConnection connection(appFile.string(), tavro::SQLiteConnection::kExistingFileFlags);
    ConfiguredIds ids;
    // Chests may share an icon, so an icon is kept once, in order of first sight: icons 3, 1, 3
    // give 3, 1.
    for (const auto& chest : connection.Table<db::Chest>())
        if (std::find(ids.chestIconIds.begin(), ids.chestIconIds.end(), chest->IconId) == ids.chestIconIds.end())
            ids.chestIconIds.push_back(chest->IconId);
    for (const auto& card : connection.Table<db::Card>()) ids.cardIds.push_back(card->CardId);
    for (const auto& pet : connection.Table<db::Pet>()) ids.petIds.push_back(pet->PetId);
    for (const auto& event : connection.Table<db::ServerEvent>()) ids.questEventIds.push_back(event->EventId);
    for (const auto& pack : connection.Table<db::BundlePackConfig>()) {
        // Packs of other types than these two add nothing.
        if (pack->PackType == PackType::Starter) ids.starterPackIds.push_back(pack->StoreProductId);
        if (pack->PackType == PackType::Map) ids.mapPackIds.push_back(pack->StoreProductId);
    }
    return ids;
}

AddressedContent GameAddressedContent() {
    AddressedContent content;
    AddAddressedByApp(content);
    AddAddressedByUi(content);
    AddAddressedByMap(content);
    return content;
}

AddressedContent GameAddressedContent(const std::filesystem::path& appFile) {
    AddressedContent content = GameAddressedContent();
    try {
        AddConfiguredByUi(content, ReadConfiguredIds(appFile));
    } catch (const std::exception& e) {
        content.problems.push_back("the names composed from the configuration cannot be listed: " +
                                   std::string(e.what()));
    }
    return content;
}

}  // namespace kvx
