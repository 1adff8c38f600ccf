/*
 * Fills and runs a pack offer. Init lets OpenBundlePack look up the product and follow its
 * countdown, then splits the product's rewards into the animated pet, one multiplier left out, and
 * the row kept in _bottomRewardList. That list is the link between showing and pressing: position
 * i is drawn from entry i, and CheckOpenRewardDetail reads the same entry to pick a detail panel.
 * Prices, countdown text, purchase and the map's popup chain are handed to the shared functions of
 * StoreOffer.
 */
#include "screens/collections/store/StarterPackPanelView.h"

#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Converters.h"
#include "framework/Numeric.h"
#include "rules/UserService.h"
#include "screens/collections/chests/ChestDetailPanelView.h"
#include "screens/collections/pets/PetDetailPanelView.h"
#include "screens/collections/store/MultiplierDetailPanelView.h"
#include "screens/collections/store/StoreOffer.h"
#include "ui/Animators.h"
#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"
#include "ui/base/SetShown.h"
#include "ui/reveal/RewardIcon.h"
#include "ui/sound/SoundManager.h"

#include <string>

namespace kvx {

QV_DEFINE_COMPONENT(StarterPackPanelView) {
    QV_BASE(BaseStopTimePanelView);
    QV_FIELD(BundlePackRemainTimeText);
    QV_FIELD(PetAnimator);
    QV_FIELD(PetButton);
    QV_FIELD(RewardButtonList);
    QV_FIELD(RewardBackgroundList);
    QV_FIELD(RewardIconList);
    QV_FIELD(RewardInfoIconList);
    QV_FIELD(RewardAmountTextList);
    QV_FIELD(RewardTimerTextList);
    QV_FIELD(OriginalCostText);
    QV_FIELD(CostDiscountText);
    QV_FIELD(PurchaseButtonText);
    QV_METHOD(OnReward1ButtonClick);
    QV_METHOD(OnReward2ButtonClick);
    QV_METHOD(OnReward3ButtonClick);
    QV_METHOD(OnReward4ButtonClick);
    QV_METHOD(OnPetButtonClick);
    QV_METHOD(OnPurchaseButtonClick);
}

namespace {

constexpr std::string_view kDetailButton = "starter_pack_button_1";
constexpr std::string_view kPlainButton = "starter_pack_button_2";

bool IsMultiplier(std::string_view type) { return type == RewardType::TimesFive || type == RewardType::TimesFiveAndTen; }

// Gives null both for a list shorter than the row and for an unset entry, so the caller needs a
// single null check and a template with fewer positions still works.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, std::size_t i) {
    return i < list.size() ? list[i].Get() : nullptr;
}

void SetText(engine::Text* text, std::string value) {
    if (text) text->SetText(std::move(value));
}

void SetObjectShown(engine::Component* component, bool shown) {
    if (component) component->GetGameObject().SetActive(shown);
}

}  // namespace

