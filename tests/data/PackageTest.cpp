// The package databases the build makes: the empty progress file and the configuration file with its seed.
#include "DataTestSupport.h"
#include "data/Schema.h"

#include <gtest/gtest.h>

#include <algorithm>

#ifndef QUORVELL_PACKAGE_DIR
#error "the data tests need the package folder"
#endif

namespace {

// Opens the two databases of the package folder and compares them with the declared schema.
// Declared table names are sorted before they are compared with TableNames, so a missing table and
// an extra one both fail. The progress tables must be empty, while the configuration file is also
// read through the data access objects, which need its connection installed first.
std::vector<std::string> SortedNames(const std::vector<const tavro::TableDesc*>& tables) {
    std::vector<std::string> names;
    for (const auto* table : tables) names.push_back(table->Name());
    std::sort(names.begin(), names.end());
    return names;
}

// The match is exact, including letter case, so EventId is not found under event_id.
bool HasColumn(tavro::SQLiteConnection& db, const std::string& table, const std::string& column) {
    auto names = db.ColumnNames(table);
    return std::find(names.begin(), names.end(), column) != names.end();
}

TEST(PackageTest, TheProgressFileHoldsExactlyTheEmptyProgressTables) {
    tavro::SQLiteConnection user(std::string(QUORVELL_PACKAGE_DIR) + "/user.gamedata");
    EXPECT_EQ(user.TableNames(), SortedNames(kvx::ProgressTables()));
    for (const auto* table : kvx::ProgressTables())
        EXPECT_EQ(user.ExecuteScalar("SELECT count(*) FROM " + tavro::QuoteIdentifier(table->Name())), 0)
            << table->Name();
    EXPECT_TRUE(HasColumn(user, "user_slot", "current_amount"));
    EXPECT_TRUE(HasColumn(user, "user_fake_player", "video_change_steal_remain_shoot_count"));
}

TEST(PackageTest, TheConfigurationFileHoldsTheConfigurationTablesAndTheSeed) {
    auto app = std::make_shared<tavro::SQLiteConnection>(std::string(QUORVELL_PACKAGE_DIR) + "/app.gamedata");
    EXPECT_EQ(app->TableNames(), SortedNames(kvx::ConfigTables()));
    EXPECT_TRUE(HasColumn(*app, "event_pack_config", "EventId"));

    // Every configuration table reads through its descriptor, so the file's columns are the declared ones.
    for (const auto* table : kvx::ConfigTables())
        EXPECT_NO_THROW(app->SelectAll(*table, [](const tavro::SQLiteStatement&) {})) << table->Name();

    // GetAll takes no connection, so the one to read from has to be set before the three calls.
    tavro::IDataAccessObjectExtensionMethods::SetConnection(app);
    auto config = kvx::GeneralConfigDao::GetAll();
    auto maps = kvx::MapDao::GetAll();
    auto levels = kvx::NodeLevelDao::GetAll();
    // Reset before the checks, because a failing ASSERT leaves the test at once and would skip a
    // reset placed after it.
    tavro::IDataAccessObjectExtensionMethods::ResetForTests();
    EXPECT_EQ(config.size(), 29u);
    // As many distinct keys as rows, 29 of each, means that no key is repeated.
    EXPECT_EQ(app->ExecuteScalar("SELECT count(DISTINCT \"key\") FROM general_config"), 29);
    auto total = std::find_if(config.begin(), config.end(), [](const auto& c) { return c->Key == "TotalEnergy"; });
    // Stops the test before the iterator is dereferenced if the key is absent.
    ASSERT_NE(total, config.end());
    EXPECT_EQ((*total)->Value, 50.0f);
    ASSERT_EQ(maps.size(), 5u);
    EXPECT_EQ(maps[0]->RequireMapId, 0);
    EXPECT_EQ(maps[0]->StolenPortion, 0.1f);
    // front() and back() are undefined on an empty vector, so this must stop the test.
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front()->UnlockType, "");
    EXPECT_EQ(levels.back()->DisplayType, "Dungeon");
}

}  // namespace
