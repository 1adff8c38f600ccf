/*
 * Drives the interface side of an attack: the entrance with the opponent's banner, the strike and
 * shield effects, the payout with its result text, the way out and the revenge list. Init stores
 * the AttackMapInfo that the later steps read, so it comes first. ShowResultContainer works out
 * and credits _attackEarnCoin, and ShowResultAnimation then merely displays it. The steps are
 * coroutines or tweens on unscaled time, with the overlay's blocker holding off input during the
 * strike and the result.
 */
#include "screens/map/attack/AttackPanelView.h"

#include "screens/collections/chests/EarnChestPanelView.h"
#include "data/entities/Entities.h"
#include "engine/Platform.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Numeric.h"
#include "framework/TextFormat.h"
#include "screens/map/attack/RevengeElementView.h"
#include "rules/CurrencyMoves.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/pool/SpawnPoolManager.h"
#include "ui/reveal/RevealSteps.h"
#include "ui/reveal/RewardIcon.h"
#include "ui/sound/SoundManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(AttackPanelView) {
    QV_BASE(BasePanelView);
    QV_FIELD(TopContainer);
    QV_FIELD(Depth7);
    QV_FIELD(AttackIcon);
    QV_FIELD(AttackAnimator);
    QV_FIELD(OpponentContainer);
    QV_FIELD(OpponentIcon);
    QV_FIELD(OpponentText);
    QV_FIELD(RevengeButton);
    QV_FIELD(RevengeContainer);
    QV_FIELD(RevengeElementGrid);
    QV_FIELD(RevengeElementTemplate);
    QV_FIELD(ResultContainer);
    QV_FIELD(ResultIcon);
    QV_FIELD(ResultText);
    QV_FIELD(ResultCover);
    QV_FIELD(ResultCoverText);
    QV_FIELD(EnergyMultiplierContainer);
    QV_FIELD(EnergyMultiplierBackground);
    QV_FIELD(EnergyMultiplierText);
    QV_FIELD(ShieldBlockedAnimator);
    QV_METHOD(OnConfirmButtonClick);
    QV_METHOD(OnRevengeButtonClick);
    QV_METHOD(OnCloseRevengeButtonClick);
}

namespace {

// Real-time seconds and canvas units of the entrance.
constexpr float kBannerStartY = 150;
constexpr double kBannerDelaySeconds = 1;
constexpr float kBannerSlideSeconds = 0.3f;
constexpr double kUncoverDelaySeconds = 1;
constexpr double kIconDelaySeconds = 1;
constexpr float kIconStartScale = 0.2f;
constexpr float kIconFadeSeconds = 0.15f;
constexpr float kIconPopSeconds = 0.2f;
constexpr float kIconPopOvershoot = 2;
// Counted from the start of the pop, so the icon stands still for 0.8 - 0.2 = 0.6 s before it
// leaves.
constexpr double kIconHoldSeconds = 0.8;
constexpr float kIconExitY = -1000;
constexpr float kIconExitSeconds = 0.5f;
constexpr float kIconExitOvershoot = 1;
// The attack: the banner's two fades.
constexpr float kOpponentFadeSeconds = 0.2f;
// Runs on a banner that is already transparent, so it serves as a pause before the attack
// animation.
constexpr float kOpponentSecondFadeSeconds = 0.6f;
// The shield effect.
constexpr double kShieldInSeconds = 1;
constexpr double kShieldExplosionSeconds = 0.5;
constexpr double kShieldOutSeconds = 1.5;
// The result.
constexpr engine::Vec2 kResultStart{0, -400};
constexpr engine::Vec2 kResultShown{0, -12};
constexpr float kResultSlideSeconds = 0.3f;
constexpr float kResultOvershoot = 1.5f;
constexpr double kBannerShowDelaySeconds = 0.3;
constexpr float kBannerFadeSeconds = 0.2f;
constexpr double kBannerHoldSeconds = 0.5;
constexpr float kBannerRiseY = 135;
constexpr float kBannerRiseSeconds = 0.55f;
constexpr float kBannerRiseOvershoot = 1.5f;
// Shorter than the rise by 0.05 s, the length of the banner's fade-out, so both end together at
// 0.55 s.
constexpr double kBannerRiseWaitSeconds = 0.5;
constexpr float kBannerOutSeconds = 0.05f;
constexpr float kTextPulseScale = 1.02f;
constexpr float kTextPulseSeconds = 0.2f;
constexpr double kTextSwapSeconds = 0.4;

// Does nothing without a view manager or overlay, so callers need no check of their own.
void ShowOverlayBlocker(ViewManager* views, bool shown) {
    if (!views || !views->GameOverlayView) return;
    if (shown)
        views->GameOverlayView->ShowUIBlocker();
    else
        views->GameOverlayView->HideUIBlocker();
}

void ScaleText(const engine::Ref<engine::Text>& text, float scale, engine::Ease ease) {
    if (text) engine::TweenScale(text->GetTransform(), scale, kTextPulseSeconds)->SetEase(ease)->SetUpdate(engine::UpdateType::Unscaled);
}

void Fade(const engine::Ref<engine::CanvasGroup>& group, float alpha, float seconds) {
    if (group) engine::TweenAlpha(*group, alpha, seconds)->SetUpdate(engine::UpdateType::Unscaled);
}

}  // namespace

