// Map travel and completion on the shipped map scene: the select-map carousel (a carousel of its own
// under the map scene's canvas, and the panel's), the panel, the map-complete check, the overlay's
// notices and the map screen's entry popups.
#include "screens/collections/pets/PetPanelView.h"
#include "data/entities/Entities.h"
#include "engine/Platform.h"
#include "framework/Constants.h"
#include "engine/core/GameObject.h"
#include "screens/map/MapPanelView.h"
#include "screens/map/history/HistoryPanelView.h"
#include "screens/map/panels/SelectMapPanelView.h"
#include "screens/map/selectmap/SelectMapElementView.h"
#include "screens/map/selectmap/SelectMapListBox.h"
#include "screens/map/selectmap/SelectMapListPositionCtrl.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/reveal/EarnRewardPanelView.h"
#include "support/MapScreenWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using kvx::SelectMapListBox;
using kvx::SelectMapListPositionCtrl;
using Ctrl = kvx::SelectMapListPositionCtrl;
using testing_support::MapScreenWorld;

// Fixture for map travel. It owns a complete map screen in w and gives short access to the views,
// the select-map panel, the overlay and the clock. The carousel tests build a list of their own
// with MakeCarousel, move it by drags, by index or by hand, and read the boxes back through X and
// Contents. The other tests drive the real panel, overlay and map screen through the player's
// record, let time or frames pass and check what is shown, logged or sounded.
struct Travel : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(w.started); }

    kvx::ViewManager& views() { return w.views(); }
    kvx::SelectMapPanelView& panel() { return *views().SelectMapPanelView; }
    kvx::GameOverlayView& overlay() { return *views().GameOverlayView; }
    engine::Clock& clock() { return w.game.harness.GetClock(); }
    // The player's maps, highest first (the panel's order).
    std::vector<std::shared_ptr<kvx::UserMap>> Maps() {
        std::vector<std::shared_ptr<kvx::UserMap>> maps;
        for (const auto& [id, map] : w.rules->UserMapDict()) maps.push_back(map);
        // The highest map comes first, so with five maps content 0 is map 5 and content 4 is map
        // 1. The expected contents in the carousel tests count in this order.
        std::sort(maps.begin(), maps.end(), [](const auto& a, const auto& b) { return a->MapId() > b->MapId(); });
        return maps;
    }
    // A carousel of `count` boxes under the map scene's canvas (640 x 1136: a unit is 160 across).
    Ctrl& MakeCarousel(Ctrl::ListType type = Ctrl::ListType::Circular, bool alignMiddle = true, int count = 3) {
        // Climbs from the map panel to the topmost parent, so the test list gets the measures of
        // the whole canvas.
        engine::Transform* canvas = &views().MapPanelView->GetGameObject().GetTransform();
        while (canvas->Parent()) canvas = canvas->Parent();
        engine::GameObject& root = engine::GameObject::Create("TestCarousel", canvas, engine::TransformKind::Rect);
        Ctrl& ctrl = root.AddComponent<Ctrl>();
        // The list type, alignment and direction are assigned before Init, which lays out the
        // boxes by them.
        ctrl.listType = type;
        ctrl.alignMiddle = alignMiddle;
        ctrl.direction = Ctrl::Direction::Horizontal;
        for (int i = 0; i < count; ++i) {
            engine::GameObject& box = engine::GameObject::Create("Box" + std::to_string(i), &root.GetTransform(),
                                                                 engine::TransformKind::Rect);
            // The boxes are appended to the fixture's list. A test that builds a second carousel
            // has to empty that list first, or the old boxes would be handed to the new controller
            // as well.
            boxes.push_back(&box.AddComponent<SelectMapListBox>());
        }
        ctrl.Init(boxes, Maps());
        for (SelectMapListBox* box : boxes) box->Init(nullptr);
        return ctrl;
    }
    // Takes the index of creation, not the place on screen: once box 2 has wrapped round, X(2) is
    // the leftmost position.
    float X(int box) { return boxes[static_cast<std::size_t>(box)]->Position().x; }
    // The contents of the boxes from left to right.
    std::vector<int> Contents(const Ctrl& ctrl) {
        // Sorts pointers to the boxes by their x position and then reads the contents in that
        // order, so the result is what a player sees from left to right, whichever box has
        // wrapped. The controller's own list keeps its order.
        std::vector<const SelectMapListBox*> sorted;
        for (const auto& box : ctrl.ListBoxes) sorted.push_back(box.Get());
        std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->Position().x < b->Position().x; });
        std::vector<int> contents;
        for (const auto* box : sorted) contents.push_back(box->GetContentID());
        return contents;
    }
    // A drag of `steps` moves of `step` canvas units each, released at the end.
    static void Drag(Ctrl& ctrl, int steps, float step) {
        // The drag starts in the middle of the 640 wide canvas. No frame runs between the moves,
        // and the release comes at the last position, so it adds no distance of its own.
        engine::Vec2 at{320, 500};
        ctrl.HandleDrag(at, Ctrl::TouchPhase::Began);
        for (int i = 0; i < steps; ++i) {
            at.x += step;
            ctrl.HandleDrag(at, Ctrl::TouchPhase::Moved);
        }
        ctrl.HandleDrag(at, Ctrl::TouchPhase::Ended);
    }
    kvx::SelectMapElementView* CardOf(int mapId) {
        // Cards that hold no map are passed over before their id is read. The result is null when
        // the map has no card, so a caller has to check it unless the map is known to be listed.
        for (auto* card : panel().ElementList())
            if (card->UserMap() && card->UserMap()->MapId() == mapId) return card;
        return nullptr;
    }

    // Writes the state straight into the tutorial's record, so a test can treat it as not begun or
    // finished without playing it.
    void SetTutorial(int id, std::string_view actionType) {
        w.rules->GetUserTutorial(id)->SetActionType(std::string(actionType));
    }

    MapScreenWorld w;
    // Plain pointers to components that belong to the scene. They are valid only as long as the
    // carousel they were made for.
    std::vector<SelectMapListBox*> boxes;
};

