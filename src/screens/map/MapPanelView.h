#pragma once
// The map screen: the heads-up display of the "Map" scene and the operations that run one launch from
// the shoot button to the next ball. Its parts live in three source files, beside the buttons that open
// the panels around play:
//
// - MapPanelView.cpp: set-up for a map (Init) and the HUD. Every counter is bound to one property of a
//   player entity through a property subscription and redrawn by its change handler: coins (a 0.1 s
//   count), stars, energy and its bar (a 0.2 s count), stacked energy, the recharge timer, shields (three
//   icons whatever the count), launch energy, the affordable upgrades, the two pack offers, the pet, the
//   pockets' reward looks and the timed x5 / x10 launch energies; the counts run in real time. The screen
//   is skinned for its map from the map UI atlas.
// - MapPanelSlots.cpp: a ball in a pocket. A frenzy ball pays nothing there; the map ball pays the map
//   piece its pocket shows, else the energy video's reward, else the slot's own reward, each with its
//   sound, amount, effect and moment of granting, then completes the turn: the slot is refilled, the
//   launch energy lowered when the player can no longer pay it, a pending attack shown, the next ball
//   placed. An attack or a steal leaves the map for its mode; a frenzy starts free balls.
// - MapPanelShoot.cpp: the shoot button with its 1 s hold to automatic shooting, the frenzy button and
//   display (clock, coin counter, one payment at the end), the dungeon progress text.
//
// Timed launch energies: when the x10 (x5) activation runs out while the ball waits at the launcher and
// launch energy 10 (5) is selected, the launch energy drops by the energy held. An activation that runs
// out while the ball flies is applied as soon as the ball waits at the launcher again (OnMapBallPlaced,
// from the launcher), so an ended activation never stays in use.

#include "engine/anim/Tween.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/loop/Task.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "framework/SC.h"
#include "ui/Animators.h"
#include "ui/IMapScreen.h"
#include "ui/UiTypes.h"
#include "ui/anim/LoopingDecorations.h"
#include "ui/base/BasePanelView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class BundlePackConfig;
class KVXFacebookService;
class UserData;
class UserHistory;
class UserLaunchEnergyConfig;
class UserMap;
class UserNode;
class UserPet;
class UserRuntime;
class UserSlot;

class MapPanelView : public BasePanelView, public IMapScreen {
    QV_COMPONENT(MapPanelView)

public:
    // Seconds; game time unless said otherwise.
    static constexpr float kHoldToAutoSeconds = 1;
    // The top bar's counters run in real time, so they show a balance changed while a panel stops game time.
    static constexpr float kCoinCountSeconds = 0.1f;      // real time
    static constexpr float kEnergyCountSeconds = 0.2f;    // real time, the bar's fill and the text
    static constexpr float kStarGlowSeconds = 0.35f;      // real time, each way
    static constexpr float kStarCountDelay = 0.15f;       // real time
    static constexpr float kStarCountSeconds = 0.4f;      // real time
    static constexpr double kLaunchEnergyIconDelay = 0.28;  // real time
    static constexpr float kVideoButtonFadeSeconds = 0.2f;  // real time
    static constexpr float kDungeonCountFadeSeconds = 0.1f;  // real time
    static constexpr float kDungeonCountShowSeconds = 2;
    static constexpr float kFrenzyFadeInSeconds = 0.3f;   // real time
    static constexpr float kFrenzyFadeOutSeconds = 0.5f;  // real time
    static constexpr float kFrenzyBoardSeconds = 0.3f;
    static constexpr float kFrenzyCoinFadeSeconds = 0.3f;  // real time
    // Shoot analytics stop after this many shots, frenzy analytics after this many frenzies.
    static constexpr int kLastTrackedShot = 9999;
    static constexpr int kLastTrackedFrenzy = 999;

    static constexpr std::string_view kLaunchLabelReleased = "shoot_button_en";
    static constexpr std::string_view kLaunchLabelPressed = "shoot_button_stop_en";
    static constexpr std::string_view kStarCountSound = "SFX_star_count";
    static constexpr std::string_view kFrenzyMusic = "BG_frenzy";
    static constexpr std::string_view kMapMusic = "BG_map";
    static constexpr std::string_view kFrenzyCompleteTemplate = "FrenzyComplete";
    static constexpr std::string_view kTimesUpText = "TIME's UP!";
    static constexpr std::string_view kFreeBallsText = " Free Balls!!";

