#pragma once
// The panel of the daily spin, in the "UIRoot" of the "DailySpin" scene: the spins, the premium mode,
// the jackpot, the win multiplier and the bonus of the ball in play, every launch, every payout and its
// reveal. It does not stop game time: the ball, the arrow and the jackpot's growth run in game time, the
// reveals in real time.
//
// Each ball costs a spin: a free one (DailySpinEnergy) while there is one, else a premium one
// (DailySpinIAPEnergy). Pockets 1, 2, 4 and 5 pay the coins of the slot row of the player's unlocked-map
// count, pocket 3 the jackpot, which starts at trunc(Slot3Coin x the jackpot row's Multiplier) and grows
// by AddCoinPerSecond at the launch and every game second of the flight, and keeps what it has grown to
// from ball to ball. In premium mode (the panel opened without a free spin, or switched after the last
// free spin's reveal) every pocket and the jackpot and its growth are multiplied by M = (int)
// "DailySpinIAPMultiplier"; the payout follows the mode, not the kind of spin spent. The ball pays its
// pocket's amount times the sum of the multiplier bumpers it touched (the amount itself for none); a
// bonus bumper takes the next bonus row, granted after the coins. Amounts are 64-bit and saturate, so
// what a pocket shows is what it pays.
//
// Without the slot row or the jackpot row at the opening (a warning names which), the pockets and the
// jackpot show 0 and launches spend nothing: the player can only close. A jackpot row missing after a
// later change of the jackpot index keeps the row read before, with a warning.
//
// The reveals (DailySpinPanelReveals.cpp), each on real time from the slot entry, behind the overlay's
// input blocker:
//   coin reveal (pockets 1, 2, 4, 5): the payout at once; the amount at 0.5 s; without a bumper the coin
//     effect at 2.0 s and the turn's end (multiplier reset, the board's after-ball step, the next ball)
//     at 5.0 s; with one the banner drops at 2.0 s, the count-up to the total at 3.0 s with the effect,
//     the turn's end at 6.0 s;
//   jackpot reveal (pocket 3): the same, the effect at 2.0 s (3.0 s with a bumper), and at the turn's end
//     the jackpot index back to 1 and a new jackpot from its row;
//   then the bonus reveal when a bonus was taken (its confirm button 2.1 s after it starts, above the
//   blocker), and the overlay's close: 0.25 s of fade, the pocket's look back, the coin counter counts
//   up, the blocker off, and after the last free spin outside premium mode the premium switch (blocker
//   on 2.51 s, the panel's mode switched at 1.51 s).
// A "Card" bonus of a rarity with no card to draw grants nothing: a warning, and the overlay closes as
// without a bonus.

#include "data/entities/Records.h"
#include "data/entities/UserData.h"
#include "engine/anim/Tween.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/Animators.h"
#include "ui/anim/LoopingDecorations.h"
#include "ui/base/BasePanelView.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace kvx {

class DailySpinPanelView : public BasePanelView {
    QV_COMPONENT(DailySpinPanelView)

public:
    static constexpr int kSlotCount = 5;
    static constexpr int kJackpotSlot = 3;
    static constexpr int kJackpotRarity = 3;
    static constexpr std::string_view kEarnCoinEffect = "DailySpinEarnCoin1";
    static constexpr std::string_view kBackground = "daily_spin_panel";
    static constexpr std::string_view kPremiumBackground = "daily_spin_panel_premium";
    static constexpr std::string_view kBannerSound = "SFX_banner_appear";
    static constexpr std::string_view kDepth5Layer = "UI";

    // What a ball paid, as the reveal's first step credits it (an observer's record: the scripts' spin log).
    struct Payout {
        bool PremiumSpin = false;  // the spin spent for the ball was a premium one
        bool PremiumMode = false;
        int Pocket = 0;
        std::int64_t Amount = 0;  // the pocket's amount, the premium multiplier applied
        int Multiplier = 0;       // the bumpers' sum, 0 for none
        std::int64_t Paid = 0;
        std::shared_ptr<const ::kvx::DailySpinBonusReward> Bonus;  // taken by the ball; none
    };

