// The store of the real main scene, headless: the game started on a fresh data folder straight to the
// map (the social login remembered), every tutorial skipped. BM_StoreOpen/0 is the first opening on
// "Energy" and the selections of "Coin", "Chest" and "Gem", in which every tile and daily-deal row is
// built (on a fresh copy of the main scene's store panel each time); BM_StoreOpen/1 the same opening and
// selections of the panel once every tab is built, which only refreshes the top bar and switches what
// shows. The close after each opening and the frame after it are not timed.
#include "BenchGame.h"
#include "app/GameTypes.h"
#include "engine/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/scene/SceneManager.h"
#include "rules/UserService.h"
#include "screens/collections/store/StoreProductPanelView.h"
#include "support/GameState.h"
#include "ui/ViewManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

class StoreGame : public bench::BenchGame {
public:
    StoreGame() : BenchGame("store") {
        StartAsReturningPlayer();
        for (int frame = 0; frame < 3000 && !platform_->GetScenes().GetSceneByName("Map").IsLoaded(); ++frame)
            platform_->RunFrame();
        std::shared_ptr<kvx::ViewManager> views;
        std::shared_ptr<kvx::UserService> rules;
        if (!tavro::SC::TryResolve(views) || !views || !tavro::SC::TryResolve(rules) || !rules) return;
        rules->SkipAllTutorial();
        for (int frame = 0; frame < 120; ++frame) platform_->RunFrame();
        store_ = views->StoreProductPanelView.Get();
    }

    // The main scene's store panel; null when the game did not reach the map.
    kvx::StoreProductPanelView* Store() const { return store_; }
    // A copy of the store panel as the scene holds it before its first opening, beside it.
    kvx::StoreProductPanelView* FreshStore() {
        engine::GameObject& copy = engine::GameObject::Instantiate(*pristine_, &store_->GetGameObject().Parent()->GetTransform());
        return copy.GetComponent<kvx::StoreProductPanelView>();
    }
    // Keeps a copy of the store panel before anything opened it.
    void KeepPristine() {
        pristine_ = &engine::GameObject::Instantiate(store_->GetGameObject(), &store_->GetGameObject().Parent()->GetTransform());
        pristine_->SetActive(false);
    }
    void RunFrame() { platform_->RunFrame(); }

private:
    kvx::StoreProductPanelView* store_ = nullptr;
    engine::GameObject* pristine_ = nullptr;
};

void OpenAndSelectEveryTab(kvx::StoreProductPanelView& store) {
    store.Init("Energy");
    store.SelectStore("Coin");
    store.SelectStore("Chest");
    store.SelectStore("Gem");
}

void BM_StoreOpen(benchmark::State& state) {
    StoreGame game;
    if (!game.Store()) {
        state.SkipWithError("the game did not reach the map with its store panel");
        return;
    }
    const bool built = state.range(0) == 1;
    if (built) {
        OpenAndSelectEveryTab(*game.Store());
        game.Store()->Close();
    } else {
        game.KeepPristine();
    }
    for (auto _ : state) {
        kvx::StoreProductPanelView* store = game.Store();
        if (!built) {
            state.PauseTiming();
            store = game.FreshStore();
            state.ResumeTiming();
        }
        OpenAndSelectEveryTab(*store);
        state.PauseTiming();
        store->Close();
        if (!built) engine::GameObject::Destroy(&store->GetGameObject());
        // A frame passes before the next opening, as in play (stopped tasks and destroyed copies go).
        game.RunFrame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}

// The first opening and a later one, side by side.
[[maybe_unused]] const bool kRegistered = [] {
    benchmark::RegisterBenchmark("BM_StoreOpen", BM_StoreOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
