#pragma once
// Support of the rules and start-up tests (GamePackage.cpp, in the rules-layer test support):
//
// - GameState (support/GameState.h): every process-wide table of the game emptied when a test starts
//   and ends.
// - GamePackage: an application package in a temporary folder: "user.gamedata" with the empty progress
//   tables, "app.gamedata" with the configuration tables filled by a small SQL fixture, and assets/ with
//   the game's scenes copied from the source tree (tests may patch them).
// - ConnectedDatabase: the database service on a package and a data folder, wired to a unit of work and
//   the data access helpers and registered in the container, as the start-up root does it.

#include "data/ProjectSQLiteDatabaseService.h"
#include "data/UnitOfWork.h"
#include "data/orm/SQLiteConnection.h"
#include "data/orm/Transaction.h"
#include "engine/core/Event.h"
#include "support/GameState.h"
#include "support/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace testing_support {

// Runs a script of several statements.
void RunSql(tavro::SQLiteConnection& connection, const std::string& sql);

// The configuration most tests need: the first-run values and map 1 with its two queue rows.
inline constexpr std::string_view kSmallSeed = R"(
INSERT INTO general_config ("key", "value") VALUES
  ('InitialCoin', 1000), ('InitialGem', 10), ('InitialEnergy', 50), ('InitialFood', 3),
  ('EnergyRechargeTime', 300), ('FakePlayerOnlineAttackInterval', 600), ('FakePlayerStealInterval', 1800),
  ('ChangeStealShootCount', 10), ('VideoChangeStealWatchCount', 1), ('DailySpinCount', 1);
INSERT INTO map (map_id, require_map_id, require_map_piece_count) VALUES (1, 0, 3);
INSERT INTO map_piece_slot_reward_queue ("index", require_shoot_count, rarity, reward_amount) VALUES (1, 12, 1, 1);
INSERT INTO quest_exp_slot_reward_queue ("index", require_shoot_count, rarity) VALUES (1, 7, 1);
)";

class GamePackage {
public:
    explicit GamePackage(std::string_view seedSql = kSmallSeed);

    const std::filesystem::path& Path() const { return dir_.Path(); }
    std::filesystem::path Content() const { return dir_.Path() / "assets"; }

    // Replaces `from` by `to` in a scene file of the package ("MainScene.json").
    void PatchScene(const std::string& file, const std::string& from, const std::string& to) const;

private:
    engine::TempDir dir_;
};

class ConnectedDatabase {
public:
    ConnectedDatabase(const GamePackage& package, const std::filesystem::path& dataDir);
    ~ConnectedDatabase();
    ConnectedDatabase(const ConnectedDatabase&) = delete;
    ConnectedDatabase& operator=(const ConnectedDatabase&) = delete;

    tavro::SQLiteConnection& Connection();
    std::int64_t Scalar(const std::string& sql);
    std::string Text(const std::string& sql);

    std::shared_ptr<tavro::UnitOfWork> unitOfWork;
    std::shared_ptr<kvx::ProjectSQLiteDatabaseService> service;

private:
    engine::Subscription connected_;
};

}  // namespace testing_support