    // Set in the scene, in the panel's order.
    engine::Ref<engine::RectTransform> TopRect;
    engine::Ref<engine::Text> JackpotCoinText;
    engine::Ref<engine::Text> CoinText;
    std::vector<engine::Ref<engine::GameObject>> ShieldIconList;
    engine::Ref<engine::RectTransform> BottomRect;
    engine::Ref<engine::Image> Background;
    std::vector<engine::Ref<::kvx::SlotAnimator>> SlotAnimatorList;
    std::vector<engine::Ref<engine::Text>> SlotTextList;
    engine::Ref<engine::GameObject> LaunchButtonContainer;
    engine::Ref<engine::GameObject> LaunchUp;
    engine::Ref<engine::GameObject> LaunchDown;
    engine::Ref<engine::Button> DailySpinIAPButton;
    engine::Ref<engine::Text> DailySpinBottomText;
    engine::Ref<engine::Canvas> Depth5;
    engine::Ref<engine::Transform> SlotEarnEffectParent;
    engine::Ref<engine::CanvasGroup> EarnRewardOverlay;
    engine::Ref<engine::CanvasGroup> NormalCoinOverlay;
    engine::Ref<::kvx::TransitionAnimator> NormalCoinGlow;
    std::vector<engine::Ref<engine::Text>> NormalCoinTextMeshList;
    engine::Ref<engine::CanvasGroup> JackpotCoinOverlay;
    engine::Ref<::kvx::TransitionAnimator> JackpotCoinGlow;
    engine::Ref<engine::GameObject> JackpotTextContainer;
    engine::Ref<engine::GameObject> JackpotText;
    engine::Ref<::kvx::RotateObject> JackpotLeftStar;
    engine::Ref<::kvx::RotateObject> JackpotRightStar;
    std::vector<engine::Ref<engine::Text>> JackpotCoinTextMeshList;
    engine::Ref<engine::GameObject> BonusRewardOverlay;
    engine::Ref<engine::CanvasGroup> BonusRewardGlowContainer;
    engine::Ref<engine::RectTransform> BonusRewardBannerRect;
    engine::Ref<engine::Text> BonusRewardBannerText;
    engine::Ref<::kvx::TransitionAnimator> BonusRewardGlow;
    engine::Ref<engine::GameObject> BonusRewardContainer;
    engine::Ref<engine::Image> BonusRewardIcon;
    engine::Ref<engine::Text> BonusRewardAmountText;
    engine::Ref<engine::Text> BonusIAPEnergyTextMesh;
    engine::Ref<engine::GameObject> BonusCardContainer;
    engine::Ref<engine::Image> BonusCardIcon;
    engine::Ref<engine::Image> BonusCardFrame;
    engine::Ref<engine::HorizontalLayoutGroup> BonusCardStarGrid;
    std::vector<engine::Ref<engine::GameObject>> BonusCardStarList;
    engine::Ref<engine::GameObject> BonusCardNewContainer;
    engine::Ref<engine::Button> BonusRewardConfirmButton;
    engine::Ref<engine::RectTransform> MultiplierRect;
    engine::Ref<engine::CanvasGroup> MultiplierOverlay;
    std::vector<engine::Ref<engine::Text>> MultiplierTextMeshList;

    // A ball's payout, raised at the reveal's first step after the coins are credited.
    engine::Event<const Payout&> BallPaid;

    // The opening, when the scene has loaded (before the board and the launcher are set up).
    void Init();
    void OnLaunchButtonDown();
    void OnLaunchButtonUp();
    void OnDailySpinIAPButtonClick();
    // Leaves the daily spin while a ball waits at the launcher; otherwise nothing. No sound.
    void OnCloseButtonClick() override;
    void OnBonusRewardConfirmButtonClick();
    // A multiplier bumper's / the bonus bumper's first touch in the ball.
    void UpdateMultiplier(int multiplier);
    void UpdateHasBonusReward();
    // The ball dropped through pocket `index` (1 to 5).
    void BallReachSlotIndexZone(int index);
    void PlayToggleDailySpinAnimation(bool isIAP);
    void InitAddJackpotCoin();

