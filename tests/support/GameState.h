#pragma once
// Every process-wide table of the game (the service container, the skins, the data access helpers and
// row caches, the framework clock, the SDK agents) emptied, so that each test (or each start of a
// benchmark) begins as a new process does. Header only.

#include "data/IDataAccessObjectExtensionMethods.h"
#include "data/dao/Daos.h"
#include "framework/ApplicationDetails.h"
#include "framework/GameTime.h"
#include "framework/SC.h"
#include "sdk/LocalNotificationSdk.h"
#include "sdk/RewardedVideoSdk.h"
#include "sdk/SocialNetworkSdk.h"
#include "sdk/StorePurchaseSdk.h"

namespace testing_support {

inline void ResetGameState() {
    tavro::SC::ResetForTests();
    tavro::ApplicationDetails::ResetForTests();
    tavro::IDataAccessObjectExtensionMethods::ResetForTests();
    kvx::ResetDaoCachesForTests();
    tavro::GameTime::ResetForTests();
    sdk::SocialNetworkSdk::ResetForTests();
    sdk::RewardedVideoSdk::ResetForTests();
    sdk::LocalNotificationSdk::ResetForTests();
    sdk::StorePurchaseSdk::ResetForTests();
}

// Empties the tables when made and when gone.
struct GameState {
    GameState() { ResetGameState(); }
    ~GameState() { ResetGameState(); }
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;
};

}  // namespace testing_support