// ---- entrance -------------------------------------------------------------------------------------------

void AttackPanelView::Init(std::shared_ptr<AttackMapInfo> attackMapInfo) {
    Show();
    _attackMapInfo = std::move(attackMapInfo);
    // Lets the confirm button work again when the panel is opened for another attack.
    _left = false;
    const auto& target = _attackMapInfo->TargetPlayer;
    auto* views = ViewManager();
    if (OpponentText) OpponentText->SetText((target ? target->Name : std::string()) + "'s\r\nKingdom");
    if (views && target) ShowAtlasSprite(OpponentIcon.Get(), views->IconAtlas, target->Icon);

    // Revenge is offered once the initial tutorial is finished and the history holds a real player
    // other than the queued one. With 7 queued, rows 0 and 7 keep the button hidden, while a row
    // 12 shows it.
    bool revenge = false;
    if (auto rules = UserService(); rules && rules->IsInitTutorialFinished())
        for (const auto& row : rules->UserHistoryList())
            revenge = revenge || (row->PlayerId() > 0 && row->PlayerId() != _attackMapInfo->AttackQueuePlayerId);
    SetShown(RevengeButton, revenge);
    SetShown(RevengeContainer, false);
    SetShown(ResultContainer, false);
    SetShown(ShieldBlockedAnimator, false);
    StartTask(TransitionInAnimation());
}

// The waits add up to this course: banner slides in at 1 s, the overlay's transition is checked at
// 2 s, the icon pops at 3 s and leaves at 3.8 s, and the attack animator comes in at 4.3 s.
engine::Task AttackPanelView::TransitionInAnimation() {
    if (Depth7) Depth7->sortingLayerName = std::string(kDepth7Layer);
    // The icon is made transparent, small and centred before the first wait, so it is ready when
    // it is activated two steps later.
    if (AttackIcon) {
        AttackIcon->SetAlpha(0);
        AttackIcon->GetTransform().SetLocalScale({kIconStartScale, kIconStartScale, kIconStartScale});
        AttackIcon->Rect().SetAnchoredPosition({0, 0});
    }
    if (TopContainer) TopContainer->SetAnchoredPosition({0, kBannerStartY});
    co_await engine::WaitRealtime(kBannerDelaySeconds);

    if (TopContainer)
        engine::TweenAnchorPos(*TopContainer, {0, 0}, kBannerSlideSeconds)
            ->SetEase(engine::Ease::OutQuad)
            ->SetUpdate(engine::UpdateType::Unscaled);
    co_await engine::WaitRealtime(kUncoverDelaySeconds);

    if (auto* views = ViewManager(); views && views->GameOverlayView) views->GameOverlayView->CheckShowTransitionOut();
    co_await engine::WaitRealtime(kIconDelaySeconds);

    if (AttackIcon) {
        AttackIcon->GetGameObject().SetActive(true);
        engine::TweenAlpha(*AttackIcon, 1, kIconFadeSeconds)->SetUpdate(engine::UpdateType::Unscaled);
        engine::TweenScale(AttackIcon->GetTransform(), 1, kIconPopSeconds)
            ->SetEase(engine::Ease::OutBack, kIconPopOvershoot)
            ->SetUpdate(engine::UpdateType::Unscaled);
    }
    co_await engine::WaitRealtime(kIconHoldSeconds);

    if (AttackIcon)
        engine::TweenAnchorPos(AttackIcon->Rect(), {0, kIconExitY}, kIconExitSeconds)
            ->SetEase(engine::Ease::InBack, kIconExitOvershoot)
            ->SetUpdate(engine::UpdateType::Unscaled);
    co_await engine::WaitRealtime(kIconExitSeconds);

    if (AttackAnimator) AttackAnimator->PlayAnimation(AttackAnimationType::TransitionIn, false);
}

