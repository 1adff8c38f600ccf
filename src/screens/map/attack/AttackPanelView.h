#pragma once
// The screen layer of the attack mode, under the "UIRoot" of the "Attack" scene. Init shows whose
// kingdom is attacked and starts the entrance (real time): the banner slides in from above at 1 s, the
// attack transition is lifted at 2 s, the attack icon pops in at 3 s and flies off, and the attack
// effect plays "TransitionIn" at 4.3 s. The controller then asks it for the attack (banner out, input
// blocker up), the shield effect of a blocked attack (3 s) and the result.
//
// The result pays the attack: the player's own map's AttackSuccessEarnCoin (or AttackFailEarnCoin)
// times the launch energy, taken in 64 bits, then times 1 + the running attack coin buff (active skill
// 104) in single precision, truncated toward zero. It slides in with the map's coins; from launch
// energy 2 on, the multiplier banner ("multiplier_" + e + "_win", "WIN x" + e, the shadow colour of e)
// shows and the text changes to the coins paid; below 2 the text shows the coins paid at once. The
// blocker goes when the animation ends.
//
// The panel is left once per visit: the first confirm (which may open the pet's bonus chest first) or
// the first revenge row leaves; every later press does nothing.
//
// The revenge list, built at its first opening: the attack queue's own player first ("Random"), then one
// "Revenge" row per distinct other simulated player of the history, in history order. A player the
// configuration no longer has gets no row (a warning names it).

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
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
#include <vector>

namespace kvx {

class RevengeElementView;

class AttackPanelView : public BasePanelView {
    QV_COMPONENT(AttackPanelView)

public:
    static constexpr std::string_view kFailExplosionTemplate = "AttackFailExplosion";
    static constexpr std::string_view kSuccessIcon = "result_icon_attack";
    static constexpr std::string_view kShieldIcon = "result_icon_shield";
    static constexpr int kAttackCoinBuffSkill = 104;
    // The sorting layer of Depth7 once the panel enters.
    static constexpr std::string_view kDepth7Layer = "UI";

    // Set in the scene.
    engine::Ref<engine::RectTransform> TopContainer;
    engine::Ref<engine::Canvas> Depth7;
    engine::Ref<engine::Image> AttackIcon;
    engine::Ref<::kvx::AttackAnimator> AttackAnimator;
    engine::Ref<engine::CanvasGroup> OpponentContainer;
    engine::Ref<engine::Image> OpponentIcon;
    engine::Ref<engine::Text> OpponentText;
    engine::Ref<engine::GameObject> RevengeButton;
    engine::Ref<engine::GameObject> RevengeContainer;
    engine::Ref<engine::Transform> RevengeElementGrid;
    engine::Ref<engine::GameObject> RevengeElementTemplate;
    engine::Ref<engine::RectTransform> ResultContainer;
    engine::Ref<engine::Image> ResultIcon;
    engine::Ref<engine::Text> ResultText;
    engine::Ref<engine::CanvasGroup> ResultCover;
    engine::Ref<engine::Text> ResultCoverText;
    engine::Ref<engine::CanvasGroup> EnergyMultiplierContainer;
    engine::Ref<engine::Image> EnergyMultiplierBackground;
    engine::Ref<engine::Text> EnergyMultiplierText;
    engine::Ref<::kvx::TransitionAnimator> ShieldBlockedAnimator;

    void Init(std::shared_ptr<AttackMapInfo> attackMapInfo);
    // The tap started the attack: the blocker up, the banner out, the attack effect.
    void ActivateAttack();
    // The shield effect of a blocked attack, 3 s of real time (a task the controller starts here).
    engine::Task ShieldBlockedAnimation();
    void PlayShieldBlockedAnimation();
    // The attacks are used up: pays the coins and shows the result.
    void ShowResultContainer();

    void OnConfirmButtonClick();
    void OnRevengeButtonClick();
    void OnCloseRevengeButtonClick();
    void OpenRevengeContainer();
    // A row of the revenge list under RevengeElementGrid; null (with a warning) for a player the
    // configuration does not have.
    RevengeElementView* CreateElementView(int playerId, int attackQueuePlayerId);
    // Whether the visit may be left now (true once: the first confirm or revenge row takes it).
    bool BeginLeave();

    // The result texts of step 6 of the result: the map's coins, or the coins paid.
    static std::string ResultTextOf(bool success, const std::string& name, std::int64_t coins);
    static std::string ResultCoverTextOf(bool success, const std::string& name, std::int64_t coins);
    // The shadow colour of the multiplier text for a launch energy; none keeps the colour it has.
    static std::optional<engine::Color> MultiplierShadowColor(int launchEnergy);

    const std::shared_ptr<AttackMapInfo>& Info() const { return _attackMapInfo; }
    std::int64_t AttackEarnCoin() const { return _attackEarnCoin; }
    const std::vector<engine::Ref<RevengeElementView>>& RevengeElements() const { return _revengeElements; }

private:
    engine::Task TransitionInAnimation();
    engine::Task ShowResultAnimation(int baseCoin);
    // "attack success, earn N coins" or "attack blocked, earn N coins".
    void LogEarnCoin() const;

    std::shared_ptr<AttackMapInfo> _attackMapInfo;
    std::int64_t _attackEarnCoin = 0;
    bool _revengeInited = false;
    std::shared_ptr<ChestInfo> _bonusChestInfo;
    bool _left = false;
    std::vector<engine::Ref<RevengeElementView>> _revengeElements;
};

}  // namespace kvx