// ---- the carousel ------------------------------------------------------------------------------------------

TEST_F(Travel, ThreeBoxesSpanTwoUnitsEachWayWrapAtOnePointSevenAndReEnterThreeUnitsOn) {
    Ctrl& ctrl = MakeCarousel();
    // The canvas is 640 wide, so a unit is 160. With three boxes the bounds lie two units, 320, on
    // either side of the middle.
    EXPECT_FLOAT_EQ(ctrl.unitPos_L.x, 160);
    EXPECT_FLOAT_EQ(ctrl.lowerBoundPos_L.x, -320);
    EXPECT_FLOAT_EQ(ctrl.upperBoundPos_L.x, 320);
    EXPECT_EQ((std::vector<float>{X(0), X(1), X(2)}), (std::vector<float>{-160, 0, 160}));
    EXPECT_EQ(Contents(ctrl), (std::vector<int>{0, 1, 2}));
    // The middle box stands 0.09 of the half canvas up and 1.32 times its size.
    EXPECT_NEAR(boxes[1]->Position().y, 568 * 0.3f * 0.3f, 0.01);
    EXPECT_NEAR(boxes[1]->GetTransform().LocalScale().x, 1.32, 1e-4);

    // The right box goes from 160 to 271, just short of 1.7 units, which is 272.
    for (SelectMapListBox* box : boxes) box->UpdatePosition({111, 0, 0});
    EXPECT_FLOAT_EQ(X(2), 271) << "not yet 1.7 units out";
    // Two more units of movement bring it to 273, past 272, and it re-enters 480 further left at
    // -207. The other two stand at -47 and 113, so box 2 is now the leftmost. The content before 0
    // in a circle of five is 4, which gives 4, 0, 1.
    for (SelectMapListBox* box : boxes) box->UpdatePosition({2, 0, 0});
    EXPECT_FLOAT_EQ(X(2), 273 - 480) << "re-entered 3 units further on";
    EXPECT_EQ(Contents(ctrl), (std::vector<int>{4, 0, 1})) << "the previous content enters at the left";
}