// ---- the attack -----------------------------------------------------------------------------------------

void AttackPanelView::ActivateAttack() {
    // The blocker stays up when this method returns. It comes down at the end of the result, or in
    // the board's ShowAttackAims when attacks are left.
    ShowOverlayBlocker(ViewManager(), true);
    if (!OpponentContainer) return;
    // The callbacks run after this method has returned, so they capture Refs instead of `this` and
    // test them before use.
    engine::Ref<engine::CanvasGroup> group = OpponentContainer;
    engine::Ref<::kvx::AttackAnimator> animator = AttackAnimator;
    engine::TweenAlpha(*group, 0, kOpponentFadeSeconds)->SetUpdate(engine::UpdateType::Unscaled)->OnComplete([group, animator] {
        if (!group) return;
        group->GetGameObject().SetActive(false);
        // The alpha is already 0 here; the second tween only spaces the steps, and the attack
        // animation starts 0.2 + 0.6 = 0.8 s after the call.
        engine::TweenAlpha(*group, 0, kOpponentSecondFadeSeconds)->SetUpdate(engine::UpdateType::Unscaled)->OnComplete([animator] {
            if (animator) animator->PlayAnimation(AttackAnimationType::Attack, false);
        });
    });
}

// Takes 1 + 0.5 + 1.5 = 3 s of real time: the shield comes in, an explosion is spawned on it at 1
// s, the shield goes out at 1.5 s, and the explosion returns to the pool at the end.
engine::Task AttackPanelView::ShieldBlockedAnimation() {
    SetShown(ShieldBlockedAnimator, true);
    if (ShieldBlockedAnimator) ShieldBlockedAnimator->PlayAnimation(TransitionAnimationType::TransitionIn, false);
    co_await engine::WaitRealtime(kShieldInSeconds);

    // Stays empty when there is no pool or shield; as a Ref it also tells after the waits whether
    // the object still exists.
    engine::Ref<engine::GameObject> explosion;
    auto* views = ViewManager();
    if (views && views->ActiveUIPoolManager && ShieldBlockedAnimator) {
        engine::Transform& at = ShieldBlockedAnimator->GetTransform();
        explosion = views->ActiveUIPoolManager->SpawnUIPos(kFailExplosionTemplate, &at, at.Position());
    }
    co_await engine::WaitRealtime(kShieldExplosionSeconds);

    if (ShieldBlockedAnimator) ShieldBlockedAnimator->PlayAnimation(TransitionAnimationType::TransitionOut, false);
    co_await engine::WaitRealtime(kShieldOutSeconds);

    views = ViewManager();
    if (explosion && views && views->ActiveUIPoolManager) views->ActiveUIPoolManager->Despawn(*explosion);
}

// For callers that do not wait for the effect; the controller starts the coroutine itself.
void AttackPanelView::PlayShieldBlockedAnimation() { StartTask(ShieldBlockedAnimation()); }

// ---- the result -----------------------------------------------------------------------------------------

std::string AttackPanelView::ResultTextOf(bool success, const std::string& name, std::int64_t coins) {
    // The name and the coins carry colour tags, and both are put into the text as given.
    if (success)
        return "You attacked <color=#e95aed>" + name + "</color>'s Kingdom and won <color=#ff9f40>" +
               FormatGrouped(coins) + "</color>";
    return "<color=#e95aed>" + name + "</color> blocked your attack. You won <color=#ff9f40>" + FormatGrouped(coins) +
           "</color>";
}

