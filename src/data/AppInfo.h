#pragma once
// The names of the two database files.

#include <string_view>

namespace tavro {

struct AppInfo {
    // The player's progress: the main schema of the connection.
    static constexpr std::string_view User = "user.gamedata";
    // The configuration: attached as "AppGamedata".
    static constexpr std::string_view App = "app.gamedata";
};

}  // namespace tavro
