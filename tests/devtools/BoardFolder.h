// A temporary content folder for the board check: the map types registered and an app.gamedata made from
// a small configuration script (statements separated by ";").
#pragma once

#include "data/orm/SQLiteConnection.h"
#include "devtools/checks/BoardCheck.h"
#include "engine/core/TypeRegistry.h"
#include "screens/map/MapTypes.h"
#include "support/TempDir.h"

#include <string>
#include <vector>

namespace boardchecktest {

struct BoardFolder {
    engine::TempDir dir;
    engine::TypeRegistry types;

    explicit BoardFolder(const std::string& config) {
        kvx::RegisterMapTypes(types);
        tavro::SQLiteConnection connection((dir.Path() / "app.gamedata").string());
        for (std::size_t start = 0, end; (end = config.find(';', start)) != std::string::npos; start = end + 1)
            connection.Execute(config.substr(start, end - start));
    }
    void Sql(const std::string& sql) { tavro::SQLiteConnection((dir.Path() / "app.gamedata").string()).Execute(sql); }
    std::vector<std::string> Check(std::vector<kvx::AddressedSprite>* sprites = nullptr) {
        return kvx::CheckBoards(dir.Path() / "assets", dir.Path() / "app.gamedata", types, sprites);
    }
};

}  // namespace boardchecktest