    // ---- set in the scene -----------------------------------------------------------------------------
    engine::Ref<engine::CanvasGroup> MapContainer;
    engine::Ref<engine::GameObject> LeftMenuButton;
    engine::Ref<engine::GameObject> PackButton1;
    engine::Ref<engine::Image> PackIcon1;
    engine::Ref<engine::Text> PackButtonDurationText1;
    engine::Ref<engine::GameObject> PackButton2;
    engine::Ref<engine::Image> PackIcon2;
    engine::Ref<engine::Text> PackButtonDurationText2;
    // The glow of the star counter (the upgrade star flies to it).
    engine::Ref<engine::Image> StarIconGlow;
    engine::Ref<engine::Text> StarText;
    engine::Ref<engine::GameObject> StealTargetContainer;
    engine::Ref<engine::Image> StealTargetIcon;
    engine::Ref<engine::Text> StealTargetNameText;
    engine::Ref<engine::Text> StealTargetCoinText;
    engine::Ref<engine::Text> CoinText;
    std::vector<engine::Ref<engine::GameObject>> ShieldIconList;
    engine::Ref<engine::CanvasGroup> EnergyVideoButton;
    // One per pocket, in pocket order (the zones' Index 1 to 5).
    std::vector<engine::Ref<::kvx::SlotAnimator>> SlotAnimatorList;
    engine::Ref<engine::CanvasGroup> DungeonCountContainer;
    engine::Ref<engine::Text> DungeonCountText;
    engine::Ref<engine::Image> Background;
    engine::Ref<engine::GameObject> PetButton;
    engine::Ref<::kvx::PetAnimator> PetAnimator;
    engine::Ref<engine::Image> LaunchButtonBase;
    engine::Ref<engine::Image> EnergyBar;
    engine::Ref<engine::Text> EnergyText;
    engine::Ref<engine::Text> StackEnergyText;
    engine::Ref<engine::Text> NextEnergyRemainTimeText;
    engine::Ref<engine::GameObject> LaunchUp;
    engine::Ref<engine::GameObject> AutoShootHint;
    engine::Ref<engine::GameObject> LaunchDown;
    engine::Ref<engine::Image> LaunchDownText;
    engine::Ref<engine::Image> LaunchEnergyButton;
    engine::Ref<engine::Image> LaunchEnergyIcon;
    engine::Ref<::kvx::TransitionAnimator> LaunchEnergyEffect;
    engine::Ref<engine::GameObject> SelectMapButton;
    engine::Ref<::kvx::ScaleObject> UpgradeScaleObject;
    engine::Ref<engine::GameObject> UpgradeCountFrame;
    engine::Ref<engine::Text> UpgradeCountText;
    // The parent of the coin plates and of the coin pops of frenzy hits.
    engine::Ref<engine::Transform> SlotEarnEffectParent;
    engine::Ref<engine::CanvasGroup> FrenzyContainer;
    engine::Ref<engine::Image> FrenzyBackground;
    engine::Ref<engine::Image> FrenzyLaunchButtonBase;
    engine::Ref<engine::CanvasGroup> FrenzyCoinContainer;
    engine::Ref<engine::Text> FrenzyCoinTextMesh;
    engine::Ref<engine::GameObject> FrenzyLaunchUp;
    engine::Ref<engine::GameObject> FrenzyLaunchDown;
    engine::Ref<engine::Image> FrenzyBar;
    engine::Ref<engine::Text> FrenzyBarText;
    engine::Ref<engine::GameObject> QuestButton;
    engine::Ref<engine::GameObject> QuestProgressContainer;
    engine::Ref<::kvx::TransitionAnimator> LaunchHint;
    engine::Ref<::kvx::TransitionAnimator> UpgradeHint;
    engine::Ref<engine::GameObject> CheatButton;