void StarterPackPanelView::Init(int storeProductId) {
    Show();
    LogCall("StarterPackPanelView.Init", storeProductId);
    // _userData and _storeProduct are passed by reference and filled before the countdown callback
    // first runs, so OnRemainTimeChanged can already read them during this call. That first run
    // closes the panel when the time is 0 while the function still returns true, hence the extra
    // IsShowing test.
    if (!OpenBundlePack(*this, "StarterPackPanelView", storeProductId, _inited, _userData, _storeProduct,
                        [this](int slot) { OnRemainTimeChanged(slot); }) ||
        !IsShowing())
        return;  // no product, or the countdown had already ended
    // Both are used below without a null check: OpenBundlePack returns true only when the service,
    // the view manager and the product are there.
    auto rules = UserService();
    auto* views = ViewManager();

    const auto rewards = rules->GetRewardList(_storeProduct->RewardGroup);
    std::shared_ptr<Reward> petReward;
    std::shared_ptr<Reward> multiplier;
    // Only the first pet and the first multiplier are picked; later ones of the same kind do not
    // replace them.
    for (const auto& r : rewards) {
        if (!petReward && r->RewardType == RewardType::Pet) petReward = r;
        if (!multiplier && IsMultiplier(r->RewardType)) multiplier = r;
    }
    _bottomRewardList.clear();
    // Compares pointers, not types, so just that one multiplier is left out. Rewards of pet,
    // TimesFive, chest, TimesFiveAndTen give a row of pet, chest, TimesFiveAndTen. With no
    // multiplier the pointer is null and the whole list is kept.
    for (const auto& r : rewards)
        if (r != multiplier) _bottomRewardList.push_back(r);
    _pet = petReward ? rules->GetPet(petReward->RewardReferenceId) : nullptr;
    if (petReward && !_pet)
        engine::Log::Warning("StarterPackPanelView: store product {} names pet {}, which does not exist", storeProductId,
                             petReward->RewardReferenceId);
    if (_pet && PetAnimator) PetAnimator->Init(_pet->PetId);
    SetShown(PetButton, _pet != nullptr);
    // Rewards past the fourth stay in the list but get no position. With six entries, those at
    // indexes 4 and 5 are named in the warning, joined by a comma.
    if (_bottomRewardList.size() > kPositions) {
        std::string hidden;
        for (std::size_t i = kPositions; i < _bottomRewardList.size(); ++i)
            hidden += (hidden.empty() ? "" : ", ") + _bottomRewardList[i]->RewardType;
        engine::Log::Warning("StarterPackPanelView: store product {} does not show its reward(s) {}", storeProductId,
                             hidden);
    }

    // Walks the positions, not the rewards, so that unused buttons are switched off: three rewards
    // leave index 3 hidden.
    for (std::size_t i = 0; i < kPositions; ++i) {
        engine::GameObject* button = At(RewardButtonList, i);
        if (i >= _bottomRewardList.size()) {
            if (button) button->SetActive(false);
            continue;
        }
        if (button) button->SetActive(true);
        engine::Image* background = At(RewardBackgroundList, i);
        engine::Image* icon = At(RewardIconList, i);
        engine::Text* amountText = At(RewardAmountTextList, i);
        engine::Text* timerText = At(RewardTimerTextList, i);
        engine::GameObject* info = At(RewardInfoIconList, i);
        if (background) background->SetRaycastTarget(false);
        // Each position starts with the amount shown and the timer hidden, which also undoes an
        // earlier Init; only the multiplier case swaps the two.
        SetObjectShown(timerText, false);
        SetObjectShown(amountText, true);
        const Reward& r = *_bottomRewardList[i];
        const auto amount = TruncateToInt64(r.RewardAmount);
        // Stays true for the kinds that have a detail panel; the last branch clears it. It then
        // decides the background sprite, the touches and the info icon together, so the three
        // agree.
        bool detail = true;
        if (r.RewardType == RewardType::Pet) {
            ShowAtlasSprite(icon, views->IconAtlas, "reward_pet_" + std::to_string(r.RewardReferenceId));
            SetText(amountText, "");
        } else if (IsMultiplier(r.RewardType)) {
            ShowAtlasSprite(icon, views->UIAtlas, RewardSpriteName(r.RewardType));
            SetObjectShown(timerText, true);
            SetObjectShown(amountText, false);
            // A multiplier's amount is a length of time, so it goes through the timer format to
            // the timer label.
            SetText(timerText, Converters::UnitTimerText(amount, true, 2));
        } else if (r.RewardType == RewardType::Chest) {
            std::shared_ptr<Chest> chest = rules->GetChest(r.RewardReferenceId);
            if (!chest)
                engine::Log::Warning("StarterPackPanelView: store product {} names chest {}, which does not exist",
                                     storeProductId, r.RewardReferenceId);
            ShowAtlasSprite(icon, views->IconAtlas, chest ? ChestSpriteName(chest->IconId) : std::string());
            SetText(amountText, "");
        } else {
            detail = false;
            ShowAtlasSprite(icon, views->UIAtlas, RewardSpriteName(r.RewardType));
            if (amountText) {
                views->UpdateRewardText(*amountText, r.RewardType, amount, true);
                // Has to come after UpdateRewardText, because it replaces the text just written
                // with the shortened number for coins.
                if (r.RewardType == CurrencyType::Coin) amountText->SetText(Converters::ShortenNumberText(amount));
            }
        }
        ShowAtlasSprite(background, views->UIAtlas, detail ? kDetailButton : kPlainButton);
        if (background) background->SetRaycastTarget(detail);
        if (info) info->SetActive(detail);
    }
    ShowBundlePackPrices(*this, *_storeProduct, CostDiscountText.Get(), PurchaseButtonText.Get(), OriginalCostText.Get());
}

