#pragma once
// The game over the map of map 1 (a returning player, every tutorial finished, the loading screen and the
// overlay's transition gone) with the shortcuts the store's tests use: the store on its "Chest" tab, its
// sections, tiles and daily-deal rows, the chest and card details, the log and the scripted rewarded video.

#include "rules/UserService.h"
#include "screens/collections/cards/CardDetailPanelView.h"
#include "screens/collections/chests/ChestDetailPanelView.h"
#include "screens/collections/store/DailyDealElementView.h"
#include "screens/collections/store/StoreProductPanelView.h"
#include "sdk/RewardedVideoSdk.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

struct StoreWorld {
    StoreWorld() : game(true) {
        started = game.StartAndSettle("Map", true);
        if (started) rules = views().UserService();
    }

    kvx::ViewManager& views() { return game.Views(); }
    kvx::StoreProductPanelView& store() { return *views().StoreProductPanelView; }
    kvx::ChestDetailPanelView& chestDetail() { return *views().ChestDetailPanelView; }
    kvx::CardDetailPanelView& cardDetail() { return *views().CardDetailPanelView; }
    kvx::UserData& data() { return *rules->UserData(); }

    // The store opened on its "Chest" tab, and the row of deal slot `slot` (1 to 3).
    void OpenChestTab() {
        store().Init("Chest");
        game.harness.RunFrames(2);
    }
    kvx::DailyDealElementView& row(int slot) { return *store().DailyDealElements().at(static_cast<std::size_t>(slot - 1)); }
    // The store's sections stand in one scroll view: "EnergyLayout", "ChestLayout", "DailyDealLayout", ...
    static std::string SectionPath(std::string_view layout) {
        return "MainCanvas/StoreProductPanel/Frame/ScrollView/Content/" + std::string(layout);
    }
    static std::string RowPath(int slot) { return SectionPath("DailyDealLayout") + "/DailyDeal" + std::to_string(slot); }
    // The tile `name` ("Tile301", "ChestTile401") of a section, or null.
    template <class View>
    View* Tile(std::string_view layout, std::string_view name) {
        return game.harness.Get<View>(SectionPath(layout) + "/" + std::string(name));
    }

    static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->ActiveSelf(); }
    template <class C>
    static bool Shown(const engine::Ref<C>& component) {
        return component && component->GetGameObject().ActiveSelf();
    }
    static std::string SpriteOf(const engine::Ref<engine::Image>& image) {
        return image && image->GetSprite() ? image->GetSprite()->name : "none";
    }
    static int StarsShown(const std::vector<engine::Ref<engine::GameObject>>& stars) {
        int shown = 0;
        for (const auto& star : stars) shown += Shown(star);
        return shown;
    }

    bool Logged(std::string_view part) { return game.harness.LogContains(part); }
    // How many log lines contain `part`.
    int LoggedCount(std::string_view part) {
        int n = 0;
        for (const auto& line : game.harness.Log().Lines()) n += line.text.find(part) != std::string::npos;
        return n;
    }
    int Warnings(std::string_view part) {
        int n = 0;
        for (const auto& line : game.harness.Log().Lines())
            n += line.level == engine::LogLevel::Warning && line.text.find(part) != std::string::npos;
        return n;
    }
    // How often the sound `id` has been played, at any volume.
    long Sounds(std::string_view id) {
        const std::string prefix = "play " + std::string(id) + " ";
        long n = 0;
        for (const auto& line : game.harness.Audio().Lines()) n += line.rfind(prefix, 0) == 0;
        return n;
    }

    // What the next rewarded videos do: "watched", "closed", "fails" or "unavailable", answered after
    // `latencyFrames` frames.
    static void ScriptVideo(std::string_view outcome, int latencyFrames = 10) {
        using Event = sdk::RewardedVideoSdk::VideoEvent;
        auto& script = sdk::RewardedVideoSdk::Instance().Scripted();
        script.available = outcome != "unavailable";
        script.shows = {outcome == "watched"  ? sdk::RewardedVideoSdk::Show{Event::Rewarded, Event::Ended, Event::Closed}
                        : outcome == "closed" ? sdk::RewardedVideoSdk::Show{Event::Closed}
                                              : sdk::RewardedVideoSdk::Show{Event::ShowFailed}};
        script.latencyFrames = latencyFrames;
    }

    testing_support::GameWorld game;
    bool started = false;
    std::shared_ptr<kvx::UserService> rules;
};

}  // namespace testing_support