    // A pocket paid (for observers such as the developer scripts' ledger): the pocket (0 without one),
    // the slot, its rarity, the reward type, the amount before and after the launch energy, and the
    // launch energy.
    struct SlotPayout {
        int Pocket = 0;
        int Slot = 0;
        int Rarity = 0;
        std::string Type;
        int Amount = 0;
        std::int64_t FinalAmount = 0;
        int LaunchEnergy = 1;
    };
    engine::Event<const SlotPayout&> SlotRewardPaid;
    // The coins of a frenzy, paid in one sum at its end.
    engine::Event<std::int64_t> FrenzyCoinPaid;

    MapPanelView();

    // ---- set-up and HUD (MapPanelView.cpp) --------------------------------------------------------------
    // Shows the screen on map `mapId`: the caches, the subscriptions (each handler run once), the
    // pockets' looks, the skin, the buttons and the attacks that came while the player was away.
    void Init(int mapId);

    void OnTimes10RemainTimeChanged();
    void OnTimes5RemainTimeChanged();
    void OnDisplayStarChanged(bool animate);
    void OnUserCoinChanged(bool animate);
    void OnUserShieldChanged();
    void OnLaunchEnergyChanged(bool animate);
    void UpdateEnergyText(bool animate);
    void OnCanUpgradeCountChanged();
    void UpdateStackEnergyText();
    void OnNextEnergyRemainTimeChanged();
    void OnRemainVideoButtonWatchCountChanged();
    void OnPack1StoreProductIdChanged();
    void OnPack2StoreProductIdChanged();
    void OnPack1RemainTimeChanged();
    void OnPack2RemainTimeChanged();
    void OnEquippedPetIdChanged();
    void OnEquippedPetIsActiveChanged();
    // `index`: the pocket (0-based) whose slot changed its reward.
    void OnCurrentRarityChanged(int index);

    // Shows LeftMenuButton exactly when the initial tutorial is finished (and logs the call, which the
    // tutorial steps make).
    void UpdateLeftMenuButton() override;
    // The next steal target: name, icon and coins on offer. A target id without a simulated player hides
    // the target (warning) and keeps the one shown before.
    void UpdateStealTarget() override;
    // Shows the hidden launch-energy button while a timed x5 or x10 activation runs.
    void CheckUpdateLaunchButton();
    // Offers the energy video (a 0.2 s fade) while it is hidden, a video can be watched and the energy is
    // below "ShowVideoButtonEnergyLessThan".
    void CheckUpdateEnergyVideoButton();
    // The launcher placed the map ball: applies the end of a timed launch energy that ran out meanwhile.
    void OnMapBallPlaced();
    // The social service, resolved on first use.
    std::shared_ptr<KVXFacebookService> FacebookService();

    // ---- slot reward and turn completion (MapPanelSlots.cpp) --------------------------------------------
    // A ball reached pocket `index` (1-based).
    void BallReachSlotIndexZone(int index, BallType ballType);
    // Pays one reward; `userSlot` may be null (the cheat panel's frenzy).
    void SlotEarnReward(const std::string& rewardType, int rewardAmount, std::shared_ptr<::kvx::UserSlot> userSlot);
    // Completes a turn: the attacked notice when an attack is pending, the launch energy lowered or the
    // energy offers, the next ball.
    void CheckResumeMap();
    // Logs "not enough energy" and offers energy: the social login, the energy store, or the one-time
    // social energy.
    void HandleNotEnoughEnergy();

    // ---- shoot controls and frenzy (MapPanelShoot.cpp) ----------------------------------------------------
    // Stores the switch as the view manager's MapAutoLaunch and shows the button pressed with the stop
    // label (on) or released (off, hold countdown reset).
    void UpdateAutoLaunch(bool autoLaunch) override;
    // The shoot and frenzy buttons do nothing while game time stands still (a tutorial bubble leaves the
    // shoot button uncovered): a ball launched then could not move, and the buttons that wait for the ball
    // at the launcher, among them the one that ends the first tutorial, would refuse.
    void OnLaunchButtonDown();
    void OnLaunchButtonUp();
    void OnFrenzyLaunchButtonDown();
    void OnFrenzyLaunchButtonUp();
    // True while a map ball waits at the launcher; otherwise switches automatic shooting off.
    bool CheckCanAccessUI();
    // True when a press of the shoot or frenzy button is to do nothing: game time stands still.
    bool IgnoresShootPress();
    void UpdateFrenzyContainer(bool isFrenzy, bool animate);
    // A frenzy ball hit a building whose level pays `amount` frenzy coins.
    void UpdateFrenzyCoinText(int amount);
    void UpdateDungeonHitCount(float dungeonCountPercentage, bool show);
    void ShowDungeonHitCount();
    // The countdowns: the hold, the dungeon progress and the frenzy clock, in game time.
    void Update() override;

