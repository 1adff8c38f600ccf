// The view manager's services for panels: the currency gate, the reward and skill texts, placing a UI
// object over a world object, the bundle-pack offers and the tutorial skips.
#include "ui/ViewManager.h"

#include "ui/overlay/GameOverlayView.h"
#include "data/entities/UserMap.h"
#include "data/entities/UserPet.h"
#include "engine/Platform.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Converters.h"
#include "framework/TextFormat.h"
#include "rules/UserService.h"
#include "ui/fit/TextColor.h"
#include "ui/sound/SoundManager.h"

#include <string>

namespace kvx {

namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kBlack{0, 0, 0, 1};

struct RewardColors {
    engine::Color text;
    engine::Color outline;
};

// Picks text and outline colour as a pair, so the two always belong to the same reward type. Both
// multiplier rewards share the timer colours, and a type not listed, such as a chest, gets white
// on black.
RewardColors ColorsOf(std::string_view rewardType) {
    if (rewardType == RewardType::Coin) return {TextColor::Coin, TextColor::CoinOutline};
    if (rewardType == RewardType::Gem) return {TextColor::Gem, TextColor::GemOutline};
    if (rewardType == RewardType::Energy) return {TextColor::Energy, TextColor::EnergyOutline};
    if (rewardType == RewardType::Food) return {TextColor::Food, TextColor::FoodOutline};
    if (rewardType == RewardType::TimesFive || rewardType == RewardType::TimesFiveAndTen)
        return {TextColor::Timer, TextColor::TimerOutline};
    return {kWhite, kBlack};
}

}  // namespace

// Runs the callback at once when the currency suffices; the deduction is left to the callback. On
// a shortfall the callback is dropped, not kept for after a purchase, and the purchase panel opens
// with the type and the full amount asked for, not the missing part.
void ViewManager::CheckCanSpendCurrency(const std::string& currencyType, int currencyAmount, Action successCallback) {
    if (UserService()->CanSpendCurrency(currencyType, currencyAmount)) {
        if (successCallback) successCallback();
        return;
    }
    if (auto* sound = SoundManager()) sound->PlayPanelOpen();
    if (auto* panels = CollectionPanels()) panels->OpenPurchaseCurrency(currencyType, currencyAmount);
}

void ViewManager::UpdateRewardText(engine::Text& rewardText, std::string_view rewardType, std::int64_t rewardAmount,
                                   bool updateOutline) {
    const RewardColors colors = ColorsOf(rewardType);
    rewardText.SetColor(colors.text);
    // The outline is optional twice over: the caller can keep its colour, and a text without an
    // outline component is just coloured and filled.
    if (updateOutline)
        if (auto* outline = rewardText.GetComponent<engine::Outline>()) outline->SetEffectColor(colors.outline);
    rewardText.SetText(FormatGrouped(rewardAmount));
}

void ViewManager::UpdateSkillDescriptionText(const UserPet& userPet, engine::Text* activeSkillDescriptionText,
                                             engine::Text* passiveSkilDescriptionText) {
    auto rules = UserService();
    std::shared_ptr<PetLevel> level = userPet.CurrentPetLevel();
    // A pet without a current level is described with the figures of level 1. If there is no such
    // level either, or no pet, both texts keep what they showed.
    if (!level) level = rules->GetPetLevel(userPet.PetId(), 1);
    const std::shared_ptr<Pet>& pet = userPet.Pet();
    if (!pet || !level) return;
    if (activeSkillDescriptionText) {
        std::string text = rules->GetOtherText("SkillDescription", pet->ActiveSkillId);
        text = ReplaceAll(std::move(text), "[AMOUNT]", FormatGeneral(level->ActiveSkillAmount));
        // Amounts and chances are stored as fractions: 0.25 is shown as 25. [AMOUNT] and
        // [PERCENTAGE] are filled from the same number, and the description's wording decides
        // which of them appears.
        text = ReplaceAll(std::move(text), "[PERCENTAGE]", FormatGeneral(level->ActiveSkillAmount * 100.0f));
        text = ReplaceAll(std::move(text), "[CHANCE]", FormatGeneral(level->ActiveSkillChance * 100.0f));
        text = ReplaceAll(std::move(text), "[DURATION]", Converters::UnitTimerText(level->ActiveSkillDuration, true, 2));
        activeSkillDescriptionText->SetText(std::move(text));
    }
    // A passive skill id of 0 or less means the pet has none. The passive text is then left as it
    // is, not emptied, so a caller that reuses the text object must clear or hide it.
    if (pet->PassiveSkillId > 0 && passiveSkilDescriptionText) {
        std::string text = rules->GetOtherText("SkillDescription", pet->PassiveSkillId);
        text = ReplaceAll(std::move(text), "[AMOUNT]", FormatGeneral(level->PassiveSkillAmount));
        text = ReplaceAll(std::move(text), "[PERCENTAGE]", FormatGeneral(level->PassiveSkillAmount * 100.0f));
        passiveSkilDescriptionText->SetText(std::move(text));
    }
}

