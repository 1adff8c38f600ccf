/*
 * Fills a timed map pack offer from the rewards of one store product and keeps its countdown text
 * up to date. Init leaves the opening to OpenBundlePack, handing it the cached state and a
 * countdown handler, then gives each reward to one of four places by its type and sets the prices.
 * The countdown handler closes the panel when no time is left. The detail buttons work on the _pet
 * and _chest that the reward loop left behind.
 */
#include "screens/collections/store/MapPackPanelView.h"

#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Converters.h"
#include "framework/Numeric.h"
#include "rules/UserService.h"
#include "screens/collections/chests/ChestDetailPanelView.h"
#include "screens/collections/pets/PetDetailPanelView.h"
#include "screens/collections/store/StoreOffer.h"
#include "ui/Animators.h"
#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"
#include "ui/reveal/RewardIcon.h"
#include "ui/sound/SoundManager.h"

#include <string>
#include <vector>

namespace kvx {

QV_DEFINE_COMPONENT(MapPackPanelView) {
    QV_BASE(BaseStopTimePanelView);
    QV_FIELD(MapPackRemainTimeText);
    QV_FIELD(PetAnimator);
    QV_FIELD(ChestButtonRect);
    QV_FIELD(ChestIconOutline);
    QV_FIELD(ChestIcon);
    QV_FIELD(RewardRect);
    QV_FIELD(RewardIconOutline);
    QV_FIELD(RewardIcon);
    QV_FIELD(RewardText);
    QV_FIELD(TimesRect);
    QV_FIELD(TimesIconOutline);
    QV_FIELD(TimesIcon);
    QV_FIELD(TimesText);
    QV_FIELD(PetButtonRect);
    QV_FIELD(PetIconOutline);
    QV_FIELD(PetIcon);
    QV_FIELD(OriginalCostText);
    QV_FIELD(CostDiscountText);
    QV_FIELD(PurchaseButtonText);
    QV_METHOD(OnPetButtonClick);
    QV_METHOD(OnChestButtonClick);
    QV_METHOD(OnPurchaseButtonClick);
}

namespace {

void ShowOnBoth(engine::Image* icon, engine::Image* outline, const engine::Ref<engine::Atlas>& atlas, const std::string& name) {
    ShowAtlasSprite(icon, atlas, name);
    ShowAtlasSprite(outline, atlas, name);
}

}  // namespace

void MapPackPanelView::Init(int storeProductId) {
    Show();
    LogCall("MapPackPanelView.Init", storeProductId);
    // IsShowing is tested besides the result because the handler passed here can close the panel,
    // and a closed panel is not to be filled. The code below uses the rules, the views and
    // _storeProduct without a null test, so it relies on a true result to mean that they are
    // there.
    if (!OpenBundlePack(*this, "MapPackPanelView", storeProductId, _inited, _userData, _storeProduct,
                        [this](int slot) { OnRemainTimeChanged(slot); }) ||
        !IsShowing())
        return;
    auto rules = UserService();
    auto* views = ViewManager();

    // Cleared on each filling, so a product without a pet or chest does not open the details of
    // the one shown before.
    _pet = nullptr;
    _chest = nullptr;
    // Each place shows the last reward of its kind; the ones it replaced are named once.
    std::shared_ptr<Reward> petShown, chestShown, timesShown, rewardShown;
    std::vector<std::string> hidden;
    // Notes the type of the reward being replaced, then keeps the new one. With two pets, the
    // first call finds `petShown` empty and notes nothing; the second adds the pet type to
    // `hidden` and keeps the second pet.
    auto take = [&hidden](std::shared_ptr<Reward>& place, const std::shared_ptr<Reward>& r) {
        if (place) hidden.push_back(place->RewardType);
        place = r;
    };
    for (const auto& r : rules->GetRewardList(_storeProduct->RewardGroup)) {
        const int reference = r->RewardReferenceId;
        if (r->RewardType == RewardType::Pet) {
            take(petShown, r);
            // Overwrites _pet even when the lookup fails, so the last pet reward decides: a known
            // pet followed by an unknown one ends with _pet null and the pet button hidden.
            _pet = rules->GetPet(reference);
            if (!_pet)
                engine::Log::Warning("MapPackPanelView: store product {} names pet {}, which does not exist",
                                     storeProductId, reference);
            if (_pet && PetAnimator) PetAnimator->Init(reference);
            ShowOnBoth(PetIcon.Get(), PetIconOutline.Get(), views->IconAtlas, "reward_pet_" + std::to_string(reference));
        } else if (r->RewardType == RewardType::Chest) {
            take(chestShown, r);
            // A null _chest does not hide the chest button as a null _pet hides the pet button;
            // OnChestButtonClick tests for it instead.
            _chest = rules->GetChest(reference);
            if (!_chest)
                engine::Log::Warning("MapPackPanelView: store product {} names chest {}, which does not exist",
                                     storeProductId, reference);
            ShowOnBoth(ChestIcon.Get(), ChestIconOutline.Get(), views->IconAtlas,
                       _chest ? ChestSpriteName(_chest->IconId) : std::string());
        } else if (r->RewardType == RewardType::TimesFive || r->RewardType == RewardType::TimesFiveAndTen) {
            take(timesShown, r);
            ShowOnBoth(TimesIcon.Get(), TimesIconOutline.Get(), views->UIAtlas, RewardSpriteName(r->RewardType));
            // For a multiplier the reward amount is a length of time, so it becomes a timer text
            // and not a shortened number.
            if (TimesText) TimesText->SetText(Converters::UnitTimerText(TruncateToInt64(r->RewardAmount), true, 2));
        } else {
            // Types not named above share this one place, so two currencies compete for it: 500 of
            // one followed by 20 of another shows 20, and the type of the first goes into
            // `hidden`.
            take(rewardShown, r);
            ShowOnBoth(RewardIcon.Get(), RewardIconOutline.Get(), views->UIAtlas, RewardSpriteName(r->RewardType));
            if (RewardText) {
                const auto amount = TruncateToInt64(r->RewardAmount);
                views->UpdateRewardText(*RewardText, r->RewardType, amount, true);
                RewardText->SetText(Converters::ShortenNumberText(amount));
            }
        }
    }
    if (!hidden.empty()) {
        std::string names;
        // The separator is added only once `names` has text, so two entries A and B give "A, B"
        // with no comma in front.
        for (const auto& name : hidden) names += (names.empty() ? "" : ", ") + name;
        engine::Log::Warning("MapPackPanelView: store product {} does not show its reward(s) {}", storeProductId, names);
    }
    if (PetButtonRect) PetButtonRect->GetGameObject().SetActive(_pet != nullptr);
    if (ChestButtonRect) {
        ChestButtonRect->SetAnchoredPosition({-135, 129});
        ChestButtonRect->SetLocalEulerAngles({0, 0, 8});
    }
    if (RewardRect) {
        RewardRect->SetAnchoredPosition({0, 167});
        RewardRect->SetLocalEulerAngles({0, 0, 0});
    }
    ShowBundlePackPrices(*this, *_storeProduct, CostDiscountText.Get(), PurchaseButtonText.Get(), OriginalCostText.Get());
}

// The text is written before the test, so 1 second left shows and stays open, while 0 shows and
// then closes. The close made here does not call ContinueMapPopupChain; in this class only
// OnCloseButtonClick does.
void MapPackPanelView::OnRemainTimeChanged(int index) {
    if (!_userData) return;
    const int seconds = BundlePackRemainTime(*_userData, index);
    ShowBundlePackRemainTime(MapPackRemainTimeText.Get(), seconds);
    if (seconds == 0) Close();
}

// Silent without a pet, because the test comes before the sound. OnChestButtonClick has the other
// order and plays its sound even when there is no chest to open.
void MapPackPanelView::OnPetButtonClick() {
    if (!_pet) return;
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    if (auto* views = ViewManager(); views && views->PetDetailPanelView) views->PetDetailPanelView->Init(_pet);
}

void MapPackPanelView::OnChestButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayPanelOpen();
    auto* views = ViewManager();
    if (_chest && views && views->ChestDetailPanelView) views->ChestDetailPanelView->Init(_storeProduct, _chest, false);
}

void MapPackPanelView::OnPurchaseButtonClick() {
    if (_storeProduct) BuyBundlePack(*this, *_storeProduct);
}

// The base handler runs first, so the chain goes on after it. The call sits here and not in a
// Close override, which keeps the end of the countdown from asking for the next popup.
void MapPackPanelView::OnCloseButtonClick() {
    BaseStopTimePanelView::OnCloseButtonClick();
    ContinueMapPopupChain(*this);
}

}  // namespace kvx