    // ---- the buttons of the screen (MapPanelButtons.cpp) ------------------------------------------------
    // Most of them act only while the map ball waits at the launcher; pressed during play they switch
    // automatic shooting off instead (CheckCanAccessUI), so that the turn ends with the ball waiting. The
    // coin store and the cheat panel open at any time.
    static constexpr std::string_view kRepairBeforeTravelText =
        "We need to repair our broken buildings before travelling to a different Kingdom!";
    static constexpr std::string_view kRepairBeforeTravelTitle = "Uh-oh!";
    void OnPackButton1Click();
    void OnPackButton2Click();
    void OnCoinButtonClick();
    void OnSelectMapButtonClick();
    void OnUpgradeButtonClick();
    void OnPetButtonClick();
    // Opens the quest panel (when the map screen allows the UI).
    void OnQuestButtonClick();
    void OnLaunchEnergyButtonClick();
    void OnMenuButtonClick();
    // One rewarded video at a time: one energy (above the cap), revealed with game time stopped, and the
    // next pocket pays the video reward (RewardedVideo.h for a late answer).
    void OnEnergyVideoButtonClick();
    // ---- what ui/ asks of the map screen (IMapScreen; MapPanelButtons.cpp) --------------------------------
    void HideStealTarget() override;
    engine::Image* StarGlow() override { return StarIconGlow.Get(); }
    // SelectMapPanelView, UpgradeNodePanelView (on the view manager's current map), and the attacked
    // notice or HistoryPanelView, as the view manager holds them.
    void OpenMapSelector(int completeMapId) override;
    void OpenUpgradePanel() override;
    void OpenHistory() override;

    // The cheat button: announced as CheatButtonClicked (the developer tools open or close their panel).
    void OnToggleCheatPanelButtonClick();
    engine::Event<> CheatButtonClicked;
    bool IsWatchingVideo() const { return _isWatching; }
    // The handlers above as bound methods of the content.
    static void ReflectButtons(::engine::TypeBuilder<MapPanelView>& qvBuilder);

    // ---- the entry popups and hints (MapPanelEntryPopups.cpp) ---------------------------------------------
    // On arrival: the map-complete banner, a running pet or earn-card tutorial, the earn-card tutorial
    // becoming due, or else the popup chain.
    void CheckShowInitPopup() override;
    // One popup per call, each calling the chain again when it closes: pack 1, pack 2 (once per run),
    // the follow-up pack, the attack toast with the history (once per run), then the hints.
    void CheckShowNormalPopup();
    // True when they started their tutorial (the earn-card one switches automatic shooting off).
    bool CheckStartEarnCardTutorial() override;
    bool CheckStartPetTutorial() override;
    // Plays the overlay's refresh of the shown steal target when the next target has changed.
    void CheckUpdateStealTarget();

    // ---- state, for the tests and the developer scripts ---------------------------------------------------
    int MapId() const { return _mapId; }
    const std::vector<std::shared_ptr<::kvx::UserSlot>>& UserSlotList() const { return _userSlotList; }
    float HoldLaunchTime() const { return _holdLaunchTime; }
    std::int64_t FrenzyCoin() const { return _frenzyCoin; }
    float FrenzyRemainTime() const { return _frenzyRemainTime; }
    int SlotRewardMultiplier() const { return _slotRewardMultiplier; }
    int CurrentStealPlayerId() const { return _currentStealPlayerId; }
    float DungeonCountCountdown() const { return _hideDungeonCountCountdown; }
    const std::shared_ptr<::kvx::UserPet>& EquippedPet() const { return _equippedPet; }
    const std::shared_ptr<::kvx::UserHistory>& AttackHistory() const { return _attackHistory; }
    // Whether pocket `index` (0-based) shows the map-piece look now.
    bool ShowsMapPieceLook(int index);