TEST_F(Travel, AReleaseGlidesAndThenSnapsToTheMiddle) {
    struct Case {
        const char* name;
        int steps;
        float step;
        int frames;
        float glide;
    };
    // The flick moves the finger by -300 in steps of -30, the slow release by -100 in steps of -5.
    // With their glides of -150 and -5 that makes -450 and -105. Neither is a multiple of the unit
    // of 160, so there is still a distance left for the snap.
    for (const Case& c : {Case{"a quick flick", 10, -30, 17, -150}, Case{"a slow release", 20, -5, 8, -5}}) {
        Ctrl& ctrl = MakeCarousel();
        Drag(ctrl, c.steps, c.step);
        EXPECT_EQ(ctrl.SlidingFramesLeft(), c.frames) << c.name;
        EXPECT_FLOAT_EQ(ctrl.SlidingDistanceLeft().x, c.glide) << c.name;
        // The flag says that a snap is still owed after the glide. It is cleared when the snap
        // begins, not when the snap ends.
        EXPECT_TRUE(ctrl.NeedToAlignToCenter()) << c.name;
        // The glide counts rendered frames, also while game time stands still.
        clock().SetTimeScale(0);
        // Running exactly the frames of the glide stops at the change from glide to snap, where
        // the counter has been loaded again with the frames of the snap.
        w.RunFrames(c.frames);
        EXPECT_EQ(ctrl.SlidingFramesLeft(), ctrl.boxSlidingFrames) << c.name << ": the snap follows";
        EXPECT_FALSE(ctrl.NeedToAlignToCenter()) << c.name;
        w.RunFrames(ctrl.boxSlidingFrames);
        EXPECT_EQ(ctrl.SlidingFramesLeft(), 0) << c.name;
        EXPECT_NEAR(std::fabs(ctrl.Axis(ctrl.GetCenteredBox()->Position())), 0, 0.01) << c.name << ": a box in the middle";
        clock().SetTimeScale(1);
        engine::GameObject::Destroy(&ctrl.GetGameObject());
        // One frame passes after the destruction before the next case builds its carousel.
        w.RunFrames(1);
        // The pointers belong to the carousel just destroyed, and the next MakeCarousel would pass
        // them on.
        boxes.clear();
    }
}

TEST_F(Travel, MoveToIndexOfTheCentredContentDoesNothingAndTheImmediateFormArrivesFromAfar) {
    Ctrl& ctrl = MakeCarousel(Ctrl::ListType::Circular, true, 3);
    // A new carousel of three has content 1 in the middle, so both calls below ask for what is
    // already there and must leave the positions exactly equal.
    const std::vector<float> before{X(0), X(1), X(2)};
    ctrl.MoveToIndex(1, true);
    ctrl.MoveToIndex(1, false);
    EXPECT_EQ(ctrl.SlidingFramesLeft(), 0);
    EXPECT_EQ((std::vector<float>{X(0), X(1), X(2)}), before);

    // Five maps, three boxes: from map 5 (content 0) to map 1 (content 4) and back, at once, with the
    // neighbours in sequence.
    ctrl.MoveToIndex(0, false);
    EXPECT_EQ(Contents(ctrl), (std::vector<int>{4, 0, 1}));
    // From content 0 to content 4 the circle needs only one step. The neighbours have to be right
    // as well: 3 on the left and, past the end, 0 again on the right.
    ctrl.MoveToIndex(4, false);
    EXPECT_EQ(ctrl.GetCenteredContentID(), 4);
    EXPECT_EQ(Contents(ctrl), (std::vector<int>{3, 4, 0}));
    // Animated, the glide brings the wanted content too (the horizontal list moves the other way).
    ctrl.MoveToIndex(2, true);
    // Content 2 is two steps away from content 4, yet one run of sliding frames is enough, because
    // the number of frames does not grow with the distance.
    w.RunFrames(ctrl.boxSlidingFrames);
    EXPECT_EQ(ctrl.GetCenteredContentID(), 2);
}

