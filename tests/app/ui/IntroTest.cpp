// The intro on the game's own scenes: the guest path with its name entry, the social login, and the end
// of the intro, which opens the map once however often the player taps.
#include "data/entities/UserTutorial.h"
#include "engine/input/Input.h"
#include "framework/Constants.h"
#include "framework/SecureRandom.h"
#include "rules/UserService.h"
#include "sdk/SocialNetworkSdk.h"
#include "support/GameWorld.h"
#include "ui/intro/ConfirmGuestPanelView.h"
#include "ui/intro/CreatePlayerPanelView.h"
#include "ui/intro/IntroPanelView.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/panels/AlertPanelView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using kvx::CreatePlayerPanelView;
using testing_support::GameWorld;

// Paths name a scene object from the root down. Taps append a child path to them, so
// "UIRoot/IntroPanel" plus "/GuestButton" is the button itself, and an object renamed in the scene
// must be renamed here too.
constexpr const char* kIntroPanel = "UIRoot/IntroPanel";
constexpr const char* kConfirmPanel = "UIRoot/ConfirmGuestPanel";
constexpr const char* kCreatePanel = "UIRoot/CreatePlayerPanel";

// A fresh start without the social login: the intro is up and the loading screen has gone.
struct AtTheIntro : ::testing::Test {
    // A fatal failure in here keeps the test body from running, so each test can count on the
    // intro being up and the loading screen's reference being empty.
    void SetUp() override {
        ASSERT_TRUE(game.Start("Intro"));
        ASSERT_TRUE(game.harness.RunUntil("the loading screen", [&] { return !game.Views().LoadingScreenView; }));
    }
    kvx::UserService& rules() { return *game.Views().UserService(); }
    CreatePlayerPanelView& create() { return game.Get<CreatePlayerPanelView>(kCreatePanel); }
    // The guest button, then the confirmation's guest button.
    void PlayAsGuest() {
        game.harness.TapObject(std::string(kIntroPanel) + "/GuestButton");
        // This button belongs to the confirmation, so the first tap must already have opened that
        // panel.
        game.harness.TapObject(std::string(kConfirmPanel) + "/Frame/GuestButton");
    }
    bool ConfirmShown() { return create().ConfirmButton->GetGameObject().ActiveSelf(); }

    GameWorld game;
};

TEST_F(AtTheIntro, TheIntroStopsTheGameOverTheMainScene) {
    EXPECT_TRUE(game.Get<kvx::IntroPanelView>(kIntroPanel).IsShowing());
    EXPECT_EQ(game.TimeScale(), 0.0f);
    EXPECT_FALSE(game.IsLoaded("Map"));
    EXPECT_EQ(game.Count("loaded Intro"), 1u);
}

// The expected digits fit a random fraction scaled by 10000, not a remainder. Bytes of 1 give
// about 1/255, and 0.00392 * 10000 is 39.2, hence "0039". Bytes of 255 give just under 1, hence
// "9999".
TEST_F(AtTheIntro, AGuestWithoutANameGetsAGuestNameWithFourDigits) {
    struct Case {
        std::uint8_t byte;
        const char* name;
    };
    for (const Case c : {Case{1, "Guest0039"}, Case{255, "Guest9999"}}) {
        // Sixteen equal bytes make the outcome independent of the order in which they are read.
        // The source is created anew in each pass, so the second case does not go on with the
        // first one's bytes.
        tavro::ScopedRandomByteSource bytes(
            std::make_shared<tavro::ScriptedRandomByteSource>(std::vector<std::uint8_t>(16, c.byte)));
        PlayAsGuest();
        ASSERT_TRUE(create().IsShowing());
        EXPECT_EQ(create().PlayerNameText->GetText(), c.name);
        EXPECT_TRUE(create().PlayerNameText->IsFocused());
        EXPECT_EQ(engine::Input::Of(game.harness.GetPlatform()).TouchKeyboardKind(), engine::KeyboardType::NamePhonePad);
        EXPECT_TRUE(ConfirmShown());
        // Closed so that the next pass can start again from the intro's guest button.
        create().Close();
    }
    // Called directly, without a random source, to pin the padding: 42 becomes four digits with
    // leading zeros.
    EXPECT_EQ(CreatePlayerPanelView::GuestName(42), "Guest0042");
}

TEST_F(AtTheIntro, ConfirmShowsOnlyForANameThatIsNotBlankAndStoresItTrimmed) {
    PlayAsGuest();
    struct Case {
        const char* typed;
        bool shown;
    };
    // The valid name has to stay last, because the tap after the loop confirms whatever the field
    // holds then. No frame runs between setting the text and looking at the button, so the change
    // of text itself must update it.
    for (const Case c : {Case{"", false}, Case{"   ", false}, Case{" \t ", false}, Case{"  Ann Lee ", true}}) {
        create().PlayerNameText->SetText(c.typed);
        EXPECT_EQ(ConfirmShown(), c.shown) << "\"" << c.typed << "\"";
    }
    game.harness.TapObject(std::string(kCreatePanel) + "/Frame/ConfirmButton");
    // The name is in the player's data before the map has loaded. Only the outer spaces go; the
    // one inside "Ann Lee" stays.
    EXPECT_EQ(rules().UserPlayer()->PlayerName(), "Ann Lee");
    ASSERT_TRUE(game.RunUntilSeen("loaded Map"));
    EXPECT_FALSE(game.IsLoaded("Intro"));
    EXPECT_EQ(game.Count("loaded Tutorial"), 1u) << "tutorials remain";
    EXPECT_EQ(rules().GetUserTutorial(kvx::TutorialId::IntroDialog)->ActionType(), "Started")
        << "the map screen starts the intro dialog as it opens";
    EXPECT_EQ(game.TimeScale(), 0.0f) << "its bubble stops the game";
}

