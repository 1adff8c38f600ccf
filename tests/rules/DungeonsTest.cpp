// Dungeon rules: preparing a run, the boss's hit points, the countdown, the pet skill's longer runs and the
// ball's power-up.
#include "RulesFixture.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/SecureRandom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kvx::PowerUpType;
using rulestest::MakeRuntime;
using rulestest::NoticeCounter;
using rulestest::RulesWorld;

// Map 1's dungeon building 104 (level 2 reached at 30 experience) with dungeon rows for levels 0 and 1;
// map 2 has no dungeon building, map 3's has no dungeon row.
constexpr std::string_view kDungeonSeed = R"(
INSERT INTO map (map_id, require_map_id) VALUES (1, 0), (2, 0), (3, 0);
INSERT INTO node (node_id, map_id) VALUES (101, 1), (104, 1), (201, 2), (304, 3);
INSERT INTO node_level (node_id, "level", unlock_type, unlock_amount, unlock_exp, display_type) VALUES
  (101, 1, '', 0, 0, 'Normal'), (104, 1, 'MapExp', 0, 0, 'Dungeon'), (104, 2, 'MapExp', 30, 0, 'Dungeon'),
  (201, 1, '', 0, 0, 'Normal'), (304, 1, 'MapExp', 0, 0, 'Dungeon'), (304, 2, 'MapExp', 0, 0, 'Dungeon');
INSERT INTO dungeon_config (dungeon_config_id, map_id, "level", total_hp, dungeon_duration) VALUES
  (1, 1, 0, 50, 30), (2, 1, 1, 100, 60);
)";

struct DungeonWorld : RulesWorld {
    // The base is built first, so the rules exist when MakeRuntime is handed them. The extra SQL
    // is run after the dungeon seed and can rely on its rows.
    explicit DungeonWorld(std::string_view extra = {})
        : RulesWorld(std::string(kDungeonSeed) + std::string(extra)), runtime(MakeRuntime(*rules)) {
        rules->InitUserNode();
        rules->InitUserMap();
    }
    kvx::UserRuntime& runtime;
};

// Only the chance and the amount are set, as the run's length is worked out from these two.
std::shared_ptr<kvx::PetLevel> SkillLevel(float chance, float amount) {
    auto level = std::make_shared<kvx::PetLevel>();
    level->ActiveSkillChance = chance;
    level->ActiveSkillAmount = amount;
    return level;
}

TEST(DungeonRun, InitDungeonPreparesTheRunFromTheDungeonBuildingsLevel) {
    DungeonWorld w;
    auto& rules = *w.rules;
    const auto map = rules.GetUserMap(1);
    // With building 104 at level 2 the run takes the dungeon row of level 1: 100 hit points and 60
    // seconds. The update after SetLevel lets the building's level data follow the new number.
    rules.GetUserNode(104)->SetLevel(2);
    rules.UpdateNodeLevel(rules.GetUserNode(104));
    // Both flags are left over from an earlier run on purpose: preparing a run must clear the
    // started flag and leave the pause alone.
    w.runtime.SetDungeonPaused(true);
    w.runtime.SetDungeonStarted(true);

    ASSERT_TRUE(rules.InitDungeon(map));
    EXPECT_EQ(map->DungeonConfig(), rules.GetDungeonConfig(1, 1));
    EXPECT_EQ(w.runtime.DungeonBossTotalHP(), 100);
    EXPECT_EQ(w.runtime.DungeonBossHP(), 100);
    EXPECT_EQ(w.runtime.DungeonRemainTime(), 60);
    EXPECT_FALSE(w.runtime.DungeonStarted());
    EXPECT_TRUE(w.runtime.DungeonPaused()) << "StartDungeon clears it";
    ASSERT_NE(rules.UserPowerUp, nullptr);
    EXPECT_EQ(rules.UserPowerUp->PowerUpType(), PowerUpType::None);

    // A linked row is kept even when the building's level has moved since.
    rules.ForceUpdateDungeon(map, 0);
    ASSERT_TRUE(rules.InitDungeon(map));
    EXPECT_EQ(w.runtime.DungeonBossHP(), 50);
    EXPECT_EQ(w.runtime.DungeonRemainTime(), 30);
    // No row has level 7, so the forced update clears the link and does not keep the old row.
    rules.ForceUpdateDungeon(map, 7);
    EXPECT_EQ(map->DungeonConfig(), nullptr);
}

