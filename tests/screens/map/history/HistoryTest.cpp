// The attacked notice and the history list on their shipped prefabs: the notice's 2.2 s of real time and
// its callback, the rows newest first with their texts and times, a second opening, and the rows that
// are hidden.
#include "data/entities/Entities.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "screens/map/MapTypes.h"
#include "screens/map/ShippedContent.h"
#include "screens/map/history/AttackNotificationPanelView.h"
#include "screens/map/history/HistoryElementView.h"
#include "screens/map/history/HistoryPanelView.h"
#include "rules/TimeManager.h"
#include "support/RulesWorld.h"
#include "ui/UiTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Simulated players 2, 5 and 7; the game clock on a web time of 2024-05-01 12:00:00 UTC.
std::string HistorySeed() {
    // These rows are appended to the shared small seed, so the names that the tests expect in the
    // descriptions, such as "Evander" for player 5, come from here. A test that wants an unknown
    // player must use an id that neither insert holds, as 99 does below.
    return std::string(testing_support::kSmallSeed) + R"(
INSERT INTO fake_player (player_id, name, map_id, icon) VALUES
  (2, 'Brienne', 1, 'player_icon_2'), (5, 'Evander', 1, 'player_icon_5'), (7, 'Gideon', 1, 'player_icon_7');
)";
}

// The clock is given just the host part of this address in UTCTimestampLink. The scripted answer
// has to be registered under the full address, path and closing slash included.
constexpr const char* kTimeUrl = "http://time.test/1_0_0/";

// Everything one test needs: the rules world with its seeded database, a clock set from a scripted
// answer, and both panels under one canvas. Tests fill ring slots with Event, open a panel through
// its Init, and read the result back with Shown and Hidden. The pointers refer to components
// living in the platform of `w`, so they are of use just as long as this object lives.
struct HistoryWorld {
    HistoryWorld() : w(HistorySeed()) {
        kvx::RegisterUiTypes(platform().GetTypes());
        kvx::RegisterMapTypes(platform().GetTypes());
        // InitialisePlayerRows hands back a message on failure. ADD_FAILURE records it and lets
        // the constructor go on; the ASSERT macros cannot be used here, since they return from the
        // enclosing function.
        if (auto failure = w.rules->InitialisePlayerRows(w.db.Connection())) ADD_FAILURE() << *failure;
        // The two history prefabs go together: the panel is instantiated below, while the element
        // is the one for its rows. Copying has to come before InstantiateResource asks for them.
        maptest::CopyShippedPrefabs(w.package, {"Prefabs/UI/Main/HistoryPanel", "Prefabs/UI/Main/HistoryElement",
                                                "Prefabs/UI/Map/AttackNotificationPanel"});
        maptest::MakeViewServices();

        // The order from here matters: the link is set, the clock is registered and the answer is
        // scripted before Init runs. The two frames afterwards let the answer arrive, so that
        // GetCurrentDateTime already stands on the scripted time when Event first dates a row by
        // it.
        clock = &engine::GameObject::Create("TimeManager").AddComponent<kvx::TimeManager>();
        clock->UTCTimestampLink = "http://time.test";
        tavro::SC::RegisterSingleton(tavro::ShareComponent(*clock));
        w.harness.Net()->ScriptStatus(kTimeUrl, 200, "1714564800", 1);
        clock->Init({});
        w.harness.RunFrames(2);

        auto& canvas = engine::GameObject::Create("Canvas", nullptr, engine::TransformKind::Rect);
        canvas.AddComponent<engine::Canvas>();
        // The cast is valid because the canvas object was created with TransformKind::Rect just
        // above.
        static_cast<engine::RectTransform&>(canvas.GetTransform()).SetSizeDelta({640, 1136});
        history = maptest::InstantiateResource(platform(), "Prefabs/UI/Main/HistoryPanel", &canvas.GetTransform())
                      .GetComponent<kvx::HistoryPanelView>();
        notice = maptest::InstantiateResource(platform(), "Prefabs/UI/Map/AttackNotificationPanel", &canvas.GetTransform())
                     .GetComponent<kvx::AttackNotificationPanelView>();
    }

