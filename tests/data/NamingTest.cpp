// The naming rule of tables and columns, over the examples and over every column of the 66 tables.
#include "ExpectedTables.h"
#include "data/Schema.h"
#include "data/orm/Naming.h"
#include "data/orm/TableDesc.h"
#include "data/rows/Rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// Checks ToSnakeCase on written-out pairs, then uses it and the table descriptors to verify the
// declared schema. The schema tests walk ProgressTables and ConfigTables, where a column carries
// both its property name and its stored name. One compares the stored names with ExpectedTables,
// one collects the names that depart from the rule, and the last compares complete CREATE TABLE
// texts. The tests share no state and can run in any order.
TEST(NamingTest, SnakeCaseOfPascalNames) {
    // A run of capitals is one word up to the capital that begins a lowercase word, so IAPSlot
    // gives iap_slot, while a run at the end stays whole, as in zhtw. Digits form a word of their
    // own: Slot12Coin becomes slot_12_coin.
    const std::pair<const char*, const char*> cases[] = {
        {"CurrentIAPSlotRewardQueue", "current_iap_slot_reward_queue"},
        {"FBConnected", "fb_connected"},
        {"Pack1StoreProductId", "pack_1_store_product_id"},
        {"M1MinCount", "m_1_min_count"},
        {"A4Count", "a_4_count"},
        {"TextZHTW", "text_zhtw"},
        {"TotalHP", "total_hp"},
        {"Reward1HP", "reward_1_hp"},
        {"NoFBStackEnergyRewardQueue", "no_fb_stack_energy_reward_queue"},
        {"DailyDealCardCoinCost", "daily_deal_card_coin_cost"},
        {"Slot12Coin", "slot_12_coin"},
        {"Index", "index"},
        {"", ""},
    };
    for (const auto& [pascal, snake] : cases) EXPECT_EQ(tavro::ToSnakeCase(pascal), snake) << pascal;
}

// Every table has exactly the columns of its file format, in order: this runs the naming rule over every
// property of every declaration.
TEST(NamingTest, EveryTableHasTheColumnsOfItsFile) {
    // Keyed by table name, so two declarations with the same name leave one entry. The size
    // comparison below then fails, as 20 + 46 lists should give 66 entries.
    std::map<std::string, const tavro::TableDesc*> declared;
    for (const auto* list : {&kvx::ProgressTables(), &kvx::ConfigTables()})
        for (const tavro::TableDesc* table : *list) declared[table->Name()] = table;
    ASSERT_EQ(kvx::ProgressTables().size(), 20u);
    ASSERT_EQ(kvx::ConfigTables().size(), 46u);
    ASSERT_EQ(declared.size(), ExpectedTables().size());

    for (const ExpectedTable& expected : ExpectedTables()) {
        auto it = declared.find(expected.name);
        // Has to be an ASSERT: the next line dereferences the iterator, which must not be end().
        ASSERT_NE(it, declared.end()) << expected.name;
        const tavro::TableDesc& table = *it->second;
        // rfind with position 0 can match only at the start, so this is a prefix test. Comparing
        // the two booleans checks both directions: a user_ table outside the user file fails, and
        // so does any other table inside it.
        EXPECT_EQ(table.File() == tavro::DatabaseFile::User, expected.name.rfind("user_", 0) == 0) << expected.name;
        std::vector<std::string> names;
        for (const auto& column : table.Columns()) names.push_back(column.Name);
        // Vector equality covers order as well as content, so swapping two column declarations
        // fails here.
        EXPECT_EQ(names, expected.columns) << expected.name;
    }
}

// Only three columns are not named by the rule.
TEST(NamingTest, ThreeColumnsKeepNamesOfTheirOwn) {
    std::vector<std::string> exceptions;
    for (const auto* list : {&kvx::ProgressTables(), &kvx::ConfigTables()})
        for (const tavro::TableDesc* table : *list)
            for (const auto& column : table->Columns())
                if (column.Name != tavro::ToSnakeCase(column.Property))
                    exceptions.push_back(table->Name() + "." + column.Property + "=" + column.Name);
    // Sorting makes the result independent of declaration order. An entry reads
    // table.property=column, and a new column that departs from the rule must be added to the
    // expected list in its sorted place.
    std::sort(exceptions.begin(), exceptions.end());
    EXPECT_EQ(exceptions, (std::vector<std::string>{"event_pack_config.EventId=EventId",
                                                    "user_fake_player.VideoChangeStealRemainWatchCount="
                                                    "video_change_steal_remain_shoot_count",
                                                    "user_slot.CurrentRewardAmount=current_amount"}));
}

// The text is compared character by character, so spacing and letter case count. The three tables
// differ in their keys: the first two have an autoincrement key, while user_card_set has a plain
// primary key whose values the caller supplies.
TEST(NamingTest, CreateTableDeclaresTypesKeysAndQuotedNames) {
    EXPECT_EQ(kvx::db::UserHistory::Table().CreateTableSql("main"),
              "CREATE TABLE IF NOT EXISTS \"main\".\"user_history\" (\"user_history_id\" integer primary key "
              "autoincrement not null, \"history_type\" integer, \"player_id\" integer, \"coin_amount\" bigint, "
              "\"history_trigger_time\" datetime)");
    EXPECT_EQ(kvx::db::GeneralConfig::Table().CreateTableSql("main"),
              "CREATE TABLE IF NOT EXISTS \"main\".\"general_config\" (\"general_config_id\" integer primary key "
              "autoincrement not null, \"key\" varchar, \"value\" float)");
    EXPECT_EQ(kvx::db::UserCardSet::Table().CreateTableSql("main"),
              "CREATE TABLE IF NOT EXISTS \"main\".\"user_card_set\" (\"card_set_id\" integer primary key not null, "
              "\"is_completed\" integer)");
    // The type name is a dotted string with its own spelling, not the C++ qualified name
    // kvx::db::UserData.
    EXPECT_EQ(kvx::db::UserData::Table().TypeName(), "KVX.Models.DB.UserData");
}

}  // namespace
