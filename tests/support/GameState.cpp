/*
 * Clears the game's process-wide state by calling each owner's own reset in turn, from the service
 * container to the SDK agents. A new process-wide table needs its reset added here, or its content
 * passes from one test to the next.
 */
#include "support/GameState.h"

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

void ResetGameState() {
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

}  // namespace testing_support
