#pragma once
// How long the developer tools let a launched ball fly before they call its turn stuck: the scripts'
// shot log fails the script, the map report ends its run with an error.

namespace kvx {

// Seconds of game time from a launch.
inline constexpr double kStuckTurnSeconds = 60;

}  // namespace kvx