    engine::Platform& platform() { return w.harness.GetPlatform(); }
    kvx::UserService& rules() { return *w.rules; }
    float TimeScale() { return w.harness.GetClock().TimeScale(); }

    // History row `index` of the ring: an event of `type` by `player`, `secondsAgo` before the clock's now.
    void Event(std::size_t index, int type, int player, double secondsAgo, std::int64_t coins = 0) {
        // `index` picks a slot of the ring and says nothing about age, which comes from
        // `secondsAgo` alone. With at(), a slot beyond the ring throws instead of writing
        // elsewhere. A negative `secondsAgo` puts the event after the clock's now.
        const auto& row = rules().UserHistoryList().at(index);
        row->SetHistoryType(type);
        row->SetPlayerId(player);
        row->SetCoinAmount(coins);
        row->SetHistoryTriggerTime(clock->GetCurrentDateTime().AddSeconds(-secondsAgo));
    }

    // The shown rows, from the top: "time | icon | description".
    std::vector<std::string> Shown() {
        // Rows are read in the order of Elements, and inactive ones are skipped, so the result
        // compares both order and visibility. A row without a sprite gives "none", which turns a
        // missing icon into a readable mismatch instead of a null access.
        std::vector<std::string> rows;
        for (const auto& view : history->Elements()) {
            if (!view->GetGameObject().ActiveSelf()) continue;
            const auto& icon = view->ActionIcon->GetSprite();
            rows.push_back(view->ActionTimeText->text + " | " + (icon ? icon->name : "none") + " | " +
                           view->DescriptionText->text);
        }
        return rows;
    }
    std::size_t Hidden() {
        // Together with Shown this accounts for every row: three shown and seven hidden make ten.
        return std::count_if(history->Elements().begin(), history->Elements().end(),
                             [](const auto& view) { return !view->GetGameObject().ActiveSelf(); });
    }
    long Logged(std::string_view part) { return maptest::LogCount(w.harness, part); }

    // Declared before the pointers, so it is built from the seed before the constructor body fills
    // them in.
    rulestest::RulesWorld w;
    kvx::TimeManager* clock = nullptr;
    kvx::HistoryPanelView* history = nullptr;
    kvx::AttackNotificationPanelView* notice = nullptr;
};

// Both passes expect the same timing and differ in the callback alone. An empty std::function
// stands for "no callback", which Init has to accept.
TEST(AttackNotice, ClosesAfterTwoPointTwoSecondsOfRealTimeRunningItsCallbackFirst) {
    for (const bool withCallback : {true, false}) {
        SCOPED_TRACE(withCallback ? "with a callback" : "without");
        // A new world for each pass, so that the sound count and the time scale checked at the end
        // belong to a single opening.
        HistoryWorld h;
        int called = 0;
        bool showingWhenCalled = false;
        std::function<void()> callback;
        if (withCallback)
            callback = [&] {
                ++called;
                showingWhenCalled = h.notice->IsShowing();
            };
        h.notice->Init(callback);
        EXPECT_EQ(h.TimeScale(), 0) << "game time stands still";
        // Opening the notice sets the time scale to 0, so scaled time would stand still and the
        // loop below would not end. The unscaled clock keeps running.
        const double opened = h.w.harness.GetClock().UnscaledTime();
        // Runs whole frames until the given time since the opening. Each target is measured from
        // `opened`, so the overshoot of one call, at most about a frame, does not add to the next.
        auto runUntil = [&](double seconds) {
            while (h.w.harness.GetClock().UnscaledTime() - opened < seconds) h.w.harness.RunFrames(1);
        };
        runUntil(1.9);
        EXPECT_GT(h.notice->Picture->Alpha(), 0.99f) << "faded in";
        // 2.18 and 2.22 enclose the 2.2 s closely: still showing and uncalled at the first, closed
        // and called at the second.
        runUntil(2.18);
        EXPECT_TRUE(h.notice->IsShowing());
        EXPECT_EQ(called, 0);
        runUntil(2.22);
        EXPECT_FALSE(h.notice->IsShowing());
        EXPECT_EQ(h.TimeScale(), 1);
        EXPECT_EQ(called, withCallback ? 1 : 0);
        // Without a callback the flag keeps its initial false, which equals `withCallback`, so one
        // line covers both passes.
        EXPECT_EQ(showingWhenCalled, withCallback) << "the callback runs before the close";
        // The notice has already closed itself here; closing it again must not run the callback a
        // second time.
        h.notice->Close();
        EXPECT_EQ(called, withCallback ? 1 : 0) << "once";
        EXPECT_EQ(maptest::SoundCount(h.w.harness, "play SFX_attacked_popup 1"), 1);
    }
}

