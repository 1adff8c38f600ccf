/*
 * Stages a granted chest as one long task and then decides what follows it. Init resets what an
 * earlier chest left, stores the record with its follow-ups, fills the tiles and starts the task;
 * the task reads the tile count that LayTiles set. Close is the single way on, used by the confirm
 * button, by outside callers and by Init itself when there is no record. The input blocker is
 * shared with the overlay, so a flag remembers whether this panel raised it.
 */
#include "screens/collections/chests/EarnChestPanelView.h"

#include "engine/Platform.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "rules/UserService.h"
#include "screens/collections/chests/ChestLook.h"
#include "screens/collections/chests/EarnChestElementView.h"
#include "screens/map/MapPanelView.h"
#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"
#include "ui/base/SetShown.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/reveal/EarnPetPanelView.h"
#include "ui/reveal/RewardBackgroundView.h"
#include "ui/reveal/RewardChain.h"
#include "ui/sound/SoundManager.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(EarnChestPanelView) {
    QV_BASE(BasePanelView);
    QV_FIELD(ChestAnimator);
    QV_FIELD(LevelSpotlist);
    QV_FIELD(ElementParent);
    QV_FIELD(ElementTemplate);
    QV_FIELD(ConfirmButton);
    QV_METHOD(OnConfirmButtonClick);
}

namespace {

constexpr std::string_view kOpenPremiumSingleSound = "SFX_chest_open_premium_single";
constexpr std::string_view kOpenSingleSound = "SFX_chest_open_normal_single";
constexpr std::string_view kOpenPremiumMultipleSound = "SFX_chest_open_premium_multiple";
constexpr std::string_view kOpenMultipleSound = "SFX_chest_open_normal_multiple";
constexpr std::string_view kDropSound = "SFX_card_drop";
constexpr std::string_view kRevealSound = "SFX_card_reveal";

// Each currency adds one when it pays, whatever the amount: 4 cards, 50 gems and 0 food give 4 + 1
// + 0 = 5.
int RewardCount(const ChestInfo& chest) {
    return static_cast<int>(chest.EarnCardInfoList.size()) + (chest.RewardGem > 0) + (chest.RewardFood > 0);
}

}  // namespace

// Looks at the whole record, so a rare card beyond the ninth tile counts too. Entries without a
// card are passed over, and an empty list is not premium.
bool EarnChestPanelView::IsPremium(const ChestInfo& chestInfo) {
    return std::any_of(chestInfo.EarnCardInfoList.begin(), chestInfo.EarnCardInfoList.end(),
                       [](const EarnCardInfo& c) { return c.Card && c.Card->Rarity >= kPremiumRarity; });
}

void EarnChestPanelView::Init(std::shared_ptr<ChestInfo> chestInfo, int earnPetId, bool pauseGame,
                              std::function<void()> callback) {
    // The null hand-on also clears one left from an earlier chest.
    Init(std::move(chestInfo), earnPetId, pauseGame, std::move(callback), nullptr);
}

void EarnChestPanelView::Init(std::shared_ptr<ChestInfo> chestInfo, int earnPetId, bool pauseGame,
                              std::function<void()> callback, std::function<void()> handOn) {
    // A chest opened over one still on show starts afresh.
    StopAllTasks();
    // The show stopped above can no longer reach its own HideBlocker, so without this call its
    // blocker would stay up.
    HideBlocker();
    Show();
    LogCall("EarnChestPanelView.Init", chestInfo, earnPetId, pauseGame, callback);
    _initAt = GetPlatform().GetClock().UnscaledTime();
    _pauseGame = pauseGame;
    // With game time at 0 a scaled wait or tween would never advance, which is why the show uses
    // real-time waits and unscaled tweens.
    if (pauseGame) GetPlatform().GetClock().SetTimeScale(0);
    auto* views = ViewManager();
    if (views && views->RewardBackgroundView) views->RewardBackgroundView->CheckInit();
    _chestInfo = std::move(chestInfo);
    _earnPetId = earnPetId;
    _callback = std::move(callback);
    _handOn = std::move(handOn);
    // Tested only after Show and after the follow-ups are stored, because Close goes on with the
    // chain only from a shown panel and reads those fields.
    if (!_chestInfo) {
        // Nothing to stage: the chain goes on as the confirm would take it on.
        engine::Log::Error("chest panel: no chest record to show (a chest the rules do not know)");
        Close();
        return;
    }
    // A tile that could not be made is not added, so the list can be shorter than kTileCount;
    // LayTiles takes its limit from the real size.
    if (!_inited) {
        _inited = true;
        for (std::size_t i = 0; i < kTileCount; ++i)
            if (EarnChestElementView* tile = CreateElementView()) _elementList.emplace_back(tile);
    }
    // Stopped before the positions are reset, or a drop still running would pull its tile back to
    // the old spot.
    _drops.KillAll();
    for (const auto& tile : _elementList) {
        if (!tile) continue;
        tile->GetTransform().SetLocalPosition({0, 0, 0});
        tile->GetGameObject().SetActive(false);
    }
    LayTiles();
    const ChestInfo& chest = *_chestInfo;
    engine::Log::Info("chest panel: icon {}, {} tiles ({} cards, gems {}, food {}), premium {}", chest.IconId,
                      _cardCount, chest.EarnCardInfoList.size(), chest.RewardGem, chest.RewardFood,
                      IsPremium(chest) ? "yes" : "no");
    StartTask(OpenChestAnimation());
}