TEST_F(Travel, ALinearListAtItsFirstContentTurnsAGlideTowardsTheMissingOnesIntoASnapBack) {
    Ctrl& ctrl = MakeCarousel(Ctrl::ListType::Linear);
    ctrl.MoveToIndex(0, false);
    // With the first content in the middle, the places before it have nothing to show. The number
    // of disabled boxes on that side has reached its limit, which is how the list knows that it
    // stands at its end.
    EXPECT_EQ(ctrl.numOfUpperDisabledBoxes, ctrl.MaxNumOfDisabledBoxes());
    EXPECT_EQ(ctrl.GetCenteredContentID(), 0);
    ctrl.SetUnitMove(1);  // towards lower contents, which are not there
    // One frame more than a slide takes leaves room for the turn from the refused glide to the
    // snap back.
    w.RunFrames(ctrl.boxSlidingFrames + 1);
    EXPECT_EQ(ctrl.GetCenteredContentID(), 0);
    EXPECT_NEAR(ctrl.Axis(ctrl.GetCenteredBox()->Position()), 0, 0.01);
}

TEST_F(Travel, OfTwoBoxesEquallyNearTheMiddleTheEarlierCountsAsCentred) {
    Ctrl& ctrl = MakeCarousel(Ctrl::ListType::Circular, false, 2);
    // Moves both boxes by 80, half a unit, so that they stand equally far from the middle on
    // opposite sides.
    for (SelectMapListBox* box : boxes) box->UpdatePosition({80, 0, 0});
    // Without an exact tie the checks below would prove nothing about which box is preferred, so
    // the tie is asserted first.
    ASSERT_FLOAT_EQ(std::fabs(X(0)), std::fabs(X(1)));
    EXPECT_EQ(ctrl.GetCenteredBox(), boxes[0]);
    // The controller and the boxes must agree: only one of the two may call itself centred, even
    // at equal distance.
    EXPECT_TRUE(boxes[0]->IsCenteredBox());
    EXPECT_FALSE(boxes[1]->IsCenteredBox());
}

TEST_F(Travel, ADragDuringAGlideStopsItAndItsFirstStepTakesTheSnapFlagsFrame) {
    Ctrl& ctrl = MakeCarousel();
    Drag(ctrl, 10, -30);
    // The flick leaves a glide of 17 frames, so after two of them the finger comes down in the
    // middle of it.
    w.RunFrames(2);
    ctrl.HandleDrag({320, 500}, Ctrl::TouchPhase::Began);
    EXPECT_EQ(ctrl.SlidingFramesLeft(), 0) << "stopped at once";
    // Stopping the glide does not clear the flag. It is still set when the finger first moves, and
    // the frame after that move uses it up.
    EXPECT_TRUE(ctrl.NeedToAlignToCenter()) << "the snap had not started";
    const float x = X(0);
    ctrl.HandleDrag({330, 500}, Ctrl::TouchPhase::Moved);
    w.RunFrames(1);
    EXPECT_FALSE(ctrl.NeedToAlignToCenter());
    // The finger has moved 10, from 320 to 330, but this frame must not move the box by 10.
    EXPECT_NE(X(0) - x, 10) << "the previous frame's distance, not the finger's step";
    const float y = X(0);
    ctrl.HandleDrag({340, 500}, Ctrl::TouchPhase::Moved);
    // The next step is again 10, from 330 to 340, and with the flag gone the box follows it
    // exactly.
    w.RunFrames(1);
    EXPECT_NEAR(X(0) - y, 10, 1e-3) << "then the finger";
}

// ---- the panel --------------------------------------------------------------------------------------------

