#pragma once
// The screen layer of the steal mode, under the "UIRoot" of the "Steal" scene: the target with the coins
// on offer, the coins stolen so far, the balls left and the launch button, and at the end the result.
//
// Entering (1.75 s of real time) -> stealing (the current coins tick up per stolen building: the offer
// x stolen weight / total weight, truncated) -> result (the blocker on, confirm not taking taps) ->
// result shown (confirm live) -> confirmed (the map opens again). When the result starts the coins are
// paid (the current coins x the launch energy, x (1 + the steal pet's amount) while that pet's skill
// runs), the steal counted, its statistics sent (the first 999 steals), the next target chosen; all of
// it once per visit, and a second confirm does nothing.

#include "engine/anim/Ease.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "rules/InfoRecords.h"
#include "ui/Animators.h"
#include "ui/base/BasePanelView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kvx {

class StealControllerView;
class UserPet;

class StealPanelView : public BasePanelView {
    QV_COMPONENT(StealPanelView)

public:
    // The steal pet's active skill (steal coin buff).
    static constexpr int kStealBonusSkillId = 103;
    // Steals from this count on send no statistics.
    static constexpr int kStatsStealLimit = 1000;
    // Sorting layers of Depth7: while the panel is in use, and once confirmed.
    static constexpr std::string_view kInUseLayer = "UI";
    static constexpr std::string_view kConfirmedLayer = "Default";
    // Seconds of game time of the current coins' count-up.
    static constexpr float kCoinTickSeconds = 0.1f;

    std::shared_ptr<::kvx::UserPet> _stealBonusPet;
    // Set in the scene.
    engine::Ref<engine::Image> Background;
    engine::Ref<engine::Image> LaunchButtonBase;
    engine::Ref<engine::GameObject> LaunchUp;
    engine::Ref<engine::GameObject> LaunchDown;
    engine::Ref<engine::Canvas> Depth7;
    engine::Ref<engine::CanvasGroup> StealTargetContainer;
    engine::Ref<engine::Image> StealTargetIcon;
    engine::Ref<engine::Text> StealTargetContainerText;
    engine::Ref<engine::Text> TotalStealCoinText;
    engine::Ref<engine::RectTransform> CurrentStealCoinRect;
    engine::Ref<engine::Text> CurrentStealCoinText;
    engine::Ref<engine::Text> RemainBallCountText;
    engine::Ref<engine::RectTransform> StealContainer;
    engine::Ref<engine::RectTransform> ResultContainer;
    engine::Ref<engine::Image> ResultIcon;
    engine::Ref<engine::Text> ResultText;
    engine::Ref<engine::CanvasGroup> ResultCover;
    engine::Ref<engine::Text> ResultCoverText;
    engine::Ref<engine::Image> ConfirmButtonBackground;
    engine::Ref<engine::CanvasGroup> EnergyMultiplierContainer;
    engine::Ref<engine::Image> EnergyMultiplierBackground;
    engine::Ref<engine::Text> EnergyMultiplierText;
    engine::Ref<engine::CanvasGroup> PetBonusContainer;
    engine::Ref<engine::GameObject> PerfectStealContainer;
    engine::Ref<TransitionAnimator> PerfectStealGlow;
    engine::Ref<engine::RectTransform> PerfectStealBannerRect;
    engine::Ref<engine::Text> PerfectStealBannerText;
    // Set by the code.
    std::shared_ptr<StealMapInfo> _stealMapInfo;
    std::int64_t _currentStealCoin = 0;
    std::int64_t _multiplierStealCoin = 0;
    std::int64_t _resultStealCoin = 0;
    int _totalStealWeight = 0;

    // Shows the panel for the target of `stealMapInfo`; the controller has been set up on its board.
    void Init(std::shared_ptr<StealMapInfo> stealMapInfo);
    // "Ball left: " + amount.
    void UpdateRemainBallCountText(int amount);
    // A building was stolen from: the coins of the stolen weight, counted up on the label.
    void UpdateCurrentStealCoin();
    // The steal has ended: pays, counts and sends, then plays the result. Once per visit.
    void ShowResultContainer();

    void OnLaunchButtonDown();
    void OnLaunchButtonUp();
    void OnConfirmButtonClick();

    // True while the steal pet's skill runs (the pet known, owned and its skill time above 0).
    bool StealPetRunning() const;
    // True once the result animation has ended (confirm takes taps).
    bool ResultShown() const { return _resultShown; }
    // The coins on offer x `stolen` / `total` (64-bit product, truncated); 0 for a total of 0.
    static std::int64_t StealCoinOf(std::int64_t offer, int stolen, int total);
    // "You stole <color=#ff9f40>1,000</color> coins from <color=#e95aed>Name</color>".
    static std::string ResultRichText(std::int64_t coins, std::string_view name);
    static std::string ResultPlainText(std::int64_t coins, std::string_view name);

private:
    engine::Task TransitionInAnimation();
    engine::Task ShowResultAnimation();
    // The badge (the multiplier or the pet bonus) goes, the texts swell, show `coins` and settle again
    // (0.45 s; the settling takes 0.2 s more).
    engine::Task RaiseResultTexts(engine::Ref<engine::CanvasGroup> badge, std::int64_t coins);
    StealControllerView* Controller();
    // Both result texts with `coins`.
    void SetResultTexts(std::int64_t coins);
    // Scales both result texts to `scale` in 0.2 s with `ease` and fades the cover to `coverAlpha`.
    void PulseResultTexts(float scale, engine::Ease ease, float coverAlpha);
    std::string TargetName() const;

    bool _resultStarted = false;
    bool _resultShown = false;
    bool _confirmed = false;
};

}  // namespace kvx