// The slots are filled out of time order on purpose: slot 0 is 3 hours old, slot 1 is 20 minutes
// and slot 2 is 2 days. The list must therefore come out as slots 1, 0, 2, which a plain walk
// through the ring would not give.
TEST(HistoryList, ShowsTheRowsNewestFirstWithTheirTextsAndHowLongAgo) {
    HistoryWorld h;
    // 3 * 3600 = 10800 s reads as "3h ago", and the 12500 coins appear with a thousands separator
    // as "12,500". The other two events carry no coins, and their texts name none.
    h.Event(0, 3, 7, 3 * 3600, 12500);
    h.Event(1, 2, 5, 20 * 60);
    h.Event(2, 1, 2, 2 * 86400);
    int closed = 0;
    h.history->Init([&] {
        ++closed;
        EXPECT_FALSE(h.history->IsShowing()) << "the callback runs after the close";
    });
    EXPECT_EQ(h.TimeScale(), 0);
    EXPECT_EQ(h.Shown(), (std::vector<std::string>{
                             "20m ago | result_icon_shield | <size=26>Evander </size>tried to attack your kingdom",
                             "3h ago | result_icon_steal | <size=26>Gideon </size>stole 12,500 from you",
                             "2d ago | result_icon_attack | <size=26>Brienne </size>attacked your kingdom"}));
    EXPECT_EQ(h.Hidden(), 7u);
    EXPECT_EQ(h.history->Elements()[0]->PlayerNameText->text, "Evander");
    h.history->OnCloseButtonClick();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(h.TimeScale(), 1);

    // A second opening after a new event: the same rows, the new event on top, the others one place down.
    const auto first = h.history->Elements();
    // `first` is a copy of the element list, so the comparison after the second Init is with the
    // rows as they stood before it. The new event goes into slot 3, yet at 45 s old it has to move
    // to the top.
    h.Event(3, 4, 5, 45);
    h.history->Init({});
    EXPECT_EQ(h.history->Elements(), first) << "the rows are made once";
    EXPECT_EQ(h.Shown(), (std::vector<std::string>{
                             "45s ago | result_icon_attack | <size=26>Evander </size>attacked your kingdom",
                             "20m ago | result_icon_shield | <size=26>Evander </size>tried to attack your kingdom",
                             "3h ago | result_icon_steal | <size=26>Gideon </size>stole 12,500 from you",
                             "2d ago | result_icon_attack | <size=26>Brienne </size>attacked your kingdom"}));
    EXPECT_EQ(closed, 1) << "a later opening without a callback calls nothing";
}

TEST(HistoryList, AnEventOfThisSecondShowsZeroAndAnUnknownPlayersRowIsHidden) {
    HistoryWorld h;
    h.Event(0, 1, 2, 0);
    h.Event(1, 2, 99, 30);
    // The trigger time lies 90 s after the clock's now. The age is shown as 0 and not as a
    // negative number, but the row still sorts above the one of this second because its time is
    // later.
    h.Event(2, 1, 5, -90);  // the server time went back
    h.history->Init({});
    EXPECT_EQ(h.Shown(), (std::vector<std::string>{
                             "0s ago | result_icon_attack | <size=26>Evander </size>attacked your kingdom",
                             "0s ago | result_icon_attack | <size=26>Brienne </size>attacked your kingdom"}));
    // Seven slots were left unfilled and the row of player 99 makes the eighth.
    EXPECT_EQ(h.Hidden(), 8u);
    EXPECT_EQ(h.Logged("history: simulated player 99 is not in the configuration; its row is hidden"), 1);
}

}  // namespace