    // Used by the reveals.
    void UpdateUserCoin(bool animate);
    void UpdateIsIAP(bool isIAP);
    void ResetJackpotCoin();
    void ResetMultiplier();
    void CloseEarnRewardOverlay();

    bool IsIAP() const { return _isIAP; }
    std::int64_t JackpotCoin() const { return _jackpotCoin; }
    int NodeMultiplier() const { return _nodeMultiplier; }
    int IapMultiplier() const { return _iapMultiplier; }
    const std::shared_ptr<::kvx::DailySpinBonusReward>& BonusReward() const { return _bonusReward; }
    // The amount pocket `index` pays before the bumpers, in the panel's mode; 0 outside 1 to 5.
    std::int64_t SlotAmount(int index) const;

private:
    // ---- the opening and the change handlers (DailySpinPanelView.cpp) ----
    void OnUserShieldChanged();
    void OnDailySpinEnergyChanged();
    void OnDailySpinIAPEnergyChanged();
    void OnRemainSecondToNextDayChanged();
    void OnDailySpinJackpotIndexChanged();
    void UpdateBottomButtons();
    void SlotEarnCoin(int index, std::int64_t amount, int rarity);
    // The growth of the jackpot: a step at once, then one every second of game time, while enabled.
    engine::Task AddJackpotCoin();
    void StartAddJackpotCoin();
    void StopAddJackpotCoin();
    // The premium multiplier applied to `amount` in premium mode.
    std::int64_t InMode(std::int64_t amount) const;
    bool HasRows() const { return _dailySpinSlotConfig && _dailySpinJackpotConfig && !_rowsMissing; }

    // ---- the reveals (DailySpinPanelReveals.cpp) ----
    engine::Task NormalRewardAnimation(std::int64_t amount, int rarity);
    engine::Task JackpotRewardAnimation(std::int64_t amount);
    engine::Task BonusRewardAnimation();
    engine::Task ToggleDailySpinAnimation(bool isIAP);
    // The reveal's first step: the ball's total credited under "daily_spin", and its record raised.
    std::int64_t PayBall(std::int64_t amount);
    // The middle of both reveals, run nested in them (no frame is lost going in or out): with a multiplier,
    // its banner popped in and dropped and `texts` counted up from `amount` to `total`; then the coin
    // effect for 3 s. `texts` is one of the panel's own lists.
    engine::Task MultiplyAndCelebrate(std::vector<engine::Ref<engine::Text>>* texts, std::int64_t amount,
                                      std::int64_t total);
    // The end of a ball shared by both reveals: the multiplier reset, the board's after-ball step, the
    // next ball.
    void EndBall();
    // The bonus granted and its reveal prepared; false (warned) for a card the rules cannot draw.
    bool GrantBonus();
    // The second half of the overlay's close, once its fade has completed.
    void OnEarnRewardOverlayClosed();
    void ShowCountUp(std::vector<engine::Ref<engine::Text>>& texts, std::int64_t from, std::int64_t to);

    std::shared_ptr<::kvx::UserData> _userData;
    std::shared_ptr<::kvx::DailySpinJackpotConfig> _dailySpinJackpotConfig;
    std::shared_ptr<::kvx::DailySpinSlotConfig> _dailySpinSlotConfig;
    engine::Ref<engine::RectTransform> _jackpotLeftStarRect;
    engine::Ref<engine::RectTransform> _jackpotRightStarRect;
    std::int64_t _jackpotCoin = 0;
    std::shared_ptr<engine::Tweener> _jackpotCoinTweener;
    int _nodeMultiplier = 0;
    int _iapMultiplier = 0;
    bool _enabledAddJackpotCoin = false;
    std::int64_t _tweenJackpotCoin = 0;
    std::int64_t _oldCoin = 0;
    int _refreshSlotIndex = 0;
    std::shared_ptr<::kvx::DailySpinBonusReward> _bonusReward;
    bool _isIAP = false;

    // A row was missing at the opening: no spin can be played until the panel opens again.
    bool _rowsMissing = false;
    bool _opened = false;
    bool _premiumSpin = false;
    bool _closingOverlay = false;  // the overlay's close has started and not completed  // the kind of spin the ball in play cost
    engine::TaskHandle _addJackpotCoinTask;
};

}  // namespace kvx