TEST_F(AtTheIntro, APlayerWithANameSkipsTheNameEntry) {
    // The name has to be stored before the guest path starts, since the confirmation decides by it
    // whether the name entry is needed.
    rules().UpdateUserPlayer("Kay");
    PlayAsGuest();
    ASSERT_TRUE(game.RunUntilSeen("loaded Map"));
    EXPECT_EQ(game.Sounds("play SFX_panel_open 1"), 1) << "the confirmation opened, the name entry did not";
    EXPECT_EQ(rules().UserPlayer()->PlayerName(), "Kay");
}

TEST_F(AtTheIntro, ASecondTapOnConfirmLoadsNoSecondMap) {
    PlayAsGuest();
    // The handler is called twice with no frame in between, which is the tightest double tap
    // possible. The field still holds the generated guest name, so confirming is allowed.
    create().OnConfirmButtonClick();
    create().OnConfirmButtonClick();
    ASSERT_TRUE(game.RunUntilSeen("loaded Map"));
    // The extra two seconds give a wrongly started second load time to finish and show up in the
    // counts.
    game.harness.RunSeconds(2);
    EXPECT_EQ(game.Count("loaded Map"), 1u);
    EXPECT_EQ(game.Count("loaded Tutorial"), 1u);
    EXPECT_EQ(game.Count("unloaded Intro"), 1u);
    // The second call is not silently dropped: it leaves this line once.
    EXPECT_EQ(game.harness.Log().Count("the intro has ended already"), 1u);
}

TEST_F(AtTheIntro, TheSocialLoginShowsTheBlockerAndOnFailureTheAlertOverTheIntro) {
    struct Case {
        const char* from;  // the login button
        bool success;
    };
    // The accepted login comes last because it leaves the intro for the map. After a refusal the
    // intro is still there for the next pass.
    for (const Case c : {Case{"UIRoot/IntroPanel/FBConnectButton", false},
                         Case{"UIRoot/ConfirmGuestPanel/Frame/FBConnectButton", false},
                         Case{"UIRoot/IntroPanel/FBConnectButton", true}}) {
        // The SDK instance is shared, so the outcome and the latency are set anew in each pass.
        sdk::SocialNetworkSdk::Instance().Scripted().login = c.success ? sdk::SocialNetworkSdk::LoginOutcome::Accept : sdk::SocialNetworkSdk::LoginOutcome::Refuse;
        sdk::SocialNetworkSdk::Instance().Scripted().latencyFrames = 3;
        if (std::string(c.from).find("Confirm") != std::string::npos)
            game.harness.TapObject(std::string(kIntroPanel) + "/GuestButton");
        auto& overlay = *game.Views().GameOverlayView;
        // The tap is only scripted here and the frames are run by the test, so that it can look in
        // the middle. With a latency of 3 frames the login is still running after 2 and has been
        // answered after 2 + 4 = 6.
        game.harness.Script().TapObject(c.from);
        game.harness.RunFrames(2);
        EXPECT_TRUE(overlay.UIBlocker->ActiveSelf()) << c.from << ": the blocker is up while the login runs";
        game.harness.RunFrames(4);
        EXPECT_FALSE(overlay.UIBlocker->ActiveSelf()) << c.from;
        if (!c.success) {
            EXPECT_TRUE(game.harness.LogContains("--- facebook connect fail"));
            auto& alert = *game.Views().AlertPanelView;
            EXPECT_TRUE(alert.IsShowing());
            EXPECT_EQ(alert.AlertText->GetText(), "Failed to connect to facebook. Please try again.");
            EXPECT_EQ(alert.AlertTitleText->GetText(), "");
            EXPECT_TRUE(game.IsLoaded("Intro")) << "the intro stays";
            // The alert, and in the second case the confirmation too, would otherwise still be
            // open over the intro when the next pass taps.
            alert.Close();
            if (auto& confirm = game.Get<kvx::ConfirmGuestPanelView>(kConfirmPanel); confirm.IsShowing()) confirm.Close();
            continue;
        }
        EXPECT_TRUE(game.harness.LogContains("--- facebook connect success"));
        ASSERT_TRUE(game.RunUntilSeen("loaded Map"));
        EXPECT_FALSE(game.IsLoaded("Intro"));
        // The default of 0 makes a key that was never written fail the check.
        EXPECT_EQ(game.harness.GetPlatform().GetSettings().GetInt("FBHadLogined", 0), 1);
    }
}

}  // namespace