TEST(DungeonRun, WithoutADungeonBuildingOrRowTheRunIsRefusedAndTheRuntimeKept) {
    struct Case {
        int mapId;
        std::string log;
    };
    for (const Case& c : {Case{2, "map 2 has no dungeon node"},
                          Case{3, "map 3 has no dungeon config of level 0; the dungeon cannot start"}}) {
        DungeonWorld w;
        // These values stand for a run in progress. Both refusals have to be decided before the
        // runtime is written, or a failed start would wipe them.
        w.runtime.SetDungeonBossHP(12);
        w.runtime.SetDungeonRemainTime(9);
        w.runtime.SetDungeonStarted(true);
        engine::LogCapture log;
        EXPECT_FALSE(w.rules->InitDungeon(w.rules->GetUserMap(c.mapId))) << c.mapId;
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning, c.log)) << c.mapId;
        EXPECT_EQ(w.runtime.DungeonBossHP(), 12);
        EXPECT_EQ(w.runtime.DungeonRemainTime(), 9);
        EXPECT_TRUE(w.runtime.DungeonStarted());
        EXPECT_EQ(w.rules->GetUserMap(c.mapId)->DungeonConfig(), nullptr);
    }
}

TEST(DungeonRun, TheBossLosesHitPointsDownToZero) {
    DungeonWorld w;
    struct Step {
        int damage, hpAfter;
    };
    w.runtime.SetDungeonBossHP(100);
    NoticeCounter notices(w.rules->UserRuntime, kvx::UserRuntime::DungeonBossHPProperty);
    // Damage of 0 or less changes nothing, so a negative hit cannot heal the boss, and 200 against
    // 70 stops at 0 instead of going below it.
    for (const Step& s : {Step{30, 70}, Step{0, 70}, Step{-5, 70}, Step{200, 0}, Step{5, 0}}) {
        w.rules->BossTakeDamage(w.rules->GetUserMap(1), s.damage);
        EXPECT_EQ(w.runtime.DungeonBossHP(), s.hpAfter) << s.damage;
    }
    // Only 100 to 70 and 70 to 0 change the value; the three hits without effect raise no notice.
    EXPECT_EQ(notices.Count(), 2);
    w.runtime.SetDungeonBossHP(70);
    // The map may be null: the damage is still taken from the runtime, 70 - 70 = 0.
    w.rules->BossTakeDamage(nullptr, 70);
    EXPECT_EQ(w.runtime.DungeonBossHP(), 0);
}

TEST(DungeonRun, StartPauseAndTheCountdownStoppingAtZeroWhilePausedOrWithTheBossDead) {
    DungeonWorld w;
    auto& rules = *w.rules;
    // StartDungeon: not with no time left, and a started run keeps its pause.
    rules.StartDungeon();
    EXPECT_FALSE(w.runtime.DungeonStarted());
    w.runtime.SetDungeonRemainTime(5);
    w.runtime.SetDungeonPaused(true);
    rules.StartDungeon();
    EXPECT_TRUE(w.runtime.DungeonStarted());
    EXPECT_FALSE(w.runtime.DungeonPaused());
    // The run is already going, so the second StartDungeon must not undo this pause; the first
    // start did clear one.
    rules.PauseDungeon(true);
    rules.StartDungeon();
    EXPECT_TRUE(w.runtime.DungeonPaused());

    struct Case {
        bool started, paused;
        int remain, hp, remainAfter;
    };
    // A tick takes one second off only while the run is started, not paused and the boss is alive:
    // 5 becomes 4 and 1 becomes 0, and 0 stays there. The last three cases each break one of those
    // conditions and keep their 5 seconds.
    const Case cases[] = {
        {true, false, 5, 10, 4}, {true, false, 1, 10, 0}, {true, false, 0, 10, 0},
        {true, true, 5, 10, 5},  {true, false, 5, 0, 5},  {false, false, 5, 10, 5},
    };
    for (const Case& c : cases) {
        // All four inputs are set in each case, because the tick before has changed the time left.
        w.runtime.SetDungeonStarted(c.started);
        w.runtime.SetDungeonPaused(c.paused);
        w.runtime.SetDungeonRemainTime(c.remain);
        w.runtime.SetDungeonBossHP(c.hp);
        rules.UpdateDungeonCountdown();
        EXPECT_EQ(w.runtime.DungeonRemainTime(), c.remainAfter)
            << c.started << c.paused << " " << c.remain << " " << c.hp;
    }
}

TEST(DungeonRun, ThePetSkillLengthensARunWhenItsChancePasses) {
    struct Case {
        float chance, amount;
        std::uint8_t byte;
        int duration;
    };
    // The byte is scaled to 0 to 1 and passes when it is not above the chance: 127 / 255 is about
    // 0.498 and passes 0.5, 128 / 255 is about 0.502 and fails. A pass multiplies the duration by
    // 1 + amount, so 60 x 1.5 = 90.
    const Case cases[] = {
        {1.0f, 0.5f, 255, 90}, {1.0f, 0.33f, 255, 79},  // 79.8 truncated
        {0.0f, 0.5f, 0, 90},   {0.0f, 0.5f, 1, 60},     // chance 0 still passes on value 0
        {0.5f, 0.5f, 127, 90}, {0.5f, 0.5f, 128, 60},
    };
    for (const Case& c : cases) {
        tavro::ScopedRandomByteSource bytes(std::make_shared<tavro::ScriptedRandomByteSource>(std::vector{c.byte}));
        EXPECT_EQ(kvx::UserService::DungeonDurationWithSkill(60, SkillLevel(c.chance, c.amount)), c.duration)
            << c.chance << " " << c.amount << " " << int(c.byte);
    }
    // No pet level (no pet, or not owned): no draw, the configured duration.
    tavro::ScopedRandomByteSource none(std::make_shared<tavro::ScriptedRandomByteSource>(std::vector<std::uint8_t>{}));
    EXPECT_EQ(kvx::UserService::DungeonDurationWithSkill(60, nullptr), 60);
}

