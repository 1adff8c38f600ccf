// Pets: level-ups from rewards, equipping, and feeding with its instant and timed skills.
#include "RulesFixture.h"
#include "framework/PropertyWeakSubscription.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rulestest::RulesWorld;

// Pet 1 (node-coin buff, levels 1-2), pet 2 (instant gems, level 1 only), pet 4 (attack block chance).
std::string PetSeed() {
    // The feeding tests take their expected numbers from these rows: pet 1 at level 1 costs 2
    // food, runs for 600 s and cools down for 120 s, while pet 2 has a duration of 0.
    return std::string(testing_support::kSmallSeed) + R"(
INSERT INTO pet (pet_id, active_skill_id, passive_skill_id) VALUES (1, 105, 0), (2, 107, 0), (4, 110, 0);
INSERT INTO pet_level (pet_id, level, active_pet_food, active_skill_chance, active_skill_amount,
                       active_skill_duration, feed_cooldown_time) VALUES
  (1, 1, 2, 0, 0.5, 600, 120), (1, 2, 3, 0, 0.7, 900, 100), (2, 1, 3, 0, 25.9, 0, 60), (4, 1, 1, 0.2, 0, 300, 45);
)";
}

// Sets the pets up without the start-up steps: rows go straight into the database and links are
// made by hand, so a test that changes a level itself calls Link again before it relies on the
// level rows.
struct PetWorld : RulesWorld {
    PetWorld() : RulesWorld(PetSeed()) {
        // Level 0 stands for a pet that is not owned. The rows have to exist before the loop below
        // walks the dictionary, or no pet would be linked.
        db.Connection().Execute("INSERT INTO user_pet (pet_id, level) VALUES (1, 0), (2, 0), (4, 0)");
        for (const auto& [id, pet] : rules->UserPetDict()) Link(pet);
    }
    // What the pets' start-up step and level lookup give a row: its pet and its level rows.
    void Link(const std::shared_ptr<kvx::UserPet>& pet) {
        pet->SetPet(*rules->PetDict().Find(pet->PetId()));
        // At level 0 there is no current row, and at the top level no next one: pet 1 has (none,
        // 1) at level 0 and (2, none) at level 2.
        pet->SetCurrentPetLevel(LevelRow(pet->PetId(), pet->Level()));
        pet->SetNextPetLevel(LevelRow(pet->PetId(), pet->Level() + 1));
    }
    std::shared_ptr<kvx::PetLevel> LevelRow(int petId, int level) {
        for (const auto& row : rules->PetLevelList())
            if (row->PetId == petId && row->Level == level) return row;
        return nullptr;
    }
    // Dereferences the lookup without a check, so the id must be 1, 2 or 4, the rows the
    // constructor inserted.
    std::shared_ptr<kvx::UserPet> Pet(int petId) { return *rules->UserPetDict().Find(petId); }
    // Levels the pet by reward and relinks it.
    bool Upgrade(int petId) {
        const bool levelled = rules->UpgradeUserPet(Pet(petId));
        Link(Pet(petId));
        return levelled;
    }
};

TEST(PetLevels, RewardsLevelPetsUpToTheirTopLevelAndTheFirstPetIsEquipped) {
    PetWorld w;
    const auto& data = w.rules->UserData();
    EXPECT_TRUE(w.Upgrade(1));
    EXPECT_EQ(w.Pet(1)->Level(), 1);
    EXPECT_EQ(data->EquippedPetId(), 1) << "the first pet obtained is equipped";
    EXPECT_TRUE(w.Upgrade(2));
    EXPECT_EQ(data->EquippedPetId(), 1) << "a later pet is not";
    EXPECT_TRUE(w.Upgrade(1));
    EXPECT_EQ(w.Pet(1)->Level(), 2);

    // Capture starts after the successful level-ups, so the warnings found below come from the
    // refusals.
    engine::LogCapture log;
    EXPECT_FALSE(w.Upgrade(1));
    EXPECT_FALSE(w.Upgrade(2));
    EXPECT_EQ(w.Pet(1)->Level(), 2);
    EXPECT_EQ(w.Pet(2)->Level(), 1);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "pet 1 is at its top level 2; no level up"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "pet 2 is at its top level 1; no level up"));
    EXPECT_FALSE(w.rules->UpgradeUserPet(nullptr));

    w.rules->EquipPet(w.Pet(2));
    EXPECT_EQ(data->EquippedPetId(), 2);
    // The queries below read the database, so the changed rows are committed first.
    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT level FROM user_pet WHERE pet_id = 1"), 2);
    EXPECT_EQ(w.db.Scalar("SELECT equipped_pet_id FROM user_data"), 2);
}

