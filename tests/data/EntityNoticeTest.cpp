// The change notices of the entities' three setter kinds.
#include "data/entities/Entities.h"
#include "data/entities/Records.h"
#include "framework/PropertyWeakSubscription.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kvx;

// Runs a table of setter calls on shared entities and compares the property names recorded during
// each call with an expected list. One recorder is subscribed to seven properties of six entities
// before the first call. A step starts from the values the earlier steps left, so their order is
// part of the expectations. Some setters raise only when the value changes, one raises even for an
// equal value, and others leave the recorder empty.
TEST(EntityNoticeTest, SettersRaiseByTheirKind) {
    auto data = std::make_shared<UserData>();
    auto slot = std::make_shared<UserSlot>();
    auto node = std::make_shared<UserNode>();
    auto tutorial = std::make_shared<UserTutorial>();
    auto powerUp = std::make_shared<UserPowerUp>();
    auto runtime = std::make_shared<UserRuntime>();
    std::vector<std::string> notices;
    std::vector<tavro::DisposeAction> subscriptions;
    // Generic because entity and property types differ from call to call. The property is captured
    // by copy, since the parameter is gone by the time a notice arrives.
    auto listen = [&](auto entity, auto property) {
        subscriptions.push_back(tavro::PropertyWeakSubscription::Subscribe(
            entity, property, [&notices, property] { notices.emplace_back(property.Name); }));
    };
    listen(data, UserData::UserCoinProperty);
    listen(data, UserData::DisplayStarProperty);
    listen(slot, UserSlot::CurrentRarityProperty);
    listen(node, UserNode::NextNodeLevelProperty);
    listen(tutorial, UserTutorial::ActionTypeProperty);
    listen(powerUp, UserPowerUp::StackCountProperty);
    listen(runtime, UserRuntime::TotalEnergyProperty);
    auto level = std::make_shared<NodeLevel>();
    // A separate object, so that replacing level with it must raise: the comparison is by pointer,
    // not by content.
    auto equalLevel = std::make_shared<NodeLevel>();

    struct Step {
        std::function<void()> set;
        std::vector<std::string> raised;
    };
    const Step steps[] = {
        {[&] { data->SetUserCoin(5'000'000'000LL); }, {"UserCoin"}},
        {[&] { data->SetUserCoin(5'000'000'000LL); }, {}},
        {[&] { data->SetUserStar(3); }, {}},
        {[&] { data->SetDisplayStar(3); }, {"DisplayStar"}},
        {[&] { slot->SetCurrentRarity(0); }, {"CurrentRarity"}},
        {[&] { slot->SetCurrentRarity(0); }, {"CurrentRarity"}},
        {[&] { slot->SetCurrentRewardAmount(9); }, {}},
        {[&] { node->SetNextNodeLevel(level); }, {"NextNodeLevel"}},
        {[&] { node->SetNextNodeLevel(level); }, {}},
        {[&] { node->SetNextNodeLevel(equalLevel); }, {"NextNodeLevel"}},
        {[&] { tutorial->SetActionType("Started"); }, {"ActionType"}},
        {[&] { tutorial->SetActionType("Started"); }, {}},
        {[&] { tutorial->SetActionType("Finished"); }, {"ActionType"}},
        {[&] { powerUp->SetStackCount(0); }, {"StackCount"}},
        {[&] { runtime->SetTotalEnergy(0); }, {}},
        {[&] { runtime->SetTotalEnergy(50); }, {"TotalEnergy"}},
    };
    int index = 0;
    for (const Step& step : steps) {
        notices.clear();
        step.set();
        // The whole list must match, so an extra or repeated notice fails too. A failure does not
        // stop the loop, and the index counts from 0: step 9 is the one setting equalLevel.
        EXPECT_EQ(notices, step.raised) << "step " << index;
        ++index;
    }
    // Step 2 recorded nothing, yet the value must have been stored.
    EXPECT_EQ(data->UserStar(), 3);
    EXPECT_EQ(node->NextNodeLevel(), equalLevel);
}

}  // namespace
