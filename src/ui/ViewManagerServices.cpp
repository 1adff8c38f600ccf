// The view manager's services for panels: the currency gate, the reward and skill texts, placing a UI
// object over a world object, the bundle-pack offers and the tutorial skips.
#include "ui/ViewManager.h"

#include "screens/collections/store/MapPackPanelView.h"
#include "screens/collections/store/PurchaseCurrencyPanelView.h"
#include "screens/collections/store/StarterPackPanelView.h"
#include "screens/map/MapPanelView.h"
#include "screens/map/panels/SelectMapPanelView.h"
#include "ui/overlay/GameOverlayView.h"
#include "data/entities/UserMap.h"
#include "data/entities/UserPet.h"
#include "engine/Platform.h"
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "framework/Constants.h"
#include "framework/Converters.h"
#include "framework/TextFormat.h"
#include "rules/UserService.h"
#include "ui/base/FillParent.h"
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

RewardColors ColorsOf(std::string_view rewardType) {
    if (rewardType == RewardType::Coin) return {TextColor::Coin, TextColor::CoinOutline};
    if (rewardType == RewardType::Gem) return {TextColor::Gem, TextColor::GemOutline};
    if (rewardType == RewardType::Energy) return {TextColor::Energy, TextColor::EnergyOutline};
    if (rewardType == RewardType::Food) return {TextColor::Food, TextColor::FoodOutline};
    if (rewardType == RewardType::TimesFive || rewardType == RewardType::TimesFiveAndTen)
        return {TextColor::Timer, TextColor::TimerOutline};
    return {kWhite, kBlack};
}

// The pack panel cached for `id`, re-initialised; or else made from `prefab` + id under `parent`, filling
// it, cached and initialised; or else the warning `missing` + id.
template <class Panel>
void ShowPack(std::map<int, engine::Ref<Panel>>& cache, std::string_view prefab, std::string_view missing, int id,
              engine::Transform* parent) {
    if (auto it = cache.find(id); it != cache.end() && it->second) {
        it->second->Init(id);
        return;
    }
    const std::string path = std::string(prefab) + std::to_string(id);
    engine::GameObject* original = engine::Platform::Current().GetResources().Load(path);
    if (!original) {
        engine::Log::Warning("{}{}", missing, id);
        return;
    }
    engine::GameObject& made = InstantiateFilling(*original, parent);
    Panel* panel = made.GetComponent<Panel>();
    if (!panel) {
        engine::Log::Error("the pack template \"{}\" has no {}", path, Panel::kTypeName);
        return;
    }
    cache[id] = panel;
    panel->Init(id);
}

}  // namespace

void ViewManager::CheckCanSpendCurrency(const std::string& currencyType, int currencyAmount, Action successCallback) {
    if (UserService()->CanSpendCurrency(currencyType, currencyAmount)) {
        if (successCallback) successCallback();
        return;
    }
    if (auto* sound = SoundManager()) sound->PlayPanelOpen();
    if (PurchaseCurrencyPanelView) PurchaseCurrencyPanelView->Init(currencyType, currencyAmount);
}

void ViewManager::UpdateRewardText(engine::Text& rewardText, std::string_view rewardType, std::int64_t rewardAmount,
                                   bool updateOutline) {
    const RewardColors colors = ColorsOf(rewardType);
    rewardText.SetColor(colors.text);
    if (updateOutline)
        if (auto* outline = rewardText.GetComponent<engine::Outline>()) outline->SetEffectColor(colors.outline);
    rewardText.SetText(FormatGrouped(rewardAmount));
}

void ViewManager::UpdateSkillDescriptionText(const UserPet& userPet, engine::Text* activeSkillDescriptionText,
                                             engine::Text* passiveSkilDescriptionText) {
    auto rules = UserService();
    std::shared_ptr<PetLevel> level = userPet.CurrentPetLevel();
    if (!level) level = rules->GetPetLevel(userPet.PetId(), 1);
    const std::shared_ptr<Pet>& pet = userPet.Pet();
    if (!pet || !level) return;
    if (activeSkillDescriptionText) {
        std::string text = rules->GetOtherText("SkillDescription", pet->ActiveSkillId);
        text = ReplaceAll(std::move(text), "[AMOUNT]", FormatGeneral(level->ActiveSkillAmount));
        text = ReplaceAll(std::move(text), "[PERCENTAGE]", FormatGeneral(level->ActiveSkillAmount * 100.0f));
        text = ReplaceAll(std::move(text), "[CHANCE]", FormatGeneral(level->ActiveSkillChance * 100.0f));
        text = ReplaceAll(std::move(text), "[DURATION]", Converters::UnitTimerText(level->ActiveSkillDuration, true, 2));
        activeSkillDescriptionText->SetText(std::move(text));
    }
    if (pet->PassiveSkillId > 0 && passiveSkilDescriptionText) {
        std::string text = rules->GetOtherText("SkillDescription", pet->PassiveSkillId);
        text = ReplaceAll(std::move(text), "[AMOUNT]", FormatGeneral(level->PassiveSkillAmount));
        text = ReplaceAll(std::move(text), "[PERCENTAGE]", FormatGeneral(level->PassiveSkillAmount * 100.0f));
        passiveSkilDescriptionText->SetText(std::move(text));
    }
}

void ViewManager::UpdateWorldPos(engine::GameObject& uiObject, const engine::GameObject& worldObject) {
    if (!_mainCamera) _mainCamera = engine::Camera::WithTag("MainCamera");
    if (!_uiCamera) _uiCamera = engine::Camera::WithTag("UICamera");
    engine::Vec3 position = worldObject.GetTransform().Position();
    if (_mainCamera && _uiCamera) position = _uiCamera->ViewportToWorldPoint(_mainCamera->WorldToViewportPoint(position));
    uiObject.GetTransform().SetPosition(position);
}

void ViewManager::ShowBundlePack(int storeProductId, bool isAuto) {
    IsBundlePackAuto = isAuto;
    std::shared_ptr<BundlePackConfig> config = UserService()->GetBundlePackConfig(storeProductId);
    if (!config) {
        engine::Log::Warning("no bundle pack config for store product {}", storeProductId);
        return;
    }
    if (config->PackType == PackType::Starter)
        ShowPack(StarterPackPanelViewDict, kStarterPackPrefab, "no prefab found for starter pack ", storeProductId,
                 Depth3.Get());
    else if (config->PackType == PackType::Map)
        ShowPack(MapPackPanelViewDict, kMapPackPrefab, "no prefab found for map pack ", storeProductId, Depth3.Get());
}

bool ViewManager::CheckProgressNextMap(int requireMapId) {
    std::shared_ptr<UserMap> pending = UserService()->GetPendingUnlockUserMap(requireMapId);
    if (!pending) return false;
    if (MapPanelView) MapPanelView->UpdateAutoLaunch(false);
    GetPlatform().GetClock().SetTimeScale(1);
    const int mapId = pending->MapId();
    engine::Ref<ViewManager> self(this);
    if (GameOverlayView)
        GameOverlayView->ShowCompleteMapOverlay([self, mapId] {
            if (self && self->SelectMapPanelView) self->SelectMapPanelView->Init(mapId);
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

void ViewManager::AfterTutorialSkip() {
    if (!MapPanelView) return;
    MapPanelView->CheckShowUIHint(kSkipTutorialHintDelay);
    MapPanelView->UpdateLeftMenuButton();
}

}  // namespace kvx