    static constexpr float kUIHintTweenPeriod = 0.2f;  // s: the hints' fade-in after a turn and the chain
    // The automatic-shooting, upgrade and launch hints, fading in over `tweenPeriod` s where they appear.
    void CheckShowUIHint(float tweenPeriod) override;
    void CheckHideLaunchHint() override;
    void CheckShowAutoShootHint() override;

private:
    // The look rule: the map-piece look and its rarity, or the normal look and the current rarity.
    struct SlotLook {
        bool mapPiece = false;
        int rarity = 0;
    };
    SlotLook LookOf(const ::kvx::UserSlot& slot);
    // The launch energy a player who can no longer pay the selected one falls back to (LaunchEnergyExpiry.h).
    int LowerLaunchEnergy(bool allowFive);
    // The end of a timed activation of `launchEnergy`: when it has run out, that launch energy is selected
    // and the ball waits, the launch energy is lowered and the launch-energy panel closed.
    void ApplyTimedLaunchEnergyEnd(const std::shared_ptr<::kvx::UserLaunchEnergyConfig>& config, int launchEnergy);
    engine::Task ChangeLaunchEnergyAnimation();
    void SetLaunchEnergyIcon();
    void SetPackIcon(const std::shared_ptr<::kvx::BundlePackConfig>& config, engine::Image* icon);
    void UpdatePackButton(engine::GameObject* button, engine::Text* durationText, int remainTime);
    void SkinImage(engine::Image* image, const std::string& sprite);
    void SetEnergyText(std::int64_t energy);

    // The payout being completed (MapPanelSlots.cpp).
    struct SlotReward {
        std::string type;
        std::shared_ptr<::kvx::UserSlot> slot;
        int finalAmount = 0;
    };
    void CompleteSlotReward(const SlotReward& reward);
    void LogSlotReward(const SlotReward& reward);
    // The four shoot events of the shot being paid.
    void TrackShoot(const std::string& rewardType, std::int64_t finalAmount);
    // The effect `templateName` from the mode's UI pool under `parent`, or null.
    engine::GameObject* SpawnEffect(std::string_view templateName, engine::Transform* parent);
    void ShowUIBlocker();
    void HideUIBlocker();
    // The end of a frenzy: its analytics, its coins, the map music (FrenzyComplete's callback).
    void FinishFrenzy();
    void SetFrenzyClock(float remain);

    std::shared_ptr<KVXFacebookService> _FacebookService;
    std::shared_ptr<::kvx::UserRuntime> _userRuntime;
    std::shared_ptr<::kvx::UserData> _userData;
    std::shared_ptr<::kvx::UserMap> _userMap;
    std::shared_ptr<::kvx::UserNode> _dungeonNode;
    std::vector<std::shared_ptr<::kvx::UserSlot>> _userSlotList;
    std::shared_ptr<::kvx::UserPet> _equippedPet;
    std::shared_ptr<::kvx::UserLaunchEnergyConfig> _times10LaunchEnergyConfig;
    std::shared_ptr<::kvx::UserLaunchEnergyConfig> _times5LaunchEnergyConfig;
    std::shared_ptr<::kvx::BundlePackConfig> _bundlePackConfig1;
    std::shared_ptr<::kvx::BundlePackConfig> _bundlePackConfig2;
    std::shared_ptr<::kvx::UserHistory> _attackHistory;
    // The subscription to the equipped pet's activity.
    std::shared_ptr<engine::Disposable> _petSubscription;

    int _mapId = 0;
    float _hideDungeonCountCountdown = 0;
    int _slotRewardMultiplier = 1;
    int _currentStealPlayerId = 0;
    int _oldStar = 0;
    std::int64_t _oldCoin = 0;
    int _oldEnergy = 0;
    std::int64_t _frenzyCoin = 0;
    int _lastReachSlot = 0;
    int _lastReachPocket = 0;
    float _holdLaunchTime = 0;
    bool _fromNoAutoLaunch = false;
    float _frenzyTotalTime = 0;
    float _frenzyRemainTime = 0;
    bool _isWatching = false;

    std::weak_ptr<engine::Tweener> coinCount_;
    std::weak_ptr<engine::Tweener> energyCount_;
};

}  // namespace kvx
