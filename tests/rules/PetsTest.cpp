// Pets and skills, the read side: the start-up rows with their links and the active-skill table, the
// lookups, and the skill amounts that the other rules read, with the energy cap and recharge period that
// the passive skills set.
#include "RulesFixture.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/PropertyWeakSubscription.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rulestest::EnergySeed;
using rulestest::RulesWorld;

// Pet 1: active 105, levels 1 and 2. Pet 2: no active skill. Pet 3: active 105 again. Pets 4 and 5:
// passive 201 (with active 107 and 110). Pet 6: passive 202 with a level 1 row only.
constexpr const char* kPets = R"(
    INSERT INTO pet (pet_id, active_skill_id, passive_skill_id) VALUES
      (1, 105, 0), (2, 0, 201), (3, 105, 0), (4, 107, 201), (5, 110, 201), (6, 0, 202);
    INSERT INTO pet_level (pet_id, level, active_skill_amount, passive_skill_amount) VALUES
      (1, 1, 0.5, 0), (1, 2, 0.75, 0), (3, 1, 9, 0), (2, 1, 0, 100), (4, 1, 25.9, 2.5), (5, 1, 0.2, 3.5),
      (5, 1, 0.3, 99), (6, 1, 0, 0.25);)";

struct PetWorld : RulesWorld {
    explicit PetWorld(std::string_view extra = {}) : RulesWorld(EnergySeed(std::string(kPets) + std::string(extra))) {}
    // The player's levels of the pets, as stored before start-up.
    void StoreLevels(const std::string& values) {
        db.Connection().Execute("INSERT INTO user_pet (pet_id, level, active_skill_remain_time) VALUES " + values);
    }
};

TEST(Pets, StartUpMakesAFreshRowPerPetLinksItAndFillsTheActiveSkillTable) {
    PetWorld w;
    w.StoreLevels("(1, 2, 0)");
    engine::LogCapture log;
    w.rules->InitUserPet();
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              (std::vector<std::string>{"pet 2 does not have active skill",
                                        "pet 3 has active skill 105 of pet 1; the first pet keeps it",
                                        "pet 6 does not have active skill"}));
    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT count(*) FROM user_pet"), 6);
    EXPECT_EQ(w.db.Scalar("SELECT level FROM user_pet WHERE pet_id = 1"), 2) << "a stored row is kept";
    EXPECT_EQ(w.db.Scalar("SELECT sum(level + active_skill_remain_time + feed_cooldown_remain_time) FROM user_pet "
                          "WHERE pet_id <> 1"),
              0);

    const auto pet1 = w.rules->GetUserPet(1);
    ASSERT_NE(pet1, nullptr);
    EXPECT_EQ(pet1->Pet(), w.rules->GetPet(1));
    EXPECT_EQ(pet1->CurrentPetLevel(), w.rules->GetPetLevel(1, 2));
    EXPECT_EQ(pet1->NextPetLevel(), nullptr) << "at the top level";
    const auto pet4 = w.rules->GetUserPet(4);
    EXPECT_EQ(pet4->CurrentPetLevel(), nullptr) << "level 0 has no row";
    EXPECT_EQ(pet4->NextPetLevel(), w.rules->GetPetLevel(4, 1));

    std::vector<std::pair<int, int>> table;
    for (const auto& [skill, userPet] : w.rules->ActiveSkillPetDict) table.emplace_back(skill, userPet->PetId());
    EXPECT_EQ(table, (std::vector<std::pair<int, int>>{{105, 1}, {107, 4}, {110, 5}}));
    EXPECT_EQ(w.rules->GetUserPetByActiveSkillId(107), pet4) << "listed while not owned";
    EXPECT_EQ(w.rules->GetUserPetByActiveSkillId(101), nullptr);
}

TEST(Pets, LookupsAnswerTheFirstRowOrNone) {
    PetWorld w;
    EXPECT_EQ(w.rules->GetPet(9), nullptr);
    EXPECT_EQ(w.rules->GetUserPet(1), nullptr) << "before start-up";
    ASSERT_NE(w.rules->GetPetLevel(5, 1), nullptr);
    EXPECT_FLOAT_EQ(w.rules->GetPetLevel(5, 1)->ActiveSkillAmount, 0.2f) << "the first of two rows";
    EXPECT_EQ(w.rules->GetPetLevel(5, 2), nullptr);
    EXPECT_EQ(w.rules->GetPetLevel(9, 1), nullptr);
    w.rules->UpdatePetLevel(nullptr);  // no pet, nothing to do
}

