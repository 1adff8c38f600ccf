/*
 * Sorts a reward list into chests and one pet, then walks through them one panel at a time.
 * RunRewardChain returns as soon as a panel has taken over; that panel carries the pause flag and
 * callback onward. When nothing is left to show, the chain ends here.
 */
#include "ui/reveal/RewardChain.h"

#include "engine/Platform.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "framework/Constants.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/reveal/EarnPetPanelView.h"
#include "ui/reveal/RewardBackgroundView.h"

#include <utility>

namespace kvx {

RewardChain RewardChain::Of(const std::vector<std::shared_ptr<Reward>>& rewards, bool pauseGame,
                            std::function<void()> callback) {
    RewardChain chain;
    for (const auto& reward : rewards) {
        if (!reward) continue;
        // Other kinds need no panel of their own and are dropped. For pets 4 and 6, PetId stays 4.
        if (reward->RewardType == RewardType::Chest)
            chain.ChestIds.push_back(reward->RewardReferenceId);
        else if (reward->RewardType == RewardType::Pet && chain.PetId == 0)
            chain.PetId = reward->RewardReferenceId;
    }
    chain.PauseGame = pauseGame;
    chain.Callback = std::move(callback);
    return chain;
}

void CloseRewardBackdrop(ViewManager* views, bool pauseGame) {
    if (views && views->RewardBackgroundView) views->RewardBackgroundView->Close();
    if (pauseGame) engine::Platform::Current().GetClock().SetTimeScale(1);
}

namespace {

void EndRewardChain(ViewManager& views, const RewardChain& chain) {
    // Backdrop and time scale are restored first, so the tutorial and the callback start with game
    // time running.
    CloseRewardBackdrop(&views, chain.PauseGame);
    ICollectionPanels* panels = views.CollectionPanels();
    const bool petPanelShown = panels && panels->IsPetPanelShowing();
    if (IMapScreen* map = views.MapScreen(); map && !petPanelShown) map->CheckStartEarnCardTutorial();
    if (auto callback = chain.Callback) callback();
}

}  // namespace

void RunRewardChain(ViewManager& views, RewardChain chain) {
    auto rules = views.UserService();
    while (!chain.ChestIds.empty()) {
        const int chestId = chain.ChestIds.front();
        // Removed before it is opened, so each continue moves on to the next chest and the loop
        // must end.
        chain.ChestIds.erase(chain.ChestIds.begin());
        std::shared_ptr<ChestInfo> chest = rules->EarnChest(chestId, 0);
        if (!chest) continue;
        ICollectionPanels* panels = views.CollectionPanels();
        // The last chest hands on to the pet; more chests to come: the next one opens when this panel closes.
        const bool last = chain.ChestIds.empty();
        // The hand-on runs after this call has returned, so it holds its own copy of the remaining
        // chain and checks that the view manager still exists.
        engine::Ref<ViewManager> self(&views);
        ICollectionPanels::Action handOn;
        if (!last)
            handOn = [self, rest = chain] {
                if (self) RunRewardChain(*self, rest);
            };
        // With chests 7 and 9 and pet 4, chest 7 gets pet 0 and a hand-on holding 9; chest 9 gets
        // pet 4 and no hand-on.
        if (!panels || !panels->ShowEarnChest(std::move(chest), last ? chain.PetId : 0, chain.PauseGame,
                                              chain.Callback, std::move(handOn))) {
            engine::Log::Error("the reward reveal has no chest panel to show chest {}", chestId);
            continue;
        }
        return;
    }
    // Reached when the list had no chest, or when the last one could not be opened or shown.
    if (chain.PetId > 0 && views.EarnPetPanelView) {
        views.EarnPetPanelView->Init(chain.PetId, chain.PauseGame, chain.Callback);
        return;
    }
    EndRewardChain(views, chain);
}

}  // namespace kvx