void ViewManager::UpdateWorldPos(engine::GameObject& uiObject, const engine::GameObject& worldObject) {
    // The cameras are looked up by tag on first use, and again when the stored reference has
    // become empty.
    if (!_mainCamera) _mainCamera = engine::Camera::WithTag("MainCamera");
    if (!_uiCamera) _uiCamera = engine::Camera::WithTag("UICamera");
    engine::Vec3 position = worldObject.GetTransform().Position();
    // The viewport is the common ground of the two cameras: an object in the middle of the main
    // camera's view, at 0.5, 0.5, is placed in the middle of the UI camera's view. When either
    // camera is absent, the world position is used unchanged.
    if (_mainCamera && _uiCamera) position = _uiCamera->ViewportToWorldPoint(_mainCamera->WorldToViewportPoint(position));
    uiObject.GetTransform().SetPosition(position);
}

void ViewManager::ShowBundlePack(int storeProductId, bool isAuto) {
    // Set before the config is looked up, so it changes even when no pack is shown.
    IsBundlePackAuto = isAuto;
    std::shared_ptr<BundlePackConfig> config = UserService()->GetBundlePackConfig(storeProductId);
    if (!config) {
        engine::Log::Warning("no bundle pack config for store product {}", storeProductId);
        return;
    }
    if (auto* panels = CollectionPanels()) panels->ShowBundlePack(storeProductId, config->PackType);
}

// Returns true whenever an unlock is pending, even if no overlay or map screen exists to show it.
// Before the overlay is shown, automatic launching is switched off and time returns to normal
// speed.
bool ViewManager::CheckProgressNextMap(int requireMapId) {
    std::shared_ptr<UserMap> pending = UserService()->GetPendingUnlockUserMap(requireMapId);
    if (!pending) return false;
    if (IMapScreen* map = MapScreen()) map->UpdateAutoLaunch(false);
    GetPlatform().GetClock().SetTimeScale(1);
    const int mapId = pending->MapId();
    // The overlay may call back after this view manager is gone, so the callback holds a weak
    // reference and tests it. It also asks for the map screen only when it runs, since the one
    // present now may have been closed by then.
    engine::Ref<ViewManager> self(this);
    if (GameOverlayView)
        GameOverlayView->ShowCompleteMapOverlay([self, mapId] {
            if (IMapScreen* map = self ? self->MapScreen() : nullptr) map->OpenMapSelector(mapId);
        });
    return true;
}

void ViewManager::SkipInitTutorial() {
    UserService()->SkipInitTutorial();
    AfterTutorialSkip();
}

void ViewManager::SkipAllTutorial() {
    UserService()->SkipAllTutorial();
    AfterTutorialSkip();
}

// Shared end of both skips, called after the rules have recorded the skip so that the map screen
// refreshes from the new state. Away from the map screen there is nothing to refresh.
void ViewManager::AfterTutorialSkip() {
    IMapScreen* map = MapScreen();
    if (!map) return;
    map->CheckShowUIHint(kSkipTutorialHintDelay);
    map->UpdateLeftMenuButton();
}

}  // namespace kvx