TEST(Pets, PassiveAmountsSumOverOwnedPetsWithALevelRow) {
    PetWorld w;
    // Pet 2 is owned at a level without a row; pet 6 (202) is not owned.
    w.StoreLevels("(2, 3, 0), (4, 1, 0), (5, 1, 0)");
    w.rules->InitUserPet();
    EXPECT_FLOAT_EQ(w.rules->GetPassiveSkillAmount(kvx::PassiveSkillId::TotalEnergyAdd), 6.0f);
    EXPECT_FLOAT_EQ(w.rules->GetPassiveSkillAmount(kvx::PassiveSkillId::EnergyRechargeBuff), 0.0f);
    EXPECT_FLOAT_EQ(w.rules->GetPassiveSkillAmount(999), 0.0f);
}

TEST(Pets, ActiveAmountsCountOnlyWhileTheOwnedPetsSkillRuns) {
    struct Case {
        const char* stored;  // pet 1's row
        float amount;
    };
    const Case cases[] = {
        {"(1, 1, 30)", 0.5f},  // owned, running
        {"(1, 2, 1)", 0.75f},  // the current level's amount
        {"(1, 1, 0)", 0.0f},   // owned, not running
        {"(1, 0, 30)", 0.0f},  // running but not owned
        {"(1, 3, 30)", 0.0f},  // a level without a row counts as not owned
    };
    for (const Case& c : cases) {
        PetWorld w;
        w.StoreLevels(c.stored);
        w.rules->InitUserPet();
        EXPECT_FLOAT_EQ(w.rules->GetActiveSkillAmount(kvx::ActiveSkillId::NodeCoinBuff), c.amount) << c.stored;
        EXPECT_FLOAT_EQ(w.rules->GetActiveSkillAmount(kvx::ActiveSkillId::StealCoinBuff), 0) << "no pet has it";
    }
}

TEST(Pets, PassiveSkillsSetTheEnergyCapAndRechargePeriodAtStartUp) {
    struct Case {
        const char* stored;  // pet 6's row
        const char* rechargeBuff;
        int total, period;
        std::vector<std::string> warnings;
    };
    // Owned pets 4 and 5 add 2.5 + 3.5 to the cap of 30.
    const Case cases[] = {
        {"(6, 0, 0)", "0.25", 36, 600, {}},  // pet 6 not owned: the full period
        {"(6, 1, 0)", "0.25", 36, 450, {}},
        {"(6, 1, 0)", "1", 36, 1, {"energy recharge time multiplier = 0"}},
        {"(6, 1, 0)", "1.5", 36, 1, {"energy recharge time multiplier = -0.5"}},
    };
    for (const Case& c : cases) {
        PetWorld w(std::string(R"(UPDATE general_config SET "value" = 600 WHERE "key" = 'EnergyRechargeTime';
                                  UPDATE pet_level SET passive_skill_amount = )") +
                   c.rechargeBuff + " WHERE pet_id = 6;");
        w.StoreLevels(std::string("(4, 1, 0), (5, 1, 0), ") + c.stored);
        for (const auto& step : kvx::UserService::StartUpSteps()) {
            if (step.Name != "InitUserPet" && step.Name != "InitUserRuntime") continue;
            step.Run(*w.rules);
        }
        engine::LogCapture log;
        w.rules->UpdateEnergyRechargeTime();  // as levelling a pet with 202 does
        EXPECT_EQ(w.rules->UserRuntime->TotalEnergy(), c.total) << c.stored << " " << c.rechargeBuff;
        EXPECT_EQ(w.rules->UserRuntime->EnergyRechargeTime(), c.period) << c.stored << " " << c.rechargeBuff;
        EXPECT_EQ(log.Texts(engine::LogLevel::Warning), c.warnings) << c.stored << " " << c.rechargeBuff;
    }
}

TEST(Pets, ACapRaisedByAPetIsRaisedAsANotice) {
    PetWorld w;
    w.rules->InitUserPet();
    w.rules->InitUserRuntime();
    EXPECT_EQ(w.rules->UserRuntime->TotalEnergy(), 30);
    int notices = 0;
    auto subscription = tavro::PropertyWeakSubscription::Subscribe(
        w.rules->UserRuntime, kvx::UserRuntime::TotalEnergyProperty, [&] { ++notices; });
    // A level-up of pet 4 as the pet rules make it.
    const auto pet4 = w.rules->GetUserPet(4);
    pet4->SetLevel(1);
    w.rules->UpdatePetLevel(pet4);
    w.rules->UpdateTotalEnergy();
    EXPECT_EQ(w.rules->UserRuntime->TotalEnergy(), 32);
    w.rules->UpdateTotalEnergy();
    EXPECT_EQ(notices, 1);
}

}  // namespace
