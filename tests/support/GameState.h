#pragma once
// Every process-wide table of the game (the service container, the skins, the data access helpers and
// row caches, the framework clock, the SDK agents) emptied, so that each test (or each start of a
// benchmark) begins as a new process does (GameState.cpp, in the rules-layer test support and the
// benchmarks).

namespace testing_support {

void ResetGameState();

// Empties the tables when made and when gone.
struct GameState {
    GameState() { ResetGameState(); }
    ~GameState() { ResetGameState(); }
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;
};

}  // namespace testing_support
