/*
 * Fills a map card, keeps its press area in step with the map's unlocked flag, and plays the two
 * celebrations. Init stores the map, sets texts and icon, then hands over to Resubscribe, which
 * sets the lock and follows the flag. Presses go through the panel, which either slides to the
 * card or travels. The celebrations are separate tasks timed in real time, and they do not touch
 * the stored map.
 */
#include "screens/map/selectmap/SelectMapElementView.h"

#include "data/entities/UserData.h"
#include "data/entities/UserMap.h"
#include "engine/Platform.h"
#include "engine/anim/ObjectTweens.h"
#include "framework/PropertyWeakSubscription.h"
#include "screens/map/panels/SelectMapPanelView.h"
#include "screens/map/selectmap/SelectMapListBox.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/base/SetShown.h"
#include "ui/sound/SoundManager.h"

#include <string>

namespace kvx {

QV_DEFINE_COMPONENT(SelectMapElementView) {
    QV_BASE(BaseElementView);
    QV_FIELD(ListBox);
    QV_FIELD(LockedContainer);
    QV_FIELD(LockedText);
    QV_FIELD(MapIcon);
    QV_FIELD(MapNameText);
    QV_FIELD(ButtonDetect);
    QV_FIELD(CompleteContainer);
    QV_FIELD(CompleteFirework);
    QV_FIELD(CompleteBannerRect);
    QV_FIELD(CompleteText);
    QV_FIELD(MapUnlockAnimator);
    QV_METHOD(OnMapButtonClick);
}

namespace {

using engine::UpdateType;
using engine::WaitRealtime;

// The waits add up to 1.0 + 0.2 + 0.8 + 0.8 = 2.8 seconds, which equals kCompleteSeconds, so
// change them together. The banner's 0.3 seconds are not awaited and do not count.
constexpr float kCompleteStartWait = 1.0f;
constexpr float kCompleteBannerSeconds = 0.3f;
constexpr float kCompleteBannerWait = 0.2f;
constexpr float kFireworkWait = 0.8f;
constexpr float kBannerOvershoot = 1.5f;

}  // namespace

std::string SelectMapElementView::LockText(const std::string& requiredMapName) {
    return "Unlock by completing " + requiredMapName;
}

void SelectMapElementView::Init(const std::shared_ptr<::kvx::UserMap>& userMap) {
    _userMap = userMap;
    // The new map is stored first, so a null one replaces the old, but the texts, icon and
    // subscription stay as they were.
    if (!_userMap || !_userMap->Map()) return;
    auto rules = UserService();
    auto* views = ViewManager();
    // An id of 0 or below means there is no map to wait for, and the lock text is left alone.
    const int requireMapId = _userMap->Map()->RequireMapId;
    if (requireMapId > 0 && LockedText)
        LockedText->SetText(LockText(rules->GetOtherText("MapName", requireMapId)));
    if (MapIcon && views && views->MapUIAtlas) {
        MapIcon->SetSprite(views->MapUIAtlas->GetSprite(kMapIconPrefix + std::to_string(_userMap->MapId())));
        // The native size comes from the sprite, so this has to follow SetSprite.
        MapIcon->SetNativeSize();
    }
    if (MapNameText) MapNameText->SetText(rules->GetOtherText("MapName", _userMap->MapId()));
    Resubscribe();
}

void SelectMapElementView::Resubscribe() {
    if (!_userMap) return;
    if (LockedContainer) LockedContainer->SetActive(!_userMap->IsUnlocked());
    SetShown(MapIcon, _userMap->IsUnlocked());
    // The card follows the map it shows now, not every map it showed before.
    ClearDisposables();
    AddDisposable(tavro::PropertyWeakSubscription::Subscribe(_userMap, UserMap::IsUnlockedProperty,
                                                             [this] { OnIsUnlockedChanged(); }));
    // Sets the press area for the current flag at once, without waiting for a change.
    OnIsUnlockedChanged();
}

void SelectMapElementView::OnIsUnlockedChanged() {
    // Only the press area follows the flag. The lock stays visible until UnlockTask or Resubscribe
    // hides it, which leaves it in place for the unlock animation.
    if (ButtonDetect) ButtonDetect->SetRaycastTarget(_userMap && _userMap->IsUnlocked());
}

void SelectMapElementView::OnMapButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    auto* views = ViewManager();
    if (!_userMap || !views || !views->SelectMapPanelView) return;
    SelectMapPanelView& panel = *views->SelectMapPanelView;
    // A card off the centre only asks the panel to move, so travelling takes another press once it
    // is centred.
    if (ListBox && !ListBox->IsCenteredBox()) {
        panel.MoveToUserMap(_userMap, true);
        return;
    }
    auto rules = UserService();
    const auto& data = rules->UserData();
    // The card of the map the player is already on does nothing beyond the click sound.
    if (!_userMap->IsUnlocked() || (data && data->CurrentMapId() == _userMap->MapId())) return;
    panel.TravelTo(_userMap->MapId());
}

// ---- celebrations -----------------------------------------------------------------------------------------

void SelectMapElementView::CompleteAnimation() { StartTask(CompleteTask()); }

engine::Task SelectMapElementView::CompleteTask() {
    if (CompleteContainer) CompleteContainer->SetActive(true);
    // Zero width lets the banner grow sideways from nothing to 420; its height is kept as the
    // tween's starting value.
    if (CompleteBannerRect) CompleteBannerRect->SetSizeDelta({0, CompleteBannerRect->SizeDelta().y});
    SetShown(CompleteFirework, false);
    SetShown(CompleteText, false);
    if (auto* sound = SoundManager()) sound->Play("SFX_map_finish");
    co_await WaitRealtime(kCompleteStartWait);
    if (CompleteBannerRect)
        engine::TweenSizeDelta(*CompleteBannerRect, kCompleteBannerSize, kCompleteBannerSeconds)
            ->SetEase(engine::Ease::OutBack, kBannerOvershoot)
            ->SetUpdate(UpdateType::Unscaled);
    // At 0.2 seconds this is shorter than the banner's 0.3, so firework and text appear at 1.2
    // seconds while the banner is still settling.
    co_await WaitRealtime(kCompleteBannerWait);
    SetShown(CompleteFirework, true);
    SetShown(CompleteText, true);
    if (CompleteFirework) CompleteFirework->PlayAnimation("animation", false);
    co_await WaitRealtime(kFireworkWait);
    // The firework plays a second time at 2.0 seconds, and the last wait keeps the task running
    // until 2.8.
    if (CompleteFirework) CompleteFirework->PlayAnimation("animation", false);
    co_await WaitRealtime(kFireworkWait);
}

void SelectMapElementView::UnlockMapAnimation() { StartTask(UnlockTask()); }

engine::Task SelectMapElementView::UnlockTask() {
    if (LockedContainer) LockedContainer->SetActive(false);
    // Shown before the animation is started on it below.
    SetShown(MapUnlockAnimator, true);
    if (auto* sound = SoundManager()) sound->Play("SFX_map_new");
    if (MapUnlockAnimator) MapUnlockAnimator->PlayAnimation("TransitionIn", false);
    // The animation is not awaited itself; this wait makes the task last kUnlockSeconds even when
    // no animator is set.
    co_await WaitRealtime(kUnlockSeconds);
}

}  // namespace kvx
