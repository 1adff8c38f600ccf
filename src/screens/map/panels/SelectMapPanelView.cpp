/*
 * Shows the maps as cards in a carousel and plays the sequence that unlocks a new one. The first
 * Init with a carousel builds the map list and the cards; later ones reuse them and move to the
 * current map. A positive completeMapId also starts a coroutine that slides from the current map's
 * card to the new one, then swaps the carousel for a result view with a button. The button and
 * TravelTo are the two ways to a map: both pass the one-time check in Leave, make the map current
 * and reload it.
 */
#include "screens/map/panels/SelectMapPanelView.h"

#include "data/entities/UserData.h"
#include "data/entities/UserMap.h"
#include "engine/Platform.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/core/Log.h"
#include "screens/map/selectmap/SelectMapElementView.h"
#include "screens/map/selectmap/SelectMapListBox.h"
#include "screens/map/selectmap/SelectMapListPositionCtrl.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"
#include "ui/base/SetShown.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/sound/SoundManager.h"

#include <algorithm>
#include <string>

namespace kvx {

QV_DEFINE_COMPONENT(SelectMapPanelView) {
    QV_BASE(BaseStopTimePanelView);
    QV_FIELD(MainContainer);
    QV_FIELD(CircularList);
    QV_FIELD(ElementTemplate);
    QV_FIELD(CloseButton);
    QV_FIELD(CompleteMapContainer);
    QV_FIELD(CompleteMapBannerRect);
    QV_FIELD(CompleteMapBannerText);
    QV_FIELD(CompleteMapGlow);
    QV_FIELD(CompleteMapStar);
    QV_FIELD(CompleteMapIcon);
    QV_FIELD(CompleteMapText);
    QV_FIELD(CompleteMapButton);
    QV_METHOD(OnCompleteMapButtonClick);
}

namespace {

using engine::UpdateType;
using engine::WaitRealtime;

// The completion sequence, seconds of real time.
constexpr float kAfterCelebrationWait = 1.0f;
constexpr float kSlideWait = 0.5f;
constexpr float kFlashDelay = 0.1f;
constexpr float kFlashFadeOut = 0.2f;
// Equals the flash's delay plus its fade-out, 0.1 + 0.2 = 0.3 s.
constexpr float kFlashCoverWait = 0.3f;
constexpr float kViewSetUpWait = 0.2f;
constexpr float kBannerSeconds = 0.5f;
constexpr float kBannerOvershoot = 1.5f;
// Leaves 0.1 s after the 0.5 s banner tween, so the banner is at rest when its text appears.
constexpr float kBannerWait = 0.6f;
constexpr float kIconSeconds = 0.3f;
// Shorter than the icon's 0.3 s tween, so the glow starts while the icon is still growing.
constexpr float kIconWait = 0.2f;
constexpr float kGlowWait = 1.2f;
constexpr float kTextWait = 1.0f;

// The object is hidden during set-up, so it is switched on before its animator plays. The loop is
// appended and follows the opening animation instead of replacing it.
void PlayGlow(const engine::Ref<TransitionAnimator>& animator) {
    if (!animator) return;
    animator->GetGameObject().SetActive(true);
    animator->PlayAnimation("TransitionIn", false);
    animator->AppendAnimation("Loop", true);
}

}  // namespace

void SelectMapPanelView::Init(int completeMapId) {
    Show();
    LogCall("SelectMapPanelView.Init", completeMapId);
    // Leave sets this flag for good, so each opening has to clear it or the panel could not be
    // left a second time.
    _leaving = false;
    auto rules = UserService();
    SetShown(MainContainer, true);
    SetShown(CompleteMapContainer, false);
    // Zero or a negative id means a plain opening, without the completion sequence.
    _completeMap = completeMapId > 0 ? rules->GetUserMap(completeMapId) : nullptr;

    if (!_inited && CircularList) {
        _inited = true;
        _userMapList.clear();
        // Maps with an event id other than 0 stay out of the carousel.
        for (const auto& [id, userMap] : rules->UserMapDict())
            if (userMap && userMap->Map() && userMap->Map()->EventId == 0) _userMapList.push_back(userMap);
        // The highest map id comes first: ids 1, 2 and 3 become 3, 2, 1, so map 3 has index 0.
        std::sort(_userMapList.begin(), _userMapList.end(),
                  [](const auto& a, const auto& b) { return a->MapId() > b->MapId(); });
        for (int i = 0; i < kCardCount; ++i) {
            SelectMapElementView* card = CreateElementView();
            // A card without a list box goes into neither list. This keeps the two lists parallel,
            // and the pairing by index below relies on that.
            if (!card || !card->ListBox) continue;
            _elementList.push_back(card);
            _listBoxList.push_back(card->ListBox.Get());
        }
        CircularList->Init(_listBoxList, _userMapList);
        for (std::size_t i = 0; i < _listBoxList.size(); ++i) _listBoxList[i]->Init(_elementList[i]);
    }
    const auto& data = rules->UserData();
    // The jump is not animated, and it comes before the completion sequence, which begins on the
    // current map's card.
    if (data) MoveToUserMap(rules->GetUserMap(data->CurrentMapId()), false);
    if (_completeMap) CompleteMapAnimation();
}

SelectMapElementView* SelectMapPanelView::CreateElementView() {
    if (!ElementTemplate || !CircularList) {
        engine::Log::Error("SelectMapPanelView on \"{}\" has no card template or carousel", GetGameObject().Path());
        return nullptr;
    }
    engine::GameObject& card = engine::GameObject::Instantiate(*ElementTemplate, &CircularList->GetTransform());
    card.SetName("Card" + std::to_string(_elementList.size()));
    card.SetActive(true);
    auto* view = card.GetComponent<SelectMapElementView>();
    if (!view) engine::Log::Error("the select-map card template \"{}\" has no SelectMapElementView", ElementTemplate->Path());
    return view;
}

// Turns a map into its position in the sorted list. A map that is not in the list, such as an
// event map, leaves the carousel where it is.
void SelectMapPanelView::MoveToUserMap(const std::shared_ptr<UserMap>& userMap, bool animate) {
    if (!userMap || !CircularList) return;
    const auto it = std::find(_userMapList.begin(), _userMapList.end(), userMap);
    if (it == _userMapList.end()) return;
    CircularList->MoveToIndex(static_cast<int>(it - _userMapList.begin()), animate);
}

// Searches by the map each card shows at the moment, so the answer can change as the carousel
// moves. A map that no card shows gives null.
SelectMapElementView* SelectMapPanelView::CardOf(const std::shared_ptr<UserMap>& userMap) const {
    for (SelectMapElementView* card : _elementList)
        if (card && card->UserMap() == userMap) return card;
    return nullptr;
}

// ---- the completion sequence ------------------------------------------------------------------------------

void SelectMapPanelView::CompleteMapAnimation() { StartTask(CompleteMapTask()); }

// Runs the sequence on real time, since game time stands still while the panel is open. Tweens and
// animations are only started here, not awaited; the waits between them set the rhythm, so a
// changed duration needs its wait checked too. The input blocker stays up from the first step to
// the last.
engine::Task SelectMapPanelView::CompleteMapTask() {
    auto* views = ViewManager();
    GameOverlayView* overlay = views ? views->GameOverlayView.Get() : nullptr;
    auto rules = UserService();
    if (overlay) overlay->ShowUIBlocker();
    SetShown(CloseButton, false);
    const auto& data = rules->UserData();
    // The current map is still the old one here; it changes only when the button is clicked.
    const auto current = data ? rules->GetUserMap(data->CurrentMapId()) : nullptr;
    if (SelectMapElementView* card = CardOf(current)) card->CompleteAnimation();
    co_await WaitRealtime(SelectMapElementView::kCompleteSeconds);
    co_await WaitRealtime(kAfterCelebrationWait);

    MoveToUserMap(_completeMap, true);
    co_await WaitRealtime(kSlideWait);

    // The card is looked up after the slide, when the carousel has had time to bring the new map
    // onto one.
    if (SelectMapElementView* card = CardOf(_completeMap)) card->UnlockMapAnimation();
    co_await WaitRealtime(SelectMapElementView::kUnlockSeconds);

    if (overlay) overlay->ShowColorTransitionOverlay({1, 1, 1, 1}, kFlashDelay, nullptr, kFlashFadeOut);
    co_await WaitRealtime(kFlashCoverWait);

    // The views are swapped after the flash, and every part of the result view is put into its
    // starting state before the steps below reveal them one by one.
    SetShown(MainContainer, false);
    SetShown(CompleteMapContainer, true);
    SetShown(CompleteMapGlow, false);
    SetShown(CompleteMapStar, false);
    if (CompleteMapIcon) {
        // Scale 0 is where the later growth tween starts.
        CompleteMapIcon->GetTransform().SetLocalScale({0, 0, 0});
        if (views && views->MapUIAtlas && _completeMap) {
            CompleteMapIcon->SetSprite(views->MapUIAtlas->GetSprite(SelectMapElementView::kMapIconPrefix +
                                                                    std::to_string(_completeMap->MapId())));
            CompleteMapIcon->SetNativeSize();
        }
    }
    // Only the width goes to 0; the height is kept, so the banner opens sideways if its final
    // height is the same.
    if (CompleteMapBannerRect) CompleteMapBannerRect->SetSizeDelta({0, CompleteMapBannerRect->SizeDelta().y});
    SetShown(CompleteMapBannerText, false);
    SetShown(CompleteMapText, false);
    if (CompleteMapText && _completeMap)
        CompleteMapText->SetText(rules->GetOtherText("MapName", _completeMap->MapId()) + " Unlocked!");
    SetShown(CompleteMapButton, false);
    co_await WaitRealtime(kViewSetUpWait);

    // OutBack overshoots the final size a little and settles back. Unscaled updates are needed
    // here for the same reason as the real-time waits.
    if (CompleteMapBannerRect)
        engine::TweenSizeDelta(*CompleteMapBannerRect, kCompleteBannerSize, kBannerSeconds)
            ->SetEase(engine::Ease::OutBack, kBannerOvershoot)
            ->SetUpdate(UpdateType::Unscaled);
    co_await WaitRealtime(kBannerWait);

    SetShown(CompleteMapBannerText, true);
    if (CompleteMapIcon)
        engine::TweenScale(CompleteMapIcon->GetTransform(), 1.0f, kIconSeconds)
            ->SetEase(engine::Ease::OutBack, 1.0f)
            ->SetUpdate(UpdateType::Unscaled);
    co_await WaitRealtime(kIconWait);

    PlayGlow(CompleteMapGlow);
    PlayGlow(CompleteMapStar);
    co_await WaitRealtime(kGlowWait);

    SetShown(CompleteMapText, true);
    co_await WaitRealtime(kTextWait);

    // The button appears before the blocker goes, so by the time input is accepted there is
    // something to press.
    SetShown(CompleteMapButton, true);
    if (overlay) overlay->HideUIBlocker();
}

// ---- leaving for a map ----------------------------------------------------------------------------------

bool SelectMapPanelView::Leave() {
    // The first call after Init gets true and later ones false. A double tap, or a click that
    // follows a travel, therefore cannot change the map and reload twice.
    if (_leaving) return false;
    _leaving = true;
    return true;
}

void SelectMapPanelView::OnCompleteMapButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    // The map is tested first, so a click without one does not use up the single leave.
    if (!_completeMap || !Leave()) return;
    auto rules = UserService();
    // This path reloads the map without calling Close, so it has to start game time again itself.
    GetPlatform().GetClock().SetTimeScale(1);
    {
        // The inner block ends the life of this record object before the unlock, so it spans only
        // the clearing of the pieces.
        auto as = rules->CurrencyMoveRecord.RecordAllAs(MoveSource::Maps);
        rules->ClearMapPiece();
    }
    rules->UnlockUserMap(_completeMap);
    const int mapId = _completeMap->MapId();
    // The map is unlocked and made current before the reload is asked for.
    rules->UpdateCurrentMapId(mapId);
    if (auto* views = ViewManager()) views->ReloadMap(mapId);
}

// Goes to a map without unlocking it or clearing pieces. Like the button, it restores the time
// scale itself because it does not call Close.
void SelectMapPanelView::TravelTo(int mapId) {
    if (!Leave()) return;
    GetPlatform().GetClock().SetTimeScale(1);
    UserService()->UpdateCurrentMapId(mapId);
    if (auto* views = ViewManager()) views->ReloadMap(mapId);
}

}  // namespace kvx