// The same sentences without colour tags, for the cover that is laid over the result during the
// text change.
std::string AttackPanelView::ResultCoverTextOf(bool success, const std::string& name, std::int64_t coins) {
    if (success) return "You attacked " + name + "'s Kingdom and won " + FormatGrouped(coins);
    return name + " blocked your attack. You won " + FormatGrouped(coins);
}

// Launch energies 2 to 5 have a colour of their own; for other values the caller gets nullopt and
// leaves the shadow as it is.
std::optional<engine::Color> AttackPanelView::MultiplierShadowColor(int launchEnergy) {
    // Turns 0 to 255 channels into the 0 to 1 range, so 155 becomes about 0.61, with full opacity.
    auto bytes = [](int r, int g, int b) { return engine::Color{r / 255.0f, g / 255.0f, b / 255.0f, 1}; };
    switch (launchEnergy) {
        case 2: return bytes(3, 63, 32);
        case 3: return bytes(11, 57, 118);
        case 4: return bytes(155, 36, 15);
        case 5: return bytes(71, 18, 117);
        default: return std::nullopt;
    }
}

// Pays first and animates afterwards, so the coins do not depend on the animation running to its
// end. Each call pays again, so it must run once per visit; the controller calls it from
// FinishAttacks.
void AttackPanelView::ShowResultContainer() {
    auto rules = UserService();
    if (!rules || !_attackMapInfo) return;
    const bool success = _attackMapInfo->AttackSuccess;
    const auto& map = rules->UserData()->CurrentMap();
    if (!map) engine::Log::Warning("attack result: the player's current map has no configuration row; it pays 0");
    // A missing map row gives 0, which makes the whole payout 0, but the result is still shown.
    const int base = !map ? 0 : success ? map->AttackSuccessEarnCoin : map->AttackFailEarnCoin;
    // Multiplied as 64-bit values, since coins times launch energy may not fit an int.
    const std::int64_t product = SaturatingMultiply<std::int64_t>(base, rules->UserData()->LaunchEnergy());
    // The skill amount is a share on top, so adding 1 makes it a factor. Base 1000 with launch
    // energy 3 and a skill amount of 0.5 pays 1000 × 3 × 1.5 = 4500; an amount of 0 leaves 3000.
    _attackEarnCoin = ScaleToInt64(product, rules->GetActiveSkillAmount(kAttackCoinBuffSkill) + 1.0f);
    if (auto* views = ViewManager()) ShowAtlasSprite(ResultIcon.Get(), views->UIAtlas, success ? kSuccessIcon : kShieldIcon);
    rules->CheckCompleteQuestTask(success ? QuestTaskType::AttackSuccess : QuestTaskType::AttackFail);
    {
        // `as` lives for this block only: it is in place while EarnCoin runs and gone before the
        // visit is added below.
        auto as = rules->CurrencyMoveRecord.RecordAllAs(MoveSource::Attack);
        rules->EarnCoin(_attackEarnCoin);
    }
    const auto& target = _attackMapInfo->TargetPlayer;
    rules->CurrencyMoveRecord.AddVisit(MoveSource::Attack,
                                       fmt::format("{} ({}) {}", target ? target->Name : std::string("?"),
                                                   _attackMapInfo->TargetPlayerId, success ? "won" : "blocked"),
                                       _attackEarnCoin);
    // Comes after the sprite was chosen above, because the native size is that of the current
    // sprite.
    if (ResultIcon) ResultIcon->SetNativeSize();
    // Passes the base and not the paid amount, so the text can start low and jump to the total.
    StartTask(ShowResultAnimation(base));
}

// Called at the moment the paid amount appears in the text, on both paths of ShowResultAnimation.
void AttackPanelView::LogEarnCoin() const {
    engine::Log::Info("{}{} coins", _attackMapInfo->AttackSuccess ? "attack success, earn " : "attack blocked, earn ",
                      _attackEarnCoin);
}

