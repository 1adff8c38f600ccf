// The unit-of-work commit of a few hundred changed player rows, as the rules' commit pair runs it at pause:
// begin a transaction, flush the marked rows into it, commit.
#include "data/IDataAccessObjectExtensionMethods.h"
#include "data/ProjectSQLiteDatabaseService.h"
#include "data/UnitOfWork.h"
#include "data/dao/Daos.h"
#include "data/orm/Transaction.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Needs a fresh folder and database for each run, so no row of an earlier run is measured. The
// inner block ends before the folder is removed, which releases this function's connection and
// unit of work first.
void BM_UnitOfWorkCommit(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    std::string folder = (std::filesystem::temp_directory_path() / "quorvell-bench-XXXXXX").string();
    // mkdtemp replaces the six X characters in the string itself, so `folder` holds the real name
    // from here on.
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    {
        auto connection = std::make_shared<tavro::SQLiteConnection>(folder + "/user.gamedata");
        kvx::ProjectSQLiteDatabaseService::CreateProgressTables(*connection);
        auto unitOfWork = std::make_shared<tavro::UnitOfWork>();
        // The Dao calls below take no connection or unit of work, so both are wired up front and
        // the Dao caches emptied before the first card is created.
        tavro::IDataAccessObjectExtensionMethods::Wire(unitOfWork, connection);
        kvx::ResetDaoCachesForTests();

        std::vector<std::shared_ptr<kvx::UserCard>> cards;
        {
            // The cards are created and committed before the loop, so its time covers changes to
            // existing rows only.
            tavro::Transaction transaction(*connection);
            for (int id = 1; id <= rows; ++id) {
                auto card = std::make_shared<kvx::UserCard>();
                card->SetCardId(id);
                kvx::UserCardDao::Create(*card);
                cards.push_back(card);
            }
            transaction.Commit();
        }

        int round = 0;
        for (auto _ : state) {
            // The round starts at 1 and grows, so each pass gives every card a quantity it did not
            // hold in the pass before.
            ++round;
            for (const auto& card : cards) {
                card->SetQuantity(round);
                kvx::UserCardDao::Save(*card);
            }
            tavro::Transaction transaction(*connection);
            unitOfWork->Commit();
            transaction.Commit();
        }
        // Counts rows rather than commits: 10 iterations over 300 rows are 3000 items.
        state.SetItemsProcessed(state.iterations() * rows);
        tavro::IDataAccessObjectExtensionMethods::ResetForTests();
        kvx::ResetDaoCachesForTests();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_UnitOfWorkCommit)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