TEST(DungeonRun, ThePetHoldingTheDurationSkillLengthensTheRunWhileOwnedEvenWhenTheSkillIsNotRunning) {
    // Pet 7 holds the skill: chance 1 and amount 0.5 at level 1; its running time is 0 in every case.
    struct Case {
        int level;
        int duration;
    };
    // Level 1 means the pet is owned and its skill applies; level 0 means it is not owned, and the
    // configured 60 seconds stand.
    for (const Case& c : {Case{1, 90}, Case{0, 60}}) {
        DungeonWorld w(R"(INSERT INTO pet (pet_id, active_skill_id) VALUES (7, 109);
                          INSERT INTO pet_level (pet_id, "level", active_skill_chance, active_skill_amount)
                            VALUES (7, 1, 1, 0.5);)");
        // The player's pet row has to be in the table before InitUserPet reads it.
        w.db.Connection().Execute("INSERT INTO user_pet (pet_id, level, active_skill_remain_time) VALUES (7, " +
                                  std::to_string(c.level) + ", 0)");
        w.rules->InitUserPet();
        w.rules->GetUserNode(104)->SetLevel(2);
        w.rules->UpdateNodeLevel(w.rules->GetUserNode(104));
        // The byte 255 is the highest draw, which a chance of 1 still passes, so the pet's level
        // alone separates the two cases.
        tavro::ScopedRandomByteSource bytes(
            std::make_shared<tavro::ScriptedRandomByteSource>(std::vector<std::uint8_t>{255}));
        ASSERT_TRUE(w.rules->InitDungeon(w.rules->GetUserMap(1)));
        EXPECT_EQ(w.runtime.DungeonRemainTime(), c.duration) << "pet level " << c.level;
    }
}

TEST(DungeonPowerUp, StacksAreCappedCarryOverTypesAndResetKeepsTheType) {
    DungeonWorld w;
    auto& rules = *w.rules;
    rules.ResetPowerUp();  // made on first use
    // The pointer is copied to compare identities at the end: later resets and runs must change
    // this record and not replace it, or the notice counter would watch a stale one.
    const auto powerUp = rules.UserPowerUp;
    ASSERT_NE(powerUp, nullptr);
    NoticeCounter notices(powerUp, kvx::UserPowerUp::StackCountProperty);
    struct Step {
        PowerUpType type;
        int reference, count;
        PowerUpType typeAfter;
        int referenceAfter, stacksAfter;
    };
    // Stacks add up to a cap of 2 and are kept when the type changes: Color starts with the 2
    // stacks of DoubleDamage. Going back to DoubleDamage with reference 0 leaves Color's reference
    // 3 in place.
    const Step steps[] = {
        {PowerUpType::DoubleDamage, 0, 1, PowerUpType::DoubleDamage, 0, 1},
        {PowerUpType::DoubleDamage, 0, 1, PowerUpType::DoubleDamage, 0, 2},
        {PowerUpType::DoubleDamage, 0, 1, PowerUpType::DoubleDamage, 0, 2},
        {PowerUpType::Color, 3, 1, PowerUpType::Color, 3, 2},
        {PowerUpType::DoubleDamage, 0, 1, PowerUpType::DoubleDamage, 3, 2},
    };
    int step = 0;
    for (const Step& s : steps) {
        rules.ApplyPowerUp(s.type, s.reference, s.count);
        EXPECT_EQ(powerUp->PowerUpType(), s.typeAfter) << step;
        EXPECT_EQ(powerUp->ReferenceId(), s.referenceAfter) << step;
        EXPECT_EQ(powerUp->StackCount(), s.stacksAfter) << step;
        // The notice comes even when the capped count is set from 2 to 2, unlike the boss's hit
        // points, where an unchanged value stays silent.
        EXPECT_EQ(notices.Count(), ++step) << "every set raises the notice";
    }
    // The reset clears the reference and the stacks in one notice but keeps the last type, so a
    // reader should go by the stack count to tell whether a power-up is active.
    rules.ResetPowerUp();
    EXPECT_EQ(powerUp->PowerUpType(), PowerUpType::DoubleDamage);
    EXPECT_EQ(powerUp->ReferenceId(), 0);
    EXPECT_EQ(powerUp->StackCount(), 0);
    EXPECT_EQ(notices.Count(), step + 1);
    ASSERT_TRUE(rules.InitDungeon(rules.GetUserMap(1)));
    EXPECT_EQ(rules.UserPowerUp, powerUp) << "one record for the life of the service";
}

}  // namespace
