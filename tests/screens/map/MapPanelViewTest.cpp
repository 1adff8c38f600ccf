/*
 * Checks, on a bare view manager and panel, that switching auto launch through either one shows in
 * both, and that a destroyed panel reads as null.
 */
#include "engine/core/GameObject.h"
#include "framework/SC.h"
#include "screens/map/MapPanelView.h"
#include "support/Harness.h"
#include "ui/ViewManager.h"

#include <gtest/gtest.h>

namespace {

TEST(MapPanelView, AutoLaunchSwitchesTheButtonAndTheViewManagerAndADestroyedPanelIsAbsent) {
    tavro::SC::ResetForTests();
    engine::Harness h;
    auto& views = engine::GameObject::Create("ViewManager").AddComponent<kvx::ViewManager>();
    tavro::SC::RegisterSingleton(tavro::ShareComponent(views));
    auto& panel = engine::GameObject::Create("MapPanel").AddComponent<kvx::MapPanelView>();
    views.MapPanelView = &panel;
    panel.LaunchUp = &engine::GameObject::Create("LaunchUp");
    panel.LaunchDown = &engine::GameObject::Create("LaunchDown");

    panel.UpdateAutoLaunch(true);
    EXPECT_TRUE(views.MapAutoLaunch());
    EXPECT_TRUE(panel.LaunchDown->ActiveSelf());
    EXPECT_FALSE(panel.LaunchUp->ActiveSelf());
    // Goes through the view manager this time, so it also proves that AutoLaunchPanel hands back
    // the panel assigned above.
    views.AutoLaunchPanel()->UpdateAutoLaunch(false);
    EXPECT_FALSE(views.MapAutoLaunch());
    EXPECT_FALSE(panel.LaunchDown->ActiveSelf());

    // The test never clears views.MapPanelView, so the null below has to come from the panel's
    // destruction, after one frame has run.
    engine::GameObject::Destroy(&panel.GetGameObject());
    h.RunFrames(1);
    EXPECT_EQ(views.AutoLaunchPanel(), nullptr);
    tavro::SC::ResetForTests();
}

}  // namespace
