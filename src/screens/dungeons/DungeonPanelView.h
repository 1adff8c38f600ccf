#pragma once
// The screen of a dungeon scene (under its "UIRoot"): the boss name and level, the boss hit-point bar with
// its three crown flags, the countdown, the damage text, the start card with the boss intro and "GO", the
// flipper buttons and arrow keys, the quit question, and the crown result with its chests.
//
// The fight, as the panel runs it (real time and unscaled tweens unless said otherwise):
//   Init        prepares the run (UserService.InitDungeon), the power-up back to none, counts the entry
//               and, without a forced result, plays the start card: 0.1 s, then game time stops and the
//               overlay's input blocker comes up while the card flies in; the blocker goes 1.75 s after
//               Init and the card waits for its button.
//   start       the card leaves (0.3 s, then a 0.2 s pause), game time runs again and the boss plays its
//               intro; when the boss calls back, "GO" drops in (0.1 s of game time, 0.3 s scaled, 1 s)
//               and out (0.3 s scaled, 0.3 s), the boss starts (DungeonView.StartDungeon) and the
//               blocker goes: 1.9 s after the button on a boss whose intro ends at once.
//   fight       the bar and flags follow the boss hit points, the countdown its seconds, "Damage  xN"
//               shows while the ball carries double damage; the flipper buttons and the arrow keys (read
//               every frame unless the overlay's blocker is up) raise and lower the flippers.
//   quit        the close button pauses the countdown and asks "Are you sure you want to quit?" with game
//               time stopped: yes leaves for the map (no result; the entry stays counted), no goes on.
//   result      at 0 hit points (3 crowns) or at 0 seconds (2, 1 or 0 crowns by the marks), decided once
//               per fight: the rules grant the chest at once, the card plays (DungeonPanelResult.cpp) and
//               its button goes on with the chest panel, a bonus chest and the way back to the map.
//
// A level that cannot be fought (no dungeon row, no hit points, no time) is refused in Init with an
// error naming map and level, and the dungeon closes at once: nothing is counted or sent.
//
// Log lines: "DungeonPanelView.Init(mapId, ForcedResultCrown)", "dungeon start: map M level L hp H duration
// D", "dungeon start card: waiting after S s", "dungeon go: game time T", "dungeon quit: yes|no, time T",
// "dungeon result: map M level L crowns C hp H time T chest ID|none[ gems G food F cards K]", "dungeon
// result card: button after S s", "dungeon bonus chest: ID from sequence|pet" or "dungeon bonus chest:
// none".

#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "rules/InfoRecords.h"
#include "ui/Animators.h"
#include "ui/base/BasePanelView.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

struct DungeonConfig;
class UserMap;
class UserPowerUp;
class UserRuntime;

class DungeonPanelView : public BasePanelView {
    QV_COMPONENT(DungeonPanelView)

public:
    static constexpr std::string_view kFlipSound = "SFX_flip";
    static constexpr std::string_view kFlagSprite = "dungeon_top_flag";
    static constexpr std::string_view kEmptyFlagSprite = "dungeon_top_flag_empty";
    static constexpr std::string_view kStartIconPrefix = "start_icon_dungeon_";
    static constexpr std::string_view kResultIconPrefix = "result_icon_dungeon_";
    static constexpr std::string_view kQuitQuestion = "Are you sure you want to quit?";
    // Entries of a map's dungeon from which its analytics events are no longer sent.
    static constexpr int kStatsEntryLimit = 1000;
    static constexpr int kMilestoneCount = 3;
    // The bar's width and the flags' offsets along it (canvas units).
    static constexpr float kBarWidth = 419;
    static constexpr float kFlagOffsetX = -2;
    static constexpr float kFlagY = -8;
    // Off the top of the screen, where the cards and the big text come from.
    static constexpr float kOffScreenY = 1000;
    static constexpr float kBlockAlpha = 0.7f;
    // The hit-point bar's fill, the damage text's pop.
    static constexpr float kBarSeconds = 0.1f;
    static constexpr float kPowerUpSeconds = 0.2f;
    static constexpr float kPowerUpHiddenScale = 0.5f;
    static constexpr float kPowerUpNudgeScale = 0.98f;
    // The big text's stops.
    static constexpr float kMiddleTextY = 60;
    static constexpr float kMiddleTextOutY = -880;
    static constexpr float kMiddleTextSeconds = 0.3f;
    static constexpr float kMiddleTextHoldSeconds = 1;

    enum class ResultTrigger { BossDefeated, TimeUp, Forced };
    // The crowns of a result: 3 when the boss is defeated; at the time-up by the hit points left against
    // the level's marks (at or below Reward2HP: 2, else at or below Reward1HP: 1, else 0); a forced
    // result's own count (0 to 3), or -1 (no result) for any other.
    static int ResultCrowns(ResultTrigger trigger, int bossHP, const DungeonConfig& level, int forcedCrown = -1);
    // The chest of 1, 2 or 3 crowns (Reward1ChestId .. Reward3ChestId); 0 for none.
    static int ResultChestId(int crowns, const DungeonConfig& level);
    // The anchored position of a flag at hit points `mark` on a bar of `totalHP`.
    static engine::Vec2 MilestonePosition(int mark, int totalHP);
    // The picture of that many crowns (UI atlas) that the crown animator's image shows.
    static std::string CrownSpriteName(int crowns);