// Slides the result in with the base coins, shows the multiplier banner, then swaps in the paid
// amount while the text pulses under its cover. With base 1000, launch energy 3 and no skill
// bonus, the text goes from 1000 to 3000.
engine::Task AttackPanelView::ShowResultAnimation(int baseCoin) {
    auto* views = ViewManager();
    ShowOverlayBlocker(views, true);
    const bool success = _attackMapInfo->AttackSuccess;
    const std::string name = _attackMapInfo->TargetPlayer ? _attackMapInfo->TargetPlayer->Name : std::string();
    if (ResultText) ResultText->SetText(ResultTextOf(success, name, baseCoin));
    // The cover holds the paid amount from the start, but stays invisible until it fades in during
    // the pulse.
    if (ResultCoverText) ResultCoverText->SetText(ResultCoverTextOf(success, name, _attackEarnCoin));
    if (EnergyMultiplierContainer) EnergyMultiplierContainer->SetAlpha(0);
    if (ResultCover) ResultCover->SetAlpha(0);
    if (auto* sound = SoundManager()) sound->PlayPanelOpen();
    if (ResultContainer) {
        ResultContainer->GetGameObject().SetActive(true);
        ResultContainer->SetAnchoredPosition(kResultStart);
        engine::TweenAnchorPos(*ResultContainer, kResultShown, kResultSlideSeconds)
            ->SetEase(engine::Ease::OutBack, kResultOvershoot)
            ->SetUpdate(engine::UpdateType::Unscaled);
    }
    const int launchEnergy = UserService()->UserData()->LaunchEnergy();
    // This path has no wait, so the paid amount replaces the base text in the same step. The two
    // can differ even at launch energy 1, because the skill bonus is included.
    if (launchEnergy < 2) {
        // No multiplier step: the text shows the coins paid at once.
        if (ResultText) ResultText->SetText(ResultTextOf(success, name, _attackEarnCoin));
        LogEarnCoin();
        ShowOverlayBlocker(views, false);
        co_return;
    }
    // The sprite name is built from the energy: 3 gives "multiplier_3_win".
    if (EnergyMultiplierBackground && views)
        ShowAtlasSprite(EnergyMultiplierBackground.Get(), views->UIAtlas,
                        "multiplier_" + std::to_string(launchEnergy) + "_win");
    if (EnergyMultiplierText) {
        EnergyMultiplierText->SetText("WIN x" + std::to_string(launchEnergy));
        // The shadow changes only when the energy has a colour and the text object has a Shadow
        // component.
        if (auto color = MultiplierShadowColor(launchEnergy))
            if (auto* shadow = EnergyMultiplierText->GetComponent<engine::Shadow>()) shadow->SetEffectColor(*color);
    }
    // As long as the slide of the container, so the banner appears once the result is in place.
    co_await engine::WaitRealtime(kBannerShowDelaySeconds);

    Fade(EnergyMultiplierContainer, 1, kBannerFadeSeconds);
    // Includes the fade-in of 0.2 s, which leaves the banner fully visible for 0.3 s before it
    // rises.
    co_await engine::WaitRealtime(kBannerHoldSeconds);

    if (EnergyMultiplierBackground)
        engine::TweenAnchorPosY(EnergyMultiplierBackground->Rect(), kBannerRiseY, kBannerRiseSeconds)
            ->SetEase(engine::Ease::InBack, kBannerRiseOvershoot)
            ->SetUpdate(engine::UpdateType::Unscaled);
    co_await engine::WaitRealtime(kBannerRiseWaitSeconds);

    // The banner fades out while both texts grow and the cover fades in, which hides the change of
    // the number.
    Fade(EnergyMultiplierContainer, 0, kBannerOutSeconds);
    ScaleText(ResultText, kTextPulseScale, engine::Ease::OutQuad);
    ScaleText(ResultCoverText, kTextPulseScale, engine::Ease::OutQuad);
    Fade(ResultCover, 1, kTextPulseSeconds);
    co_await engine::WaitRealtime(kBannerOutSeconds);

    if (ResultText) ResultText->SetText(ResultTextOf(success, name, _attackEarnCoin));
    if (ResultCoverText) ResultCoverText->SetText(ResultCoverTextOf(success, name, _attackEarnCoin));
    LogEarnCoin();
    // The pulse still has 0.2 - 0.05 = 0.15 s to run at the swap, so the text rests at full size
    // for 0.25 s before it shrinks.
    co_await engine::WaitRealtime(kTextSwapSeconds);

    ScaleText(ResultText, 1, engine::Ease::InQuad);
    ScaleText(ResultCoverText, 1, engine::Ease::InQuad);
    Fade(ResultCover, 0, kTextPulseSeconds);
    // Lowered as the last tweens start, not when they end: 0.3 + 0.5 + 0.5 + 0.05 + 0.4 = 1.75 s
    // after the result began to slide in.
    ShowOverlayBlocker(ViewManager(), false);
}