EarnChestElementView* EarnChestPanelView::CreateElementView() {
    if (!ElementTemplate) {
        engine::Log::Error("EarnChestPanelView on \"{}\" has no tile template", GetGameObject().Path());
        return nullptr;
    }
    engine::GameObject& tile = engine::GameObject::Instantiate(*ElementTemplate, ElementParent.Get());
    auto* view = tile.GetComponent<EarnChestElementView>();
    if (!view) engine::Log::Error("the chest panel's tile template has no EarnChestElementView");
    return view;
}

// The currencies come last and so are the first to be left out. With 8 cards, 50 gems and 20 food
// there are 10 rewards: the cards take tiles 0 to 7, the gems tile 8, the food finds next at 9 and
// is skipped, and _cardCount becomes 9.
void EarnChestPanelView::LayTiles() {
    const ChestInfo& chest = *_chestInfo;
    const int rewards = RewardCount(chest);
    if (rewards > static_cast<int>(kTileCount))
        engine::Log::Warning("chest panel: the chest of icon {} has {} rewards, more than its {} tiles; the first {} "
                             "are shown",
                             chest.IconId, rewards, kTileCount, kTileCount);
    const int tiles = std::min(static_cast<int>(_elementList.size()), static_cast<int>(kTileCount));
    int next = 0;
    for (const EarnCardInfo& card : chest.EarnCardInfoList) {
        if (next >= tiles) break;
        if (const auto& tile = _elementList[next++]) tile->Init(card);
    }
    if (chest.RewardGem > 0 && next < tiles)
        if (const auto& tile = _elementList[next++]) tile->Init(RewardType::Gem, chest.RewardGem);
    if (chest.RewardFood > 0 && next < tiles)
        if (const auto& tile = _elementList[next++]) tile->Init(RewardType::Food, chest.RewardFood);
    // Counts the tiles in use, currencies included, not just the cards; the show loops over this
    // number and picks the layout by it.
    _cardCount = next;
}