    // ---- set in the scene ----
    engine::Ref<engine::Image> BossHPProgress;
    std::vector<engine::Ref<engine::Image>> MilestoneList;
    engine::Ref<engine::Text> BossRemainTimeText;
    engine::Ref<engine::Text> BossNameText;
    engine::Ref<engine::Text> DungeonLevelText;
    engine::Ref<engine::CanvasGroup> PowerUpTextContainer;
    engine::Ref<engine::GameObject> PowerUpBackground;
    engine::Ref<engine::Text> PowerUpText;
    engine::Ref<engine::Text> MiddleText;
    engine::Ref<engine::Image> DungeonBlock;
    engine::Ref<engine::GameObject> StartDungeonContainer;
    engine::Ref<engine::RectTransform> StartDungeonRect;
    engine::Ref<engine::Image> StartDungeonIcon;
    engine::Ref<engine::Text> StartDungeonBossNameText;
    engine::Ref<engine::Text> StartDungeonLevelText;
    // The result (DungeonPanelResult.cpp).
    engine::Ref<engine::CanvasGroup> FinishDungeonContainer;
    engine::Ref<engine::Image> FinishDungeonIcon;
    engine::Ref<engine::Text> FinishDungeonLevelText;
    engine::Ref<TransitionAnimator> FinishGlowAnimator;
    engine::Ref<CrownAnimator> FinishCrownAnimator;
    engine::Ref<ChestAnimator> FinishChestAnimator;
    engine::Ref<engine::Button> FinishDungeonButton;
    engine::Ref<engine::Text> FinishDungeonButtonText;

    // The panel for the dungeon of map `mapId`, called by the dungeon's scene wiring before the
    // controller's and the boss view's Init.
    void Init(int mapId);

    // The change notices of the boss hit points, the countdown and the power-up stack (`animate`: a
    // notice rather than Init's first call).
    void OnBossHPChanged(bool animate);
    void OnRemainTimeChanged();
    void OnStackCountChanged(bool animate);

    engine::Task PlayIntroAnimation();
    // The start card's button; acts once per fight, and not once a result is decided.
    void OnStartDungeonButtonClick();
    engine::Task StartDungeonTransition();

    // The flipper buttons' press (Up, with "SFX_flip") and release (Down), and the arrow keys.
    void LeftFlipperUp();
    void LeftFlipperDown();
    void RightFlipperUp();
    void RightFlipperDown();
    void Update() override;

    // The close button: the quit question.
    void OnCloseButtonClick() override;

    // ---- the result (DungeonPanelResult.cpp) ----
    engine::Task PlayFinishAnimation(int star, std::shared_ptr<ChestInfo> chestInfo);
    // The result card's button; acts once per result.
    void OnFinishDungeonButtonClick();
    // The result card slides out to the left (0.2 s), then `callback`.
    void FinishContainerTransitionOut(std::function<void()> callback);
    // The bonus step: the level's chest sequence, else the pet's chance, then the way back to the map.
    void AfterCollectDungeonChest();

    // ---- read-outs (tests, developer scripts) ----
    // The fight is ended: its result is decided, or yes was answered to the quit question.
    bool IsFinished() const { return _finished; }
    // The start card waits for its button.
    bool IsWaitingForStart() const { return _waitingForStart; }
    const std::shared_ptr<ChestInfo>& EarnChestInfo() const { return _earnChestInfo; }

private:
    bool Prepare(int mapId);
    void Refuse(int mapId, std::string_view why);
    void TrackEntryStats();
    void PlaceMilestones();
    void LightMilestone(engine::Image& flag);
    void SetMiddleText(std::string_view text);
    // The power-up text's fades; a notice that comes during one is acted on when it ends.
    void FadePowerUp(float alpha);
    void StartFight();
    void QuitAnswered(bool yes);
    // The result of `trigger`, once per fight (a forced one with its crowns).
    void DecideResult(ResultTrigger trigger, int forcedCrown = -1);
    engine::Task ForcedResultNextFrame(int crowns);
    void ShowBonusChest(std::shared_ptr<ChestInfo> bonus);
    // ViewManager.CloseDungeon, as a callback that outlives the panel.
    std::function<void()> CloseDungeonAction();
    void ShowUIBlocker(bool shown);
    double RealTime() const;
    double GameTime() const;
    int MapId() const;

    std::shared_ptr<::kvx::UserRuntime> _userRuntime;
    std::shared_ptr<::kvx::UserPowerUp> _userPowerUp;
    std::shared_ptr<::kvx::UserMap> _userMap;
    std::shared_ptr<ChestInfo> _earnChestInfo;
    std::shared_ptr<::kvx::DungeonConfig> _level;
    bool _finished = false;
    bool _waitingForStart = false;
    bool _startPressed = false;
    bool _finishPressed = false;
    engine::TaskHandle _introTask;
    std::shared_ptr<engine::Tweener> _hpTween;
    std::shared_ptr<engine::Tweener> _powerUpFade;
    double _initAt = 0;      // real time of Init
    double _resultAt = 0;    // real time of the result
};

}  // namespace kvx
