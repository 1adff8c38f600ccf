// The game overlay: the balances of the top bar, the blockers, the scene transition with its out polling,
// the colour black-out beside it, and the transition picture on wide screens; all on real time.
#include "data/entities/UserData.h"
#include "engine/Platform.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "support/RulesWorld.h"
#include "ui/overlay/GameOverlayView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_view_literals;
using kvx::GameOverlayView;
using kvx::TransitionScreen;

// The time step that the tolerances assume: a 0.3 s fade is 18 frames and a 0.1 s one is 6. The
// 1e-9 added or taken off in the time checks absorbs rounding in the summed clock, which could
// otherwise cost or gain a whole frame.
constexpr double kFrame = 1.0 / 60;

// The overlay with every object the main scene gives it, the three pictures in the content, a main
// camera and a player holding 1000 coins and 1500 gems.
struct OverlayWorld : rulestest::RulesWorld {
    // Builds the objects and wires them to the overlay's fields by hand, but leaves Init to each
    // test, so a test can still change the screen or the blockers first.
    OverlayWorld() {
        for (std::string_view picture : {GameOverlayView::kDefaultPicture, GameOverlayView::kDungeonPicture,
                                         GameOverlayView::kAttackPicture}) {
            // The header written below is a string_view literal because it contains zero bytes; as
            // a plain C string it would end at the first of them. Its size fields are 0x280 = 640
            // and 0x470 = 1136.
            auto file = package.Content() / (std::string(picture) + ".png");
            std::filesystem::create_directories(file.parent_path());
            // The first bytes of a 640 x 1136 PNG: signature, then the IHDR chunk with width and height.
            std::ofstream(file, std::ios::binary) << "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x02\x80\0\0\x04\x70\x08\x06\0\0\0"sv;
        }
        auto& camera = engine::GameObject::Create("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<engine::Camera>();

        auto& root = Make("GameOverlay", nullptr);
        overlay = &root.AddComponent<GameOverlayView>();
        overlay->UIBlocker = &Make("UIBlocker", &root);
        overlay->LoadingBlocker = &Make("LoadingBlocker", &root);
        auto& bar = Make("TopCurrencyBar", &root);
        overlay->TopCurrencyBarRect = static_cast<engine::RectTransform*>(&bar.GetTransform());
        overlay->TopCurrencyBarRect->SetAnchoredPosition({0, GameOverlayView::kBarParkedY});
        overlay->TopCoinText = &Make("Coin", &bar).AddComponent<engine::Text>();
        overlay->TopGemText = &Make("Gem", &bar).AddComponent<engine::Text>();
        auto& transition = Make("TransitionOverlay", &root);
        overlay->TransitionOverlay = &transition.AddComponent<engine::CanvasGroup>();
        overlay->TransitionBackground = &Make("Background", &transition).AddComponent<engine::Image>();
        overlay->TransitionLoadingText = &Make("LoadingText", &transition).AddComponent<engine::Text>();
        auto& color = Make("ColorTransitionOverlay", &root);
        // The black-out cover starts hidden, while the scene transition's cover is left active so
        // that Init has something to hide.
        color.SetActive(false);
        overlay->ColorTransitionOverlay = &color.AddComponent<engine::CanvasGroup>();
        overlay->ColorTransitionBackground = &Make("Background", &color).AddComponent<engine::Image>();
        overlay->EffectParent = &Make("EffectParent", &root).GetTransform();
        // The overlay starts inactive; Init is what switches it on.
        root.SetActive(false);

        // The balances are set before Init, which shows them at once instead of counting up to
        // them.
        data().SetUserCoin(1000);
        data().SetUserGem(1500);
    }

    static engine::GameObject& Make(const char* name, engine::GameObject* parent) {
        return engine::GameObject::Create(name, parent ? &parent->GetTransform() : nullptr, engine::TransformKind::Rect);
    }

    kvx::UserData& data() { return *rules->UserData(); }
    // Unscaled time, so the tests can go on measuring while the game's time scale is 0.
    double Now() { return harness.GetClock().UnscaledTime(); }
    // A modal panel's hold on game time: the overlay plays on.
    void SetTimeScaleZero() { harness.GetClock().SetTimeScale(0); }
    float Alpha() { return overlay->TransitionOverlay->Alpha(); }
    bool TransitionShown() { return overlay->TransitionOverlay->GetGameObject().ActiveSelf(); }
    bool ColorShown() { return overlay->ColorTransitionOverlay->GetGameObject().ActiveSelf(); }
    // Counts the tweens of the whole platform, not just the overlay's, so tests compare it with a
    // count taken just before the call.
    int Tweens() { return harness.GetPlatform().GetTweens().ActiveTweenCount(); }
    std::string Picture() {
        // An image without a sprite reads as an empty name, so a missing picture fails a
        // comparison instead of crashing.
        const auto& sprite = overlay->TransitionBackground->GetSprite();
        return sprite ? sprite->texture : "";
    }
    // Runs frames until `t` seconds of real time have passed since `start`.
    void RunTo(double start, double t) {
        while (Now() - start < t - 1e-9) harness.RunFrames(1);
    }

    engine::Ref<GameOverlayView> overlay;
};

// The times at which a callback ran, in seconds after the moment this was made.
struct Calls {
    // The start is fixed here, so recorders made in the same frame share one time axis, and their
    // times can be compared even when their callbacks are passed in later.
    explicit Calls(OverlayWorld& world) : w(world), start(world.Now()) {}
    std::function<void()> Record() {
        // The callback keeps a pointer to this recorder, which must therefore stay where it is for
        // as long as the overlay may still call it.
        return [this] { at.push_back(w.Now() - start); };
    }
    OverlayWorld& w;
    double start;
    // One entry per run, so comparing the whole list also proves how often the callback ran; an
    // empty list means it never did.
    std::vector<double> at;
};

// Within one frame: a fade started by a routine takes its first step in the frame that starts it.
MATCHER_P(Near, seconds, "") { return std::abs(arg - seconds) < kFrame + 1e-9; }

// The cover takes 0.3 s to fade in and may not leave before 1.3 s after the in call. An early out
// call does not wait for that exact moment: it asks again every 0.3 s from its own start, so the
// fade may begin up to one interval late.
TEST(GameOverlayView, AnEarlyOutCallPollsEveryThreeTenthsUntilTheHoldIsOverThenFadesForFourTenths) {
    struct Case {
        double outAt;      // the out call, after the in call
        double fadeStart;  // the first poll that finds the out allowed
    };
    const Case cases[] = {
        {0.0, 1.5},  // polls 0, 0.3, ..., 1.2 (too early), 1.5
        {0.1, 1.3},  // polls 0.1, 0.4, 0.7, 1.0, 1.3: the hold ends at 1.3 before the poll of that moment
        {0.2, 1.4},  // polls 0.2, ..., 1.1, 1.4
        {2.0, 2.0},  // already allowed: the fade starts at the call
    };
    for (const Case& c : cases) {
        OverlayWorld w;
        w.overlay->Init();
        Calls in(w);
        Calls out(w);
        w.overlay->ShowTransitionIn(TransitionScreen::Default, in.Record());
        EXPECT_TRUE(w.TransitionShown());
        // The cover is active from the call on but still transparent; its fade-in begins from 0.
        EXPECT_EQ(w.Alpha(), 0);
        w.RunTo(in.start, c.outAt);
        w.overlay->CheckShowTransitionOut(out.Record());
        double fadeSeen = -1;
        // The 5 s limit ends the loop if the callback never comes; the list check below then fails
        // instead of the test hanging.
        while (out.at.empty() && w.Now() - in.start < 5) {
            w.harness.RunFrames(1);
            // Alpha is also below 1 during the fade-in, so the first half second is skipped; after
            // it, the first value below 1 marks the start of the fade-out.
            if (fadeSeen < 0 && w.Alpha() < 1 && w.Now() - in.start > 0.5) fadeSeen = w.Now() - in.start;
        }
        SCOPED_TRACE(c.outAt);
        EXPECT_THAT(in.at, testing::ElementsAre(Near(0.3)));
        // The first step may fall in the very frame of the poll or in the one after it, so the
        // start is accepted from fadeStart to one frame later.
        EXPECT_GT(fadeSeen, c.fadeStart - 1e-9) << "the cover stays opaque until the poll";
        EXPECT_LE(fadeSeen, c.fadeStart + kFrame + 1e-9);
        // The out callback runs when the fade has ended: an out call at 0.0 fades from 1.5 and
        // calls back at 1.9.
        EXPECT_THAT(out.at, testing::ElementsAre(Near(c.fadeStart + 0.4)));
        EXPECT_FALSE(w.TransitionShown());
        EXPECT_EQ(w.Alpha(), 0);
        // Nothing is pending any more: the next out runs its callback at once.
        int direct = 0;
        w.overlay->CheckShowTransitionOut([&] { ++direct; });
        EXPECT_EQ(direct, 1);
    }
}

// While a transition is pending, a second in call starts no new fade and no new hold. It only runs
// its callback, since the screen is covered already.
TEST(GameOverlayView, AnInCallWhileATransitionIsPendingRunsAtOnceUnderTheSamePictureAndKeepsTheHold) {
    OverlayWorld w;
    w.overlay->Init();
    Calls first(w);
    Calls second(w);
    Calls out(w);
    w.overlay->ShowTransitionIn(TransitionScreen::Attack, first.Record());
    w.RunTo(first.start, 1.0);
    w.overlay->ShowTransitionIn(TransitionScreen::Default, second.Record());
    EXPECT_THAT(second.at, testing::ElementsAre(Near(1.0)));
    // Default would bring its own picture and the caption; neither appears, so the second call's
    // screen is ignored.
    EXPECT_EQ(w.Picture(), GameOverlayView::kAttackPicture);
    EXPECT_FALSE(w.overlay->TransitionLoadingText->GetGameObject().ActiveSelf());
    w.overlay->CheckShowTransitionOut(out.Record());
    // Long enough to expose a restarted hold: one counted from 1.0 would end at 2.3, the polls
    // would reach it at 2.5, and the callback would come at 2.9 instead of 1.7.
    w.RunTo(first.start, 3);
    EXPECT_THAT(first.at, testing::ElementsAre(Near(0.3)));
    EXPECT_THAT(second.at, testing::ElementsAre(Near(1.0)));
    // The out call at 1.0 polls at 1.0 and 1.3; the hold of the first call ends at 1.3.
    EXPECT_THAT(out.at, testing::ElementsAre(Near(1.7)));
}

// Pending ends with the first out call, not with the end of its fade. The overlay keeps a single
// out callback, so a later out call runs its own at once and also takes the place of the one that
// is waiting.
TEST(GameOverlayView, AnOutCallWithNothingPendingRunsAtOnceAndReplacesTheHeldCallback) {
    OverlayWorld w;
    w.overlay->Init();
    Calls a(w);
    Calls b(w);
    w.overlay->ShowTransitionIn(TransitionScreen::Default, nullptr);
    w.RunTo(a.start, 0.1);
    w.overlay->CheckShowTransitionOut(a.Record());  // pending: the out starts
    w.RunTo(a.start, 0.2);
    w.overlay->CheckShowTransitionOut(b.Record());  // nothing pending any more
    EXPECT_THAT(b.at, testing::ElementsAre(Near(0.2)));
    w.RunTo(a.start, 3);
    EXPECT_TRUE(a.at.empty()) << "replaced before the fade ended";
    // The second callback runs twice: at its own call, and again when the first call's out
    // finishes. That out polls from 0.1, finds the hold over at 1.3 and fades until 1.7. A caller
    // must be ready for both runs.
    EXPECT_THAT(b.at, testing::ElementsAre(Near(0.2), Near(1.7)));
}

// The black-out has its own cover and callbacks, so it can overlap a scene transition without
// changing the transition's timing.
TEST(GameOverlayView, ABlackOutBesideATransitionOrAnotherBlackOutLeavesEveryCallbackToRunOnce) {
    OverlayWorld w;
    w.overlay->Init();
    Calls scene(w);
    Calls black(w);
    Calls second(w);
    w.overlay->ShowTransitionIn(TransitionScreen::Default, scene.Record());
    w.RunTo(scene.start, 0.1);
    // The callback is due 0.3 s after the call, the sum of the two durations: called at 0.1, it
    // runs at 0.4.
    w.overlay->ShowColorTransitionOverlay(engine::Color{0, 0, 0, 1}, 0.1f, black.Record(), 0.2f);
    EXPECT_TRUE(w.ColorShown());
    EXPECT_EQ(w.overlay->ColorTransitionOverlay->Alpha(), 0);
    w.RunTo(scene.start, 0.2);
    // This call arrives while the first black-out is still going. The colour changes at once, yet
    // the first callback keeps its time of 0.4 and the second gets 0.2 + 0.3 = 0.5.
    w.overlay->ShowColorTransitionOverlay(engine::Color{1, 1, 1, 1}, 0.1f, second.Record(), 0.2f);
    EXPECT_EQ(w.overlay->ColorTransitionBackground->GetColor(), (engine::Color{1, 1, 1, 1}));
    w.RunTo(scene.start, 2);
    EXPECT_THAT(scene.at, testing::ElementsAre(Near(0.3)));
    EXPECT_THAT(black.at, testing::ElementsAre(Near(0.4)));
    EXPECT_THAT(second.at, testing::ElementsAre(Near(0.5)));
    EXPECT_FALSE(w.ColorShown());
    // No out call was made for the scene transition, so its cover has to be there still, fully
    // opaque, long after the black-out has gone.
    EXPECT_TRUE(w.TransitionShown()) << "the black-out leaves the scene transition pending";
    EXPECT_EQ(w.Alpha(), 1);
}

// Here the out call has already ended the pending state, so the new in call starts a real
// transition with its own picture and fade, unlike an in call made while one is pending.
TEST(GameOverlayView, ATransitionStartedDuringTheLastOnesFadeOutEndsThatOutFirstAndKeepsItsCover) {
    OverlayWorld w;
    w.overlay->Init();
    Calls out(w);
    Calls next(w);
    w.overlay->ShowTransitionIn(TransitionScreen::Default, nullptr);
    // At 1.5 the hold of 1.3 is over, so the out call starts fading at once without a poll.
    w.RunTo(out.start, 1.5);
    w.overlay->CheckShowTransitionOut(out.Record());  // fades from 1.5 to 1.9
    w.RunTo(out.start, 1.7);
    // Halfway through the fade. The waiting out callback is run now, 0.2 s early, because the old
    // fade will not reach its end.
    w.overlay->ShowTransitionIn(TransitionScreen::Dungeon, next.Record());
    EXPECT_THAT(out.at, testing::ElementsAre(Near(1.7))) << "the old mode's set-up still runs";
    EXPECT_EQ(w.Picture(), GameOverlayView::kDungeonPicture);
    // Runs past 1.9, where the old fade would have ended, so a leftover step that hid the cover or
    // ran the old callback again would show up here.
    w.RunTo(out.start, 2.5);
    EXPECT_THAT(next.at, testing::ElementsAre(Near(2.0)));
    EXPECT_THAT(out.at, testing::ElementsAre(Near(1.7)));
    EXPECT_TRUE(w.TransitionShown()) << "the old fade's end does not hide the new cover";
    EXPECT_EQ(w.Alpha(), 1);
}

TEST(GameOverlayView, TheTransitionPictureFollowsTheScreenWithTheCaptionOnlyOnTheDefaultOne) {
    struct Case {
        TransitionScreen screen;
        std::string_view picture;
        bool caption;
    };
    // The value 7 matches none of the screens in the rows above it and must fall back to the
    // default picture together with its caption.
    const Case cases[] = {
        {TransitionScreen::Default, GameOverlayView::kDefaultPicture, true},
        {TransitionScreen::Dungeon, GameOverlayView::kDungeonPicture, false},
        {TransitionScreen::Attack, GameOverlayView::kAttackPicture, false},
        {static_cast<TransitionScreen>(7), GameOverlayView::kDefaultPicture, true},
    };
    for (const Case& c : cases) {
        // A new world for each case: in a shared one the first transition would still be pending,
        // and the later calls would keep its picture.
        OverlayWorld w;
        w.overlay->Init();
        w.overlay->ShowTransitionIn(c.screen, nullptr);
        EXPECT_EQ(w.Picture(), c.picture);
        EXPECT_EQ(w.overlay->TransitionLoadingText->GetGameObject().ActiveSelf(), c.caption) << c.picture;
    }
}

// Init has to bring the overlay into a known state whatever the scene left switched on, and it
// fits the picture to the screen size of that moment, so the screen is set first.
TEST(GameOverlayView, InitShowsTheBalancesAtOnceHidesTheBlockerAndTheTransitionAndWidensThePictureOnWideScreens) {
    struct Case {
        int width, height;
        float scale;
    };
    // The scale is the screen's aspect over the reference's, but never below 1. For 768 x 1024 it
    // is 0.75 / 0.5633803 = 1.33125; 720 x 1280 would give 0.998 and stays at 1.
    for (const Case& c : {Case{640, 1136, 1}, Case{720, 1280, 1}, Case{768, 1024, 1.331250f}}) {
        OverlayWorld w;
        w.harness.SetScreen(c.width, c.height);
        // Both blockers are switched on, so the checks can tell one that Init turns off from one
        // that it leaves alone.
        w.overlay->UIBlocker->SetActive(true);
        w.overlay->LoadingBlocker->SetActive(true);
        const int tweens = w.Tweens();
        w.overlay->Init();
        EXPECT_TRUE(w.overlay->GetGameObject().ActiveSelf());
        // Coins are grouped with commas, gems are not.
        EXPECT_EQ(w.overlay->TopCoinText->GetText(), "1,000");
        EXPECT_EQ(w.overlay->TopGemText->GetText(), "1500");
        EXPECT_EQ(w.Tweens(), tweens) << "no count-up at Init";
        EXPECT_FALSE(w.overlay->UIBlocker->ActiveSelf());
        EXPECT_TRUE(w.overlay->LoadingBlocker->ActiveSelf()) << "left as the scene has it";
        EXPECT_FALSE(w.TransitionShown());
        EXPECT_EQ(w.Alpha(), 0);
        engine::Vec3 scale = w.overlay->TransitionBackground->GetTransform().LocalScale();
        EXPECT_NEAR(scale.x, c.scale, 1e-4) << c.width << " x " << c.height;
        EXPECT_EQ(scale.x, scale.y);
    }
}

// The coin label runs a tween on unscaled time towards the new balance, while the gem label is
// simply rewritten on a change.
TEST(GameOverlayView, TheCoinLabelCountsUpOverATenthOfASecondOfRealTimeAndTheGemLabelFollowsAtOnce) {
    OverlayWorld w;
    w.overlay->Init();
    w.overlay->Init();  // bound once, not twice
    w.SetTimeScaleZero();
    const int tweens = w.Tweens();
    w.data().SetUserCoin(1250);
    // A single new tween although Init ran twice, so a second Init must not add a second count-up
    // for the same change.
    EXPECT_EQ(w.Tweens(), tweens + 1);
    std::vector<std::string> shown;
    const double start = w.Now();
    while (w.Now() - start < 0.2) {
        w.harness.RunFrames(1);
        // Stores a text only when it differs from the last one, so the list holds the steps of the
        // count and not one entry per frame.
        if (shown.empty() || shown.back() != w.overlay->TopCoinText->GetText())
            shown.push_back(w.overlay->TopCoinText->GetText());
        // From 0.1 s on, each frame must show the final balance, which rules out a count that
        // overshoots or ends late.
        if (w.Now() - start > 0.1 - 1e-9) {
            EXPECT_EQ(shown.back(), "1,250");
        }
    }
    // Three different texts mean at least one stands before the final one besides the first; a
    // label that jumped would give one or two.
    EXPECT_GE(shown.size(), 3u) << "it counts through values between";
    EXPECT_NE(shown.front(), "1,250");
    // Two changes within the count: the last one ends on the final balance.
    w.data().SetUserCoin(5000);
    // Two frames are about a third of the count, so the next change meets a tween that is still
    // running. The new balance is far beyond 32 bits and beyond what a float holds exactly, so all
    // its digits survive only if the count ends on the integer itself.
    w.harness.RunFrames(2);
    w.data().SetUserCoin(1'234'567'890'123);
    w.harness.RunSeconds(0.2);
    EXPECT_EQ(w.overlay->TopCoinText->GetText(), "1,234,567,890,123");

    // Read back without running a frame, so the gem label must change inside the setter call.
    w.data().SetUserGem(2500);
    EXPECT_EQ(w.overlay->TopGemText->GetText(), "2500");
}

// The bar is shown at y 0 and hidden at y 70. Only an animated show slides it; a plain show and a
// hide place it directly.
TEST(GameOverlayView, TheBlockersAreSwitchesAndTheBarMovesOnlyWhenItIsNotThereAlready) {
    OverlayWorld w;
    w.overlay->Init();
    w.overlay->ShowUIBlocker();
    w.overlay->ShowUIBlocker();
    w.overlay->HideUIBlocker();
    EXPECT_FALSE(w.overlay->UIBlocker->ActiveSelf()) << "one hide undoes two shows";
    w.overlay->ShowLoadingBlocker();
    EXPECT_TRUE(w.overlay->LoadingBlocker->ActiveSelf());
    w.overlay->HideLoadingBlocker();
    EXPECT_FALSE(w.overlay->LoadingBlocker->ActiveSelf());

    enum class Call { ShowAnimated, Show, Hide, ShowAnimatedThenHide };
    struct Case {
        float fromY;
        Call call;
        int tweensStarted;
        // The first value is compared only in cases that leave no tween running, since a slide has
        // already moved the bar by then.
        float atOnceY, afterY;  // right after the call, and 0.2 s of real time later
    };
    const Case cases[] = {
        {70, Call::ShowAnimated, 1, 70, 0},
        {0, Call::ShowAnimated, 0, 0, 0},
        {35, Call::Show, 0, 0, 0},
        {70, Call::Hide, 0, 70, 70},
        {0, Call::Hide, 0, 70, 70},
        {70, Call::ShowAnimatedThenHide, 0, 70, 70},  // the hide stops the slide that was on its way in
    };
    for (const Case& c : cases) {
        // With game time stopped the slide must still finish, so it has to run on real time.
        w.SetTimeScaleZero();
        auto& bar = *w.overlay->TopCurrencyBarRect;
        // The x of 12 is a marker: it reveals a write to the position even when that write would
        // leave y as it was.
        bar.SetAnchoredPosition({12, c.fromY});
        const int tweens = w.Tweens();
        if (c.call == Call::ShowAnimated || c.call == Call::ShowAnimatedThenHide) w.overlay->ShowTopCurrencyBar(true);
        if (c.call == Call::Show) w.overlay->ShowTopCurrencyBar(false);
        if (c.call == Call::Hide || c.call == Call::ShowAnimatedThenHide) w.overlay->HideTopCurrencyBar();
        // One frame passes before the tweens are counted; a running slide outlasts it, so it still
        // counts as one, and a stopped slide must be gone.
        w.harness.RunFrames(1);
        SCOPED_TRACE(testing::Message() << "from " << c.fromY << ", call " << static_cast<int>(c.call));
        EXPECT_EQ(w.Tweens() - tweens, c.tweensStarted);
        if (c.tweensStarted == 0) {
            EXPECT_EQ(bar.AnchoredPosition().y, c.atOnceY);
        }
        // Enough for a slide to end, which also keeps it from reaching into the next case, as all
        // cases share this world.
        w.harness.RunSeconds(0.2);
        EXPECT_EQ(bar.AnchoredPosition().y, c.afterY);
        // This includes the show followed by a hide: no frame runs between the two calls, so the
        // slide is stopped before it has moved the bar.
        if (c.fromY == c.afterY) {
            EXPECT_EQ(bar.AnchoredPosition().x, 12) << "a bar already in place is not touched";
        }
    }
}

}  // namespace