// Runs once from inside OpenBundlePack and again on changes of the slot's remaining time. The test
// is for exactly 0, so a negative value would not close the panel. Close is called directly, which
// bypasses the override of OnCloseButtonClick and its popup chain.
void StarterPackPanelView::OnRemainTimeChanged(int index) {
    if (!_userData) return;
    const int seconds = BundlePackRemainTime(*_userData, index);
    ShowBundlePackRemainTime(BundlePackRemainTimeText.Get(), seconds);
    if (seconds == 0) Close();
}

// The buttons are numbered from 1 and the row from 0, so button 1 opens entry 0 and button 4 opens
// entry 3.
void StarterPackPanelView::OnReward1ButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayPanelOpen();
    CheckOpenRewardDetail(0);
}
void StarterPackPanelView::OnReward2ButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayPanelOpen();
    CheckOpenRewardDetail(1);
}
void StarterPackPanelView::OnReward3ButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayPanelOpen();
    CheckOpenRewardDetail(2);
}
void StarterPackPanelView::OnReward4ButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayPanelOpen();
    CheckOpenRewardDetail(3);
}

void StarterPackPanelView::CheckOpenRewardDetail(int index) {
    auto* views = ViewManager();
    auto rules = UserService();
    // The negative test comes before the cast to an unsigned type. An index past the end of the
    // row does nothing, such as 3 when the row holds three rewards.
    if (!views || !rules || index < 0 || static_cast<std::size_t>(index) >= _bottomRewardList.size()) return;
    const Reward& r = *_bottomRewardList[static_cast<std::size_t>(index)];
    if (r.RewardType == RewardType::Chest) {
        std::shared_ptr<Chest> chest = rules->GetChest(r.RewardReferenceId);
        if (chest && views->ChestDetailPanelView) views->ChestDetailPanelView->Init(_storeProduct, chest, false);
    } else if (IsMultiplier(r.RewardType)) {
        if (views->MultiplierDetailPanelView)
            views->MultiplierDetailPanelView->Init(r.RewardType, TruncateToInt32(r.RewardAmount));
    } else if (r.RewardType == RewardType::Pet) {
        if (_pet && views->PetDetailPanelView) views->PetDetailPanelView->Init(_pet);
    }
}

void StarterPackPanelView::OnPetButtonClick() {
    // Tested before the sound, so a press without a pet stays silent.
    if (!_pet) return;
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    if (auto* views = ViewManager(); views && views->PetDetailPanelView) views->PetDetailPanelView->Init(_pet);
}

void StarterPackPanelView::OnPurchaseButtonClick() {
    if (_storeProduct) BuyBundlePack(*this, *_storeProduct);
}

void StarterPackPanelView::OnCloseButtonClick() {
    // The base class closes this panel first, so the chain picks its next popup after the offer
    // has been dismissed.
    BaseStopTimePanelView::OnCloseButtonClick();
    ContinueMapPopupChain(*this);
}

}  // namespace kvx