TEST(PetFeeding, OnlyAnOwnedPetWithEnoughFoodCanBeFed) {
    struct Case {
        int level;
        int food;
        bool expected;
    };
    // Pet 1 at level 1 costs 2 food.
    for (const Case& test : {Case{0, 9, false}, Case{1, 1, false}, Case{1, 2, true}}) {
        PetWorld w;
        // SetLevel alone does not bring the matching level rows along, hence the relink. Level 0
        // with 9 food isolates ownership, and exactly 2 food shows that the cost itself is enough.
        w.Pet(1)->SetLevel(test.level);
        w.Link(w.Pet(1));
        w.rules->UserData()->SetUserFood(test.food);
        EXPECT_EQ(w.rules->CanCastActiveSkill(w.Pet(1)), test.expected) << test.level << " " << test.food;
    }
    PetWorld w;
    EXPECT_FALSE(w.rules->CanCastActiveSkill(nullptr));
}

TEST(PetFeeding, TimedSkillsAddRunningTimeAndInstantSkillsTriggerTheOverlay) {
    struct Case {
        int petId;
        int expectedRemain;  // 30 s were left
        int expectedCooldown;
        int expectedTrigger;
    };
    const std::vector<Case> cases{
        {1, 630, 120, 0},  // node-coin buff: 600 s added to what is left, cooldown set (not added)
        {2, 30, 60, 2},    // instant gems: running time untouched, the overlay is told
        {4, 330, 45, 0},   // a chance skill starts running time too
    };
    for (const auto& test : cases) {
        PetWorld w;
        const auto pet = w.Pet(test.petId);
        pet->SetLevel(1);
        w.Link(pet);
        // Starting values other than 0 tell adding from setting: 30 + 600 gives 630, while a
        // cooldown of 7 becomes 120 and not 127.
        pet->SetActiveSkillRemainTime(30);
        pet->SetFeedCooldownRemainTime(7);
        w.rules->CastActiveSkill(pet);
        EXPECT_EQ(pet->ActiveSkillRemainTime(), test.expectedRemain) << test.petId;
        EXPECT_EQ(pet->FeedCooldownRemainTime(), test.expectedCooldown) << test.petId;
        EXPECT_EQ(w.rules->UserData()->TriggerSkillPetId(), test.expectedTrigger) << test.petId;
        w.Commit();
        EXPECT_EQ(
            w.db.Scalar("SELECT feed_cooldown_remain_time FROM user_pet WHERE pet_id = " + std::to_string(test.petId)),
            test.expectedCooldown);
    }
}

TEST(PetFeeding, FeedingTheSameInstantPetTwiceRaisesOneNoticeAndAPetNotOwnedIsRefused) {
    PetWorld w;
    const auto pet = w.Pet(2);
    pet->SetLevel(1);
    w.Link(pet);
    int notices = 0;
    auto subscription = tavro::PropertyWeakSubscription::Subscribe(
        w.rules->UserData(), kvx::UserData::TriggerSkillPetIdProperty, [&] { ++notices; });
    // Both casts store pet id 2 in the same property; the second leaves the value as it was, so
    // the observer is told once.
    w.rules->CastActiveSkill(pet);
    w.rules->CastActiveSkill(pet);
    EXPECT_EQ(notices, 1);

    engine::LogCapture log;
    // Pet 1 is still at level 0. The 5 s give the refusal something to leave untouched; a null pet
    // is refused too and logged as pet 0.
    const auto stranger = w.Pet(1);
    stranger->SetActiveSkillRemainTime(5);
    w.rules->CastActiveSkill(stranger);
    w.rules->CastActiveSkill(nullptr);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "cast active skill: pet 1 is not owned"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "cast active skill: pet 0 is not owned"));
    EXPECT_EQ(stranger->ActiveSkillRemainTime(), 5);
    EXPECT_EQ(stranger->FeedCooldownRemainTime(), 0);
}

// --- With the other groups ----------------------------------------------------------------------------------------

TEST(PetsWithOtherGroups, LevelsGrantAStarEachAndFeedingPaysFromFood) {
    PetWorld w;
    const auto& data = w.rules->UserData();
    const int stars = data->UserStar();
    // Called directly and not through Upgrade, so the level rows checked below were relinked by
    // the rules and not by the fixture.
    ASSERT_TRUE(w.rules->UpgradeUserPet(w.Pet(2)));
    EXPECT_EQ(data->UserStar(), stars + 1);
    EXPECT_EQ(w.Pet(2)->CurrentPetLevel(), w.LevelRow(2, 1)) << "the level rows follow the level";
    EXPECT_EQ(w.Pet(2)->NextPetLevel(), nullptr);

    // Pet 2 costs 3 food at level 1, so 5 leaves 2.
    data->SetUserFood(5);
    const int gems = data->UserGem();
    w.rules->CastActiveSkill(w.Pet(2));
    EXPECT_EQ(data->UserFood(), 2);
    EXPECT_EQ(data->UserGem(), gems + 25) << "25.9 gems pay 25";
}

}  // namespace
