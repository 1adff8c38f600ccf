// Builds the two database files of the package from the table declarations of src/data:
//   quorvell_gamedata --user OUT/user.gamedata --app OUT/app.gamedata --seed assets/config/*.sql
// user.gamedata gets the empty progress tables (the schema code the game's upgrade runs); app.gamedata gets
// the configuration tables, then the rows of the seed files, run in the order given. Each file is written
// beside its target and renamed over it only when complete.
#include "data/ProjectSQLiteDatabaseService.h"
#include "data/Schema.h"
#include "data/orm/SQLiteConnection.h"
#include "data/orm/Transaction.h"

#include <CLI/CLI.hpp>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a whole seed file (several statements): the seed is the project's own content.
void RunScript(tavro::SQLiteConnection& connection, const std::string& path) {
    char* error = nullptr;
    if (sqlite3_exec(connection.Handle(), ReadText(path).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(path + ": " + message);
    }
}

template <class Fill>
void Build(const std::string& target, Fill fill) {
    const std::string temp = target + ".tmp";
    fs::remove(temp);
    {
        tavro::SQLiteConnection connection(temp);
        tavro::Transaction transaction(connection);
        fill(connection);
        transaction.Commit();
        connection.Close();
    }
    fs::rename(temp, target);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Builds the package database files"};
    std::string user, app;
    std::vector<std::string> seeds;
    cli.add_option("--user", user, "The empty progress database to write");
    cli.add_option("--app", app, "The configuration database to write");
    cli.add_option("--seed", seeds, "SQL files with the configuration rows");
    CLI11_PARSE(cli, argc, argv);
    try {
        if (!user.empty())
            Build(user, [](tavro::SQLiteConnection& c) { kvx::ProjectSQLiteDatabaseService::CreateProgressTables(c); });
        if (!app.empty())
            Build(app, [&](tavro::SQLiteConnection& c) {
                for (const tavro::TableDesc* table : kvx::ConfigTables()) c.SchemaSync(*table);
                for (const std::string& seed : seeds) RunScript(c, seed);
            });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvell_gamedata: %s\n", e.what());
        return 1;
    }
    return 0;
}