engine::Task EarnChestPanelView::OpenChestAnimation() {
    auto* views = ViewManager();
    engine::Ref<GameOverlayView> overlay = views ? views->GameOverlayView : nullptr;
    if (overlay) {
        // The flag is set together with the call so that HideBlocker takes down exactly this one.
        overlay->ShowUIBlocker();
        _blocking = true;
    }
    SetShown(ChestAnimator, false);
    SetShown(ConfirmButton, false);
    co_await engine::WaitRealtime(kStartSeconds);

    // Judged by tiles, not cards: one card with some gems makes two tiles and plays the multiple
    // opening.
    const bool single = _cardCount == 1;
    const bool premium = _chestInfo && IsPremium(*_chestInfo);
    if (ChestAnimator && _chestInfo) {
        SetShown(ChestAnimator, true);
        LoadChestLook(*ChestAnimator, views, _chestInfo->IconId);
        ChestAnimator->PlayAnimation(single ? (premium ? ChestAnimationType::OpenOnePremium : ChestAnimationType::OpenOne)
                                            : (premium ? ChestAnimationType::OpenMultiplePremium
                                                       : ChestAnimationType::OpenMultiple),
                                     false);
    }
    if (auto* sound = SoundManager())
        sound->Play(single ? (premium ? kOpenPremiumSingleSound : kOpenSingleSound)
                           : (premium ? kOpenPremiumMultipleSound : kOpenMultipleSound));
    // This length must fit the animation chosen above. With 3 tiles the confirm comes after 0.5 +
    // 2.433 + 0.2 + 0.3 + 0.2 + 0.5 = 4.133 s.
    co_await engine::WaitRealtime(single ? kOpenOneSeconds : kOpenMultipleSeconds);

    co_await engine::WaitRealtime(kDropPauseSeconds);

    for (int i = 0; i < _cardCount; ++i) {
        if (EarnChestElementView* tile = _elementList[i].Get()) {
            tile->GetGameObject().SetActive(true);
            engine::Transform* spot = SpotOf(LevelSpotlist, static_cast<std::size_t>(_cardCount),
                                             static_cast<std::size_t>(i), ElementParent.Get());
            // The landing point is read before the tile is lifted. A tile without a spot lands
            // where it already is, which is the origin of its parent since Init reset it.
            const engine::Vec3 at = spot ? spot->Position() : tile->GetTransform().Position();
            tile->GetTransform().SetPosition(at + engine::Vec3{0, kDropHeight, 0});
            _drops.Add(engine::TweenMove(tile->GetTransform(), at, kDropSeconds))
                ->SetEase(engine::Ease::OutBack, kDropOvershoot)
                ->SetUpdate(engine::UpdateType::Unscaled);
        }
        if (auto* sound = SoundManager()) sound->Play(kDropSound);
        // Shorter than the 0.15 s drop, so each tile starts while the one before is still landing.
        // The last one lands within the pause that follows the loop.
        co_await engine::WaitRealtime(kTileSeconds);
    }
    co_await engine::WaitRealtime(kRevealPauseSeconds);

    if (auto* sound = SoundManager()) sound->Play(kRevealSound);
    for (int i = 0; i < _cardCount; ++i)
        if (EarnChestElementView* tile = _elementList[i].Get()) tile->PlayRevealAnimation();
    // Longer than both turns, 0.3 s for a card and 0.4 s for a currency amount, so the confirm
    // shows when the tiles have finished turning.
    co_await engine::WaitRealtime(kRevealSeconds);

    SetShown(ConfirmButton, true);
    HideBlocker();
    engine::Log::Info("chest panel: confirm shown after {:.3f} s", GetPlatform().GetClock().UnscaledTime() - _initAt);
}

void EarnChestPanelView::HideBlocker() {
    // Tests and clears the flag in one step. Init, the end of the show and Close can all call this
    // in any order, and the overlay is told to hide only once for each time it was told to show.
    if (!std::exchange(_blocking, false)) return;
    if (auto* views = ViewManager(); views && views->GameOverlayView) views->GameOverlayView->HideUIBlocker();
}

void EarnChestPanelView::OnConfirmButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    Close();
}

void EarnChestPanelView::Close() {
    // Only a shown panel goes on with its chain: the pet hatch or the callback comes once.
    const bool shown = IsShowing();
    HideBlocker();
    BasePanelView::Close();
    if (!shown) return;
    // Taken out of the field before it runs, because it may open the next chest in this same panel
    // and so store a new hand-on. The return leaves the backdrop, the time scale, the pet and the
    // callback untouched for what comes next.
    if (auto handOn = std::exchange(_handOn, nullptr)) {
        handOn();
        return;
    }
    auto* views = ViewManager();
    // A pet id of 0 means no pet. The pause flag and the callback travel with the pet, so neither
    // is dealt with here. When the pet panel is missing the code falls through, so the backdrop
    // still closes and the callback still runs.
    if (_earnPetId > 0 && views && views->EarnPetPanelView) {
        views->EarnPetPanelView->Init(_earnPetId, _pauseGame, _callback);
        return;
    }
    // Done before the callback, so that a reveal started by the callback does not have its
    // backdrop closed behind it.
    CloseRewardBackdrop(views, _pauseGame);
    if (views && views->MapPanelView) views->MapPanelView->CheckStartEarnCardTutorial();
    // Runs a copy, because the callback may call Init on this panel and replace _callback while it
    // is still executing.
    if (auto callback = _callback)
        callback();
    else if (auto rules = UserService())
        rules->UpdateDisplayStar();
}

}  // namespace kvx