// ---- leaving --------------------------------------------------------------------------------------------

bool AttackPanelView::BeginLeave() { return !std::exchange(_left, true); }

void AttackPanelView::OnConfirmButtonClick() {
    // Tested before anything else, so a second press cannot ask for another bonus chest or close
    // the map twice.
    if (!BeginLeave()) return;
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    GetPlatform().GetClock().SetTimeScale(1);
    auto* views = ViewManager();
    if (!views) return;
    _bonusChestInfo = UserService()->GetAttackBonusChest();
    // The callback below may run much later, so it holds a Ref and checks that the manager still
    // exists.
    engine::Ref<::kvx::ViewManager> manager = views;
    // Without a chest, or without a panel to show it, the map closes right away; otherwise closing
    // is left to the chest panel's callback.
    if (!_bonusChestInfo || !views->EarnChestPanelView) {
        views->CloseAttackMap(false);
        return;
    }
    views->EarnChestPanelView->Init(_bonusChestInfo, 0, false, [manager] {
        if (manager) manager->CloseAttackMap(false);
    });
}

// ---- revenge --------------------------------------------------------------------------------------------

void AttackPanelView::OnRevengeButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    OpenRevengeContainer();
}

void AttackPanelView::OnCloseRevengeButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonClose();
    SetShown(RevengeContainer, false);
}

void AttackPanelView::OpenRevengeContainer() {
    // The rows are built on the first opening that has attack info; after that the container is
    // simply shown again.
    if (!_revengeInited && _attackMapInfo) {
        _revengeInited = true;
        const int queuePlayer = _attackMapInfo->AttackQueuePlayerId;
        CreateElementView(queuePlayer, queuePlayer);
        // Starts with the queued player, who already has the first row. The insert succeeds once
        // per id, so with 7 queued the history 0, 12, 7, 12, 5 gives the rows 7, 12, 5.
        std::set<int> listed{queuePlayer};
        if (auto rules = UserService())
            for (const auto& row : rules->UserHistoryList())
                if (row->PlayerId() > 0 && listed.insert(row->PlayerId()).second)
                    CreateElementView(row->PlayerId(), queuePlayer);
    }
    SetShown(RevengeContainer, true);
}

// Returns null when no row was made; the callers here ignore the result, so one failed player does
// not stop the rest of the list.
RevengeElementView* AttackPanelView::CreateElementView(int playerId, int attackQueuePlayerId) {
    if (!RevengeElementTemplate) {
        engine::Log::Error("AttackPanelView on \"{}\" has no RevengeElementTemplate", GetGameObject().Path());
        return nullptr;
    }
    engine::GameObject& row = engine::GameObject::Instantiate(*RevengeElementTemplate, RevengeElementGrid.Get());
    // The copy is switched on explicitly, so the template itself can stay inactive.
    row.SetActive(true);
    auto* view = row.GetComponent<RevengeElementView>();
    // A row that cannot be set up is destroyed, so the grid keeps no blank entry and
    // _revengeElements lists only rows whose Init succeeded.
    if (!view || !view->Init(*this, playerId, attackQueuePlayerId)) {
        engine::GameObject::Destroy(&row);
        return nullptr;
    }
    _revengeElements.emplace_back(view);
    return view;
}

}  // namespace kvx