TEST_F(Travel, ThePanelListsTheMapsOfNoEventFromTheHighestAndCentresTheCurrentOneAtOnce) {
    auto eventMap = w.rules->GetUserMap(5)->Map();
    // The event is set before Init, which builds the list from the maps as they are then. It can
    // be taken back straight afterwards, because the finished list no longer changes with it.
    eventMap->EventId = 1;
    panel().Init(0);
    eventMap->EventId = 0;
    std::vector<int> ids;
    for (const auto& map : panel().UserMapList()) ids.push_back(map->MapId());
    EXPECT_EQ(ids, (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(panel().CircularList->SlidingFramesLeft(), 0) << "no slide";
    // Map 1 is the last entry of the list and not where a new list starts, so this shows that the
    // panel has moved to it, and the check above shows that it did so without a slide.
    EXPECT_EQ(panel().CircularList->GetCenteredBox()->View()->UserMap()->MapId(), 1);
    EXPECT_TRUE(w.TimeScale() == 0) << "a stop-time panel";
}

TEST_F(Travel, ALockedCardNamesTheMapItWaitsForAndTakesNoPressesTheCurrentOneOnlyClicks) {
    panel().Init(0);
    kvx::SelectMapElementView* locked = CardOf(2);
    ASSERT_NE(locked, nullptr);
    // Map 2 waits for map 1, so the text carries the name of map 1 and not its own.
    EXPECT_EQ(locked->LockedText->GetText(), "Unlock by completing Greenmoor Village");
    EXPECT_TRUE(locked->LockedContainer->ActiveSelf());
    EXPECT_FALSE(locked->ButtonDetect->RaycastTarget());

    // The log may already hold clicks from the set-up, so the check compares with the number
    // before the press.
    const long clicks = w.Sounds("play SFX_button_general 1");
    CardOf(1)->OnMapButtonClick();
    // A journey could begin with a delay, so a second passes before the test checks that the panel
    // is still open and the map still loaded.
    w.RunSeconds(1);
    EXPECT_EQ(w.Sounds("play SFX_button_general 1"), clicks + 1);
    EXPECT_TRUE(panel().IsShowing());
    EXPECT_EQ(w.rules->UserData()->CurrentMapId(), 1);
    EXPECT_FALSE(w.Logged("scene unloaded: Map"));
}

TEST_F(Travel, TheCompletionButtonActsOnceAndTheCheckWithoutAPendingMapChangesNothing) {
    // Automatic launching is switched on first, because only then can the test see whether a check
    // without a result would have turned it off.
    views().MapPanelView->UpdateAutoLaunch(true);
    EXPECT_FALSE(views().CheckProgressNextMap(1));
    EXPECT_TRUE(views().MapAutoLaunch());
    EXPECT_FALSE(overlay().CompleteMapOverlay->ActiveSelf());
    views().MapPanelView->UpdateAutoLaunch(false);

    w.rules->GetUserMap(2)->SetPendingUnlock(true);
    panel().Init(2);
    // The unlocking runs for several seconds before the button appears, and the press below needs
    // the button.
    w.RunSeconds(9.5);
    ASSERT_TRUE(panel().CompleteMapButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(panel().CompleteMapText->GetText(), "Saltwind Harbour Unlocked!");
    panel().OnCompleteMapButtonClick();
    EXPECT_TRUE(w.rules->GetUserMap(2)->IsUnlocked());
    EXPECT_EQ(w.rules->UserData()->CurrentMapId(), 2);
    // A second press under the reload's cover does not clear pieces or reload again.
    w.rules->UserData()->SetUserMapPiece(3);
    panel().OnCompleteMapButtonClick();
    // The three pieces were given after the first press. A second completion would have cleared
    // them, so finding them untouched shows that the press did nothing.
    EXPECT_EQ(w.rules->UserData()->UserMapPiece(), 3);
    EXPECT_EQ(w.Count("SelectMapPanelView.Init"), 1u);
}

// ---- the overlay's notices --------------------------------------------------------------------------------

TEST_F(Travel, AToastBehindAModalStaysTransparentWhileFadingInAndHoldsAndFadesOutInRealTime) {
    auto attacker = w.rules->GetFakePlayer(1);
    ASSERT_NE(attacker, nullptr);
    // Game time stands still, as it does behind a panel that stops it. Whatever the toast does
    // from here on happens in real time.
    clock().SetTimeScale(0);
    overlay().ShowUserHistoryOverlay(*attacker, attacker->Name + " attacked your kingdom!");
    w.RunSeconds(2.2);
    ASSERT_TRUE(overlay().UserHistoryOverlay->GetGameObject().ActiveSelf());
    // The toast is active but invisible: while game time is stopped its fade-in makes no progress.
    // Hold and fade-out do not wait for it, so the toast is gone after another 5.6 seconds.
    EXPECT_EQ(overlay().UserHistoryOverlay->Alpha(), 0);
    EXPECT_EQ(overlay().UserHistoryText->GetText(), attacker->Name + " attacked your kingdom!");
    w.RunSeconds(5.6);
    EXPECT_FALSE(overlay().UserHistoryOverlay->GetGameObject().ActiveSelf()) << "5 s hold and the fade-out, real time";
    clock().SetTimeScale(1);
}

TEST_F(Travel, TheBannerSoundsAtZeroPointNineAndShowsNextMapAtTwoPointThree) {
    bool called = false;
    // The mark comes directly before the banner, since both times below are counted from here and
    // not from the end of the previous wait.
    w.Mark();
    overlay().ShowCompleteMapOverlay([&] { called = true; });
    const auto sound = w.When([&] { return w.Sounds("play SFX_map_finish_banner 1") > 0; });
    const auto button = w.When([&] { return overlay().NextMapButton->GetGameObject().ActiveSelf(); });
    // Both results may be empty when the moment never comes, so they are checked before they are
    // read.
    ASSERT_TRUE(sound && button);
    EXPECT_NEAR(*sound, 0.9, 0.02);
    EXPECT_NEAR(*button, 2.3, 0.02);
    EXPECT_NEAR(overlay().CompleteMapBackground->Alpha(), 0.6, 1e-4) << "the map dimmed behind the banner";
    overlay().OnNextMapButtonClick();
    overlay().OnNextMapButtonClick();
    w.RunSeconds(1);
    EXPECT_TRUE(called);
    EXPECT_FALSE(overlay().CompleteMapOverlay->ActiveSelf());
}

TEST_F(Travel, AnInstantSkillShowsThePetAndRevealsWhatItPaidOtherSkillsOnlyThePet) {
    struct Case {
        int petId;
        int skill;
        const char* reveal;  // null: nothing after the pet
    };
    // Pet 7, hatched at level 1.
    auto pet = w.rules->GetUserPet(7);
    ASSERT_TRUE(pet);
    pet->SetLevel(1);
    // The current level's record has to be set as well as the number, because the loop below
    // writes the skill amount into that record.
    pet->SetCurrentPetLevel(w.rules->GetPetLevel(7, 1));
    ASSERT_TRUE(pet->CurrentPetLevel());
    SetTutorial(kvx::TutorialId::PetFinishDialog, kvx::TutorialActionType::None);
    for (const Case& c : {Case{7, 107, "Gem"}, Case{7, 101, nullptr}, Case{7, 105, nullptr}, Case{7, 110, nullptr}}) {
        pet->Pet()->ActiveSkillId = c.skill;
        // The amount has a fraction on purpose: 25.7 has to be revealed as 25, so the fraction is
        // dropped and not rounded up to 26.
        pet->CurrentPetLevel()->ActiveSkillAmount = 25.7f;
        w.game.harness.Log().Clear();
        // The overlay reacts to a change of this value. All cases use pet 7, so without the step
        // through 0 the second case would write the same number again and show nothing.
        w.rules->UserData()->SetTriggerSkillPetId(0);
        w.rules->UserData()->SetTriggerSkillPetId(c.petId);
        w.RunSeconds(0.1);
        EXPECT_TRUE(overlay().PetActiveSkillOverlay->ActiveSelf()) << c.skill;
        // Together with the 0.1 seconds above this makes 2.4, just past the 2.2 seconds that the
        // overlay stays.
        w.RunSeconds(2.3);
        EXPECT_FALSE(overlay().PetActiveSkillOverlay->ActiveSelf()) << c.skill << ": 2.2 s";
        const bool revealed = views().EarnRewardPanelView->IsShowing();
        EXPECT_EQ(revealed, c.reveal != nullptr) << c.skill;
        if (!revealed) continue;
        EXPECT_EQ(views().EarnRewardPanelView->Rewards().front()->RewardType, c.reveal);
        EXPECT_FLOAT_EQ(views().EarnRewardPanelView->Rewards().front()->RewardAmount, 25);
        // Three seconds pass with the reveal still open to show that the tutorial waits for the
        // player's confirmation and not for a time.
        w.RunSeconds(3);
        EXPECT_FALSE(w.rules->IsTutorialStarted(kvx::TutorialId::PetFinishDialog));
        views().EarnRewardPanelView->OnConfirmButtonClick();
        w.RunSeconds(1);
        EXPECT_TRUE(w.rules->IsTutorialStarted(kvx::TutorialId::PetFinishDialog)) << "asked once the reveal has closed";
    }
    pet->Pet()->ActiveSkillId = 107;
    // The same pet casting again changes nothing in the record: no overlay.
    w.RunSeconds(1);
    // The value is still 7 from the last case and is not set to 0 first. The skill is the one that
    // paid gems, so a missing overlay can only come from the unchanged value.
    w.rules->UserData()->SetTriggerSkillPetId(7);
    w.RunSeconds(0.1);
    EXPECT_FALSE(overlay().PetActiveSkillOverlay->ActiveSelf());
}

// ---- entry popups and hints -------------------------------------------------------------------------------

TEST_F(Travel, AtEntryWithTheMapCompleteOnlyTheBannerShows) {
    w.rules->GetUserMap(2)->SetPendingUnlock(true);
    // The map's first entry may have logged the same names, so the log is emptied to let the two
    // checks below speak only of this call.
    w.game.harness.Log().Clear();
    views().MapPanelView->CheckShowInitPopup();
    EXPECT_TRUE(overlay().CompleteMapOverlay->ActiveSelf());
    EXPECT_FALSE(w.Logged("MapPanelView.CheckShowNormalPopup"));
    EXPECT_FALSE(w.Logged("MapPanelView.CheckStartEarnCardTutorial"));
}

TEST_F(Travel, AnAttackerTheRulesDoNotKnowGetsNoToastAndTheHistoryStillOpensOnce) {
    // A pending attack of a player missing from the configuration, applied at the next map entry.
    w.rules->AddUserHistory(kvx::HistoryType::PendingAttack, 999, 0, 0);
    // These flags live in the views and survive the reload. With both packs marked as shown and
    // the history not, the history is what the next entry still has to open.
    views().Pack1Shown = views().Pack2Shown = true;
    views().HistoryShown = false;
    views().ReloadMap(0);
    ASSERT_TRUE(w.game.harness.RunUntil("the history", [&] { return views().HistoryPanelView->IsShowing(); }));
    // The attack is asserted before it is read. It keeps the unknown player's id although no toast
    // can name that player.
    ASSERT_TRUE(views().MapPanelView->AttackHistory());
    EXPECT_EQ(views().MapPanelView->AttackHistory()->PlayerId(), 999);
    EXPECT_TRUE(w.Logged("the attack report names player 999, whom the rules do not know; no toast"));
    w.RunSeconds(2);
    EXPECT_FALSE(overlay().UserHistoryOverlay->GetGameObject().ActiveSelf());
    EXPECT_TRUE(views().HistoryShown);
}

TEST_F(Travel, BetweenTutorial104AndTheInitialTutorialsEndTheLaunchHintShowsUntilTheShootButtonIsPressed) {
    using Action = kvx::TutorialActionType;
    kvx::MapPanelView& map = *views().MapPanelView;
    struct Case {
        std::string_view slotRarity, autoShoot;  // tutorials 104 and 501
        bool shown;
    };
    // The hint needs both conditions: 104 finished and 501 not yet finished. The case that shows
    // it comes last, because the presses after the loop need it visible.
    for (const Case& c : {Case{Action::None, Action::None, false}, Case{Action::Finished, Action::Finished, false},
                          Case{Action::Finished, Action::None, true}}) {
        SetTutorial(kvx::TutorialId::SlotRarityDialog, c.slotRarity);
        SetTutorial(kvx::TutorialId::AutoShootDialog, c.autoShoot);
        map.CheckShowUIHint(0.2f);
        // 0.3 seconds outlast the delay of 0.2 passed to the call, so a hint that is due has
        // appeared and a missing one is not merely late.
        w.RunSeconds(0.3);
        EXPECT_EQ(map.LaunchHint->GetGameObject().ActiveSelf(), c.shown) << c.slotRarity << " " << c.autoShoot;
    }
    map.OnLaunchButtonDown();
    map.OnLaunchButtonUp();
    // No frame runs after the press, so the hint has to go within the press itself.
    EXPECT_FALSE(map.LaunchHint->GetGameObject().ActiveSelf());
}

TEST_F(Travel, TheEarnCardTutorialSwitchesAutomaticShootingOffThePetTutorialDoesNot) {
    kvx::MapPanelView& map = *views().MapPanelView;
    // The next line reads the first entry, which an empty dictionary does not have.
    ASSERT_FALSE(w.rules->UserCardDict().Empty());
    w.rules->UserCardDict().begin()->second->SetIsUnlocked(true);
    w.rules->GetUserPet(7)->SetLevel(1);
    struct Case {
        int tutorial;
        // A pointer to the member function lets both tutorials go through the same steps, although
        // each has a check of its own.
        bool (kvx::MapPanelView::*check)();
        bool autoAfter;
    };
    for (const Case& c : {Case{kvx::TutorialId::EarnCardStartDialog, &kvx::MapPanelView::CheckStartEarnCardTutorial, false},
                          Case{kvx::TutorialId::PetStartDialog, &kvx::MapPanelView::CheckStartPetTutorial, true}}) {
        SetTutorial(c.tutorial, kvx::TutorialActionType::None);
        // Switched on anew for each case, because the card tutorial leaves it off and the pet case
        // has to begin with it on.
        map.UpdateAutoLaunch(true);
        EXPECT_TRUE((map.*c.check)()) << c.tutorial;
        EXPECT_TRUE(w.rules->IsTutorialStarted(c.tutorial)) << c.tutorial;
        EXPECT_EQ(views().MapAutoLaunch(), c.autoAfter) << c.tutorial;
        // The first call returned true because it started the tutorial. The second finds it
        // started and must return false, so a caller can tell a fresh start from a running
        // tutorial.
        EXPECT_FALSE((map.*c.check)()) << c.tutorial << ": started already";
        // The tutorial is closed before the next case, so that the card tutorial is not still
        // running when the pet tutorial is checked.
        SetTutorial(c.tutorial, kvx::TutorialActionType::Finished);
        w.RunSeconds(0.5);
    }
    map.UpdateAutoLaunch(false);
}

TEST_F(Travel, ATurnEndRefreshesTheShownStealTargetOnlyWhenTheNextTargetHasChanged) {
    kvx::MapPanelView& map = *views().MapPanelView;
    const auto fakePlayer = w.rules->UserFakePlayer();
    ASSERT_TRUE(fakePlayer);
    const int next = fakePlayer->NextStealPlayerId();
    map.CheckResumeMap();
    w.RunSeconds(0.1);
    EXPECT_FALSE(overlay().RefreshingStealTarget()) << "unchanged";
    // Picks 2, or 3 if the target is 2 already, so the new target differs from the old one
    // whatever the set-up chose.
    fakePlayer->SetNextStealPlayerId(next == 2 ? 3 : 2);
    w.game.harness.Log().Clear();
    map.CheckResumeMap();
    w.RunSeconds(0.1);
    EXPECT_TRUE(overlay().RefreshingStealTarget()) << "changed";
    // Ten seconds let the refresh run to its end, so the last check starts with the new target on
    // display.
    w.RunSeconds(10);
    EXPECT_FALSE(overlay().RefreshingStealTarget());
    // The same call as before now finds the shown and the next target equal, so a refresh happens
    // once for each change and not at each turn end.
    map.CheckResumeMap();
    w.RunSeconds(0.1);
    EXPECT_FALSE(overlay().RefreshingStealTarget()) << "shown now";
}

}  // namespace
